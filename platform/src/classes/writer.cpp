// TWriter: writes components in the binary form-file format.
//
// A component is its class name and name, its stored properties (published
// ones in declaration order, then the defined ones), the end of the property
// list, the children that GetChildren passes, each in full, and the end of
// the child list.
#include "classes/formfile_internal.h"
#include "vcl/Classes.h"

// The TWriter entry in the class registry, with no published properties of its own, built once on
// the first call.
const TClassInfo& TWriter::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TWriter", &TFiler::StaticClass());
  return info;
}

// A bufSize below 256, zero or negative included, becomes 256. FOrigin starts at the stream's
// position and each flush adds the bytes it wrote, so it stays the stream offset of FBuffer's
// first byte.
TWriter::TWriter(TStream* stream, int bufSize)
    : TFiler(stream),
      FBuffer(new uint8_t[static_cast<size_t>(bufSize < 256 ? 256 : bufSize)]),
      FBufSize(static_cast<size_t>(bufSize < 256 ? 256 : bufSize)) {
  FOrigin = stream->Position();
}

// A destructor must not throw, so a failing last flush is swallowed and its bytes are lost;
// WriteRootComponent flushes on its own, where a failure does reach the caller.
TWriter::~TWriter() {
  try {
    FlushBuffer();
  } catch (...) {
  }
}

// FBufPos is zeroed before the write, so if WriteBuffer throws, the pending bytes are dropped
// rather than written again by a later flush or by the destructor.
void TWriter::FlushBuffer() {
  if (FBufPos == 0) return;
  size_t n = FBufPos;
  FBufPos = 0;
  FStream->WriteBuffer(FBuffer.get(), static_cast<int64_t>(n));
  FOrigin += static_cast<int64_t>(n);
}

// Fills what is left of the buffer and flushes until the rest fits. With a 256-byte buffer holding
// 250 bytes, 10 bytes go in as 6, a flush, then 4. A piece that exactly fills the buffer is not
// flushed; the next write flushes it.
void TWriter::Write(const void* buffer, int64_t count) {
  if (count <= 0) return;
  const auto* p = static_cast<const uint8_t*>(buffer);
  auto n = static_cast<size_t>(count);
  while (n > FBufSize - FBufPos) {
    size_t part = FBufSize - FBufPos;
    std::memcpy(FBuffer.get() + FBufPos, p, part);
    FBufPos += part;
    p += part;
    n -= part;
    FlushBuffer();
  }
  std::memcpy(FBuffer.get() + FBufPos, p, n);
  FBufPos += n;
}

// One type byte, so the only check needed is for a buffer that Write left full.
void TWriter::WriteValue(TValueType value) {
  if (FBufPos == FBufSize) FlushBuffer();
  FBuffer[FBufPos++] = static_cast<uint8_t>(value);
}

// vaList opens a list and the vaNull byte closes it, for property lists and child lists alike.
void TWriter::WriteListBegin() { WriteValue(vaList); }
void TWriter::WriteListEnd() { WriteValue(vaNull); }

// Four signature bytes come before the root component; ObjectBinaryToText reads them with
// ReadSignature before anything else.
void TWriter::WriteSignature() { Write("TPF0", 4); }

// With no flags there is no prefix byte. Otherwise one byte with 0xF in the high nibble and the
// flags in the low three bits; with ffChildPos the position follows as an integer value.
void TWriter::WritePrefix(TFilerFlags flags, int32_t childPos) {
  if (flags.Empty()) return;
  uint8_t b = static_cast<uint8_t>(0xF0 | (flags.Bits() & 0x07));
  Write(&b, 1);
  if (flags.Contains(ffChildPos)) WriteInteger(childPos);
}

// The smallest type that holds the value is chosen and its bytes follow low first: 100 gives
// vaInt8 64, -1 gives vaInt8 FF, 200 gives vaInt16 C8 00, 70000 gives vaInt32 70 11 01 00.
void TWriter::WriteInteger(int64_t value) {
  uint8_t b[9];
  int n;
  if (value >= INT8_MIN && value <= INT8_MAX) {
    b[0] = vaInt8;
    n = 1;
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    b[0] = vaInt16;
    n = 2;
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    b[0] = vaInt32;
    n = 4;
  } else {
    b[0] = vaInt64;
    n = 8;
  }
  // The cast keeps the two's complement bits, so the low n bytes of u are the signed value's
  // encoding.
  uint64_t u = static_cast<uint64_t>(value);
  for (int i = 0; i < n; ++i) b[1 + i] = static_cast<uint8_t>(u >> (8 * i));
  Write(b, n + 1);
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }

// A char is a one-byte vaString, not a type of its own.
void TWriter::WriteChar(char value) { WriteString(std::string(1, value)); }

// A short string with no type byte: one length byte, then the bytes; it carries names. A longer
// value throws, quoting its first 40 bytes.
void TWriter::WriteStr(const std::string& value) {
  if (value.size() > 255)
    throw EWriteError("Cannot write \"" + value.substr(0, 40) +
                      "...\": a name holds at most 255 bytes");
  uint8_t b[256];
  b[0] = static_cast<uint8_t>(value.size());
  std::memcpy(b + 1, value.data(), value.size());
  Write(b, static_cast<int64_t>(value.size()) + 1);
}

// False, True and nil, in any case, become bare type bytes; anything else is vaIdent and a short
// string, so an identifier over 255 bytes throws in WriteStr.
void TWriter::WriteIdent(const std::string& ident) {
  if (SameText(ident, "False")) {
    WriteValue(vaFalse);
  } else if (SameText(ident, "True")) {
    WriteValue(vaTrue);
  } else if (SameText(ident, "nil")) {
    WriteValue(vaNil);
  } else {
    WriteValue(vaIdent);
    WriteStr(ident);
  }
}

namespace {
// Four bytes, low first: 0x12345678 becomes 78 56 34 12.
void Put32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

// Up to 255 bytes: vaString and a one-byte length; longer: vaLString and a four-byte length, so
// 300 bytes get the header vaLString 2C 01 00 00. The bytes follow with no terminator.
void TWriter::WriteString(const std::string& value) {
  if (value.size() <= 255) {
    uint8_t h[2] = {vaString, static_cast<uint8_t>(value.size())};
    Write(h, 2);
  } else {
    if (value.size() > UINT32_MAX)
      throw EWriteError("A string of more than 4 GB cannot be written");
    uint8_t h[5] = {vaLString};
    Put32(h + 1, static_cast<uint32_t>(value.size()));
    Write(h, 5);
  }
  Write(value.data(), static_cast<int64_t>(value.size()));
}

// The length counts UTF-16 units, not bytes, and each unit follows low byte first, so "A" becomes
// vaWString 01 00 00 00 41 00.
void TWriter::WriteWideString(const std::u16string& value) {
  uint8_t h[5] = {vaWString};
  Put32(h + 1, static_cast<uint32_t>(value.size()));
  Write(h, 5);
  for (char16_t u : value) {
    uint8_t b[2] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
    Write(b, 2);
  }
}

// A type byte and the ten bytes of the extended format that LongDoubleToExtended fills.
void TWriter::WriteFloat(long double value) {
  uint8_t b[11];
  b[0] = vaExtended;
  formfile::LongDoubleToExtended(value, b + 1);
  Write(b, 11);
}

// The float's bits as they lie in memory, written low byte first.
void TWriter::WriteSingle(float value) {
  uint8_t b[5] = {vaSingle};
  uint32_t u;
  std::memcpy(&u, &value, 4);
  Put32(b + 1, u);
  Write(b, 5);
}

// The double's 64 bits, the low 32 first.
void TWriter::WriteDate(double value) {
  uint8_t b[9] = {vaDate};
  uint64_t u;
  std::memcpy(&u, &value, 8);
  Put32(b + 1, static_cast<uint32_t>(u));
  Put32(b + 5, static_cast<uint32_t>(u >> 32));
  Write(b, 9);
}

// The raw 64-bit value, the low 32 bits first.
void TWriter::WriteCurrency(int64_t value) {
  uint8_t b[9] = {vaCurrency};
  uint64_t u = static_cast<uint64_t>(value);
  Put32(b + 1, static_cast<uint32_t>(u));
  Put32(b + 5, static_cast<uint32_t>(u >> 32));
  Write(b, 9);
}

// ---------------------------------------------------------------------------
// Components

void TWriter::WriteRootComponent(TComponent* root) {
  // FRoot is set before anything is written, since component references and event handlers are
  // named relative to it; the flush at the end leaves the whole form in the stream on return.
  FRoot = root;
  WriteSignature();
  WriteComponent(root);
  FlushBuffer();
}

void TWriter::WriteComponent(TComponent* component) {
  // What the reader would refuse is not written.
  if (FDepth >= formfile::kMaxDepth) throw EWriteError(formfile::TooDeep("Components"));
  // Both Finally guards run even when WriteState throws: the depth drops back and csWriting
  // returns to what it was, so a component already being written keeps the flag.
  ++FDepth;
  Finally depth{[this] { --FDepth; }};
  bool was = component->ComponentState().Contains(csWriting);
  component->SetComponentStateFlag(csWriting, true);
  Finally clear{[component, was] { component->SetComponentStateFlag(csWriting, was); }};
  component->WriteState(this);
}

void TWriter::WriteData(TComponent* instance) {
  WriteStr(instance->ClassName());
  WriteStr(instance->Name());
  WriteProperties(instance);
  WriteListEnd();
  // Children are written as owned by GetChildOwner, or by the root when it gives none.
  TComponent* childOwner = instance->GetChildOwner();
  instance->GetChildren([this](TComponent* child) { WriteComponent(child); },
                        childOwner ? childOwner : FRoot);
  WriteListEnd();
}

// Only published properties that have a setter and pass IsStoredProp are written, in Props order;
// DefineProperties then calls DefineProperty or DefineBinaryProperty on this writer for the
// defined ones.
void TWriter::WriteProperties(TPersistent* instance) {
  for (PPropInfo p : instance->ClassType()->Props())
    if (p->HasSetter && IsStoredProp(instance, p)) WriteProperty(instance, p);
  instance->DefineProperties(this);
}

// Inside a nested persistent property FPropPath holds its prefix, so Size under Font is written as
// the single name Font.Size.
void TWriter::WritePropName(const std::string& name) {
  if (FPropPath.empty()) {
    WriteStr(name);
    return;
  }
  size_t n = FPropPath.size() + name.size();
  // WriteStr throws for more than 255 bytes, so the lines below run only when n fits in the length
  // byte.
  if (n > 255) WriteStr(FPropPath + name);  // refused there, with the name
  uint8_t b[256];
  b[0] = static_cast<uint8_t>(n);
  std::memcpy(b + 1, FPropPath.data(), FPropPath.size());
  std::memcpy(b + 1 + FPropPath.size(), name.data(), name.size());
  Write(b, static_cast<int64_t>(n) + 1);
}

// Each kind that has a default leaves the property out when the value equals it; a kind not
// handled here writes nothing.
void TWriter::WriteProperty(TPersistent* instance, PPropInfo prop) {
  PTypeInfo type = prop->PropType;
  switch (type->Kind) {
    case tkInteger: {
      int64_t v = prop->GetOrd(instance);
      if (prop->Default != NoDefault && v == prop->Default) return;
      std::string ident;
      WritePropName(prop->Name);
      // Only a value that has a name of the property's own type is named.
      if (type->IntToIdent && v >= INT32_MIN && v <= INT32_MAX &&
          type->IntToIdent(static_cast<int32_t>(v), ident))
        WriteIdent(ident);
      else
        WriteInteger(v);
      return;
    }
    // A character is stored as a one-byte string.
    case tkChar:
      if (IsDefaultPropValue(instance, prop)) return;
      WritePropName(prop->Name);
      WriteChar(static_cast<char>(prop->GetOrd(instance)));
      return;
    case tkEnumeration: {
      int64_t v = prop->GetOrd(instance);
      if (prop->Default != NoDefault && v == prop->Default) return;
      std::string name = GetEnumName(type, v);
      if (name.empty()) return;  // no enumerator of that ordinal: nothing to name
      WritePropName(prop->Name);
      // Boolean types are written as the bare vaTrue or vaFalse byte, not as an identifier.
      if (formfile::IsBooleanType(type))
        WriteBoolean(v != 0);
      else
        WriteIdent(name);
      return;
    }
    // Each set member is one short string, for the first 32 bits only, and an empty string ends
    // the set, which is where the text writer's set loop stops.
    case tkSet: {
      int64_t v = prop->GetOrd(instance);
      if (prop->Default != NoDefault && v == prop->Default) return;
      uint32_t bits = static_cast<uint32_t>(v);
      WritePropName(prop->Name);
      WriteValue(vaSet);
      PTypeInfo el = type->CompType;
      for (size_t i = 0; i < el->EnumNames.size() && i < 32; ++i)
        if (bits & (uint32_t{1} << i)) WriteStr(el->EnumNames[i]);
      WriteStr("");
      return;
    }
    // An empty string is left out; that is the only default these kinds have here.
    case tkString:
    case tkLString:
    case tkWString: {
      std::string s = prop->GetStr(instance);
      if (s.empty()) return;
      WritePropName(prop->Name);
      WriteString(s);
      return;
    }
    // Zero is left out.
    case tkFloat: {
      double d = prop->GetFloat(instance);
      if (d == 0) return;
      WritePropName(prop->Name);
      WriteFloat(d);
      return;
    }
    case tkMethod: {
      TMethod m = prop->GetMethod(instance);
      if (!m.Assigned() || !FRoot) return;
      // An event is stored as the name of a published method of the root,
      // or, on a root being designed, of a handler its designer made for it.
      const bool designed = m.Data == FRoot && FRoot->ComponentState().Contains(csDesigning);
      // For a root not being designed, the handler must be the very method the root's class
      // publishes under that name, so a method of the same name on another object is not written.
      if (!designed && FRoot->ClassType()->FindMethod(m.Code->Name) != m.Code) return;
      WritePropName(prop->Name);
      WriteIdent(m.Code->Name);
      return;
    }
    case tkClass: {
      TObject* obj = prop->GetObj(instance);
      if (!obj) return;
      // A component is written as a reference: the root, or a component the root owns, by its own
      // name, another by Owner.Name; with no usable name nothing is written.
      if (auto* c = dynamic_cast<TComponent*>(obj)) {
        std::string ref;
        if (c == FRoot)
          ref = c->Name();
        else if (c->Owner() == FRoot)
          ref = c->Name();
        else if (c->Owner() && !c->Owner()->Name().empty() && !c->Name().empty())
          ref = c->Owner()->Name() + "." + c->Name();
        if (ref.empty()) return;
        WritePropName(prop->Name);
        WriteIdent(ref);
        return;
      }
      // Any other persistent object has its properties written in place under the prefix
      // "PropName."; the Finally puts the outer prefix back even when one of them throws.
      auto* part = dynamic_cast<TPersistent*>(obj);
      if (!part) return;
      std::string saved = FPropPath;
      FPropPath += prop->Name + ".";
      Finally restore{[this, &saved] { FPropPath = std::move(saved); }};
      WriteProperties(part);
      return;
    }
    default:
      return;
  }
}

// The name is written only when there is data and a writer; the callback then writes the value
// right after it.
void TWriter::DefineProperty(const std::string& name, const TReaderProc&,
                             const TWriterProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  writeData(this);
}

// The data is gathered in a memory stream first so its length can go before it: vaBinary, a
// four-byte length, then the bytes, the layout the text writer reads back as a hex block.
void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&,
                                   const TStreamProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  TMemoryStream data;
  writeData(&data);
  if (data.Size() > static_cast<int64_t>(UINT32_MAX))
    throw EWriteError("Property " + name + " holds more than 4 GB");
  WritePropName(name);
  uint8_t h[5] = {vaBinary};
  Put32(h + 1, static_cast<uint32_t>(data.Size()));
  Write(h, 5);
  Write(data.Memory(), data.Size());
}
