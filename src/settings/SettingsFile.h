// The settings file: its writer's text, its line reader and its interpretation.
// Reading and writing the disk, and the text's encoding, belong to the Windows layer.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "settings/Settings.h"

using SettingsPairs = std::map<std::string, std::string>;

// The text without the white space that the reader drops around a value, so
// that what is written reads back the same.
std::string TrimWhiteSpace(const std::string& text);

// The warnings of one read: the first kKept texts and how many there were in all,
// so that a file of nothing but bad lines costs a hundred texts, not millions.
class SettingsWarnings {
 public:
  static constexpr size_t kKept = 100;

  void Add(std::string text) {
    if (kept_.size() < kKept) kept_.push_back(std::move(text));
    ++count_;
  }
  const std::vector<std::string>& Kept() const { return kept_; }
  size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

 private:
  std::vector<std::string> kept_;
  size_t count_ = 0;
};

// The whole file as the writer produces it, lines ended by CR LF.
std::string FormatSettingsFile(const Settings& settings);

// Reads the content lines of a file's text into pairs ("Section.Key" -> value);
// the first occurrence of a pair name wins. A line ends at a line feed, a carriage
// return and line feed, or a carriage return alone. Every line that does not read
// adds a warning naming its physical line number.
void ParseKeyValueText(const std::string& text, SettingsPairs& pairs, SettingsWarnings& warnings);

// Fills settings from the pairs over the full defaults: every field a pair names
// takes its value, the others keep the default. A list (workspaces, hotkeys) is the
// file's as a whole when the file has any line of its section or was written whole
// by the program (a list it lacks then was empty); otherwise the default list
// stays. The hotkeys stand in command order either way. The rules are the lines
// Rules.Rule<n> in the order of n; a bad one is skipped with a warning. Throws std::runtime_error
// "configuration file have bad format" when there are no pairs at all.
void InterpretSettingsPairs(const SettingsPairs& pairs, Settings& settings, SettingsWarnings& warnings);

// Loads a file's text into settings. Returns "" on success; when the text holds
// no pair, puts the full defaults in place and returns "configuration file have
// bad format". Only std::runtime_error is caught.
std::string LoadSettingsText(const std::string& text, Settings& settings, SettingsWarnings& warnings);

// Whether the text is the whole of a file the writer wrote: it reads without a
// warning and holds every pair the writer always writes.
bool IsWholeSettingsText(const std::string& text);
