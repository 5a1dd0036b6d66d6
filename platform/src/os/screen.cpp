// The screen: the interface drawing goes through, its in-memory
// implementation, copying pixels for moved windows and saving as PNG.
#include "os/screen.h"

#include <png.h>
#include <vcl/Host.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace os::internal {

namespace {

class MemoryScreen final : public Screen {
 public:
  MemoryScreen(int32_t width, int32_t height) { MemoryScreen::Reset(width, height, kBlankPixel); }

  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  void Reset(int32_t width, int32_t height, uint32_t fill) override {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  }
  uint32_t* Row(int32_t y) override {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  const uint32_t* Row(int32_t y) const override {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  size_t Stride() const override { return static_cast<size_t>(width_); }
  // Nothing to tell: the pixels are only read back from memory.
  void Changed(const TRect&) override {}

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};

std::unique_ptr<Screen>& Slot() {
  static auto* slot =
      new std::unique_ptr<Screen>(MakeMemoryScreen(kInitialScreenWidth, kInitialScreenHeight));
  return *slot;
}

}  // namespace

std::unique_ptr<Screen> MakeMemoryScreen(int32_t width, int32_t height) {
  return std::make_unique<MemoryScreen>(width, height);
}

Screen& TheScreen() { return *Slot(); }

void SetScreen(std::unique_ptr<Screen> screen) {
  if (screen) Slot() = std::move(screen);
}

void CopyScreenBits(const Region& dst, TPoint delta) {
  if (dst.Empty() || (delta.X == 0 && delta.Y == 0)) return;
  Screen& screen = TheScreen();
  const int32_t width = screen.Width();
  const int32_t height = screen.Height();
  const Region target = dst & Region(ScreenRect());
  // The row pieces whose source lies on the screen; a target pixel whose
  // source is off the screen keeps its value.
  struct Piece {
    int32_t x0, x1, y;
  };
  // Rects() lists the rectangles band by band; going row by row through
  // each band puts the pieces in order of rows, then of columns.
  std::vector<Piece> pieces;
  const std::vector<TRect> rects = target.Rects();
  for (size_t first = 0; first < rects.size();) {
    size_t last = first;
    while (last < rects.size() && rects[last].Top == rects[first].Top) ++last;
    for (int32_t y = rects[first].Top; y < rects[first].Bottom; ++y) {
      const int64_t sy = int64_t{y} - delta.Y;
      if (sy < 0 || sy >= height) continue;
      for (size_t i = first; i < last; ++i) {
        const int64_t x0 = std::max<int64_t>(rects[i].Left, int64_t{delta.X});
        const int64_t x1 = std::min<int64_t>(rects[i].Right, int64_t{width} + delta.X);
        if (x1 > x0) pieces.push_back(Piece{static_cast<int32_t>(x0), static_cast<int32_t>(x1), y});
      }
    }
    first = last;
  }
  // Source and target overlap. Going against the direction of the move
  // (from the last row up when moving down, from the right end of a row when
  // moving right along it) reads every source pixel before it is written.
  const bool backwards = delta.Y > 0 || (delta.Y == 0 && delta.X > 0);
  auto copy = [&](const Piece& p) {
    const uint32_t* src = screen.Row(p.y - delta.Y) + (p.x0 - delta.X);
    std::memmove(screen.Row(p.y) + p.x0, src, static_cast<size_t>(p.x1 - p.x0) * sizeof(uint32_t));
  };
  if (backwards) {
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) copy(*it);
  } else {
    for (const Piece& p : pieces) copy(p);
  }
  if (!pieces.empty()) screen.Changed(target.Box());
}

bool SavePng(const Screen& screen, const std::string& path) {
  const int32_t width = screen.Width();
  const int32_t height = screen.Height();
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* px = screen.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = px[x];
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}

}  // namespace os::internal

namespace os {

bool SaveScreenPng(const std::string& path) {
  return internal::SavePng(internal::TheScreen(), path);
}

COLORREF ScreenPixel(int x, int y) {
  const internal::Screen& screen = internal::TheScreen();
  if (!PtInRect(screen.Rect(), TPoint{x, y})) return CLR_INVALID;
  return internal::ToColorRef(screen.Row(y)[x]);
}

}  // namespace os
