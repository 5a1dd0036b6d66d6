// Device-independent bitmaps: reading and checking their headers, and the
// colour of a stored pixel.
#include "formats/dib.h"

#include <bit>
#include <cstring>

using namespace formats;

namespace {

// Little-endian: bytes 01 02 03 04 give 0x04030201.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Offsets in the messages count from the start of the caller's data, not from `info`.
std::string At(int64_t at) { return " at offset " + std::to_string(at); }

// One colour channel of a BI_BITFIELDS pixel scaled to 8 bits.
uint32_t Channel(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  // Example: mask 0x000003E0 has shift 5 and width 5, so a field of all ones (31) gives 31 * 255 /
  // 31 = 255 and 16 gives 4080 / 31 = 131. A 10-bit mask such as 0x3FF00000 keeps its top 8 bits
  // through a shift of 2.
  const int shift = std::countr_zero(mask);
  const uint32_t bits = (value & mask) >> shift;
  const int width = std::bit_width(mask >> shift);
  if (width >= 8) return bits >> (width - 8);
  // Narrow channels repeat their bits so that all ones becomes 255.
  const uint32_t max = (1u << width) - 1;
  return bits * 255 / max;
}

}  // namespace

std::string formats::ReadDibLayout(const uint8_t* info, int64_t size, int64_t at,
                                   DibLayout* layout) {
  DibLayout d;
  // Four bytes hold the header size; anything shorter cannot say which header it is.
  if (size < 4)
    return "the header" + At(at) + " is cut off after " + std::to_string(size) + " bytes";
  d.headerSize = Get32(info);
  if (d.headerSize != 40 && d.headerSize != 52 && d.headerSize != 56 && d.headerSize != 108 &&
      d.headerSize != 124)
    return "header size " + std::to_string(d.headerSize) + At(at) +
           " is not 40, 52, 56, 108 or 124";
  if (size < d.headerSize)
    return "header of " + std::to_string(d.headerSize) + " bytes" + At(at) + ", the stream holds " +
           std::to_string(size);
  const int32_t width = static_cast<int32_t>(Get32(info + 4));
  const int32_t height = static_cast<int32_t>(Get32(info + 8));
  const uint16_t planes = Get16(info + 12);
  const uint16_t bitCount = Get16(info + 14);
  d.compression = Get32(info + 16);
  const uint32_t clrUsed = Get32(info + 32);
  if (width <= 0) return "width " + std::to_string(width) + At(at + 4) + " is not positive";
  // INT32_MIN is refused because negating it below would overflow; any other negative height marks
  // rows stored top-down.
  if (height == 0 || height == INT32_MIN)
    return "height " + std::to_string(height) + At(at + 8) + " gives no rows";
  if (planes != 1) return "planes " + std::to_string(planes) + At(at + 12) + " is not 1";
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
    return "bit count " + std::to_string(bitCount) + At(at + 14) + " is not 1, 4, 8, 24 or 32";
  if (d.compression != BI_RGB && !(d.compression == BI_BITFIELDS && bitCount == 32))
    return "compression " + std::to_string(d.compression) + At(at + 16) + " is not supported at " +
           std::to_string(bitCount) + " bits";
  d.width = width;
  d.height = height < 0 ? -height : height;
  d.topDown = height < 0;
  d.bitCount = bitCount;

  int64_t end = d.headerSize;
  if (d.compression == BI_BITFIELDS) {
    // The masks follow a plain header and lie inside the longer ones.
    if (end + 12 > size && d.headerSize == 40)
      return "colour masks" + At(at + end) + " end past the " + std::to_string(size) +
             " bytes of the header";
    for (int i = 0; i < 3; ++i) d.masks[i] = Get32(info + 40 + 4 * i);
    if (d.headerSize == 40) end += 12;
  }
  // Paletted depths allow 1 << bitCount entries (2, 16 or 256); 24 and 32 bits have no default
  // table, so with clrUsed 0 their table is empty.
  const int64_t maxColors = bitCount <= 8 ? int64_t{1} << bitCount : 0;
  if (bitCount <= 8 && clrUsed > maxColors)
    return std::to_string(clrUsed) + " colours" + At(at + 32) + " are more than " +
           std::to_string(bitCount) + " bits index";
  d.colorCount = clrUsed ? clrUsed : static_cast<DWORD>(maxColors);
  if (end + int64_t{d.colorCount} * 4 > size)
    return "colour table of " + std::to_string(d.colorCount) + " entries" + At(at + end) +
           " ends past the " + std::to_string(size) + " bytes there are";
  d.colors = info + end;
  end += int64_t{d.colorCount} * 4;
  d.tableEnd = end;
  // Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes.
  d.stride = (int64_t{d.width} * bitCount + 31) / 32 * 4;
  // Dividing first keeps stride * height from overflowing; when it would, imageBytes is -1.
  d.imageBytes = d.stride > INT64_MAX / d.height ? -1 : d.stride * d.height;
  *layout = d;
  return {};
}

uint32_t formats::DibPixel(const DibLayout& dib, const uint8_t* bits, int32_t x, int32_t row) {
  // Row counts in memory order, so for a bottom-up bitmap row 0 is the bottom line of the picture.
  const uint8_t* line = bits + dib.stride * row;
  uint32_t index = 0;
  switch (dib.bitCount) {
    case 1:
      // Pixels pack from the most significant bit: x = 10 reads byte 1, bit 7 - 2 = 5.
      index = (line[x >> 3] >> (7 - (x & 7))) & 1;
      break;
    case 4:
      // Even x takes the high nibble, odd x the low one.
      index = (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
      break;
    case 8:
      index = line[x];
      break;
    case 24: {
      const uint8_t* p = line + int64_t{x} * 3;
      // Stored blue, green, red: bytes 10 20 30 give 0x302010.
      return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    default: {
      const uint32_t v = Get32(line + int64_t{x} * 4);
      // Without masks the top byte of a 32-bit pixel is dropped.
      if (dib.compression != BI_BITFIELDS) return v & 0xFFFFFF;
      return Channel(v, dib.masks[0]) << 16 | Channel(v, dib.masks[1]) << 8 |
             Channel(v, dib.masks[2]);
    }
  }
  // The table holds colorCount RGBQUADs, each blue, green, red and a fourth byte that is ignored.
  if (index >= dib.colorCount) return 0;
  const uint8_t* q = dib.colors + index * 4;
  return static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
}
