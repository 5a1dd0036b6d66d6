// What a TReader keeps besides its owner and parent: the buffer over the
// stream, what a whole read collects (components created and read, the
// references to resolve, the root's fields bound), and the property being
// read. The reader's two sources (reader_values.cpp, reader.cpp) and the
// form-file code that names text lines in errors (formfiles.cpp) use it.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"

struct TReaderImpl {
  // A reference to resolve by name once the whole stream is in.
  struct Fixup {
    TPersistent* Instance;
    PPropInfo Prop;
    std::string Name;
  };

  // What a whole read keeps besides the stream position.
  struct ReadState {
    std::vector<TComponent*> Created;  // in creation order; freed on failure
    // The owners of created components that the read did not create itself
    // (the root): they outlive a failed read's clean-up.
    std::vector<TComponent*> Owners;
    std::vector<TComponent*> Loaded;  // the root first, then in reading order
    std::vector<Fixup> Fixups;
    std::vector<const TFieldInfo*> Bound;  // root fields set during the read
    bool FieldsBuilt = false;
    TTextMap<const TFieldInfo*> Fields;  // by name, ignoring case
  };

  static TReaderImpl& Of(TReader& r) { return *r.FIn; }

  // The buffer.
  std::vector<uint8_t> Buffer;
  const uint8_t* Data = nullptr;  // the buffer, or a memory stream's bytes
  int64_t Pos = 0;                // index of the next byte in Data
  int64_t End = 0;                // bytes valid in Data
  int64_t Origin = 0;             // stream offset of Data[0]
  int64_t StreamSize = 0;
  bool Direct = false;  // Data is the memory stream's own memory
  // How an offset is named in error messages ("offset 12"); a text form's
  // read names lines of the text instead.
  std::function<std::string(int64_t offset)> DescribeOffset;

  ReadState* State = nullptr;  // what a whole read keeps: fixups, loaded list
  int Depth = 0;               // components and values being read, nested

  // Writers put a component's properties in declaration order: the class
  // whose properties are being read and where in its Props() the next one
  // likely is.
  TClass HintClass = nullptr;
  size_t HintIndex = 0;
  // The property being read, for errors, and the defined name looked for.
  TComponent* Component = nullptr;
  std::string PropPath;
  std::string DefinedName;
  bool DefinedFound = false;

  // Brings more of the stream into the buffer; fails at its end.
  void FillMore(TReader& r, int64_t need);

  // The steps taken for every value, component and property, inline here
  // so that both of the reader's sources reach them without a call; TReader's
  // members of the same names do the same. `r` is the reader that owns this
  // buffer, which raises the errors.

  // Offset in the stream of the next byte to be read.
  int64_t Position() const { return Origin + Pos; }
  // Makes sure that `need` bytes are buffered at Pos; fails at the end.
  void Fill(TReader& r, int64_t need) {
    if (End - Pos < need) FillMore(r, need);
  }
  uint8_t ReadByte(TReader& r) {
    Fill(r, 1);
    return Data[Pos++];
  }
  // The type of the next value, left unread.
  TValueType PeekType(TReader& r) {
    Fill(r, 1);
    const uint8_t b = Data[Pos];
    if (b > vaInt64) InvalidValueType(r, b);
    return static_cast<TValueType>(b);
  }
  TValueType ReadValue(TReader& r) {
    const TValueType t = PeekType(r);
    ++Pos;
    return t;
  }
  void CheckValue(TReader& r, TValueType value) {
    const int64_t at = Position();
    const TValueType t = ReadValue(r);
    if (t != value) UnexpectedValue(r, value, t, at);
  }
  void ReadListEnd(TReader& r) { CheckValue(r, vaNull); }
  bool EndOfList(TReader& r) {
    Fill(r, 1);
    return Data[Pos] == 0;
  }
  // A bare short string (names): a length byte, then the bytes.
  std::string ReadStr(TReader& r) {
    const uint8_t n = ReadByte(r);
    Fill(r, n);
    std::string s(reinterpret_cast<const char*>(Data + Pos), n);
    Pos += n;
    return s;
  }
  // The next `count` bytes, from the buffer when it holds them all.
  void Read(TReader& r, uint8_t* out, int64_t count) {
    if (End - Pos >= count) {
      std::memcpy(out, Data + Pos, static_cast<size_t>(count));
      Pos += count;
    } else {
      r.Read(out, count);
    }
  }

  // The failures of the steps above, at the offset given.
  [[noreturn]] static void InvalidValueType(TReader& r, uint8_t type);
  [[noreturn]] static void UnexpectedValue(TReader& r, TValueType expected, TValueType found,
                                           int64_t at);
};

inline void TReader::Fill(int64_t need) { FIn->Fill(*this, need); }

inline uint8_t TReader::ReadByte() { return FIn->ReadByte(*this); }

// The unsigned number in the next sizeof(U) bytes, least significant first.
template <class U>
U ReadLittleEndian(TReader& r) {
  uint8_t b[sizeof(U)];
  TReaderImpl::Of(r).Read(r, b, sizeof b);
  U u = 0;
  for (size_t i = sizeof b; i-- > 0;) u = static_cast<U>(u << 8 | b[i]);
  return u;
}
