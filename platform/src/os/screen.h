// The screen: the pixels under the desktop window, 0x00RRGGBB each. Drawing
// reaches them through the Screen interface a row at a time, and tells the
// screen which pixels it changed, so that a back end showing the screen on a
// display can send only those. Today's one implementation keeps the pixels
// in memory.
#pragma once

#include <vcl/Windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "os/region.h"

namespace os::internal {

class Screen {
 public:
  virtual ~Screen() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // Gives the screen a new size with every pixel set to `fill`.
  virtual void Reset(int32_t width, int32_t height, uint32_t fill) = 0;
  // The Width() pixels of row y, 0 <= y < Height(). Valid until the next
  // Reset.
  virtual uint32_t* Row(int32_t y) = 0;
  virtual const uint32_t* Row(int32_t y) const = 0;
  // The distance in pixels from one row to the next: Row(y) + Stride() is
  // Row(y + 1), so that a block of rows costs one call.
  virtual size_t Stride() const = 0;
  // The pixels of `area` (within the screen) were written.
  virtual void Changed(const TRect& area) = 0;

  TRect Rect() const { return TRect{0, 0, Width(), Height()}; }
};

// What a fresh or resized screen shows: the desktop colour
// (COLOR_BACKGROUND).
constexpr uint32_t kBlankPixel = 0x008080;
constexpr int32_t kInitialScreenWidth = 1024;
constexpr int32_t kInitialScreenHeight = 768;

// A screen kept in memory, row after row.
std::unique_ptr<Screen> MakeMemoryScreen(int32_t width, int32_t height);

// The screen in use: made on first use (in memory, at the initial size) and
// never destroyed, so that calls made while the program exits still find it.
Screen& TheScreen();
// Replaces the screen in use (a back end that shows it on a display); the
// new one keeps its own size and pixels.
void SetScreen(std::unique_ptr<Screen> screen);
inline TRect ScreenRect() { return TheScreen().Rect(); }

inline uint32_t ToPixel(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}
inline COLORREF ToColorRef(uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// Copies the screen pixels of dst - delta to dst (a window moved by delta).
void CopyScreenBits(const Region& dst, TPoint delta);
// Writes the screen as an RGB PNG file.
bool SavePng(const Screen& screen, const std::string& path);

}  // namespace os::internal
