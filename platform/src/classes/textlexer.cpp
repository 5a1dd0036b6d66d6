// The lexer of the text notation: blanks, identifiers, keywords, numbers and
// strings, with errors that name the line and column.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "classes/formfile_internal.h"
#include "classes/textnotation.h"
#include "vcl/Classes.h"

namespace formtext {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Or-ing with 0x20 folds ASCII upper-case letters to lower case, so one range test covers A-F and
// a-f.
bool IsHexDigit(char c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// This expects a character that IsHexDigit accepted.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// A currency value in ten-thousandths, from its decimal digits exactly
// (rounded half up past the fourth decimal).
bool ParseCurrency(const std::string& num, int64_t& out) {
  // The mantissa collects digits up to 'e' or 'E', and scale counts the digits after the dot as
  // negative. Once the mantissa reaches 2^100, further integer digits only raise scale, and
  // further fraction digits are dropped.
  size_t i = 0;
  bool neg = false;
  if (i < num.size() && (num[i] == '-' || num[i] == '+')) neg = num[i++] == '-';
  __int128 mant = 0;
  int scale = 0;
  bool dot = false;
  const __int128 cap = static_cast<__int128>(1) << 100;
  for (; i < num.size() && num[i] != 'e' && num[i] != 'E'; ++i) {
    if (num[i] == '.') {
      dot = true;
      continue;
    }
    if (mant < cap) {
      mant = mant * 10 + (num[i] - '0');
      if (dot) --scale;
    } else if (!dot) {
      ++scale;
    }
  }
  long exp = 0;
  // The exponent is read after the 'e' and clamped to ±1000, so the shift loops below stay
  // bounded.
  if (i < num.size()) exp = std::strtol(num.c_str() + i + 1, nullptr, 10);
  if (mant == 0) {
    out = 0;
    return true;
  }
  // The +4 turns units into ten-thousandths. Example: "1.23456" gives mant 123456, scale -5 and e
  // = -1. One division drops the 6 and sets up, so the result is 12346. "2.5" gives e = 3 and
  // 25000.
  long e = static_cast<long>(scale) + std::clamp(exp, -1000L, 1000L) + 4;
  // Negatives may reach 2^63 in magnitude, positives only 2^63-1.
  const __int128 limit = (static_cast<__int128>(1) << 63) - (neg ? 0 : 1);
  for (; e > 0; --e) {
    mant *= 10;
    if (mant > limit) return false;
  }
  bool up = false;
  // Each step drops one digit, and only the last digit dropped decides the rounding. The loop
  // stops once the mantissa is 0. For example, "5e-5" drops 5 to 0 and rounds up to 1, while
  // "1e-10" gives 0.
  for (; e < 0 && mant > 0; ++e) {
    up = mant % 10 >= 5;
    mant /= 10;
  }
  if (up) ++mant;
  if (mant > limit) return false;
  out = neg ? static_cast<int64_t>(-mant) : static_cast<int64_t>(mant);
  return true;
}

}  // namespace

void TLexer::Error(const std::string& expected) {
  std::string found;
  // Example of what is found: at "foo bar" with P at f, it reports 'foo' (at most 20 identifier
  // characters). Other printable characters are shown alone, and other bytes by their number.
  if (P >= T.size()) {
    found = "the end of the text";
  } else {
    unsigned char c = static_cast<unsigned char>(T[P]);
    if (c >= 32 && c < 127) {
      size_t e = P;
      while (e < T.size() && e - P < 20 && IsIdentChar(T[e])) ++e;
      found = "'" + (e > P ? T.substr(P, e - P) : std::string(1, T[P])) + "'";
    } else {
      found = "byte #" + std::to_string(c);
    }
  }
  Fail(expected + " expected, " + found + " found");
}

void TLexer::Fail(const std::string& message) {
  // The column is 1-based, counted from the last line feed before P. For "ab\ncd" with P=4, the
  // line starts at 2, so the column is 2. Line is the counter kept by Blanks.
  size_t lineStart = T.rfind('\n', P == 0 ? 0 : P - 1);
  size_t col = lineStart == std::string::npos || P == 0 ? P + 1 : P - lineStart;
  throw EParserError(formfile::Printable(message) + " at line " + std::to_string(Line) +
                     ", column " + std::to_string(col) + " (offset " + std::to_string(P) + ")");
}

std::string TLexer::Ident(const char* what) {
  Blanks();
  // Leading blanks are skipped. After the first character, digits and dots also belong to the
  // identifier.
  if (P >= T.size() || !IsIdentStart(T[P])) Error(what);
  size_t s = P;
  while (P < T.size() && IsIdentChar(T[P])) ++P;
  return T.substr(s, P - s);
}

bool TLexer::AtInfOrNan() const {
  // Only upper-case INF and NAN match. They must not run on into an identifier, so "INFO" is no
  // number.
  return P + 3 <= T.size() && (T.compare(P, 3, "INF") == 0 || T.compare(P, 3, "NAN") == 0) &&
         (P + 3 == T.size() || !IsIdentChar(T[P + 3]));
}

// Blanks are not skipped, so the '-' must stand directly before the digits or the '$'.
int64_t TLexer::Integer(TNumber* info) {
  bool neg = false;
  if (Peek() == '-') {
    neg = true;
    ++P;
  }
  uint64_t u = 0;
  if (Peek() == '$') {
    ++P;
    size_t s = P;
    while (P < T.size() && IsHexDigit(T[P])) {
      // The check comes before a 17th digit is added, so u never holds more than 64 bits.
      if (P - s >= 16) Error("at most 16 hexadecimal digits");
      u = u * 16 + static_cast<uint64_t>(HexValue(T[P++]));
    }
    if (P == s) Error("a hexadecimal digit");
    // Up to eight digits are the 32 bits of an integer: $FFFFFFFF is -1.
    // More are the 64 bits of one; after a '-' they are a magnitude, which
    // may reach 2^63.
    bool hex32 = P - s <= 8;
    if (info) {
      info->Hex32 = hex32;
      info->Negative = neg;
      info->Raw = u;
    }
    // Example: "-$FFFFFFFF" has eight digits, which read as -1, so the result is 1.
    // "-$8000000000000000" gives u = 2^63, and 0 - u is INT64_MIN.
    if (hex32) {
      int64_t v = static_cast<int32_t>(static_cast<uint32_t>(u));
      return neg ? -v : v;
    }
    if (!neg) return static_cast<int64_t>(u);
    if (u > uint64_t{1} << 63) {
      // The position goes back to the digits so the error points at them.
      P = s;
      Error("an integer in 64 bits");
    }
    return static_cast<int64_t>(0 - u);
  }
  size_t s = P;
  while (P < T.size() && IsDigit(T[P])) {
    uint64_t d = static_cast<uint64_t>(T[P] - '0');
    // The bound is checked before multiplying: INT64_MAX, or one more after '-'. For
    // "9223372036854775808", u is 922337203685477580 and d is 8. (INT64_MAX-8)/10 is
    // 922337203685477579, which is less, so this fails; after '-' the bound is 922337203685477580
    // and it passes.
    if (u > (static_cast<uint64_t>(INT64_MAX) + (neg ? 1 : 0) - d) / 10)
      Error("an integer in 64 bits");
    u = u * 10 + d;
    ++P;
  }
  if (P == s) Error("a number");
  return neg ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
}

TNumber TLexer::Number() {
  TNumber n;
  size_t start = P;
  if (Peek() == '-') ++P;
  if (Peek() == '$') {
    // Hex numbers go straight to Integer from the start, sign included, which also fills the Hex32
    // details.
    P = start;
    n.Int = Integer(&n);
    return n;
  }
  if (P + 3 <= T.size() && (T.compare(P, 3, "INF") == 0 || T.compare(P, 3, "NAN") == 0)) {
    bool nan = T[P] == 'N';
    P += 3;
    long double v = nan ? NAN : INFINITY;
    n.Kind = TNumber::Extended;
    // The sign comes from the character at start, which may be the '-'.
    n.Float = T[start] == '-' ? -v : v;
    return n;
  }
  while (P < T.size() && IsDigit(T[P])) ++P;
  bool isFloat = false;
  // A dot counts only when a digit follows it. An 'e' counts only when a digit or sign follows, so
  // "1e" stops at the 'e' and then fails as an unfinished number.
  if (Peek() == '.' && P + 1 < T.size() && IsDigit(T[P + 1])) {
    isFloat = true;
    ++P;
    while (P < T.size() && IsDigit(T[P])) ++P;
  }
  if ((Peek() == 'e' || Peek() == 'E') &&
      (P + 1 < T.size() && (IsDigit(T[P + 1]) || T[P + 1] == '+' || T[P + 1] == '-'))) {
    isFloat = true;
    ++P;
    if (Peek() == '+' || Peek() == '-') ++P;
    size_t ds = P;
    while (P < T.size() && IsDigit(T[P])) ++P;
    if (P == ds) Error("the digits of an exponent");
  }
  if (!isFloat) {
    size_t end = P;
    // An integer is read a second time through Integer, for its 64-bit overflow checks. P then
    // returns to the end already found.
    P = start;
    n.Int = Integer(&n);
    P = end;
    if (P < T.size() && IsIdentChar(T[P])) Error("the end of the number");
    return n;
  }
  std::string num = T.substr(start, P - start);
  // strtold reads the same text that ParseCurrency later reads exactly, so a currency value never
  // depends on the long double.
  n.Float = std::strtold(num.c_str(), nullptr);
  n.Kind = TNumber::Extended;
  char suffix = static_cast<char>(Peek() | 0x20);
  // A suffix counts only when it stands alone: "1.5s" is Single and "2.0c" is currency 20000.
  // "1.5sx" falls through and fails as an unfinished number.
  if ((suffix == 's' || suffix == 'c' || suffix == 'd') &&
      !(P + 1 < T.size() && IsIdentChar(T[P + 1]))) {
    ++P;
    if (suffix == 's') {
      n.Kind = TNumber::Single;
    } else if (suffix == 'c') {
      if (!ParseCurrency(num, n.Int)) Error("a currency value in range");
      n.Kind = TNumber::Currency;
    } else {
      n.Kind = TNumber::Date;
    }
    return n;
  }
  if (P < T.size() && IsIdentChar(T[P])) Error("the end of the number");
  return n;
}

TString TLexer::String() {
  TString s;
  size_t start = P;
  int startLine = Line;
  // The first pass only collects bytes and learns whether the string is wide.
  ScanString(s.Bytes, nullptr, s.Wide);
  if (!s.Wide) return s;
  // Read again for the units: most strings are bytes and need none.
  P = start;
  Line = startLine;
  bool wide = false;
  // The second pass, from the same position and line, also fills Units. Its wide flag is discarded
  // because s.Wide is already set.
  ScanString(s.Bytes, &s.Units, wide);
  return s;
}

void TLexer::ScanString(std::string& bytes, std::u16string* units, bool& wide) {
  bytes.clear();
  for (;;) {
    bool any = false;
    while (P < T.size() && (T[P] == '\'' || T[P] == '#')) {
      any = true;
      if (T[P] == '\'') {
        ++P;
        for (;;) {
          // A quoted part may not cross a line break or the end of the text.
          if (P >= T.size() || T[P] == '\n' || T[P] == '\r') Error("the closing quote of a string");
          if (T[P] == '\'') {
            // Two quotes in a row stand for one quote character.
            if (P + 1 < T.size() && T[P + 1] == '\'') {
              P += 2;
              bytes += '\'';
              if (units) *units += u'\'';
              continue;
            }
            ++P;
            break;
          }
          bytes += T[P];
          // Quoted bytes become UTF-16 units through the Cp1252 mapping. A #n code, by contrast,
          // is taken as the unit itself.
          if (units) *units += formfile::Cp1252ToUnit(static_cast<uint8_t>(T[P]));
          ++P;
        }
      } else {
        ++P;
        uint32_t v = 0;
        size_t s = P;
        if (Peek() == '$') {
          ++P;
          s = P;
          while (P < T.size() && IsHexDigit(T[P])) {
            v = v * 16 + static_cast<uint32_t>(HexValue(T[P++]));
            // The bound is checked after each digit, so a long run of digits fails early. The same
            // check follows the decimal form below.
            if (v > 0xFFFF) Error("a character code of at most 65535");
          }
        } else {
          while (P < T.size() && IsDigit(T[P])) {
            v = v * 10 + static_cast<uint32_t>(T[P++] - '0');
            if (v > 0xFFFF) Error("a character code of at most 65535");
          }
        }
        if (P == s) Error("a character code after '#'");
        if (v > 255) wide = true;
        // Only the low byte is kept here. For example, #8364 stores byte 0xAC, while Units gets
        // 8364 and the string becomes wide.
        bytes += static_cast<char>(v & 0xFF);
        if (units) *units += static_cast<char16_t>(v);
      }
    }
    if (!any) Error("a string");
    size_t save = P;
    // The position and line are saved so that, without a '+', the blanks after the string stay
    // unread and Line does not move past them.
    int saveLine = Line;
    Blanks();
    if (Peek() != '+') {
      P = save;
      Line = saveLine;
      return;
    }
    ++P;
    Blanks();
    // After '+', another quoted part or #code must follow.
    if (Peek() != '\'' && Peek() != '#') Error("a string after '+'");
  }
}

}  // namespace formtext
