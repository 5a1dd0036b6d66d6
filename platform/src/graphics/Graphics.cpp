/*
 * Maps colour identifiers to values and colours to RGB, and implements font, brush and pen objects
 * that build their GDI handle from their attributes on first use and drop it whenever an attribute
 * that affects it changes. The canvas owns one of each and keeps in FState which of its DC, font,
 * pen and brush are currently in place. Every drawing method first asks RequiredState for the
 * parts it needs, and a change reported by the font, pen or brush clears that part's bit so the
 * next drawing call selects a rebuilt handle. Drawing calls are bracketed by Changing and Changed.
 */
#include "vcl/Graphics.h"

#include <cstdlib>

namespace {

// One entry of the identifier table; the order of kColorNames is the order GetColorValues reports
// names in.
struct ColorName {
  int32_t Value;
  const char* Name;
};

// Searched both ways: ColorToIdent takes the first entry whose value matches, IdentToColor goes
// through a map built from the same entries.
const ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// The fixed classic colour scheme, by system colour index.
const COLORREF kSysColors[] = {
    RGB(0xC0, 0xC0, 0xC0),  // scroll bar
    RGB(0x00, 0x80, 0x80),  // background
    RGB(0x00, 0x00, 0x80),  // active caption
    RGB(0x80, 0x80, 0x80),  // inactive caption
    RGB(0xC0, 0xC0, 0xC0),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x00, 0x00, 0x00),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0xFF, 0xFF, 0xFF),  // caption text
    RGB(0xC0, 0xC0, 0xC0),  // active border
    RGB(0xC0, 0xC0, 0xC0),  // inactive border
    RGB(0x80, 0x80, 0x80),  // application workspace
    RGB(0x00, 0x00, 0x80),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xC0, 0xC0, 0xC0),  // button face
    RGB(0x80, 0x80, 0x80),  // button shadow
    RGB(0x80, 0x80, 0x80),  // grey text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0xC0, 0xC0, 0xC0),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x00, 0x00, 0x00),  // 3D dark shadow
    RGB(0xC0, 0xC0, 0xC0),  // 3D light
    RGB(0x00, 0x00, 0x00),  // info text
    RGB(0xFF, 0xFF, 0xE1),  // info background
};

// Frees the GDI object made for the current attributes: the next use makes
// one for the changed attributes. A stock object is left as it is.
template <class THandle>
void DropHandle(THandle& handle) {
  if (handle) DeleteObject(handle);
  handle = nullptr;
}

}  // namespace

// Only the names are passed to proc, one call per entry, in table order.
void GetColorValues(const std::function<void(const std::string&)>& proc) {
  for (const ColorName& c : kColorNames) proc(c.Name);
}

// Linear scan; on no match ident is left as it was and false is returned.
bool ColorToIdent(int32_t color, std::string& ident) {
  for (const ColorName& c : kColorNames) {
    if (c.Value == color) {
      ident = c.Name;
      return true;
    }
  }
  return false;
}

bool IdentToColor(const std::string& ident, int32_t& color) {
  // Built once, on the first call, from the same table; later calls only look up.
  static const TTextMap<int32_t> byName = [] {
    TTextMap<int32_t> m;
    for (const ColorName& c : kColorNames) m.emplace(c.Name, c.Value);
    return m;
  }();
  auto it = byName.find(ident);
  // An unknown identifier leaves color unchanged.
  if (it == byName.end()) return false;
  color = it->second;
  return true;
}

PTypeInfo TTypeOf<TColor>::Info() {
  // TColor is described as a signed 32-bit integer over its whole range, with the two converters
  // between values and identifiers attached.
  static const PTypeInfo info =
      MakeIntTypeInfo("TColor", otSLong, INT32_MIN, INT32_MAX, ColorToIdent, IdentToColor);
  return info;
}

// A set top bit marks a system colour whose low byte indexes kSysColors; otherwise the low 24 bits
// are the RGB value. Example: 0x80000005 gives index 5, the window entry RGB(FF,FF,FF); 0x0100FF00
// gives 0x0000FF00.
COLORREF ColorToRGB(TColor color) {
  uint32_t c = static_cast<uint32_t>(color);
  if (c & 0x80000000u) {
    uint32_t index = c & 0xFF;
    // The table has 25 entries, so indices 0 to 24 are valid; any larger index maps to 0, which is
    // black.
    if (index < sizeof kSysColors / sizeof kSysColors[0]) return kSysColors[index];
    return 0;
  }
  return c & 0x00FFFFFFu;
}

// ---------------------------------------------------------------------------

const TClassInfo& TGraphicsObject::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TGraphicsObject", &TPersistent::StaticClass());
  return info;
}

const TClassInfo& TFont::StaticClass() {
  // Restricts the streamed Charset property to 0..255.
  static const PTypeInfo charset = MakeIntTypeInfo("TFontCharset", otUByte, 0, 255);
  // Size is never stored because it is derived from Height, which is stored instead.
  static const TClassInfo info =
      TClassBuilder<TFont>("TFont")
          .CreatablePlain()
          .Prop("Charset", &TFont::Charset, &TFont::SetCharset, TypeIs{charset},
                Default{DEFAULT_CHARSET})
          .Prop("Color", &TFont::Color, &TFont::SetColor)
          .Prop("Height", &TFont::Height, &TFont::SetHeight)
          .Prop("Name", &TFont::Name, &TFont::SetName)
          .Prop("Pitch", &TFont::Pitch, &TFont::SetPitch, Default{fpDefault})
          .Prop("Size", &TFont::Size, &TFont::SetSize, StoredNever{})
          .Prop("Style", &TFont::Style, &TFont::SetStyle);
  return info;
}

TFont::TFont() = default;

TFont::~TFont() { DropHandle(FHandle); }

void TFont::Assign(TPersistent* source) {
  if (auto* f = dynamic_cast<TFont*>(source)) {
    // An equal font returns before FontChanged, so the cached handle survives and no change is
    // reported.
    if (*f == *this) return;
    FCharset = f->FCharset;
    FColor = f->FColor;
    FHeight = f->FHeight;
    FName = f->FName;
    FPitch = f->FPitch;
    FStyle = f->FStyle;
    FontChanged();
    return;
  }
  // Any other source goes to the base class.
  TPersistent::Assign(source);
}

HFONT TFont::Handle() {
  if (!FHandle) {
    LOGFONTA lf;
    lf.lfHeight = FHeight;
    // Only two weights are produced: bold or normal.
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = FCharset;
    lf.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                          : FPitch == fpVariable ? VARIABLE_PITCH
                                                 : DEFAULT_PITCH;
    // The face name is cut to what a LOGFONT holds.
    FName.copy(lf.lfFaceName, LF_FACESIZE - 1);
    // Cached until FontChanged drops it.
    FHandle = CreateFontIndirect(&lf);
  }
  return FHandle;
}

void TFont::FontChanged() {
  DropHandle(FHandle);
  Changed();
}

void TFont::SetCharset(TFontCharset v) {
  if (!SetField(FCharset, v)) return;
  FontChanged();
}
void TFont::SetColor(TColor v) {
  if (!SetField(FColor, v)) return;
  // Colour is not part of the font handle, so the handle is kept and only the change is reported.
  Changed();
}
void TFont::SetHeight(int32_t v) {
  if (!SetField(FHeight, v)) return;
  FontChanged();
}
void TFont::SetName(const std::string& v) {
  // An empty name is ignored and the current face stays.
  if (v.empty() || !SetField(FName, v)) return;
  FontChanged();
}
void TFont::SetPitch(TFontPitch v) {
  if (!SetField(FPitch, v)) return;
  FontChanged();
}
void TFont::SetStyle(TFontStyles v) {
  if (!SetField(FStyle, v)) return;
  FontChanged();
}

// Size = -Height × 72 / 96, rounded as the platform's MulDiv does.
int32_t TFont::Size() const {
  // Rounds half away from zero. Example: Height -16 gives num 1152, q = (2304 + 96) / 192 = 12,
  // Size 12; Height 13 gives num -936, q = 1968 / 192 = 10, Size -10.
  int64_t num = -static_cast<int64_t>(FHeight) * 72;
  int64_t q = (std::llabs(num) * 2 + 96) / (2 * 96);
  return static_cast<int32_t>(num < 0 ? -q : q);
}

void TFont::SetSize(int32_t v) {
  int64_t num = -static_cast<int64_t>(v) * 96;
  // The inverse conversion with the same rounding: Size 12 gives num -1152, q = (2304 + 72) / 144
  // = 16, Height -16. Saturate32 keeps very large sizes within 32 bits.
  int64_t q = (std::llabs(num) * 2 + 72) / (2 * 72);
  SetHeight(Saturate32(num < 0 ? -q : q));
}

// ---------------------------------------------------------------------------

const TClassInfo& TBrush::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TBrush>("TBrush")
          .CreatablePlain()
          .Prop("Color", &TBrush::Color, &TBrush::SetColor, Default{clWhite})
          .Prop("Style", &TBrush::Style, &TBrush::SetStyle, Default{bsSolid});
  return info;
}

TBrush::~TBrush() { DropHandle(FHandle); }

// Unlike TFont::Assign, no equality check: the handle is always dropped and a change reported.
void TBrush::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TBrush*>(source)) {
    FColor = b->FColor;
    FStyle = b->FStyle;
    BrushChanged();
    return;
  }
  TPersistent::Assign(source);
}

HBRUSH TBrush::Handle() {
  if (!FHandle) {
    // A clear brush uses the stock null brush; every other style makes a solid brush of the brush
    // colour.
    FHandle = FStyle == bsClear ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                : CreateSolidBrush(ColorToRGB(FColor));
  }
  return FHandle;
}

void TBrush::BrushChanged() {
  DropHandle(FHandle);
  Changed();
}

void TBrush::SetColor(TColor v) {
  if (!SetField(FColor, v)) return;
  // Giving a clear brush a colour also makes it solid, so the new colour is painted.
  if (FStyle == bsClear) FStyle = bsSolid;
  BrushChanged();
}
void TBrush::SetStyle(TBrushStyle v) {
  if (!SetField(FStyle, v)) return;
  BrushChanged();
}

const TClassInfo& TPen::StaticClass() {
  static const TClassInfo info = TClassBuilder<TPen>("TPen")
                                     .CreatablePlain()
                                     .Prop("Color", &TPen::Color, &TPen::SetColor, Default{clBlack})
                                     .Prop("Style", &TPen::Style, &TPen::SetStyle, Default{psSolid})
                                     .Prop("Width", &TPen::Width, &TPen::SetWidth, Default{1});
  return info;
}

TPen::~TPen() { DropHandle(FHandle); }

void TPen::Assign(TPersistent* source) {
  if (auto* p = dynamic_cast<TPen*>(source)) {
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    PenChanged();
    return;
  }
  TPersistent::Assign(source);
}

HPEN TPen::Handle() {
  // The pen styles have the system's pen style values.
  if (!FHandle) FHandle = CreatePen(static_cast<int>(FStyle), FWidth, ColorToRGB(FColor));
  return FHandle;
}

void TPen::PenChanged() {
  DropHandle(FHandle);
  Changed();
}

void TPen::SetColor(TColor v) {
  if (!SetField(FColor, v)) return;
  PenChanged();
}
void TPen::SetWidth(int32_t v) {
  if (!SetField(FWidth, v)) return;
  PenChanged();
}
void TPen::SetStyle(TPenStyle v) {
  if (!SetField(FStyle, v)) return;
  PenChanged();
}

// ---------------------------------------------------------------------------

const TClassInfo& TCanvas::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TCanvas", &TPersistent::StaticClass());
  return info;
}

// The canvas owns its font, pen and brush; each one's OnChange only clears the matching part of
// the canvas state.
TCanvas::TCanvas() : FBrush(new TBrush), FPen(new TPen), FFont(new TFont) {
  FFont->OnChange = [this](TObject*) { FontChanged(); };
  FPen->OnChange = [this](TObject*) { PenChanged(); };
  FBrush->OnChange = [this](TObject*) { BrushChanged(); };
}

TCanvas::~TCanvas() {
  // Detaching the DC first puts stock objects back in it, before the canvas's own objects are
  // deleted below.
  SetHandle(nullptr);
  delete FBrush;
  delete FPen;
  delete FFont;
}

HDC TCanvas::Handle() {
  // Selects all parts so a caller drawing straight on the DC gets the current font, pen, brush and
  // colours.
  Changing();
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
  // Setting the same DC again keeps the state as it is.
  if (FHandle == dc) return;
  if (FHandle) {
    // The old DC gets stock objects and loses its three valid bits; a new DC starts with only
    // csHandleValid, so font, pen and brush are selected on first use.
    DeselectHandles();
    FHandle = nullptr;
    FState.Exclude(csHandleValid);
  }
  if (dc) {
    FState.Include(csHandleValid);
    FHandle = dc;
  }
}

// The DC keeps stock objects instead of the canvas's, which may go away
// before the DC does.
void TCanvas::DeselectHandles() {
  if (!FHandle) return;
  if (FState.Contains(csPenValid)) SelectObject(FHandle, GetStockObject(BLACK_PEN));
  if (FState.Contains(csBrushValid)) SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  if (FState.Contains(csFontValid)) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  FState = FState - TCanvasStates{csPenValid, csBrushValid, csFontValid};
}

void TCanvas::RequiredState(TCanvasStates required) {
  // Only the missing parts are set up; the DC comes first because the others are selected into it.
  const TCanvasStates need = required - FState;
  if (need.Empty()) return;
  if (need.Contains(csHandleValid)) {
    CreateHandle();
    // CreateHandle may leave the canvas without a DC, and drawing is refused then.
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
    FState.Include(csHandleValid);
  }
  if (need.Contains(csFontValid)) {
    SelectObject(FHandle, FFont->Handle());
    // Text colour is applied together with the font, so a reported font change brings a new colour
    // too.
    SetTextColor(FHandle, ColorToRGB(FFont->Color()));
    FState.Include(csFontValid);
  }
  if (need.Contains(csPenValid)) {
    SelectObject(FHandle, FPen->Handle());
    FState.Include(csPenValid);
  }
  if (need.Contains(csBrushValid)) {
    SelectObject(FHandle, FBrush->Handle());
    // Text is drawn on the brush's colour, or on what lies under it for a
    // clear brush.
    if (FBrush->Style() == bsClear) {
      SetBkMode(FHandle, TRANSPARENT);
    } else {
      SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
      SetBkMode(FHandle, OPAQUE);
    }
    FState.Include(csBrushValid);
  }
}

void TCanvas::FontChanged() {
  // Nothing to do while the font is not selected; otherwise clearing the bit makes the next call
  // select the rebuilt handle.
  if (FState.Contains(csFontValid)) {
    FState.Exclude(csFontValid);
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
}

void TCanvas::PenChanged() {
  if (FState.Contains(csPenValid)) {
    FState.Exclude(csPenValid);
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
  }
}

void TCanvas::BrushChanged() {
  if (FState.Contains(csBrushValid)) {
    FState.Exclude(csBrushValid);
    SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  }
}

void TCanvas::FillRect(const TRect& rect) {
  Changing();
  // The brush is enough here: the rectangle is filled with the brush handle passed directly.
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(FHandle, &rect, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(FHandle, &rect, FBrush->Handle());
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(FHandle, x1, y1, x2, y2);
  Changed();
}

// Only moves the pen position, so no change is reported.
void TCanvas::MoveTo(int x, int y) {
  RequiredState({csHandleValid});
  MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  ::LineTo(FHandle, x, y);
  Changed();
}

void TCanvas::Polyline(const TPoint* points, int count) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  // Fewer than two points draw nothing; afterwards the pen returns to where it was, unlike LineTo.
  if (points && count > 1) {
    TPoint old;
    MoveToEx(FHandle, points[0].X, points[0].Y, &old);
    for (int i = 1; i < count; ++i) ::LineTo(FHandle, points[i].X, points[i].Y);
    MoveToEx(FHandle, old.X, old.Y, nullptr);
  }
  Changed();
}

TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  TPoint p;
  // The position is read by moving to 0,0, which yields the old position, then moving back there.
  MoveToEx(FHandle, 0, 0, &p);
  MoveToEx(FHandle, p.X, p.Y, nullptr);
  return p;
}

TColor TCanvas::Pixels(int x, int y) {
  RequiredState({csHandleValid});
  return static_cast<TColor>(static_cast<int32_t>(GetPixel(FHandle, x, y)));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  Changing();
  RequiredState({csHandleValid});
  SetPixel(FHandle, x, y, ColorToRGB(color));
  Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ExtTextOut(FHandle, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  // Leaves the pen at the end of the text, with x plus the text width clamped to 32 bits.
  MoveTo(Saturate32(int64_t{x} + TextWidth(text)), y);
  Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  // Text is always clipped to rect; the rect is filled behind it only when the brush is not clear.
  const UINT options = ETO_CLIPPED | (FBrush->Style() != bsClear ? ETO_OPAQUE : 0);
  ExtTextOut(FHandle, x, y, options, &rect, text.data(), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const std::string& text) {
  // Measuring needs only the DC and font and draws nothing, so no change is reported.
  RequiredState({csHandleValid, csFontValid});
  TSize size;
  GetTextExtentPoint32(FHandle, text.data(), static_cast<int>(text.size()), &size);
  return size;
}
