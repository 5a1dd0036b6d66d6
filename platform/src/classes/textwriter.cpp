// The text writer: a binary form-file stream spelled out in the text
// notation (ObjectBinaryToText). The binary side is read with TReader's
// value reading; nesting is bounded by kMaxDepth like the reader's. The text
// goes to the output stream as it is made, through a buffer of a fixed
// size: deep indentation makes it far larger than the stream it comes from.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "classes/formfile_internal.h"
#include "classes/reader_internal.h"
#include "classes/textnotation.h"
#include "vcl/Classes.h"

using formfile::kMaxDepth;

namespace {

// Text bound for a stream, gathered in a buffer of kTextBufferSize bytes.
// Most pieces fit in what is left of it and are copied at once; a piece that
// does not is written in parts, the buffer flushed between them.
class TTextOut {
 public:
  explicit TTextOut(TStream* stream) : FStream(stream), FBuffer(new char[kTextBufferSize]) {}
  TTextOut& operator+=(char c) {
    if (FUsed == kTextBufferSize) Flush();
    FBuffer[FUsed++] = c;
    return *this;
  }
  TTextOut& operator+=(std::string_view s) {
    if (s.size() <= kTextBufferSize - FUsed) {
      std::memcpy(FBuffer.get() + FUsed, s.data(), s.size());
      FUsed += s.size();
    } else {
      AppendInParts(s);
    }
    return *this;
  }
  void Spaces(int count) {
    auto left = static_cast<size_t>(count);
    while (left > 0) {
      if (FUsed == kTextBufferSize) Flush();
      size_t n = std::min(left, kTextBufferSize - FUsed);
      std::memset(FBuffer.get() + FUsed, ' ', n);
      FUsed += n;
      left -= n;
    }
  }
  void Flush() {
    FStream->WriteBuffer(FBuffer.get(), static_cast<int64_t>(FUsed));
    FUsed = 0;
  }

 private:
  void AppendInParts(std::string_view s) {
    while (!s.empty()) {
      if (FUsed == kTextBufferSize) Flush();
      size_t n = std::min(s.size(), kTextBufferSize - FUsed);
      std::memcpy(FBuffer.get() + FUsed, s.data(), n);
      FUsed += n;
      s.remove_prefix(n);
    }
  }

  static constexpr size_t kTextBufferSize = formfile::kTextBufferSize;
  TStream* FStream;
  std::unique_ptr<char[]> FBuffer;
  size_t FUsed = 0;  // bytes of FBuffer that hold text not yet written
};

class BinaryToText {
 public:
  BinaryToText(TReader& r, TTextOut& out) : R(r), In(TReaderImpl::Of(r)), Out(out) {}

  // The text format holds names only as identifiers (property names and
  // values with dots): a name it cannot hold is refused here rather than
  // written as text that does not read back.
  std::string Name(const char* what, bool dots, bool empty, bool keywords) {
    int64_t at = In.Position();
    std::string n = In.ReadStr(R);
    bool ok = n.empty() ? empty : IsIdentStart(n[0]);
    for (size_t i = 1; ok && i < n.size(); ++i)
      ok = IsIdentStart(n[i]) || (n[i] >= '0' && n[i] <= '9') || (dots && n[i] == '.');
    if (ok && keywords)
      for (const char* kw : {"object", "inherited", "inline", "end", "item"})
        if (SameText(n, kw)) ok = false;
    if (!ok)
      R.ReadError(
          std::string("Invalid ") + what + " \"" + n + "\": the text format expects an identifier",
          at);
    return n;
  }

  void Object(int indent) {
    if (indent / 2 >= kMaxDepth) R.ReadError(formfile::TooDeep("Components"), In.Position());
    TFilerFlags flags;
    int32_t pos;
    R.ReadPrefix(flags, pos);
    std::string cls = Name("class name", false, false, false);
    std::string name = Name("component name", false, true, false);
    Out.Spaces(indent);
    Out += flags.Contains(ffInherited) ? "inherited "
                                       : (flags.Contains(ffInline) ? "inline " : "object ");
    if (!name.empty()) {
      Out += name;
      Out += ": ";
    }
    Out += cls;
    if (flags.Contains(ffChildPos)) Out += "[" + std::to_string(pos) + "]";
    Out += '\n';
    while (!In.EndOfList(R)) Property(indent + 2, indent / 2);
    In.ReadListEnd(R);
    while (!In.EndOfList(R)) Object(indent + 2);
    In.ReadListEnd(R);
    Out.Spaces(indent);
    Out += "end\n";
  }

 private:
  // A property of a component at the given level (the root's is 0).
  void Property(int indent, int depth) {
    Out.Spaces(indent);
    Out += Name("property name", true, false, true);
    Out += " = ";
    Value(indent, depth);
    Out += '\n';
  }

  void Value(int indent, int depth) {
    int64_t at = In.Position();
    if (depth >= kMaxDepth) R.ReadError(formfile::TooDeep("Values"), at);
    TValueType t = In.PeekType(R);
    switch (t) {
      case vaList: {
        In.ReadValue(R);
        if (In.EndOfList(R)) {
          In.ReadListEnd(R);
          Out += "( )";
          return;
        }
        Out += "(\n";
        while (!In.EndOfList(R)) {
          Out.Spaces(indent + 2);
          Value(indent + 2, depth + 1);
          Out += '\n';
        }
        In.ReadListEnd(R);
        Out.Spaces(indent);
        Out += ')';
        return;
      }
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        Out += std::to_string(R.ReadInt64());
        return;
      case vaExtended:
        Out += formtext::FormatExtended(R.ReadFloat());
        return;
      case vaSingle:
        Out += formtext::FormatExtended(R.ReadSingle()) + "s";
        return;
      case vaCurrency:
        Out += formtext::FormatCurrency(R.ReadCurrency()) + "c";
        return;
      case vaDate:
        Out += formtext::FormatExtended(R.ReadDate()) + "d";
        return;
      case vaString:
      case vaLString:
        Out += QuoteFormString(R.ReadString());
        return;
      case vaWString:
        Out += formtext::QuoteWide(R.ReadWideString());
        return;
      case vaIdent:
        In.ReadValue(R);
        Out += Name("identifier", true, false, false);
        return;
      case vaFalse:
      case vaTrue:
      case vaNil:
        Out += R.ReadIdent();
        return;
      case vaBinary: {
        In.ReadValue(R);
        uint8_t lb[4];
        int64_t lenAt = In.Position();
        R.Read(lb, 4);
        int64_t len = int64_t{lb[0]} | (int64_t{lb[1]} << 8) | (int64_t{lb[2]} << 16) |
                      (int64_t{lb[3]} << 24);
        int64_t left = R.Stream()->Size() - In.Position();
        if (len > left)
          R.ReadError("Invalid length " + std::to_string(len) + ": only " + std::to_string(left) +
                          " bytes are left in the stream",
                      lenAt);
        Out += "{\n";
        static const char hex[] = "0123456789ABCDEF";
        uint8_t chunk[32];
        for (int64_t done = 0; done < len;) {
          int64_t n = std::min<int64_t>(32, len - done);
          R.Read(chunk, n);
          Out.Spaces(indent + 2);
          for (int64_t i = 0; i < n; ++i) {
            Out += hex[chunk[i] >> 4];
            Out += hex[chunk[i] & 15];
          }
          Out += '\n';
          done += n;
        }
        Out.Spaces(indent);
        Out += '}';
        return;
      }
      case vaSet: {
        In.ReadValue(R);
        Out += '[';
        bool first = true;
        for (;;) {
          std::string m = Name("set member", true, true, false);
          if (m.empty()) break;
          if (!first) Out += ", ";
          Out += m;
          first = false;
        }
        Out += ']';
        return;
      }
      case vaCollection: {
        In.ReadValue(R);
        Out += '<';
        if (In.EndOfList(R)) {
          In.ReadListEnd(R);
          Out += '>';
          return;
        }
        Out += '\n';
        while (!In.EndOfList(R)) {
          Out.Spaces(indent + 2);
          Out += "item";
          TValueType n = In.PeekType(R);
          if (n == vaInt8 || n == vaInt16 || n == vaInt32 || n == vaInt64)
            Out += " [" + std::to_string(R.ReadInt64()) + "]";
          Out += '\n';
          In.CheckValue(R, vaList);
          while (!In.EndOfList(R)) {
            Out.Spaces(indent + 4);
            Out += Name("property name", true, false, true);
            Out += " = ";
            Value(indent + 4, depth + 1);
            Out += '\n';
          }
          In.ReadListEnd(R);
          Out.Spaces(indent + 2);
          Out += "end";
          if (!In.EndOfList(R)) Out += '\n';
        }
        In.ReadListEnd(R);
        Out += '>';
        return;
      }
      case vaNull:
        R.ReadError("Invalid value: a value expected, vaNull found", at);
    }
  }

  TReader& R;
  TReaderImpl& In;  // R's buffer: its inline steps read names and value types
  TTextOut& Out;
};

}  // namespace

void ObjectBinaryToText(TStream* input, TStream* output) {
  TTextOut out(output);
  TReader r(input, 65536);
  r.ReadSignature();
  BinaryToText conv(r, out);
  conv.Object(0);
  // One form is the whole stream: bytes after it would be lost in the text.
  int64_t end = r.Position(), size = input->Size();
  if (end < size)
    r.ReadError("The end of the stream expected, " + std::to_string(size - end) + " more byte" +
                    (size - end == 1 ? "" : "s") + " found",
                end);
  out.Flush();
}
