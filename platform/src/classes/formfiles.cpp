// Whole form files in either format: telling the formats apart, reading a
// form (a text form goes through the text parser first) and writing one.
#include <algorithm>
#include <cstring>

#include "classes/formfile_internal.h"
#include "classes/reader_internal.h"
#include "vcl/Classes.h"

// Looks at up to 512 bytes and then puts the position back, so the caller reads from where it
// started. A stream that begins with TPF0 is binary. Otherwise an optional UTF-8 byte order mark
// and leading whitespace are skipped, and a keyword followed by whitespace means text: "  OBJECT
// Form1" gives sofText, while "objects" does not.
TStreamOriginalFormat TestStreamFormat(TStream* stream) {
  int64_t pos = stream->Position();
  char buf[512];
  int64_t n = stream->Read(buf, sizeof buf);
  stream->SetPosition(pos);
  if (n >= 4 && std::memcmp(buf, "TPF0", 4) == 0) return sofBinary;
  int64_t i = 0;
  if (n >= 3 && std::memcmp(buf, "\xEF\xBB\xBF", 3) == 0) i = 3;
  while (i < n && (buf[i] == ' ' || buf[i] == '\t' || buf[i] == '\r' || buf[i] == '\n')) ++i;
  for (const char* kw : {"object", "inherited", "inline"}) {
    int64_t k = static_cast<int64_t>(std::strlen(kw));
    // At least one byte must follow the keyword, so buf[i + k] lies within what was read.
    if (n - i > k) {
      bool match = true;
      for (int64_t j = 0; j < k; ++j)
        if ((buf[i + j] | 0x20) != kw[j]) match = false;
      char after = buf[i + k];
      if (match && (after == ' ' || after == '\t' || after == '\r' || after == '\n'))
        return sofText;
    }
  }
  return sofUnknown;
}

namespace {

// Reads a form from a stream in either format into root (created when null).
TComponent* ReadForm(TStream* stream, TComponent* root, TComponent* owner) {
  switch (TestStreamFormat(stream)) {
    case sofBinary: {
      TReader reader(stream, 65536);
      return reader.ReadRootComponent(root, owner);
    }
    case sofText: {
      TMemoryStream binary;
      formfile::TLineMap lines;
      // The whole text form is converted into memory first; lines gets the offset where each
      // object and property begins and its text line, in stream order.
      formfile::TextToBinaryMapped(stream, &binary, &lines);
      binary.SetPosition(0);
      TReader reader(&binary, 65536);
      // Errors name the line of the text rather than an offset in the
      // converted stream.
      TReaderImpl::Of(reader).DescribeOffset = [&lines](int64_t offset) {
        auto it = std::upper_bound(lines.begin(), lines.end(), std::make_pair(offset, INT32_MAX));
        if (it == lines.begin()) return std::string("line 1");
        return "line " + std::to_string(std::prev(it)->second);
      };
      return reader.ReadRootComponent(root, owner);
    }
    default:
      // The offset is where reading began, since TestStreamFormat restored the position.
      throw EReadError(
          "Illegal stream image: neither the signature TPF0 nor a text form "
          "(object, inherited or inline) at offset " +
          std::to_string(stream->Position()));
  }
}

}  // namespace

TComponent* ReadFormStream(TStream* stream, TComponent* owner) {
  return ReadForm(stream, nullptr, owner);
}

void ReadFormStreamInto(TStream* stream, TComponent* root) { ReadForm(stream, root, nullptr); }

TComponent* ReadFormFile(const std::string& fileName, TComponent* owner) {
  TMemoryStream data;
  data.LoadFromFile(fileName);
  // A filer error gets the file name put before its message, and throw; rethrows that same
  // exception object. Other exceptions pass through unchanged.
  try {
    return ReadFormStream(&data, owner);
  } catch (EFilerError& e) {
    e.SetMessage(fileName + ": " + e.Message());
    throw;
  }
}

void WriteFormStream(TStream* stream, TComponent* root, TStreamOriginalFormat format) {
  // Every format other than sofText, sofUnknown included, is written as binary.
  if (format != sofText) {
    TWriter writer(stream, 65536);
    writer.WriteRootComponent(root);
    return;
  }
  TMemoryStream binary;
  {
    TWriter writer(&binary, 65536);
    writer.WriteRootComponent(root);
  }
  binary.SetPosition(0);
  ObjectBinaryToText(&binary, stream);
}

void WriteFormFile(const std::string& fileName, TComponent* root, TStreamOriginalFormat format) {
  TMemoryStream data;
  WriteFormStream(&data, root, format);
  // A failure while writing the form throws before the file is touched.
  ReplaceFileContent(fileName, data.DataString());
}
