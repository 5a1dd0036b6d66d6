// How values are spelled in the text notation: quoted strings, floats and
// currency values. The text writer and property access by name both spell
// values through these.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "classes/textnotation.h"
#include "vcl/TypInfo.h"

namespace {

// Units 32..126 inside single quotes (a quote doubled), every other unit as
// '#' and its decimal value outside them.
template <typename TUnits>
std::string Quote(const TUnits& units) {
  if (units.empty()) return "''";
  std::string out;
  bool inQuote = false;
  for (auto ch : units) {
    auto u = static_cast<std::make_unsigned_t<decltype(ch)>>(ch);
    if (u >= 32 && u <= 126) {
      if (!inQuote) {
        out += '\'';
        inQuote = true;
      }
      if (u == '\'') out += '\'';
      out += static_cast<char>(u);
    } else {
      if (inQuote) {
        out += '\'';
        inQuote = false;
      }
      out += '#' + std::to_string(static_cast<unsigned>(u));
    }
  }
  if (inQuote) out += '\'';
  return out;
}

std::string Exponent(int exp) {
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%04d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  return tail;
}

}  // namespace

std::string QuoteFormString(const std::string& s) { return Quote(s); }

namespace formtext {

std::string QuoteWide(const std::u16string& w) { return Quote(w); }

std::string FormatExtended(long double v) {
  if (std::isnan(v)) return " NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : " INF";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.20Le", v);
  const char* p = buf;
  bool neg = *p == '-';
  if (neg) ++p;
  const char* e = std::strchr(p, 'e');
  std::string mant(p, static_cast<size_t>(e - p));
  return std::string(1, neg ? '-' : ' ') + mant + Exponent(std::atoi(e + 1));
}

// A currency value is an integer of ten-thousandths: its digits are laid out
// exactly, without passing through binary floating point.
std::string FormatCurrency(int64_t c) {
  bool neg = c < 0;
  uint64_t u = neg ? 0 - static_cast<uint64_t>(c) : static_cast<uint64_t>(c);
  std::string digits = std::to_string(u);
  int exp = u == 0 ? 0 : static_cast<int>(digits.size()) - 1 - 4;
  std::string mant = digits.substr(0, 1) + "." + digits.substr(1);
  mant.resize(22, '0');
  return std::string(1, neg ? '-' : ' ') + mant + Exponent(exp);
}

}  // namespace formtext
