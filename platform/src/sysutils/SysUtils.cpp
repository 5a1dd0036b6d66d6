/*
 * Provides string helpers in the platform's style: Format, integer parsing, ASCII case conversion
 * and comparison, trimming, and identifier checks. Format scans the pattern, reads each
 * directive's index, alignment, width and precision, and passes the type letter and precision to
 * FormatOne for one argument. Format then pads the result to the width. Any mismatch between a
 * directive and its argument goes through FormatError and raises EConvertError. StrToInt wraps
 * TryStrToInt and turns a failed parse into the same exception type.
 */
#include "vcl/SysUtils.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void FormatError(const std::string& fmt) {
  // The message always quotes the whole format string, not just the directive that failed.
  throw EConvertError("Format '" + fmt + "' invalid or incompatible with argument");
}

// Inserts thousands separators into the integer part of a fixed number.
std::string Thousands(const std::string& fixed) {
  // For example, "-1234567.50" gives start 1 and dot 8. A comma is added after each digit that has
  // a multiple of three digits left before the dot, which yields "-1,234,567.50".
  size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
  size_t dot = fixed.find('.');
  if (dot == std::string::npos) dot = fixed.size();
  std::string out = fixed.substr(0, start);
  for (size_t i = start; i < dot; ++i) {
    out += fixed[i];
    size_t left = dot - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + fixed.substr(dot);
}

// printf of one number into a string of whatever length it takes.
template <class... A>
std::string Printf(const char* format, A... args) {
  // The first call only measures the output. The buffer gets one extra byte for snprintf's
  // terminating NUL, which resize then drops. A result of zero or an encoding error returns an
  // empty string.
  int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), format, args...);
  s.resize(static_cast<size_t>(n));
  return s;
}

// type has already been lowercased, and prec is -1 when the directive has no precision. Width is
// applied by the caller.
std::string FormatOne(const std::string& fmt, char type, int prec, const TVarRec& a) {
  char buf[64];
  switch (type) {
    case 'd':
    case 'u': {
      if (a.Kind != TVarRec::vtInteger) FormatError(fmt);
      int64_t v = a.I;
      // For 'u', a negative value is read as its low 32 bits unsigned, so -1 prints as 4294967295.
      if (type == 'u' && v < 0) v = static_cast<int64_t>(static_cast<uint32_t>(v));
      // The magnitude is taken by unsigned negation, so INT64_MIN does not overflow. For example,
      // prec 5 and -42 give "-00042".
      std::string digits =
          std::to_string(v < 0 ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
      // The precision is a minimum number of digits.
      if (prec > 0 && static_cast<int>(digits.size()) < prec)
        digits.insert(0, static_cast<size_t>(prec) - digits.size(), '0');
      return (v < 0 ? "-" : "") + digits;
    }
    case 'x': {
      if (a.Kind != TVarRec::vtInteger) FormatError(fmt);
      // Negative values in the 32-bit range print as 32-bit two's complement, so -1 gives
      // "FFFFFFFF". Values below INT32_MIN print as 64 bits.
      std::snprintf(buf, sizeof buf, "%llX",
                    static_cast<unsigned long long>(a.I < 0 && a.I >= INT32_MIN
                                                        ? static_cast<uint32_t>(a.I)
                                                        : static_cast<uint64_t>(a.I)));
      std::string digits = buf;
      if (prec > 0 && static_cast<int>(digits.size()) < prec)
        digits.insert(0, static_cast<size_t>(prec) - digits.size(), '0');
      return digits;
    }
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm': {
      double v;
      if (a.Kind == TVarRec::vtExtended)
        v = a.D;
      else
        FormatError(fmt);
      // For 'e', the precision counts all significant digits, one of them before the point. So
      // prec 3 becomes "%.2E", and no precision gives 15 digits.
      if (type == 'e') return Printf("%.*E", prec < 0 ? 14 : (prec > 0 ? prec - 1 : 0), v);
      if (type == 'g') return Printf("%.*G", prec < 0 ? 15 : prec, v);
      // 'f', 'n' and 'm' default to two decimals. 'n' adds thousands separators, and 'm' adds the
      // same separators behind a '$'.
      std::string fixed = Printf("%.*f", prec < 0 ? 2 : prec, v);
      if (type == 'f') return fixed;
      std::string s = Thousands(fixed);
      return type == 'm' ? "$" + s : s;
    }
    case 'p': {
      if (a.Kind != TVarRec::vtPointer) FormatError(fmt);
      // Pointers print as at least eight uppercase hex digits.
      std::snprintf(buf, sizeof buf, "%08llX",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a.P)));
      return buf;
    }
    case 's': {
      std::string s;
      if (a.Kind == TVarRec::vtString)
        s = a.S;
      else if (a.Kind == TVarRec::vtChar)
        s = std::string(1, a.C);
      else
        FormatError(fmt);
      // For 's', the precision truncates the string, so ".0s" yields an empty string.
      if (prec >= 0 && static_cast<size_t>(prec) < s.size()) s.resize(static_cast<size_t>(prec));
      return s;
    }
    default:
      FormatError(fmt);
  }
}

}  // namespace

std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, std::vector<TVarRec>(args));
}

std::string Format(const std::string& fmt, const std::vector<TVarRec>& args) {
  std::string out;
  size_t next = 0;  // index of the next argument
  size_t i = 0;
  // Widths and precisions are bounded so that a directive cannot ask for an
  // absurdly long text, whether written in the format or passed by '*'.
  constexpr int kMaxNumber = 100000;
  // Reads either decimal digits or '*', which consumes the next argument and requires it to be an
  // integer. Returns false when neither is present, so the caller keeps its default. A negative
  // value from '*' is clamped at -kMaxNumber. As a width it never pads, and as a precision it acts
  // as if none were given.
  auto readNumber = [&](int& value) -> bool {
    if (i < fmt.size() && fmt[i] == '*') {
      ++i;
      if (next >= args.size() || args[next].Kind != TVarRec::vtInteger) FormatError(fmt);
      int64_t v = args[next++].I;
      if (v > kMaxNumber) FormatError(fmt);
      value = v < -kMaxNumber ? -kMaxNumber : static_cast<int>(v);
      return true;
    }
    if (i >= fmt.size() || !std::isdigit(static_cast<unsigned char>(fmt[i]))) return false;
    value = 0;
    while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) {
      value = value * 10 + (fmt[i] - '0');
      // The check runs after each digit, so value stays at or below 100000 before it is multiplied
      // and cannot overflow.
      if (value > kMaxNumber) FormatError(fmt);
      ++i;
    }
    return true;
  };
  while (i < fmt.size()) {
    char c = fmt[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i < fmt.size() && fmt[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // [index:][-][width][.prec]type
    // What looks like an index may turn out to be the width: then both the
    // place in the format and a '*' argument it took are given back.
    size_t save = i;
    size_t saveNext = next;
    int num = 0;
    // "%1:s" sets the argument index to 1, and later directives continue from there. In "%10d" no
    // ':' follows the 10, so the position and argument index are rewound and 10 is read again as
    // the width.
    if (readNumber(num) && i < fmt.size() && fmt[i] == ':') {
      // Only an index taken from a '*' argument can be negative here.
      if (num < 0) FormatError(fmt);
      next = static_cast<size_t>(num);
      ++i;
    } else {
      i = save;
      next = saveNext;
    }
    bool left = false;
    if (i < fmt.size() && fmt[i] == '-') {
      left = true;
      ++i;
    }
    int width = 0;
    readNumber(width);
    int prec = -1;
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      prec = 0;
      readNumber(prec);
    }
    if (i >= fmt.size()) FormatError(fmt);
    char type = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i++])));
    if (next >= args.size()) FormatError(fmt);
    std::string s = FormatOne(fmt, type, prec, args[next++]);
    // Padding uses spaces. A result longer than the width is never cut.
    if (static_cast<int>(s.size()) < width) {
      std::string pad(static_cast<size_t>(width) - s.size(), ' ');
      s = left ? s + pad : pad + s;
    }
    out += s;
  }
  return out;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string IntToHex(int64_t value, int digits) {
  // The digit count is passed as the '*' precision, so IntToHex(255, 4) gives "00FF".
  return Format("%.*x", {digits, static_cast<long long>(value)});
}

// Accepts surrounding whitespace, an optional sign, and a '$' or "0x" prefix for hex. A string
// that is empty, is only a sign or prefix, or contains a bad digit returns false and leaves value
// untouched.
bool TryStrToInt(const std::string& text, int32_t& value) {
  std::string s = Trim(text);
  if (s.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (s[i] == '-' || s[i] == '+') {
    neg = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    int d;
    char ch = s[i];
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (base == 16 && std::isxdigit(static_cast<unsigned char>(ch)))
      d = std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
    else
      return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    // The check after each digit keeps v within 32 bits, so the multiply by base cannot overflow
    // uint64_t.
    if (v > 0xFFFFFFFFull) return false;
  }
  if (base == 10) {
    // Decimal input must fit -2147483648 to 2147483647, so "-2147483648" passes and "2147483648"
    // fails.
    if (neg ? v > 0x80000000ull : v > 0x7FFFFFFFull) return false;
    value = neg ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  } else {
    // Hexadecimal covers the whole 32 bits, as the platform reads $FFFFFFFF as -1.
    int64_t sv = static_cast<int32_t>(static_cast<uint32_t>(v));
    value = static_cast<int32_t>(neg ? -sv : sv);
  }
  return true;
}

int32_t StrToInt(const std::string& s) {
  int32_t v;
  if (!TryStrToInt(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}

std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LowerCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Folds ASCII lowercase to uppercase and returns the difference of the first differing bytes. If
// all shared bytes match, it returns the length difference, so "ab" sorts before "ABC".
int CompareText(const std::string& a, const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int ca = static_cast<unsigned char>(a[i]);
    int cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca -= 32;
    if (cb >= 'a' && cb <= 'z') cb -= 32;
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(const std::string& a, const std::string& b) {
  // Comparing sizes first skips the byte loop for strings of different lengths.
  return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

bool IsValidIdent(const std::string& ident) {
  if (ident.empty()) return false;
  // The first character must be an identifier start. Every later character may be an identifier
  // start or a digit.
  if (!IsIdentStart(ident[0])) return false;
  for (char c : ident)
    if (!IsIdentStart(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

const TClassInfo& Exception::StaticClass() {
  // Exception is registered as a plain class whose parent is TObject.
  static const TClassInfo info = TClassInfo::Plain("Exception", &TObject::StaticClass());
  return info;
}
