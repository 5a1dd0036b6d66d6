// Small bitmap files built byte by byte for the picture tests: any depth,
// either row order, with a known colour at every pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bmptest {

inline void Put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct BmpShape {
  int bits = 24;
  int width = 3;
  int height = 2;                 // negative: rows stored top down
  std::vector<uint32_t> palette;  // 0xRRGGBB, for 1, 4 and 8 bits
  bool bitfields = false;         // 32 bits with masks (blue, green, red as 10-bit fields)
};

// A bitmap file; value(x, y) (y from the top) is a palette index for 1, 4
// and 8 bits, else the colour 0xRRGGBB.
inline std::string MakeBmp(const BmpShape& shape, const std::function<uint32_t(int, int)>& value) {
  const int rows = shape.height < 0 ? -shape.height : shape.height;
  const size_t stride =
      (static_cast<size_t>(shape.width) * static_cast<size_t>(shape.bits) + 31) / 32 * 4;
  const size_t tables = 14 + 40 + (shape.bitfields ? 12 : 0) + shape.palette.size() * 4;
  std::string s(tables + stride * static_cast<size_t>(rows), '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  Put32(s, 10, static_cast<uint32_t>(tables));
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(shape.width));
  Put32(s, 22, static_cast<uint32_t>(shape.height));
  Put16(s, 26, 1);
  Put16(s, 28, static_cast<uint32_t>(shape.bits));
  Put32(s, 30, shape.bitfields ? 3 : 0);
  Put32(s, 46, static_cast<uint32_t>(shape.palette.size()));
  size_t at = 54;
  if (shape.bitfields) {
    Put32(s, at, 0x3FF00000);
    Put32(s, at + 4, 0x000FFC00);
    Put32(s, at + 8, 0x000003FF);
    at += 12;
  }
  for (uint32_t c : shape.palette) {
    Put32(s, at, c);  // blue, green, red, 0: the colour's bytes in memory order
    at += 4;
  }
  for (int y = 0; y < rows; ++y) {
    const int stored = shape.height < 0 ? y : rows - 1 - y;
    const size_t line = tables + stride * static_cast<size_t>(stored);
    for (int x = 0; x < shape.width; ++x) {
      const uint32_t v = value(x, y);
      const size_t ux = static_cast<size_t>(x);
      switch (shape.bits) {
        case 1:
          s[line + ux / 8] = static_cast<char>(s[line + ux / 8] | (v & 1) << (7 - ux % 8));
          break;
        case 4:
          s[line + ux / 2] = static_cast<char>(s[line + ux / 2] | (v & 15) << (ux % 2 ? 0 : 4));
          break;
        case 8:
          s[line + ux] = static_cast<char>(v);
          break;
        case 24:
          s[line + 3 * ux] = static_cast<char>(v & 0xFF);
          s[line + 3 * ux + 1] = static_cast<char>((v >> 8) & 0xFF);
          s[line + 3 * ux + 2] = static_cast<char>((v >> 16) & 0xFF);
          break;
        default: {
          uint32_t stored32 = v;
          if (shape.bitfields) {
            // Each 8-bit channel widened to 10 bits by repeating its top bits.
            auto widen = [](uint32_t c) { return c << 2 | c >> 6; };
            stored32 = widen(v >> 16 & 0xFF) << 20 | widen(v >> 8 & 0xFF) << 10 | widen(v & 0xFF);
          }
          Put32(s, line + 4 * ux, stored32);
        }
      }
    }
  }
  return s;
}

}  // namespace bmptest
