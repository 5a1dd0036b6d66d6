// The text notation of form files: one lexer that reads its tokens (used by
// the text parser and by property access by name) and the spellings that
// write its values (used by the text writer and by property access by name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vcl/SysUtils.h"

namespace formtext {

// Identifiers of the notation may hold dots: Font.Color, Form1.Button1.
inline bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '.'; }

// A number as written: an integer (decimal or $hex, with '-'), or a float
// with an optional s (single), c (currency) or d (date) suffix.
struct TNumber {
  enum TKind : uint8_t { Integer, Extended, Single, Currency, Date };
  TKind Kind = Integer;
  int64_t Int = 0;        // an integer, or a currency value in ten-thousandths
  long double Float = 0;  // Extended, Single and Date
  // $hex of at most eight digits: those are the 32 bits of the value, Raw
  // their unsigned reading and Negative the '-' before the '$'.
  bool Hex32 = false;
  bool Negative = false;
  uint64_t Raw = 0;
};

// A string joined from quoted runs and #n / #$n characters, across '+'.
struct TString {
  std::string Bytes;     // every character's low byte
  std::u16string Units;  // the UTF-16 units, filled only when Wide
  bool Wide = false;     // a #n above 255 makes the string wide
};

// Reads tokens from a text. Errors raise EParserError naming what was
// expected, what was found, the line, column and offset.
class TLexer {
 public:
  explicit TLexer(const std::string& text) : T(text) {}

  [[noreturn]] void Error(const std::string& expected);
  // Fails with the message and the place: line, column and offset.
  [[noreturn]] void Fail(const std::string& message);
  // The steps taken at every token are defined here, inline, so that the
  // parser and property access by name reach them without a call.

  // Skips blanks and line breaks, counting lines.
  void Blanks() {
    while (P < T.size()) {
      const char c = T[P];
      if (c == '\n') {
        ++Line;
      } else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') {
        return;
      }
      ++P;
    }
  }
  char Peek() const { return P < T.size() ? T[P] : '\0'; }
  bool AtEnd() const { return P >= T.size(); }
  // After blanks: the character, else an error naming what was expected.
  void Expect(char c, const char* what) {
    Blanks();
    if (Peek() != c) Error(what);
    ++P;
  }
  // An identifier (dots included), after blanks.
  std::string Ident(const char* what);
  // Whether the keyword (lower case) stands at the position after blanks,
  // in any letter case; the position stays before it.
  bool AtKeyword(const char* kw) {
    Blanks();
    const size_t n = std::char_traits<char>::length(kw);
    if (T.size() - P < n) return false;
    for (size_t i = 0; i < n; ++i)
      if ((T[P + i] | 0x20) != kw[i]) return false;
    return P + n == T.size() || !IsIdentChar(T[P + n]);
  }
  // Whether a number starts here: a digit, '-', '$', INF or NAN.
  bool AtNumber() const {
    const char c = Peek();
    return (c >= '0' && c <= '9') || c == '-' || c == '$' || AtInfOrNan();
  }
  bool AtString() const { return Peek() == '\'' || Peek() == '#'; }
  // An integer: optional '-', decimal digits in 64 bits or $ and at most 16
  // hex digits (up to eight are the 32 bits of a signed value: $FFFFFFFF is
  // -1; more are 64 bits, a magnitude of at most 2^63 after '-').
  int64_t Integer(TNumber* info = nullptr);
  TNumber Number();
  TString String();

  size_t P = 0;  // offset of the next character
  int Line = 1;

 protected:
  const std::string& T;

 private:
  // INF or NAN, standing alone, at the position.
  bool AtInfOrNan() const;
  void ScanString(std::string& bytes, std::u16string* units, bool& wide);
};

// The spellings of values. Floats: sign character, one digit, '.', 20
// digits, 'E', sign, 4-digit exponent; NAN and INF with the sign character.
std::string FormatExtended(long double v);
// A currency value (ten-thousandths) in the same layout, exactly.
std::string FormatCurrency(int64_t c);
// UTF-16 units quoted as QuoteFormString quotes bytes.
std::string QuoteWide(const std::u16string& w);

}  // namespace formtext
