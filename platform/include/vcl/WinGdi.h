// Graphics: regions, system colours, stock objects, brushes and pens, device
// contexts with their clipping, and drawing into the screen.
#pragma once

#include "vcl/WinTypes.h"

VCL_BEGIN_API

// Regions: sets of pixels made of rectangles.
HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateRectRgnIndirect(const TRect& r);
BOOL DeleteObject(HGDIOBJ obj);
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = 0;
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);  // dst may be a or b
BOOL PtInRegion(HRGN rgn, int x, int y);
int GetRgnBox(HRGN rgn, TRect* box);
BOOL OffsetRgn(HRGN rgn, int dx, int dy);  // answers the region's kind, 0 on error

// ---------------------------------------------------------------------------
// Graphics (GDI): system colours, device contexts, drawing

// System colour indexes. A class brush may also be (HBRUSH)(index + 1).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;

COLORREF GetSysColor(int index);     // the classic fixed scheme
HBRUSH GetSysColorBrush(int index);  // a stock brush of that colour

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Stock objects. Deleting a stock object does nothing.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int index);

// Pen styles. Every style but PS_NULL draws solid; a wide pen draws a square
// around each point of a line and an inside frame for Rectangle.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
// Answers the object of that kind selected before; for a region it selects
// the clip region and answers its kind. The DC keeps what it needs of the
// object, so deleting a selected object cannot leave the DC dangling.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// GetDC(wnd): the client area, origin at its top-left; GetWindowDC(wnd): the
// whole window, origin at its outer top-left. Both draw only on the window's
// visible part: within its ancestors' client areas, minus visible children
// with WS_CLIPCHILDREN, minus visible siblings above it with WS_CLIPSIBLINGS
// (always for top-level windows). GetDC(0) is the whole screen. The clip is
// taken when the DC is made.
HDC GetDC(HWND wnd);
HDC GetWindowDC(HWND wnd);
int ReleaseDC(HWND wnd, HDC dc);
// The box of what the DC may draw on, in logical coordinates; answers the
// clip's kind (NULLREGION, SIMPLEREGION, COMPLEXREGION) or 0 on error.
int GetClipBox(HDC dc, TRect* box);
// Whether some pixel of the rectangle (logical coordinates) lies in what
// the DC may draw on.
BOOL RectVisible(HDC dc, const TRect* rect);
// The clip region is in device coordinates (null removes it); the clip
// rectangles are in logical ones. Each answers the resulting clip's kind.
int SelectClipRgn(HDC dc, HRGN rgn);
int IntersectClipRect(HDC dc, int l, int t, int r, int b);
int ExcludeClipRect(HDC dc, int l, int t, int r, int b);
// Device point = logical point + viewport origin.
BOOL SetViewportOrgEx(HDC dc, int x, int y, TPoint* old);
BOOL GetViewportOrgEx(HDC dc, TPoint* org);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old);

// Text attributes (kept for text drawing).
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Raster operations: any ternary code works (pattern = the selected brush).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Drawing. Everything is clipped to the DC's clip and the screen; right and
// bottom edges are exclusive. A brush may be a system colour index + 1.
int FillRect(HDC dc, const TRect* rect, HBRUSH brush);
int FrameRect(HDC dc, const TRect* rect, HBRUSH brush);  // one pixel wide
BOOL InvertRect(HDC dc, const TRect* rect);
// The focus rectangle: every other pixel of the rectangle's one-pixel edge
// inverted, in a pattern fixed to the screen, so that drawing it again
// takes it away.
BOOL DrawFocusRect(HDC dc, const TRect* rect);
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);  // no source operations
// Copies from the source DC's place on the screen; source pixels off the
// screen leave the target as it was.
BOOL BitBlt(HDC dc, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// Device-independent bitmaps: a BITMAPINFO (the header, then for
// BI_BITFIELDS with the 40-byte header three colour masks, then the colour
// table) describes the pixel rows. A positive height stores the rows bottom
// up, a negative one top down; each row is padded to 4 bytes.
struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

// Draws the source rectangle of a DIB (1, 4, 8, 24 or 32 bits per pixel,
// BI_RGB, or BI_BITFIELDS at 32) stretched onto the destination rectangle,
// each destination pixel taking the source pixel it falls on, combined by
// the raster operation (pattern = the selected brush). ySrc counts rows in
// the order they are stored: from the bottom row for a bottom-up DIB.
// Source pixels outside the DIB leave the target as it was. Answers the
// number of source rows, or 0 for sizes that are not positive or a header
// it does not know.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
BOOL MoveToEx(HDC dc, int x, int y, TPoint* old);
BOOL LineTo(HDC dc, int x, int y);  // from the current position, end point excluded
// Outline with the pen (inside the rectangle), inside filled with the brush;
// with NULL_PEN the filled area is one pixel smaller to the right and bottom.
BOOL Rectangle(HDC dc, int l, int t, int r, int b);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);  // CLR_INVALID if clipped away
COLORREF GetPixel(HDC dc, int x, int y);                  // CLR_INVALID if clipped away

VCL_END_API
