/*
 * Converts a settings record to the text of "Section.Key=value" lines and back. Reading has two
 * stages: ParseKeyValueText cuts the text into a map of names and values, then
 * InterpretSettingsPairs puts the defaults in place and lays the map's values over them.
 * LoadSettingsText runs both and turns the exception for a text without pairs into a returned
 * message. FormatSettingsFile is the way back, and IsWholeSettingsText uses both directions to
 * judge a text. Section and key names are spelled out separately in the writer and the reader, so
 * a change to one needs the same change to the other.
 */
#include "settings/SettingsFile.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "settings/CommandNames.h"
#include "settings/HotkeyText.h"

namespace {

// Thrown by InterpretSettingsPairs and handed on word for word as the result of LoadSettingsText.
const char kBadFormat[] = "configuration file have bad format";

// A fixed set of characters, so the result depends on no locale, and a char with a negative value
// needs no cast as it would for isspace.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsWhite(text[first])) ++first;
  while (last > first && IsWhite(text[last - 1])) --last;
  // For a text of nothing but white space first has reached last, and the result is empty.
  return text.substr(first, last - first);
}

// section "." key "=" value. White space around section and key is dropped,
// white space inside them stays; the value runs from its first non-white
// character to the end of the line. The caller has cut trailing white space.
bool ParseContentLine(const std::string& line, std::string& name, std::string& value) {
  // The first dot ends the section and the equals sign is looked for behind it, so a key may hold
  // further dots and a value further equals signs. " Mouse . Maximize = 1" gives the name
  // "Mouse.Maximize" and the value "1"; "a=b.c" fails, having no equals sign after its dot.
  const size_t dot = line.find('.');
  if (dot == std::string::npos) return false;
  const size_t equals = line.find('=', dot + 1);
  if (equals == std::string::npos) return false;
  const std::string section = Trim(line.substr(0, dot));
  const std::string key = Trim(line.substr(dot + 1, equals - dot - 1));
  size_t start = equals + 1;
  while (start < line.size() && IsWhite(line[start])) ++start;
  // A missing value is refused like a missing name, so "WsWindow.FontFamily=" makes no pair and
  // the field keeps its default.
  if (section.empty() || key.empty() || start == line.size()) return false;
  name = section + "." + key;
  value = line.substr(start);
  return true;
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits read as 0. Saturates instead of overflowing.
long long ReadDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsWhite(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Digits are added while the value is below 2^40, so the last step gives less than 2^40 * 10,
  // which long long holds easily. Further digits are passed over, and the result stays too large
  // for 32 bits, so Clamp brings it to the end of the range.
  const long long limit = 1LL << 40;  // far beyond any 32-bit field
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < limit) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// The comparison is made in long long, which holds the limits of both int32_t and uint32_t.
// "3000000000" becomes 2147483647 as int32_t but stays as it is for uint32_t.
template <typename T>
T Clamp(long long value) {
  if (value < static_cast<long long>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value > static_cast<long long>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

int32_t ReadInt(const std::string& text) { return Clamp<int32_t>(ReadDecimal(text)); }

// Colours are written unsigned; a negative value wraps as a signed one would.
uint32_t ReadColor(const std::string& text) {
  const long long value = ReadDecimal(text);
  // "-1" becomes 4294967295. Clamping to int32_t first means that anything below -2147483648 ends
  // as 2147483648.
  if (value < 0) return static_cast<uint32_t>(Clamp<int32_t>(value));
  return Clamp<uint32_t>(value);
}

// Reads the fields of one section. A key that is not there leaves its field untouched, which is
// how the defaults set beforehand survive. The reader holds a reference to the pairs, so they must
// outlive it.
class PairReader {
 public:
  PairReader(const SettingsPairs& pairs, const std::string& section) : pairs_(pairs), prefix_(section + ".") {}

  const std::string* Find(const std::string& key) const {
    auto it = pairs_.find(prefix_ + key);
    return it == pairs_.end() ? nullptr : &it->second;
  }

  // The value is read and clamped as int32_t before the cast, so one method serves fields of other
  // types that an int32_t converts to.
  template <typename T>
  void Number(const std::string& key, T& field) const {
    if (const std::string* v = Find(key)) field = static_cast<T>(ReadInt(*v));
  }
  void Color(const std::string& key, uint32_t& field) const {
    if (const std::string* v = Find(key)) field = ReadColor(*v);
  }
  void Flag(const std::string& key, bool& field) const {
    // Numbers other than 0 are true. A text without leading digits, such as "yes", reads as 0 and
    // so as false.
    if (const std::string* v = Find(key)) field = ReadInt(*v) != 0;
  }
  void Text(const std::string& key, std::string& field) const {
    if (const std::string* v = Find(key)) field = *v;
  }

 private:
  const SettingsPairs& pairs_;
  std::string prefix_;
};

// Whether any pair belongs to the section.
bool HasSection(const SettingsPairs& pairs, const std::string& section) {
  const std::string prefix = section + ".";
  // The map is sorted by name, so the first name not less than the prefix is the section's first
  // one if it has any. The dot in the prefix keeps "Mouse" from finding a section that merely
  // begins with those letters.
  auto it = pairs.lower_bound(prefix);
  return it != pairs.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// The n of a key "Rule<n>", n from 1 written without leading zeros; 0 for any
// other key.
long long RuleNumber(const std::string& key) {
  // The length limit leaves at most ten digits, so n cannot overflow. "Rule12" gives 12, while
  // "Rule" and "Rule07" give 0.
  if (key.size() < 5 || key.size() > 14 || key.compare(0, 4, "Rule") != 0 || key[4] < '1' || key[4] > '9') return 0;
  long long n = 0;
  for (size_t i = 4; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return 0;
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

// The rules in the order of their numbers; a gap in the numbers (a line taken out
// by hand) does not end the list.
void ReadRules(const SettingsPairs& pairs, std::vector<WindowRule>& rules, SettingsWarnings& warnings) {
  const std::string prefix = "Rules.";
  // The map's order is that of the texts, with "Rule10" before "Rule2", so the rules are collected
  // with their numbers and sorted. The pointers refer to values inside pairs, which does not
  // change here.
  std::vector<std::pair<long long, const std::string*>> numbered;
  for (auto it = pairs.lower_bound(prefix); it != pairs.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    const std::string key = it->first.substr(prefix.size());
    const long long n = RuleNumber(key);
    if (n == 0) {
      warnings.Add("Invalid rule name in configuration file: " + key);
      continue;
    }
    numbered.emplace_back(n, &it->second);
  }
  // Two entries cannot share a number, since names in the map are unique and leading zeros are
  // refused, so an unstable sort is enough.
  std::sort(numbered.begin(), numbered.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Done even when the text has no rule lines: unlike the workspaces and hotkeys, the rules do not
  // fall back to what the record held before.
  rules.clear();
  for (const auto& entry : numbered) {
    WindowRule rule;
    if (ParseRuleText(*entry.second, rule))
      rules.push_back(rule);
    else
      warnings.Add("Invalid rule in configuration file: " + *entry.second);
  }
}

// Collects the text in one string. Take moves it out, so it is the last call on a writer.
class FileWriter {
 public:
  void Line(const std::string& text) { out_ += text + "\r\n"; }
  void Pair(const std::string& section, const std::string& key, const std::string& value) {
    Line(section + "." + key + "=" + value);
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// long long holds both signed fields and unsigned colours, so a colour above 2147483647 is not
// printed as a negative number.
std::string Num(long long value) { return std::to_string(value); }
std::string Flag(bool value) { return value ? "1" : "0"; }

}  // namespace

std::string TrimWhiteSpace(const std::string& text) { return Trim(text); }

// The lists come first, then WsWindow, Miscellanious and Mouse, which are written whatever the
// record holds. InterpretSettingsPairs takes those three together as the sign of a file written
// whole; if one were left out, an empty hotkey list would read back as the default one.
std::string FormatSettingsFile(const Settings& s) {
  FileWriter w;
  // Numbered from 1 without gaps, because the reader stops at the first number it does not find.
  for (size_t n = 0; n < s.Workspaces.size(); ++n) w.Pair("Workspaces", "WsNo" + Num(n + 1), s.Workspaces[n]);
  w.Line("");

  for (const Hotkey& h : s.Hotkeys)
    w.Line("Hotkeys." + CommandName(h.command) + " = " + HotkeyFileText(h.key, h.modifiers));
  w.Line("");

  const InformWindowSettings& ws = s.WsWindow;
  w.Line("WsWindow.InformWindowEnabled = " + Flag(ws.InformWindowEnabled));
  w.Pair("WsWindow", "FirstColor", Num(ws.FirstColor));
  w.Pair("WsWindow", "SecondColor", Num(ws.SecondColor));
  w.Pair("WsWindow", "FontFamily", ws.FontFamily);
  w.Pair("WsWindow", "FontSize", Num(ws.FontSize));
  w.Pair("WsWindow", "FontColor", Num(ws.FontColor));
  w.Pair("WsWindow", "IsFontBold", Flag(ws.IsFontBold));
  w.Pair("WsWindow", "IsFontItalic", Flag(ws.IsFontItalic));
  w.Pair("WsWindow", "IsFontUnderline", Flag(ws.IsFontUnderline));
  w.Pair("WsWindow", "IsAnimationEnabled", Flag(ws.IsAnimationEnabled));
  w.Pair("WsWindow", "DisplayingTimeMs", Num(ws.DisplayingTimeMs));
  w.Pair("WsWindow", "Placement", Num(static_cast<int32_t>(ws.Placement)));
  w.Line("");

  w.Pair("Miscellanious", "InsertSystemMenu", Flag(s.InsertSystemMenu));
  w.Pair("Miscellanious", "AutoStartWithOS", Flag(s.AutoStartWithOS));
  w.Pair("Miscellanious", "WrapAround", Flag(s.WrapAround));
  w.Line("");

  const MouseSettings& m = s.Mouse;
  w.Pair("Mouse", "TriggerKey", Num(static_cast<int32_t>(m.TriggerKey)));
  w.Pair("Mouse", "MoveButton", Num(static_cast<int32_t>(m.MoveButton)));
  w.Pair("Mouse", "ResizeButton", Num(static_cast<int32_t>(m.ResizeButton)));
  w.Pair("Mouse", "RollupButton", Num(static_cast<int32_t>(m.RollupButton)));
  w.Pair("Mouse", "Maximize", Num(static_cast<int32_t>(m.Maximize)));
  w.Pair("Mouse", "Minimize", Num(static_cast<int32_t>(m.Minimize)));

  // Only a record with rules has the section, so files without rules stay as they were.
  if (!s.Rules.empty()) {
    w.Line("");
    // Counts the rules written, not those in the list: when the second of three rules has no text,
    // the other two become Rule1 and Rule2.
    int n = 0;
    for (const WindowRule& rule : s.Rules) {
      const std::string text = RuleText(rule);
      if (!text.empty()) w.Pair("Rules", "Rule" + Num(++n), text);
    }
  }
  return w.Take();
}

void ParseKeyValueText(const std::string& text, SettingsPairs& pairs, SettingsWarnings& warnings) {
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find_first_of("\r\n", start);
    // The last line may lack a line end. start then becomes one more than the size, which ends the
    // loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Takes CR LF as one line end. In "a\r\nb" end is 1 and start moves to 3; otherwise the LF
    // would count as an empty line of its own and the numbers in the warnings would be wrong.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;

    // The # must be the line's very first character. Skipped lines still count, as number goes up
    // in the loop header.
    if (line.empty() || line[0] == '#') continue;
    // White space after the value is not part of it: names written with a
    // trailing blank must still read back.
    while (!line.empty() && IsWhite(line.back())) line.pop_back();

    std::string name, value;
    if (!ParseContentLine(line, name, value)) {
      warnings.Add("Invalid syntax in configuration file, line " + std::to_string(number));
      continue;
    }
    // emplace leaves an existing entry alone, which makes the first of two equal names win;
    // assigning through the index operator would let the last one win.
    pairs.emplace(std::move(name), std::move(value));
  }
}

void InterpretSettingsPairs(const SettingsPairs& pairs, Settings& settings, SettingsWarnings& warnings) {
  // Comes before the check for pairs, so the record holds the defaults even when this function
  // throws.
  settings.SetDefaults();
  if (pairs.empty()) throw std::runtime_error(kBadFormat);

  // A list is the file's when the file has a line of its section, or when the file
  // is one the program wrote whole (it has every section that follows the lists):
  // such a file lacks a list's lines only when the list was empty.
  const bool writtenWhole = HasSection(pairs, "WsWindow") && HasSection(pairs, "Miscellanious") &&
                            HasSection(pairs, "Mouse");
  if (writtenWhole || HasSection(pairs, "Workspaces")) {
    settings.Workspaces.clear();
    const PairReader workspaces(pairs, "Workspaces");
    // Stops at the first gap: with WsNo1 and WsNo3 in the text, one workspace is read. WsNo11 and
    // above are not looked at.
    for (int n = 1; n <= 10; ++n) {
      const std::string* name = workspaces.Find("WsNo" + std::to_string(n));
      if (!name) break;
      settings.Workspaces.push_back(*name);
    }
    // Reached when the section has lines but no WsNo1, or a file written whole has no workspace
    // lines. The list therefore leaves this branch with at least one entry.
    if (settings.Workspaces.empty()) {
      settings.Workspaces.push_back("Default");
      warnings.Add("There are no worskpaces defined in configuration file");
    }
  }

  if (writtenWhole || HasSection(pairs, "Hotkeys")) {
    settings.Hotkeys.clear();
    const PairReader hotkeys(pairs, "Hotkeys");
    // Going through the command numbers rather than the pairs gives the list its order and at most
    // one hotkey for each command. A name that belongs to no command is passed over without a
    // warning.
    for (int id = 0; id < CommandCount; ++id) {
      const std::string* text = hotkeys.Find(CommandName(id));
      if (!text) continue;
      Hotkey hotkey;
      hotkey.command = id;
      // The default hotkeys were cleared above, so a command whose text does not parse ends up
      // with no hotkey at all.
      if (ParseHotkeyText(*text, hotkey))
        settings.Hotkeys.push_back(hotkey);
      else
        warnings.Add("Invalid hotkey syntax: " + *text + "\n");
    }
  } else {
    // A loaded list stands in command order, the default one as well.
    std::stable_sort(settings.Hotkeys.begin(), settings.Hotkeys.end(),
                     [](const Hotkey& a, const Hotkey& b) { return a.command < b.command; });
  }

  ReadRules(pairs, settings.Rules, warnings);

  // From here on single fields are laid over the defaults one at a time, and keys that are not
  // asked for go unnoticed.
  const PairReader mouse(pairs, "Mouse");
  MouseSettings& m = settings.Mouse;
  mouse.Number("TriggerKey", m.TriggerKey);
  mouse.Number("MoveButton", m.MoveButton);
  mouse.Number("ResizeButton", m.ResizeButton);
  mouse.Number("RollupButton", m.RollupButton);
  mouse.Number("Maximize", m.Maximize);
  mouse.Number("Minimize", m.Minimize);

  const PairReader misc(pairs, "Miscellanious");
  misc.Flag("InsertSystemMenu", settings.InsertSystemMenu);
  misc.Flag("AutoStartWithOS", settings.AutoStartWithOS);
  misc.Flag("WrapAround", settings.WrapAround);

  const PairReader window(pairs, "WsWindow");
  InformWindowSettings& ws = settings.WsWindow;
  window.Flag("InformWindowEnabled", ws.InformWindowEnabled);
  // Colours need the unsigned reading; Number would cut them off at 2147483647.
  window.Color("FirstColor", ws.FirstColor);
  window.Color("SecondColor", ws.SecondColor);
  window.Color("FontColor", ws.FontColor);
  window.Text("FontFamily", ws.FontFamily);
  window.Number("FontSize", ws.FontSize);
  window.Flag("IsFontBold", ws.IsFontBold);
  window.Flag("IsFontItalic", ws.IsFontItalic);
  window.Flag("IsFontUnderline", ws.IsFontUnderline);
  window.Flag("IsAnimationEnabled", ws.IsAnimationEnabled);
  window.Number("DisplayingTimeMs", ws.DisplayingTimeMs);
  window.Number("Placement", ws.Placement);
}

bool IsWholeSettingsText(const std::string& text) {
  SettingsPairs pairs, written;
  SettingsWarnings warnings;
  ParseKeyValueText(text, pairs, warnings);
  // Without pairs InterpretSettingsPairs would throw, so that case has to be settled first.
  if (pairs.empty() || !warnings.Empty()) return false;
  Settings probe;
  // The probe's contents are not used. This run is there for its warnings, such as those for a
  // hotkey or rule that does not parse.
  InterpretSettingsPairs(pairs, probe, warnings);
  if (!warnings.Empty()) return false;
  // Every pair the writer writes for a record without lists.
  ParseKeyValueText(FormatSettingsFile(Settings()), written, warnings);
  // Names are compared, not values, so changed settings still pass. A text cut off after its
  // Mouse.Maximize line lacks "Mouse.Minimize" and is refused.
  for (const auto& pair : written) {
    if (!pairs.count(pair.first)) return false;
  }
  return true;
}

std::string LoadSettingsText(const std::string& text, Settings& settings, SettingsWarnings& warnings) {
  // The pairs live inside the try block, but the warnings belong to the caller, so those about bad
  // lines remain even when loading fails.
  try {
    SettingsPairs pairs;
    ParseKeyValueText(text, pairs, warnings);
    InterpretSettingsPairs(pairs, settings, warnings);
  } catch (const std::runtime_error& failure) {
    // Leaves a complete record of defaults whichever step threw, not a half-filled one.
    settings.SetDefaults();
    return failure.what();
  }
  return std::string();
}
