// The settings file: its writer's text, its line reader and its interpretation.
// Writing to disk (temporary file and replace) belongs to the Windows layer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "settings/Settings.h"

using SettingsPairs = std::map<std::string, std::string>;

// The text without the white space that the reader drops around a value, so
// that what is written reads back the same.
std::string TrimWhiteSpace(const std::string& text);

// The whole file as the writer produces it, lines ended by CR LF.
std::string FormatSettingsFile(const Settings& settings);

// Reads the content lines of a file's text into pairs ("Section.Key" -> value);
// the first occurrence of a pair name wins. Every line that does not read adds
// a warning naming its physical line number.
void ParseKeyValueText(const std::string& text, SettingsPairs& pairs, std::vector<std::string>& warnings);

// ParseKeyValueText over a file's bytes. Throws std::runtime_error
// "Failed to open configuration file" when the file cannot be opened.
void ReadKeyValueFile(const std::string& path, SettingsPairs& pairs, std::vector<std::string>& warnings);

// Fills settings from the pairs: the two lists are replaced, every other field
// keeps its value unless a pair names it. Throws std::runtime_error
// "configuration file have bad format" when there are no pairs at all.
void InterpretSettingsPairs(const SettingsPairs& pairs, Settings& settings, std::vector<std::string>& warnings);

// Loads the file into settings. Returns "" on success; when the file cannot be
// opened or holds no pair, puts the full defaults in place and returns the
// failure text. Only std::runtime_error is caught.
std::string LoadSettingsFile(const std::string& path, Settings& settings);
// The same, handing back the warnings about damaged lines and values.
std::string LoadSettingsFile(const std::string& path, Settings& settings, std::vector<std::string>& warnings);
