// TBitmap: a device-independent bitmap kept as the bytes of its file, checked
// in full before any of them is kept, and drawn through StretchDIBits.
#include <algorithm>
#include <cstring>

#include "formats/dib.h"
#include "vcl/Graphics.h"

using formats::DibLayout;
using formats::DibPixel;
using formats::ReadDibLayout;

namespace {

constexpr int64_t kFileHeaderSize = 14;
// The file lies this far into the bitmap's buffer, so that the bitmap info
// after the 14-byte file header starts on a 4-byte boundary.
constexpr size_t kLead = 2;

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

[[noreturn]] void Invalid(const std::string& what) {
  throw EInvalidGraphic("Bitmap image is not valid: " + what);
}

// A pixel (0x00RRGGBB) as a colour (0x00BBGGRR).
int32_t PixelToColor(uint32_t p) {
  return static_cast<int32_t>((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
}

std::string At(int64_t at) { return " at offset " + std::to_string(at); }

// The layout of a bitmap file of fileSize bytes whose bitmap info starts at
// `info` (the bytes after the file header; at least the header's bytes are
// there), its pixels at offBits. Reported offsets count from `base`, where
// the file starts in its stream. Raises EInvalidGraphic for anything that
// does not fit.
DibLayout CheckedLayout(const uint8_t* info, int64_t fileSize, int64_t offBits, int64_t base) {
  DibLayout d;
  const std::string fault =
      ReadDibLayout(info, fileSize - kFileHeaderSize, base + kFileHeaderSize, &d);
  if (!fault.empty()) Invalid(fault);
  const int64_t tablesEnd = kFileHeaderSize + d.tableEnd;
  if (offBits < tablesEnd)
    Invalid("pixel offset " + std::to_string(offBits) + At(base + 10) +
            " lies inside the headers, which end at " + std::to_string(tablesEnd));
  if (offBits > fileSize)
    Invalid("pixel offset " + std::to_string(offBits) + At(base + 10) + " lies past the file's " +
            std::to_string(fileSize) + " bytes");
  const int64_t held = fileSize - offBits;
  if (d.imageBytes < 0 || d.imageBytes > held)
    Invalid("height " + std::to_string(d.height) + " x width " + std::to_string(d.width) + " at " +
            std::to_string(d.bitCount) + " bits needs " +
            (d.imageBytes < 0 ? std::string("more than 2^63") : std::to_string(d.imageBytes)) +
            " bytes, the stream holds " + std::to_string(held) + At(base + offBits));
  return d;
}

}  // namespace

struct TBitmap::Image {
  DibLayout layout;
  const uint8_t* bits = nullptr;
  const BITMAPINFO* info = nullptr;
};

const TClassInfo& TBitmap::StaticClass() {
  static const TClassInfo info = TClassBuilder<TBitmap>("TBitmap").CreatablePlain();
  return info;
}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

int32_t TBitmap::Width() const { return FImage ? FImage->layout.width : 0; }
int32_t TBitmap::Height() const { return FImage ? FImage->layout.height : 0; }

TColor TBitmap::PixelColor(int32_t x, int32_t y) const {
  if (!FImage || x < 0 || y < 0 || x >= Width() || y >= Height()) return clNone;
  const DibLayout& d = FImage->layout;
  const uint32_t rgb = DibPixel(d, FImage->bits, x, d.topDown ? y : d.height - 1 - y);
  return static_cast<TColor>(PixelToColor(rgb));
}

TColor TBitmap::TransparentColor() const { return PixelColor(0, Height() - 1); }

void TBitmap::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    if (b == this) return;
    SetTransparent(b->Transparent());
    SetData(b->FData.empty() ? std::vector<uint8_t>()
                             : std::vector<uint8_t>(b->FData.begin() + kLead, b->FData.end()));
    return;
  }
  TGraphic::Assign(source);
}

void TBitmap::LoadFromStream(TStream* stream) { LoadBounded(stream, -1); }

void TBitmap::LoadBounded(TStream* stream, int64_t exactSize) {
  const int64_t base = stream->Position();
  const int64_t held = exactSize >= 0 ? exactSize : stream->Size() - base;
  uint8_t head[kFileHeaderSize + 124] = {};
  if (held < kFileHeaderSize)
    Invalid("the file header" + At(base) + " needs 14 bytes, the stream holds " +
            std::to_string(held));
  stream->ReadBuffer(head, kFileHeaderSize);
  if (head[0] != 'B' || head[1] != 'M') Invalid("no BM signature" + At(base));
  const int64_t fileSize = Get32(head + 2);
  const int64_t offBits = Get32(head + 10);
  if (fileSize > held || (exactSize >= 0 && fileSize != exactSize))
    Invalid("file size " + std::to_string(fileSize) + At(base + 2) + ", the stream holds " +
            std::to_string(held));
  if (fileSize < kFileHeaderSize + 4)
    Invalid("file size " + std::to_string(fileSize) + At(base + 2) + " leaves no bitmap header");
  const int64_t headerBytes = std::min<int64_t>(fileSize - kFileHeaderSize, 124);
  stream->ReadBuffer(head + kFileHeaderSize, headerBytes);
  CheckedLayout(head + kFileHeaderSize, fileSize, offBits, base);
  // Everything fits: now the bytes are worth holding.
  std::vector<uint8_t> file(static_cast<size_t>(fileSize));
  std::memcpy(file.data(), head, static_cast<size_t>(kFileHeaderSize + headerBytes));
  const int64_t rest = fileSize - kFileHeaderSize - headerBytes;
  if (rest > 0) stream->ReadBuffer(file.data() + kFileHeaderSize + headerBytes, rest);
  SetData(std::move(file));
}

void TBitmap::SaveToStream(TStream* stream) {
  if (!FData.empty())
    stream->WriteBuffer(FData.data() + kLead, static_cast<int64_t>(FData.size() - kLead));
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const std::string& name) {
  HRSRC res = FindResource(instance, name.c_str(), RT_BITMAP);
  if (!res) throw EResNotFound("Resource " + name + " not found");
  const auto* dib = static_cast<const uint8_t*>(LockResource(LoadResource(instance, res)));
  const int64_t size = SizeofResource(instance, res);
  // A resource holds the bitmap without its file header: the pixels follow
  // the tables. Offsets are told within the resource.
  DibLayout d;
  const std::string fault = ReadDibLayout(dib, size, 0, &d);
  if (!fault.empty()) Invalid(fault);
  const int64_t fileSize = kFileHeaderSize + size;
  CheckedLayout(dib, fileSize, kFileHeaderSize + d.tableEnd, -kFileHeaderSize);
  if (fileSize > UINT32_MAX) Invalid("resource " + name + " is larger than a bitmap file holds");
  std::vector<uint8_t> file(static_cast<size_t>(fileSize));
  file[0] = 'B';
  file[1] = 'M';
  Put32(file.data() + 2, static_cast<uint32_t>(fileSize));
  Put32(file.data() + 10, static_cast<uint32_t>(kFileHeaderSize + d.tableEnd));
  if (size > 0) std::memcpy(file.data() + kFileHeaderSize, dib, static_cast<size_t>(size));
  SetData(std::move(file));
}

void TBitmap::SetData(std::vector<uint8_t> file) {
  std::vector<uint8_t> data(file.size() + kLead);
  if (!file.empty()) std::memcpy(data.data() + kLead, file.data(), file.size());
  auto image = std::make_unique<Image>();
  if (!file.empty()) {
    const uint8_t* start = data.data() + kLead;
    const int64_t size = static_cast<int64_t>(file.size());
    image->layout = CheckedLayout(start + kFileHeaderSize, size, Get32(start + 10), 0);
    image->bits = start + Get32(start + 10);
    image->info = reinterpret_cast<const BITMAPINFO*>(start + kFileHeaderSize);
    FImage = std::move(image);
    FData = std::move(data);
  } else {
    FImage.reset();
    FData.clear();
  }
  FMask.clear();
  Changed();
}

// A 1-bit DIB of the bitmap's size and row order: white where the bitmap has
// its transparent colour, black elsewhere.
const std::vector<uint8_t>& TBitmap::Mask() {
  if (!FMask.empty() || !FImage) return FMask;
  const DibLayout& d = FImage->layout;
  const int64_t stride = (int64_t{d.width} + 31) / 32 * 4;
  const size_t tables = 40 + 8;
  FMask.assign(tables + static_cast<size_t>(stride * d.height), 0);
  uint8_t* m = FMask.data();
  Put32(m, 40);
  Put32(m + 4, static_cast<uint32_t>(d.width));
  Put32(m + 8, static_cast<uint32_t>(d.topDown ? -d.height : d.height));
  m[12] = 1;         // planes
  m[14] = 1;         // bits per pixel
  Put32(m + 32, 2);  // colours: black, then white
  std::memset(m + 44, 0xFF, 3);
  const uint32_t key = static_cast<uint32_t>(ColorToRGB(TransparentColor()));
  const uint32_t keyPixel = static_cast<uint32_t>(PixelToColor(key));
  uint8_t* bits = m + tables;
  for (int32_t row = 0; row < d.height; ++row) {
    uint8_t* line = bits + stride * row;
    for (int32_t x = 0; x < d.width; ++x)
      if (DibPixel(d, FImage->bits, x, row) == keyPixel)
        line[x >> 3] = static_cast<uint8_t>(line[x >> 3] | (0x80 >> (x & 7)));
  }
  return FMask;
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
  if (!FImage) return;
  const HDC dc = canvas->Handle();
  const int32_t w = FImage->layout.width;
  const int32_t h = FImage->layout.height;
  const int32_t dw = Saturate32(int64_t{rect.Right} - rect.Left);
  const int32_t dh = Saturate32(int64_t{rect.Bottom} - rect.Top);
  auto blit = [&](const BITMAPINFO* info, const void* bits, DWORD rop) {
    StretchDIBits(dc, rect.Left, rect.Top, dw, dh, 0, 0, w, h, bits, info, DIB_RGB_COLORS, rop);
  };
  if (!Transparent()) {
    blit(FImage->info, FImage->bits, SRCCOPY);
    return;
  }
  // Image XOR screen, then the mask keeps the screen where the image is
  // transparent and clears it elsewhere, then XOR with the image again:
  // the screen stays under the transparent colour, the image shows
  // everywhere else.
  const std::vector<uint8_t>& mask = Mask();
  const auto* maskInfo = reinterpret_cast<const BITMAPINFO*>(mask.data());
  blit(FImage->info, FImage->bits, SRCINVERT);
  blit(maskInfo, mask.data() + 48, SRCAND);
  blit(FImage->info, FImage->bits, SRCINVERT);
}

void TBitmap::ReadData(TStream* stream) {
  const int64_t at = stream->Position();
  if (stream->Size() - at < 4) Invalid("the data size" + At(at) + " is cut off");
  uint8_t le[4];
  stream->ReadBuffer(le, 4);
  const int64_t size = Get32(le);
  const int64_t held = stream->Size() - stream->Position();
  if (size > held)
    Invalid("data size " + std::to_string(size) + At(at) + ", the stream holds " +
            std::to_string(held));
  if (size == 0) {
    SetData({});
    return;
  }
  LoadBounded(stream, size);
}

void TBitmap::WriteData(TStream* stream) {
  uint8_t le[4];
  Put32(le, FData.empty() ? 0 : static_cast<uint32_t>(FData.size() - kLead));
  stream->WriteBuffer(le, 4);
  SaveToStream(stream);
}
