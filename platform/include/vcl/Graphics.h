// Graphics: colours, fonts, brushes, pens and the canvas that paints
// through a device context.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Windows.h"

VCL_BEGIN_API

// A colour: an RGB value (0x00BBGGRR), or a system colour (0x80000000 plus
// the system colour index).
enum TColor : int32_t {
  clScrollBar = static_cast<int32_t>(0x80000000),
  clBackground = static_cast<int32_t>(0x80000001),
  clActiveCaption = static_cast<int32_t>(0x80000002),
  clInactiveCaption = static_cast<int32_t>(0x80000003),
  clMenu = static_cast<int32_t>(0x80000004),
  clWindow = static_cast<int32_t>(0x80000005),
  clWindowFrame = static_cast<int32_t>(0x80000006),
  clMenuText = static_cast<int32_t>(0x80000007),
  clWindowText = static_cast<int32_t>(0x80000008),
  clCaptionText = static_cast<int32_t>(0x80000009),
  clActiveBorder = static_cast<int32_t>(0x8000000A),
  clInactiveBorder = static_cast<int32_t>(0x8000000B),
  clAppWorkSpace = static_cast<int32_t>(0x8000000C),
  clHighlight = static_cast<int32_t>(0x8000000D),
  clHighlightText = static_cast<int32_t>(0x8000000E),
  clBtnFace = static_cast<int32_t>(0x8000000F),
  clBtnShadow = static_cast<int32_t>(0x80000010),
  clGrayText = static_cast<int32_t>(0x80000011),
  clBtnText = static_cast<int32_t>(0x80000012),
  clInactiveCaptionText = static_cast<int32_t>(0x80000013),
  clBtnHighlight = static_cast<int32_t>(0x80000014),
  cl3DDkShadow = static_cast<int32_t>(0x80000015),
  cl3DLight = static_cast<int32_t>(0x80000016),
  clInfoText = static_cast<int32_t>(0x80000017),
  clInfoBk = static_cast<int32_t>(0x80000018),

  clBlack = 0x000000,
  clMaroon = 0x000080,
  clGreen = 0x008000,
  clOlive = 0x008080,
  clNavy = 0x800000,
  clPurple = 0x800080,
  clTeal = 0x808000,
  clGray = 0x808080,
  clSilver = 0xC0C0C0,
  clRed = 0x0000FF,
  clLime = 0x00FF00,
  clYellow = 0x00FFFF,
  clBlue = 0xFF0000,
  clFuchsia = 0xFF00FF,
  clAqua = 0xFFFF00,
  clLtGray = 0xC0C0C0,
  clDkGray = 0x808080,
  clWhite = 0xFFFFFF,
  clNone = 0x1FFFFFFF,
  clDefault = 0x20000000,
};

template <>
struct TTypeOf<TColor> {
  static PTypeInfo Info();
};

bool ColorToIdent(int32_t color, std::string& ident);
bool IdentToColor(const std::string& ident, int32_t& color);
// The names of the colours that have one, in the order of their values' table.
void GetColorValues(const std::function<void(const std::string&)>& proc);
// The RGB value of a colour; a system colour is looked up in the system's
// colour scheme.
COLORREF ColorToRGB(TColor color);

VCL_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
VCL_SET(TFontStyles, TFontStyle)
VCL_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
VCL_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
         bsDiagCross)
VCL_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
using TFontCharset = uint8_t;

// A drawing attribute that tells its owner when it changes.
class TGraphicsObject : public TPersistent {
  VCL_CLASS(TGraphicsObject, TPersistent)
  TGraphicsObject() = default;
  TNotifyEvent OnChange;

 protected:
  void Changed() { OnChange(this); }
};

// Each of TFont, TBrush and TPen owns the GDI object of its current values:
// Handle() makes it on first use and again after a change that affects it.
class TFont : public TGraphicsObject {
  VCL_CLASS(TFont, TGraphicsObject)
  TFont();
  ~TFont() override;
  void Assign(TPersistent* source) override;

  // A font of Name, Height, Style, Charset and Pitch (Color is the canvas's
  // text colour and needs no new font).
  HFONT Handle();
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset v);
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  // Negative: the character height in pixels; positive: the cell height.
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t v);
  std::string Name() const { return FName; }
  void SetName(const std::string& v);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch v);
  // The size in points at the screen's 96 pixels per inch. A size whose
  // height in pixels is beyond 32 bits gives the limit's height.
  int32_t Size() const;
  void SetSize(int32_t v);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles v);
  int32_t PixelsPerInch() const { return 96; }

  friend bool operator==(const TFont& a, const TFont& b) {
    return a.FCharset == b.FCharset && a.FColor == b.FColor && a.FHeight == b.FHeight &&
           a.FName == b.FName && a.FPitch == b.FPitch && a.FStyle == b.FStyle;
  }

 private:
  // Drops the font handle, then tells the owner.
  void FontChanged();

  TFontCharset FCharset = DEFAULT_CHARSET;
  TColor FColor = clWindowText;
  int32_t FHeight = -11;
  std::string FName = "MS Sans Serif";
  TFontPitch FPitch = fpDefault;
  TFontStyles FStyle;
  HFONT FHandle = nullptr;
};

class TBrush : public TGraphicsObject {
  VCL_CLASS(TBrush, TGraphicsObject)
  TBrush() = default;
  ~TBrush() override;
  void Assign(TPersistent* source) override;
  // A solid brush of Color; the hollow stock brush for bsClear. The system
  // has no hatched brushes: the hatch styles paint solid.
  HBRUSH Handle();
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle v);

 private:
  void BrushChanged();

  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  HBRUSH FHandle = nullptr;
};

class TPen : public TGraphicsObject {
  VCL_CLASS(TPen, TGraphicsObject)
  TPen() = default;
  ~TPen() override;
  void Assign(TPersistent* source) override;
  HPEN Handle();
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t v);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle v);

 private:
  void PenChanged();

  TColor FColor = clBlack;
  int32_t FWidth = 1;
  TPenStyle FStyle = psSolid;
  HPEN FHandle = nullptr;
};

class TGraphic;

VCL_ENUM(TCanvasState, csHandleValid, csFontValid, csPenValid, csBrushValid)
VCL_SET(TCanvasStates, TCanvasState)

// Draws through a device context with its brush, pen and font. The canvas
// selects its font, pen and brush into the DC only when a drawing operation
// needs them, and again after they change.
class TCanvas : public TPersistent {
  VCL_CLASS(TCanvas, TPersistent)
  TCanvas();
  ~TCanvas() override;

  // The DC with the font, pen and brush selected; a canvas without a DC asks
  // CreateHandle for one and raises EInvalidOperation when it gets none.
  HDC Handle();
  // Takes a DC (or none); the previous DC gets the stock objects back.
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return FHandle != nullptr; }
  TBrush* Brush() const { return FBrush; }
  TPen* Pen() const { return FPen; }
  TFont* Font() const { return FFont; }

  void FillRect(const TRect& rect);   // with the brush
  void FrameRect(const TRect& rect);  // one pixel wide, with the brush
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // the end point is not drawn
  // Lines through the points with the pen; the last point is not drawn and
  // the pen position stays where it was.
  void Polyline(const TPoint* points, int count);
  void Polyline(std::initializer_list<TPoint> points) {
    Polyline(points.begin(), static_cast<int>(points.size()));
  }
  TPoint PenPos();
  void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
  // A pixel's colour as RGB; TColor(CLR_INVALID) outside the clip.
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  // Text with the font, on the brush's colour unless the brush is bsClear.
  // TextOut leaves the pen position after the text (at INT32_MAX when that
  // lies beyond 32 bits).
  void TextOut(int x, int y, const std::string& text);
  // The text drawn at (x, y), clipped to rect, which is first filled with
  // the brush unless it is bsClear.
  void TextRect(const TRect& rect, int x, int y, const std::string& text);
  TSize TextExtent(const std::string& text);
  // A graphic at its own size with its top-left corner at (x, y), or
  // stretched to fill rect.
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& rect, TGraphic* graphic);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Gives the canvas a DC when drawing needs one; a plain canvas has none.
  virtual void CreateHandle() {}
  void RequiredState(TCanvasStates required);
  void Changing() { OnChanging(this); }
  void Changed() { OnChange(this); }

 private:
  void DeselectHandles();
  void FontChanged();
  void PenChanged();
  void BrushChanged();

  HDC FHandle = nullptr;
  TCanvasStates FState;
  TBrush* FBrush;
  TPen* FPen;
  TFont* FFont;
};

// ---------------------------------------------------------------------------
// Pictures

// A picture's data that cannot be what it claims: what is wrong and where.
VCL_EXCEPTION(EInvalidGraphic, Exception)

// A picture of some format: its size, how it is stored, how it draws.
class TGraphic : public TPersistent {
  VCL_CLASS(TGraphic, TPersistent)
  TGraphic() = default;

  virtual bool Empty() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // Drawn transparent: the pixels of the transparent colour leave what lies
  // beneath.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);

  virtual void LoadFromStream(TStream* stream) = 0;
  virtual void SaveToStream(TStream* stream) = 0;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  friend class TPicture;
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  virtual void Changed();
  // The graphic's data in a form file (a picture's Data property).
  virtual void ReadData(TStream* stream) = 0;
  virtual void WriteData(TStream* stream) = 0;

 private:
  bool FTransparent = false;
};

// A device-independent bitmap of 1, 4, 8, 24 or 32 bits per pixel,
// uncompressed (32 bits also with colour masks), stored bottom up or top
// down. The bitmap keeps the bytes it was read from and writes them back
// unchanged.
class TBitmap : public TGraphic {
  VCL_CLASS(TBitmap, TGraphic)
  TBitmap();
  ~TBitmap() override;

  bool Empty() const override { return FData.empty(); }
  int32_t Width() const override;
  int32_t Height() const override;
  // The colour that transparent drawing leaves out: the bottom-left pixel's.
  TColor TransparentColor() const;
  // The colour of pixel (x, y) counted from the top-left; clNone outside.
  TColor PixelColor(int32_t x, int32_t y) const;

  void Assign(TPersistent* source) override;
  // A bitmap file (its 14-byte file header, then the bitmap) from the
  // stream's position; EInvalidGraphic, with nothing kept, when the data
  // cannot be a bitmap this system draws.
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  // A bitmap resource (RT_BITMAP: the bitmap without its file header);
  // EResNotFound when the module has none of that name.
  void LoadFromResourceName(HINSTANCE instance, const std::string& name);

 protected:
  void Draw(TCanvas* canvas, const TRect& rect) override;
  void ReadData(TStream* stream) override;
  void WriteData(TStream* stream) override;

 private:
  struct Image;
  // Reads a bitmap file from the stream; with exactSize >= 0 the file must
  // be exactly that long.
  void LoadBounded(TStream* stream, int64_t exactSize);
  // Checks the bytes of a bitmap file, then keeps them.
  void SetData(std::vector<uint8_t> file);
  const std::vector<uint8_t>& Mask();

  std::vector<uint8_t> FData;  // the whole file, as read
  std::unique_ptr<Image> FImage;
  std::vector<uint8_t> FMask;  // for transparent drawing, made on first use
};

using TGraphicClass = TClass;

// Holds one graphic of any registered format and streams it in form files
// as the binary property Data: the graphic's class name, then its own data.
class TPicture : public TPersistent {
  VCL_CLASS(TPicture, TPersistent)
  TPicture();
  ~TPicture() override;

  // The graphic held, or nullptr. SetGraphic keeps a copy of its argument.
  TGraphic* Graphic() const { return FGraphic; }
  void SetGraphic(TGraphic* value);
  // The graphic as a bitmap: one replaces a graphic of another kind.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* value) { SetGraphic(value); }
  int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

  void Assign(TPersistent* source) override;
  // The graphic class registered for the file's extension reads the file;
  // EInvalidGraphic for an extension none is registered for.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

  // The graphic formats pictures know: extension (without the dot) and class.
  static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                 TGraphicClass graphicClass);
  static void UnregisterGraphicClass(TGraphicClass graphicClass);
  static TGraphicClass GraphicClassOf(const std::string& extension);

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* dest) override;
  void DefineProperties(TFiler* filer) override;

 private:
  void Changed(TObject* sender);
  void TakeGraphic(TGraphic* graphic);
  void ReadData(TStream* stream);
  void WriteData(TStream* stream);

  TGraphic* FGraphic = nullptr;
};

VCL_END_API
