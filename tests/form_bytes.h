// Form files in tests: expected binary records built by hand, and a
// component tree written to bytes or read from them.
#pragma once

#include <vcl/Classes.h>

#include <initializer_list>
#include <string>

namespace formtest {

// Builds expected stream bytes, one record at a time.
struct Bytes {
  std::string b;
  Bytes& Raw(std::initializer_list<int> bytes) {
    for (int x : bytes) b += static_cast<char>(x);
    return *this;
  }
  Bytes& Str(const std::string& s) {
    b += static_cast<char>(s.size());
    b += s;
    return *this;
  }
  Bytes& Data(const std::string& s) {
    b += s;
    return *this;
  }
  // Named values: vaInt8, vaInt16, vaIdent, vaTrue or vaFalse.
  Bytes& I8(const std::string& name, int v) { return Str(name).Raw({0x02, v & 0xFF}); }
  Bytes& I16(const std::string& name, int v) {
    return Str(name).Raw({0x03, v & 0xFF, (v >> 8) & 0xFF});
  }
  Bytes& Ident(const std::string& name, const std::string& id) {
    return Str(name).Raw({0x07}).Str(id);
  }
  Bytes& Bool(const std::string& name, bool v) { return Str(name).Raw({v ? 0x09 : 0x08}); }
  Bytes& End() { return Raw({0x00}); }
};

inline std::string WriteToString(TComponent* root, TStreamOriginalFormat format = sofBinary) {
  TMemoryStream s;
  WriteFormStream(&s, root, format);
  return s.DataString();
}

inline TComponent* ReadFromString(const std::string& bytes, TComponent* owner = nullptr) {
  TReadOnlyMemoryStream s(bytes.data(), static_cast<int64_t>(bytes.size()));
  return ReadFormStream(&s, owner);
}

}  // namespace formtest
