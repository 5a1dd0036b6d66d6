// TReader's value reading: the buffer over the stream and every value of
// the binary form-file format (integers, strings, floats, lists, sets...),
// read or skipped. Lengths are checked against what the stream holds and
// nesting against kMaxDepth before anything is allocated or recursed into.
#include <algorithm>
#include <bit>

#include "classes/formfile_internal.h"
#include "classes/reader_internal.h"
#include "vcl/Classes.h"

using formfile::IsIntegerValue;
using formfile::kMaxDepth;
using formfile::ValueTypeName;

const TClassInfo& TFiler::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TFiler", &TObject::StaticClass());
  return info;
}
const TClassInfo& TReader::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TReader", &TFiler::StaticClass());
  return info;
}

// Memory streams are read in place with no copy. Other streams get a buffer of at least 256 bytes,
// and Origin starts at the stream's current position so that Position() reports true stream
// offsets. StreamSize is taken once here and is what CheckLength measures every length against.
TReader::TReader(TStream* stream, int bufSize) : TFiler(stream), FIn(new TReaderImpl) {
  FIn->StreamSize = stream->Size();
  if (auto* mem = dynamic_cast<TCustomMemoryStream*>(stream)) {
    // Read a memory stream's bytes where they are.
    FIn->Direct = true;
    FIn->Data = mem->Memory();
    FIn->Origin = 0;
    FIn->Pos = mem->Position();
    FIn->End = FIn->StreamSize;
    // A memory stream positioned past its size leaves nothing to read, so Pos is clamped to End.
    if (FIn->Pos > FIn->End) FIn->Pos = FIn->End;
  } else {
    FIn->Buffer.resize(static_cast<size_t>(std::max(bufSize, 256)));
    FIn->Data = FIn->Buffer.data();
    FIn->Origin = stream->Position();
  }
  FIn->DescribeOffset = [](int64_t offset) { return "offset " + std::to_string(offset); };
}

TReader::~TReader() {
  // Give back what was buffered but not read.
  try {
    // The reader pulls bytes ahead of what it consumes, so the stream is moved back to just after
    // the last consumed byte. For example, with 4096 bytes buffered and 10 consumed, the stream
    // seeks back 4086. A direct reader sets the position outright, since Origin is 0 there. Errors
    // are swallowed because this is a destructor.
    if (FIn->Direct)
      FStream->SetPosition(FIn->Pos);
    else if (FIn->End > FIn->Pos)
      FStream->Seek(-(FIn->End - FIn->Pos), soFromCurrent);
  } catch (...) {
  }
}

std::string TReader::Where(int64_t offset) const { return FIn->DescribeOffset(offset); }

int64_t TReader::Position() const { return FIn->Position(); }

void TReader::ReadError(const std::string& what, int64_t offset) {
  throw EReadError(formfile::Printable(what + " at " + Where(offset)));
}

// A direct reader already holds the whole stream, so a shortfall there goes straight to the error.
void TReaderImpl::FillMore(TReader& r, int64_t need) {
  if (!Direct) {
    // Unread bytes move to the buffer's front. Origin advances by the Pos dropped, so Position()
    // is unchanged.
    int64_t keep = End - Pos;
    std::memmove(Buffer.data(), Buffer.data() + Pos, static_cast<size_t>(keep));
    Origin += Pos;
    Pos = 0;
    End = keep;
    // The buffer grows when a single request is larger than it is.
    if (need > static_cast<int64_t>(Buffer.size())) Buffer.resize(static_cast<size_t>(need));
    Data = Buffer.data();
    // A stream may return fewer bytes than asked for, so reading repeats until `need` is met or
    // the stream returns nothing.
    while (End < need) {
      int64_t n = r.Stream()->Read(Buffer.data() + End, static_cast<int64_t>(Buffer.size()) - End);
      if (n <= 0) break;
      End += n;
    }
    if (End - Pos >= need) return;
  }
  // For example, asking for 4 with 1 left reads "Unexpected end of stream: 4 more bytes expected,
  // 1 left".
  r.ReadError("Unexpected end of stream: " + std::to_string(need) + " more byte" +
                  (need == 1 ? "" : "s") + " expected, " + std::to_string(End - Pos) + " left",
              r.Position());
}

void TReader::Read(void* buffer, int64_t count) {
  if (count <= 0) return;
  auto* out = static_cast<uint8_t*>(buffer);
  // Buffered bytes are copied first. The remainder goes from the stream straight into `buffer`,
  // bypassing the buffer.
  int64_t have = std::min(count, FIn->End - FIn->Pos);
  std::memcpy(out, FIn->Data + FIn->Pos, static_cast<size_t>(have));
  FIn->Pos += have;
  if (have == count) return;
  // The rest straight from the stream.
  int64_t at = FIn->Position();
  int64_t left = count - have;
  int64_t got = FIn->Direct ? 0 : FStream->Read(out + have, left);
  // Pos now equals End, so adding the bytes read directly to Origin keeps Position() equal to the
  // stream offset.
  if (got > 0) FIn->Origin += got;
  if (got != left)
    ReadError("Unexpected end of stream: " + std::to_string(left) + " more bytes expected", at);
}

void TReader::SkipBytes(int64_t count) {
  // The skip advances over whatever is buffered and refills one byte's worth when the buffer is
  // empty, so a long skip never needs a buffer of `count` bytes.
  while (count > 0) {
    if (FIn->Pos == FIn->End) Fill(1);
    int64_t n = std::min(count, FIn->End - FIn->Pos);
    FIn->Pos += n;
    count -= n;
  }
}

// A length field may not promise more bytes than the stream still holds:
// nothing is allocated for a length the stream cannot back.
void TReader::CheckLength(int64_t length, int64_t at) {
  // StreamSize is fixed when the reader is built, so `left` counts the bytes from here to that
  // end.
  int64_t left = FIn->StreamSize - FIn->Position();
  if (length < 0 || length > left)
    ReadError("Invalid length " + std::to_string(length) + ": only " + std::to_string(left) +
                  " bytes are left in the stream",
              at);
}

void TReaderImpl::InvalidValueType(TReader& r, uint8_t type) {
  r.ReadError("Invalid value type " + std::to_string(type) + ": a value type (0.." +
                  std::to_string(int{vaInt64}) + ") expected",
              r.Position());
}

void TReaderImpl::UnexpectedValue(TReader& r, TValueType expected, TValueType found, int64_t at) {
  r.ReadError(std::string("Invalid value: ") + ValueTypeName(expected) + " expected, " +
                  ValueTypeName(found) + " found",
              at);
}

TValueType TReader::PeekType() { return FIn->PeekType(*this); }

TValueType TReader::NextValue() { return FIn->PeekType(*this); }

TValueType TReader::ReadValue() { return FIn->ReadValue(*this); }

void TReader::CheckValue(TValueType value) { FIn->CheckValue(*this, value); }

bool TReader::EndOfList() { return FIn->EndOfList(*this); }

void TReader::ReadListBegin() { FIn->CheckValue(*this, vaList); }

void TReader::ReadListEnd() { FIn->CheckValue(*this, vaNull); }

std::string TReader::ReadStr() { return FIn->ReadStr(*this); }

int64_t TReader::ReadInt64() {
  int64_t at = FIn->Position();
  TValueType t = FIn->ReadValue(*this);
  switch (t) {
    case vaInt8: {
      // ReadByte is unsigned, so the cast sign-extends. For example, byte 0xFF gives -1.
      return static_cast<int8_t>(ReadByte());
    }
    case vaInt16:
      // Little-endian bytes 0x34 0x12 give 0x1234.
      return static_cast<int16_t>(ReadLittleEndian<uint16_t>(*this));
    case vaInt32:
      return static_cast<int32_t>(ReadLittleEndian<uint32_t>(*this));
    case vaInt64:
      return static_cast<int64_t>(ReadLittleEndian<uint64_t>(*this));
    default:
      ReadError(std::string("Invalid value: an integer expected, ") + ValueTypeName(t) + " found",
                at);
  }
}

int32_t TReader::ReadInteger() {
  int64_t at = FIn->Position();
  int64_t v = ReadInt64();
  // Any integer encoding is accepted if its value fits. For example, a vaInt64 holding 2147483648
  // is rejected.
  if (v < INT32_MIN || v > INT32_MAX)
    ReadError("Invalid value: " + std::to_string(v) + " does not fit a 32-bit integer", at);
  return static_cast<int32_t>(v);
}

bool TReader::ReadBoolean() {
  int64_t at = FIn->Position();
  TValueType t = FIn->ReadValue(*this);
  if (t == vaTrue) return true;
  if (t == vaFalse) return false;
  ReadError(std::string("Invalid value: a Boolean expected, ") + ValueTypeName(t) + " found", at);
}

char TReader::ReadChar() {
  int64_t at = FIn->Position();
  std::string s = ReadString();
  if (s.size() != 1) ReadError("Invalid value: a single character expected", at);
  return s[0];
}

std::string TReader::ReadIdent() {
  int64_t at = FIn->Position();
  TValueType t = FIn->ReadValue(*this);
  switch (t) {
    case vaIdent:
      return FIn->ReadStr(*this);
    // Values stored as their own type bytes come back as their identifier text.
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      ReadError(
          std::string("Invalid value: an identifier expected, ") + ValueTypeName(t) + " found", at);
  }
}

std::u16string TReader::ReadWideString() {
  int64_t at = FIn->Position();
  TValueType t = FIn->ReadValue(*this);
  if (t == vaString || t == vaLString) {
    --FIn->Pos;  // FIn->Pos still lies within the buffer: the type byte was just read
    return formfile::BytesToWide(ReadString());
  }
  if (t != vaWString)
    ReadError(std::string("Invalid value: a string expected, ") + ValueTypeName(t) + " found", at);
  int64_t lenAt = FIn->Position();
  // The count is in UTF-16 units, so the bytes checked are twice that number.
  int64_t units = ReadLittleEndian<uint32_t>(*this);
  CheckLength(units * 2, lenAt);
  std::u16string w(static_cast<size_t>(units), u'\0');
  for (char16_t& unit : w) unit = ReadLittleEndian<uint16_t>(*this);
  return w;
}

std::string TReader::ReadString() {
  int64_t at = FIn->Position();
  TValueType t = FIn->ReadValue(*this);
  int64_t len;
  if (t == vaString) {
    len = ReadByte();
  } else if (t == vaLString) {
    int64_t lenAt = FIn->Position();
    len = ReadLittleEndian<uint32_t>(*this);
    CheckLength(len, lenAt);
  } else if (t == vaWString) {
    // The type byte was just read through Fill, so stepping back stays inside the buffer.
    // ReadWideString then reads the type byte again itself.
    --FIn->Pos;
    return formfile::WideToBytes(ReadWideString());
  } else {
    ReadError(std::string("Invalid value: a string expected, ") + ValueTypeName(t) + " found", at);
  }
  // A vaString length is a single byte, at most 255. Read fails if the stream holds fewer bytes.
  std::string s(static_cast<size_t>(len), '\0');
  Read(s.data(), len);
  return s;
}

long double TReader::ReadFloat() {
  int64_t at = FIn->Position();
  // The type is only peeked, so ReadSingle, ReadDate and ReadCurrency can check and consume it
  // themselves.
  TValueType t = FIn->PeekType(*this);
  switch (t) {
    case vaExtended: {
      FIn->ReadValue(*this);
      uint8_t b[10];
      Read(b, 10);
      return formfile::ExtendedToLongDouble(b);
    }
    case vaSingle:
      return ReadSingle();
    case vaDate:
      return ReadDate();
    case vaCurrency:
      // Currency is stored as a 64-bit integer scaled by 10000. For example, 12345 reads as
      // 1.2345.
      return static_cast<long double>(ReadCurrency()) / 10000;
    default:
      // An integer of any width is read and converted to a float.
      if (IsIntegerValue(t)) return static_cast<long double>(ReadInt64());
      ReadError(std::string("Invalid value: a number expected, ") + ValueTypeName(t) + " found",
                at);
  }
}

float TReader::ReadSingle() {
  FIn->CheckValue(*this, vaSingle);
  return std::bit_cast<float>(ReadLittleEndian<uint32_t>(*this));
}

double TReader::ReadDate() {
  FIn->CheckValue(*this, vaDate);
  return std::bit_cast<double>(ReadLittleEndian<uint64_t>(*this));
}

int64_t TReader::ReadCurrency() {
  FIn->CheckValue(*this, vaCurrency);
  return static_cast<int64_t>(ReadLittleEndian<uint64_t>(*this));
}

// A set is a run of short strings ended by a zero length byte.
void TReader::SkipSetBody() {
  for (;;) {
    uint8_t n = ReadByte();
    if (n == 0) return;
    Fill(n);
    FIn->Pos += n;
  }
}

void TReader::SkipValue() {
  int64_t at = FIn->Position();
  // Depth counts nested lists and collections, so a deeply nested stream stops with an error
  // before the recursion runs out of stack.
  if (FIn->Depth >= kMaxDepth) ReadError(formfile::TooDeep("Values"), at);
  TValueType t = FIn->ReadValue(*this);
  switch (t) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      return;
    case vaList: {
      ++FIn->Depth;
      while (!FIn->EndOfList(*this)) SkipValue();
      --FIn->Depth;
      FIn->ReadListEnd(*this);
      return;
    }
    case vaInt8:
      SkipBytes(1);
      return;
    case vaInt16:
      SkipBytes(2);
      return;
    case vaInt32:
      SkipBytes(4);
      return;
    case vaInt64:
    case vaCurrency:
    case vaDate:
      SkipBytes(8);
      return;
    case vaSingle:
      SkipBytes(4);
      return;
    case vaExtended:
      SkipBytes(10);
      return;
    case vaString:
    case vaIdent:
      SkipBytes(ReadByte());
      return;
    case vaLString:
    case vaBinary:
    case vaWString: {
      int64_t lenAt = FIn->Position();
      // The length is widened to 64 bits before doubling, so a wide count near 2^32 cannot wrap.
      int64_t len = int64_t{ReadLittleEndian<uint32_t>(*this)} * (t == vaWString ? 2 : 1);
      CheckLength(len, lenAt);
      SkipBytes(len);
      return;
    }
    case vaSet:
      SkipSetBody();
      return;
    case vaCollection: {
      ++FIn->Depth;
      while (!FIn->EndOfList(*this)) {
        // A collection is a list of items. Each may start with an integer order index, followed by
        // a list of name and value pairs ended by vaNull.
        if (IsIntegerValue(FIn->PeekType(*this))) ReadInt64();  // an item's order index
        FIn->CheckValue(*this, vaList);
        while (!FIn->EndOfList(*this)) {
          FIn->ReadStr(*this);
          SkipValue();
        }
        FIn->ReadListEnd(*this);
      }
      --FIn->Depth;
      FIn->ReadListEnd(*this);
      return;
    }
  }
}
