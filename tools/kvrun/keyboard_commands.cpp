#include "keyboard_commands.h"

#include <vcl/Host.h>

#include <cctype>
#include <optional>
#include <vector>

#include "script.h"

namespace kvrun {

namespace {

// A key press as a script asks for it: the modifiers held around it and the
// key, or a character that no key makes (typed as a packet key).
struct Stroke {
  std::vector<int> Modifiers;
  int Key = 0;
  std::optional<unsigned char> Packet;
};

struct KeyName {
  const char* Name;
  int Key;
};
constexpr KeyName kNamedKeys[] = {
    {"Enter", VK_RETURN},   {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},   {"Space", VK_SPACE},
    {"Backspace", VK_BACK}, {"Delete", VK_DELETE}, {"Left", VK_LEFT}, {"Right", VK_RIGHT},
    {"Up", VK_UP},          {"Down", VK_DOWN},     {"Home", VK_HOME}, {"End", VK_END},
};
constexpr KeyName kModifiers[] = {{"Shift", VK_SHIFT}, {"Ctrl", VK_CONTROL}, {"Alt", VK_MENU}};

// The key (and whether Shift goes with it) that makes a character on the US
// layout.
std::optional<std::pair<int, bool>> KeyOfChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return std::pair{c - 'a' + 'A', false};
  if (c >= 'A' && c <= 'Z') return std::pair{static_cast<int>(c), true};
  if (c >= '0' && c <= '9') return std::pair{static_cast<int>(c), false};
  if (c == ' ') return std::pair{VK_SPACE, false};
  static constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";
  if (const size_t i = kShiftedDigits.find(static_cast<char>(c)); i != std::string_view::npos)
    return std::pair{static_cast<int>('0' + i), true};
  struct Punctuation {
    int Key;
    char Plain, Shifted;
  };
  static constexpr Punctuation kPunctuation[] = {
      {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
      {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
      {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
      {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
  };
  for (const Punctuation& p : kPunctuation) {
    if (c == static_cast<unsigned char>(p.Plain)) return std::pair{p.Key, false};
    if (c == static_cast<unsigned char>(p.Shifted)) return std::pair{p.Key, true};
  }
  return std::nullopt;
}

Stroke CharStroke(unsigned char c) {
  Stroke s;
  if (const auto key = KeyOfChar(c)) {
    s.Key = key->first;
    if (key->second) s.Modifiers.push_back(VK_SHIFT);
  } else {
    s.Packet = c;
  }
  return s;
}

// A named key, F1..F12, or a letter or digit key (in a chord: Ctrl+A).
std::optional<int> NamedKey(const std::string& name) {
  for (const KeyName& k : kNamedKeys)
    if (SameText(name, k.Name)) return k.Key;
  if (name.size() >= 2 && name.size() <= 3 &&
      std::toupper(static_cast<unsigned char>(name[0])) == 'F') {
    const std::string digits = name.substr(1);
    if (std::isdigit(static_cast<unsigned char>(digits[0])) && digits[0] != '0' &&
        (digits.size() == 1 || std::isdigit(static_cast<unsigned char>(digits[1])))) {
      const int n = std::stoi(digits);
      if (n >= 1 && n <= 12) return VK_F1 + n - 1;
    }
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  return std::nullopt;
}

// KEY: a key name, a single character, or modifiers and a key joined by '+'
// (Shift+Tab, Ctrl+A, Alt+F4).
Stroke ParseStroke(const std::string& word) {
  const auto unknown = [&word] { return BadLine{"unknown key " + Quoted(word)}; };
  if (word.size() == 1) return CharStroke(static_cast<unsigned char>(word[0]));
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t plus = word.find('+'); plus != std::string::npos && plus + 1 < word.size();
       plus = word.find('+', start)) {
    parts.push_back(word.substr(start, plus - start));
    start = plus + 1;
  }
  parts.push_back(word.substr(start));
  Stroke s;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    bool found = false;
    for (const KeyName& m : kModifiers)
      if (SameText(parts[i], m.Name)) {
        s.Modifiers.push_back(m.Key);
        found = true;
      }
    if (!found) throw unknown();
  }
  const std::string& last = parts.back();
  if (const auto key = NamedKey(last)) {
    s.Key = *key;
  } else if (parts.size() > 1 && last.size() == 1) {
    Stroke c = CharStroke(static_cast<unsigned char>(last[0]));
    if (c.Packet) throw unknown();
    s.Key = c.Key;
    s.Modifiers.insert(s.Modifiers.end(), c.Modifiers.begin(), c.Modifiers.end());
  } else {
    throw unknown();
  }
  return s;
}

// Modifiers pressed first, released last, in the reverse order.
void Strike(const Stroke& s) {
  if (s.Packet) {
    os::TypeChar(*s.Packet);
    return;
  }
  for (int m : s.Modifiers) os::KeyDown(m);
  os::KeyDown(s.Key);
  os::KeyUp(s.Key);
  for (auto it = s.Modifiers.rbegin(); it != s.Modifiers.rend(); ++it) os::KeyUp(*it);
}

// A string as the text form notation writes it: quoted parts ('' for a
// quote) and character codes (#13).
std::string ParseText(const std::string& word) {
  std::string out;
  size_t i = 0;
  const auto bad = [&word] {
    return BadLine{"expected a quoted string, got " + Quoted(Printable(word))};
  };
  if (word.empty()) throw bad();
  while (i < word.size()) {
    if (word[i] == '\'') {
      for (++i;; ++i) {
        if (i >= word.size()) throw bad();
        if (word[i] != '\'') {
          out += word[i];
        } else if (i + 1 < word.size() && word[i + 1] == '\'') {
          out += '\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else if (word[i] == '#') {
      int code = 0;
      size_t digits = 0;
      for (++i; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i, ++digits)
        code = code * 10 + (word[i] - '0');
      if (digits == 0 || digits > 3 || code > 255) throw bad();
      out += static_cast<char>(code);
    } else {
      throw bad();
    }
  }
  return out;
}

// key KEY...: every key is checked before the first is pressed.
void RunKey(Host&, const CommandLine& line) {
  std::vector<Stroke> strokes;
  for (const std::string& word : line.Args) strokes.push_back(ParseStroke(word));
  for (const Stroke& s : strokes) Strike(s);
}

// type 'TEXT': each character through its key, or as a packet key.
void RunType(Host&, const CommandLine& line) {
  for (char c : ParseText(line.Args[0])) Strike(CharStroke(static_cast<unsigned char>(c)));
}

void RunFocus(Host& host, const CommandLine&) {
  const TWinControl* c = FindControl(GetFocus());
  host.Out() << "focus = " << (c ? c->Name() : std::string("nil")) << '\n';
}

}  // namespace

const std::map<std::string, Command>& KeyboardCommands() {
  static const std::map<std::string, Command> commands = {
      {"key", {"key KEY...", {1}, true, false, RunKey}},
      {"type", {"type 'TEXT'", {1}, false, false, RunType}},
      {"focus", {"focus", {0}, false, false, RunFocus}},
  };
  return commands;
}

}  // namespace kvrun
