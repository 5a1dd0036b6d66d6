// What a TReader keeps besides its owner and parent: the buffer over the
// stream, what a whole read collects (components created and read, the
// references to resolve, the root's fields bound), and the property being
// read. The reader's two sources (reader_values.cpp, reader.cpp) and the
// form-file code that names text lines in errors (formfiles.cpp) use it.
#pragma once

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
};

inline void TReader::Fill(int64_t need) {
  if (FIn->End - FIn->Pos < need) FIn->FillMore(*this, need);
}

inline uint8_t TReader::ReadByte() {
  Fill(1);
  return FIn->Data[FIn->Pos++];
}

// The unsigned number in the next sizeof(U) bytes, least significant first.
template <class U>
U ReadLittleEndian(TReader& r) {
  uint8_t b[sizeof(U)];
  r.Read(b, sizeof b);
  U u = 0;
  for (size_t i = sizeof b; i-- > 0;) u = static_cast<U>(u << 8 | b[i]);
  return u;
}
