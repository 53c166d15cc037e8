#include "settings/HotkeyText.h"

#include "settings/KeyNames.h"

namespace {

// Character classes of the C locale, without the locale or sign pitfalls.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct ModifierWord {
  const char* word;
  uint8_t bit;
};

// Tried in this order; each is matched as contiguous literal text.
const ModifierWord kParseWords[] = {{"Alt", ModAlt}, {"Ctrl", ModCtrl}, {"Win", ModWin}, {"Shift", ModShift}};

// A cursor over the text in which white space may stand before any token.
class Scanner {
 public:
  explicit Scanner(const std::string& text) : text_(text) {}

  size_t Position() const { return pos_; }
  void Rewind(size_t pos) { pos_ = pos; }
  bool AtEnd() const { return pos_ == text_.size(); }

  // Skips white space and takes the next character if it satisfies the test.
  template <typename Test>
  bool Take(Test test, char& taken) {
    size_t p = pos_;
    while (p < text_.size() && IsWhite(text_[p])) ++p;
    if (p == text_.size() || !test(text_[p])) return false;
    taken = text_[p];
    pos_ = p + 1;
    return true;
  }

  bool TakeChar(char wanted) {
    char c;
    return Take([wanted](char x) { return x == wanted; }, c);
  }

  // Skips white space, then the word exactly as written.
  bool TakeWord(const char* word) {
    size_t p = pos_;
    while (p < text_.size() && IsWhite(text_[p])) ++p;
    const std::string w(word);
    if (text_.compare(p, w.size(), w) != 0) return false;
    pos_ = p + w.size();
    return true;
  }

  const std::string& Text() const { return text_; }

 private:
  const std::string& text_;
  size_t pos_ = 0;
};

// apostrophe, a byte, apostrophe: the writer quotes every key without a name
// this way, punctuation, blanks and bytes above 0x7F included, so the byte is
// taken as it stands. Failing that, a letter or digit with white space around it
// inside the apostrophes, as a hand-written file may have it.
bool ParseQuoted(Scanner& scan, char& character) {
  const size_t start = scan.Position();
  if (scan.TakeChar('\'')) {
    const std::string& text = scan.Text();
    const size_t at = scan.Position();
    if (at + 1 < text.size() && text[at + 1] == '\'') {
      character = text[at];
      scan.Rewind(at + 2);
      return true;
    }
    if (scan.Take(IsAlnum, character) && scan.TakeChar('\'')) return true;
  }
  scan.Rewind(start);
  return false;
}

// Zero or more letters and digits; white space between them stays in the name.
std::string ParseKeyName(Scanner& scan) {
  size_t first = std::string::npos;
  char c;
  while (scan.Take(IsAlnum, c))
    if (first == std::string::npos) first = scan.Position() - 1;
  if (first == std::string::npos) return std::string();
  return scan.Text().substr(first, scan.Position() - first);
}

}  // namespace

std::string HotkeyDisplayText(uint8_t code, uint8_t modifiers) {
  std::string text;
  if (modifiers & ModCtrl) text += "Ctrl+";
  if (modifiers & ModAlt) text += "Alt+";
  if (modifiers & ModShift) text += "Shift+";
  if (modifiers & ModWin) text += "Win+";
  return text + KeyName(code, false);
}

std::string BindingDisplayText(const Hotkey& binding, const std::vector<Hotkey>& refused) {
  if (binding.key == 0) return std::string();
  std::string text = HotkeyDisplayText(binding.key, binding.modifiers);
  for (const Hotkey& r : refused) {
    if (r.command == binding.command && r.key == binding.key && r.modifiers == binding.modifiers) {
      return text + " (in use by another program)";
    }
  }
  return text;
}

std::string HotkeyFileText(uint8_t code, uint8_t modifiers) {
  std::string text = KeyName(code, true);
  if (modifiers & ModAlt) text += " + Alt";
  if (modifiers & ModCtrl) text += " + Ctrl";
  if (modifiers & ModShift) text += " + Shift";
  if (modifiers & ModWin) text += " + Win";
  return text;
}

bool ParseHotkeyText(const std::string& text, Hotkey& hotkey) {
  Scanner scan(text);

  char quoted = 0;
  std::string name;
  if (!ParseQuoted(scan, quoted)) name = ParseKeyName(scan);

  uint8_t modifiers = 0;
  while (true) {
    const size_t before = scan.Position();
    bool matched = false;
    if (scan.TakeChar('+')) {
      for (const ModifierWord& m : kParseWords) {
        if (scan.TakeWord(m.word)) {
          modifiers |= m.bit;
          matched = true;
          break;
        }
      }
    }
    if (!matched) {
      scan.Rewind(before);
      break;
    }
  }

  if (!scan.AtEnd()) return false;
  const uint8_t key = name.empty() ? static_cast<uint8_t>(quoted) : KeyCodeFromName(name);
  if (key == 0) return false;
  hotkey.key = key;
  hotkey.modifiers |= modifiers;
  return true;
}
