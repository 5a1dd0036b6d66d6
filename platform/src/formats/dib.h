// Device-independent bitmaps: the layout a BITMAPINFO describes (checked
// against the bytes that hold it) and the colour of each stored pixel. A
// file format, not a layer: the GDI draws with it and the graphics unit
// checks a bitmap with it before it keeps any of its bytes, so both read
// bitmaps by the same rules.
#pragma once

#include <vcl/Windows.h>

#include <cstdint>
#include <string>

namespace formats {

struct DibLayout {
  int32_t width = 0;
  int32_t height = 0;  // the number of rows
  bool topDown = false;
  int bitCount = 0;
  DWORD compression = BI_RGB;
  DWORD headerSize = 0;
  DWORD colorCount = 0;             // entries of the colour table
  const uint8_t* colors = nullptr;  // the colour table (RGBQUADs)
  uint32_t masks[3] = {};           // red, green, blue of a BI_BITFIELDS DIB
  int64_t tableEnd = 0;             // header, masks and colour table: the packed pixels follow
  int64_t stride = 0;               // bytes per row, padded to 4
  int64_t imageBytes = 0;           // stride * height; -1 beyond 63 bits
};

// Reads the BITMAPINFO at `info`, of which `size` bytes may be read, into
// `layout`. Answers an empty string when the header is one this system
// draws and its tables lie within the bytes, else what is wrong and where,
// counting offsets from `at` (where the header lies in the caller's data).
// The pixels themselves are the caller's to check against imageBytes.
std::string ReadDibLayout(const uint8_t* info, int64_t size, int64_t at, DibLayout* layout);

// The colour (0x00RRGGBB) of pixel x of stored row `row` (row 0 is the first
// in memory). A colour index past the table gives black.
uint32_t DibPixel(const DibLayout& dib, const uint8_t* bits, int32_t x, int32_t row);

}  // namespace formats
