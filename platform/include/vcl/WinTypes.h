// The window system's basic types: integers, handles, the point and the
// rectangle with their arithmetic, and the packing of message parameters and
// colours.
#pragma once

#include <cstdint>

#include "vcl/System.h"

VCL_BEGIN_API

// ---------------------------------------------------------------------------
// Basic types

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using ATOM = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct HWND__;
using HWND = HWND__*;
struct HDC__;
using HDC = HDC__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
using HICON = HCURSOR;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
struct HMENU__;
using HMENU = HMENU__*;
using HGDIOBJ = void*;

// The platform's point and rectangle. Right and Bottom are exclusive.
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

using POINT = TPoint;
using RECT = TRect;

inline TPoint Point(int32_t x, int32_t y) { return TPoint{x, y}; }
inline TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return TRect{l, t, r, b}; }
// The rectangle of the given width and height at (l, t); a right or bottom
// edge beyond the range of 32 bits saturates at INT32_MIN or INT32_MAX.
inline TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) {
  return TRect{l, t, Saturate32(int64_t{l} + w), Saturate32(int64_t{t} + h)};
}

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(
      static_cast<int32_t>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16)));
}
// A point in a message's lParam: x in the low word, y in the high word, each
// cut to 16 bits as the system packs coordinates.
constexpr LPARAM PackPoint(int32_t x, int32_t y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
  return static_cast<WPARAM>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}
// The x and y of a packed point, each sign-extended from 16 bits.
constexpr int32_t GET_X_LPARAM(LPARAM v) { return static_cast<int16_t>(LOWORD(v)); }
constexpr int32_t GET_Y_LPARAM(LPARAM v) { return static_cast<int16_t>(HIWORD(v)); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// ---------------------------------------------------------------------------
// Rectangles

BOOL PtInRect(const TRect& r, const TPoint& p);
BOOL IsRectEmpty(const TRect& r);
BOOL InflateRect(TRect& r, int dx, int dy);
BOOL OffsetRect(TRect& r, int dx, int dy);
BOOL IntersectRect(TRect& dst, const TRect& a, const TRect& b);
BOOL UnionRect(TRect& dst, const TRect& a, const TRect& b);
BOOL SetRect(TRect& r, int l, int t, int rt, int b);
BOOL SetRectEmpty(TRect& r);
BOOL EqualRect(const TRect& a, const TRect& b);

VCL_END_API
