// TCustomEdit, TEdit and TMemo: text with a caret and a selection, edited by
// the keys the window system's edit control knows, drawn line by line.
// Offsets are bytes of Text; a line break is CR LF and the caret never
// stands between its two bytes.
#include <algorithm>
#include <array>

#include "vcl/StdCtrls.h"

namespace {

// Every hit test, scroll and paint offsets the text by these margins: 2 pixels from the left, 1
// pixel from the top.
constexpr int32_t kMarginX = 2;
constexpr int32_t kMarginY = 1;

// GetKeyState sets the sign bit while the key is down.
bool KeyHeld(int key) { return GetKeyState(key) < 0; }

bool IsBreak(char ch) { return ch == '\r' || ch == '\n'; }

// The length of the line break starting at i: 2 for CR LF, 1 for a lone CR
// or LF, 0 for none.
size_t BreakLength(const std::string& s, size_t i) {
  if (i >= s.size() || !IsBreak(s[i])) return 0;
  return (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
}

// The offset one character before (after) i, a line break counting as one.
size_t PrevOffset(const std::string& s, size_t i) {
  if (i == 0) return 0;
  // A CR LF is stepped over whole. For "a\r\nb", offset 3 gives 1, not 2.
  if (i >= 2 && s[i - 1] == '\n' && s[i - 2] == '\r') return i - 2;
  return i - 1;
}
// This stays at the end of the text. For "a\r\nb", offset 1 gives 3.
size_t NextOffset(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  const size_t b = BreakLength(s, i);
  return i + (b ? b : 1);
}

// Character advances of the font selected in a DC, measured on first use.
class TAdvances {
 public:
  // The table holds one entry per byte value, and -1 marks a width not yet measured.
  explicit TAdvances(HDC dc) : FDc(dc) { FWidths.fill(-1); }
  int32_t operator()(char ch) {
    int32_t& w = FWidths[static_cast<uint8_t>(ch)];
    if (w < 0) {
      SIZE size;
      // A failed measurement counts as width 0 and is cached like any other.
      w = GetTextExtentPoint32(FDc, &ch, 1, &size) ? size.cx : 0;
    }
    return w;
  }
  // The widths of the bytes in [begin, end) are summed in 64 bits, so a very long line cannot
  // overflow.
  int64_t Width(const std::string& s, size_t begin, size_t end) {
    int64_t w = 0;
    for (size_t i = begin; i < end; ++i) w += (*this)(s[i]);
    return w;
  }

 private:
  HDC FDc;
  std::array<int32_t, 256> FWidths;
};

}  // namespace

// ---------------------------------------------------------------------------
// TCustomEdit

const TClassInfo& TCustomEdit::StaticClass() {
  // Only the name and the parent class are given here; TEdit and TMemo list the published
  // properties.
  static const TClassInfo info = TClassInfo::Plain("TCustomEdit", &TWinControl::StaticClass());
  return info;
}

// The style set is replaced whole, then csOpaque is added, since PaintWindow fills the client
// area.
TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner), FCanvas(new TCanvas) {
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csCaptureMouse};
  FControlStyle.Include(csOpaque);
  FWidth = 121;
  FHeight = 25;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() { delete FCanvas; }

// Nothing to undo when no DC was obtained. Otherwise the old font goes back before the DC is
// released.
TCustomEdit::TFontDc::~TFontDc() {
  if (!Dc) return;
  SelectObject(Dc, OldFont);
  ReleaseDC(Wnd, Dc);
}

// Callers must check fd.Dc before using it; the TFontDc destructor undoes both steps.
void TCustomEdit::SelectFont(TFontDc& fd) {
  fd.Wnd = FHandle;
  fd.Dc = GetDC(FHandle);
  if (fd.Dc) fd.OldFont = SelectObject(fd.Dc, Font()->Handle());
}

// The border is part of the window style chosen in CreateParams, so it takes a new window.
void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  if (!SetField(FBorderStyle, v)) return;
  RecreateWnd();
}

// A negative value becomes 0, and 0 means no limit, since ReplaceSelection only limits when the
// value is above 0.
void TCustomEdit::SetMaxLength(int32_t v) { FMaxLength = std::max(v, 0); }

// FAnchor is where the selection began and FCaret is its moving end; either may be the larger.
int32_t TCustomEdit::SelStart() const { return static_cast<int32_t>(std::min(FCaret, FAnchor)); }

int32_t TCustomEdit::SelLength() const {
  return static_cast<int32_t>(std::max(FCaret, FAnchor) - std::min(FCaret, FAnchor));
}

// The value is clamped to [0, text size] and the selection collapses. With 10 bytes, -5 gives 0
// and 100 gives 10.
void TCustomEdit::SetSelStart(int32_t v) {
  const size_t at = std::min<size_t>(static_cast<size_t>(std::max(v, 0)), FText.size());
  FCaret = FAnchor = at;
  Invalidate();
}

// The selection is rebuilt from its low end, with the caret the given length after it, clamped to
// the text.
void TCustomEdit::SetSelLength(int32_t v) {
  const size_t start = std::min(FCaret, FAnchor);
  FAnchor = start;
  FCaret = std::min<size_t>(start + static_cast<size_t>(std::max(v, 0)), FText.size());
  Invalidate();
}

std::string TCustomEdit::SelText() const {
  return FText.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TCustomEdit::SelectAll() {
  FAnchor = 0;
  FCaret = FText.size();
  Invalidate();
}

// The comparison is made before TWinControl::SetText runs, so setting the same text keeps the
// caret, selection and scroll position. OnChange is not fired while loading from a form file.
void TCustomEdit::SetText(const std::string& v) {
  const bool changed = v != FText;
  TWinControl::SetText(v);
  if (!changed) return;
  FCaret = FAnchor = 0;
  FTopLine = 0;
  FScrollX = 0;
  TextChanged();
  if (!FComponentState.Contains(csLoading)) Change();
  Invalidate();
}

void TCustomEdit::Change() { OnChange(this); }

// There is no background brush, because painting covers the client area. A single border becomes a
// sunken client edge with new-style 3-D controls, or a thin line otherwise.
void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WindowClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  params.WindowClass.hbrBackground = nullptr;
  if (FBorderStyle == bsSingle) {
    if (NewStyleControls && FCtl3D)
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
}

// Every edit goes through here: [low, high) is replaced by s, trimmed to MaxLength. With MaxLength
// 10, 8 bytes of text and 2 selected, room is 4, so "abcdef" inserts "abcd". With room 3, "ab\r\n"
// is cut to "ab\r", then to "ab".
void TCustomEdit::ReplaceSelection(const std::string& s) {
  if (FReadOnly) return;
  const size_t start = std::min(FCaret, FAnchor);
  const size_t length = std::max(FCaret, FAnchor) - start;
  std::string insert = s;
  if (FMaxLength > 0) {
    const size_t kept = FText.size() - length;
    // Room is 0 when the kept text already reaches the limit, for example after a longer text set
    // by the program.
    const size_t room = static_cast<size_t>(FMaxLength) > kept ? FMaxLength - kept : 0;
    if (insert.size() > room) {
      insert.resize(room);
      // Never half a line break.
      if (!insert.empty() && insert.back() == '\r') insert.pop_back();
    }
  }
  // Neither removing nor inserting anything raises no change notification.
  if (length == 0 && insert.empty()) return;
  FText.replace(start, length, insert);
  if (FHandle) SetWindowText(FHandle, FText.c_str());
  FCaret = FAnchor = start + insert.size();
  // -1 makes the next Up or Down measure its column from the new caret.
  FDesiredX = -1;
  TextChanged();
  Change();
  TFontDc fd;
  SelectFont(fd);
  if (fd.Dc) ScrollToCaret(fd.Dc);
  Invalidate();
}

// With extend, the anchor stays put, so Shift+movement grows the selection.
void TCustomEdit::MoveCaret(size_t to, bool extend) {
  FCaret = std::min(to, FText.size());
  if (!extend) FAnchor = FCaret;
  TFontDc fd;
  SelectFont(fd);
  if (fd.Dc) ScrollToCaret(fd.Dc);
  Invalidate();
}

// The height is at least 1, so the divisions by it in ScrollToCaret and MouseDown never divide by
// zero.
int32_t TCustomEdit::LineHeight(HDC dc) const {
  TEXTMETRIC tm;
  return GetTextMetrics(dc, &tm) ? std::max<int32_t>(tm.tmHeight, 1) : 1;
}

// A single-line edit gets one line spanning the whole text. Multi-line ranges leave out their
// break bytes, and a text ending in a break ends with an empty line: "ab\r\n" gives [0,2) and
// [4,4), where the caret can stand.
std::vector<TCustomEdit::TVisualLine> TCustomEdit::VisualLines(HDC dc) const {
  std::vector<TVisualLine> lines;
  const std::string& s = FText;
  if (!MultiLine()) {
    lines.push_back({0, s.size()});
    return lines;
  }
  TAdvances adv(dc);
  const int64_t maxWidth = std::max<int64_t>(int64_t{ClientWidth()} - 2 * kMarginX, 1);
  size_t p = 0;
  for (;;) {
    size_t e = p;
    while (e < s.size() && !IsBreak(s[e])) ++e;
    // The paragraph [p, e), broken at blanks (a blank stays at the end of
    // its line) or, for a word wider than the line, inside the word.
    size_t start = p;
    // At 10 pixels a character and 45 pixels of room, "aaa bbb" is cut at 4: [0,4) "aaa " and
    // [4,7). The rest, 30 pixels wide, fits, so the loop ends.
    while (WrapsWords() && adv.Width(s, start, e) > maxWidth) {
      int64_t w = 0;
      size_t fit = start;  // characters [start, fit) fit
      while (fit < e && w + adv(s[fit]) <= maxWidth) w += adv(s[fit++]);
      size_t cut = fit;
      while (cut > start && s[cut] != ' ' && s[cut - 1] != ' ') --cut;
      // With no blank to break at, the cut falls where the width runs out, but at least one
      // character in, so each pass makes progress.
      if (cut == start) cut = std::max(fit, start + 1);
      while (cut < e && s[cut] == ' ') ++cut;
      // When only blanks follow the cut, they stay on this line even if it is too wide.
      if (cut >= e) break;
      lines.push_back({start, cut});
      start = cut;
    }
    lines.push_back({start, e});
    if (e >= s.size()) break;
    // The break bytes belong to neither line: CR LF skips 2 bytes, and a lone CR or LF skips 1.
    p = e + BreakLength(s, e);
  }
  return lines;
}

size_t TCustomEdit::LineOfOffset(const std::vector<TVisualLine>& lines, size_t offset) const {
  size_t i = 0;
  while (i + 1 < lines.size() && lines[i + 1].Begin <= offset) ++i;
  return i;
}

namespace {

// The result is negative when the text is wider than the room and is not left-justified.
int64_t AlignedLeft(TAlignment alignment, int64_t room, int64_t width) {
  switch (alignment) {
    case taRightJustify:
      return room - width;
    case taCenter:
      return (room - width) / 2;
    default:
      return 0;
  }
}

}  // namespace

// The x is measured from the text area's left edge, before the margin and the scroll. An offset
// past the line end counts as the end.
int32_t TCustomEdit::XOfOffset(HDC dc, const TVisualLine& line, size_t offset) const {
  TAdvances adv(dc);
  const int64_t room = int64_t{ClientWidth()} - 2 * kMarginX;
  const int64_t left = AlignedLeft(TextAlignment(), room, adv.Width(FText, line.Begin, line.End));
  return Saturate32(left + adv.Width(FText, line.Begin, std::min(offset, line.End)));
}

// The offset chosen is the character boundary nearest x, in XOfOffset's coordinates. At 10 pixels
// a character, x 14 passes the first midpoint (5) but not the second (15), so it gives Begin + 1.
size_t TCustomEdit::OffsetAtX(HDC dc, const TVisualLine& line, int32_t x) const {
  TAdvances adv(dc);
  const int64_t room = int64_t{ClientWidth()} - 2 * kMarginX;
  int64_t pos = AlignedLeft(TextAlignment(), room, adv.Width(FText, line.Begin, line.End));
  for (size_t i = line.Begin; i < line.End; ++i) {
    const int32_t a = adv(FText[i]);
    if (x < pos + a / 2) return i;
    pos += a;
  }
  return line.End;
}

void TCustomEdit::ScrollToCaret(HDC dc) {
  const std::vector<TVisualLine> lines = VisualLines(dc);
  const auto li = static_cast<int32_t>(LineOfOffset(lines, FCaret));
  const int32_t visible = std::max<int32_t>((ClientHeight() - 2 * kMarginY) / LineHeight(dc), 1);
  if (li < FTopLine) FTopLine = li;
  if (li >= FTopLine + visible) FTopLine = li - visible + 1;
  if (WrapsWords()) {
    FScrollX = 0;
    return;
  }
  const int32_t x = XOfOffset(dc, lines[static_cast<size_t>(li)], FCaret);
  // One pixel is kept back for the 1-pixel-wide caret.
  const int32_t room = std::max<int32_t>(ClientWidth() - 2 * kMarginX - 1, 0);
  if (x < FScrollX) FScrollX = x;
  if (x - FScrollX > room) FScrollX = x - room;
}

void TCustomEdit::VerticalMove(int lines, bool extend) {
  TFontDc fd;
  SelectFont(fd);
  if (!fd.Dc) return;
  const std::vector<TVisualLine> all = VisualLines(fd.Dc);
  const size_t li = LineOfOffset(all, FCaret);
  // The column is measured once and then kept across repeated Up and Down, so a short line does
  // not pull the caret left for good.
  if (FDesiredX < 0) FDesiredX = XOfOffset(fd.Dc, all[li], FCaret);
  const int64_t target = std::clamp<int64_t>(static_cast<int64_t>(li) + lines, 0,
                                             static_cast<int64_t>(all.size()) - 1);
  const int32_t desired = FDesiredX;
  MoveCaret(OffsetAtX(fd.Dc, all[static_cast<size_t>(target)], desired), extend);
  FDesiredX = desired;
}

void TCustomEdit::KeyDownDefault(WPARAM key) {
  const bool shift = KeyHeld(VK_SHIFT);
  const bool ctrl = KeyHeld(VK_CONTROL);
  const bool selected = FCaret != FAnchor;
  const size_t low = std::min(FCaret, FAnchor);
  const size_t high = std::max(FCaret, FAnchor);
  // Any key other than Up or Down forgets the remembered column.
  if (key != VK_UP && key != VK_DOWN) FDesiredX = -1;
  switch (key) {
    case VK_LEFT:
      // With a selection and no Shift, Left and Right collapse it to its end instead of moving.
      MoveCaret(selected && !shift ? low : PrevOffset(FText, FCaret), shift);
      return;
    case VK_RIGHT:
      MoveCaret(selected && !shift ? high : NextOffset(FText, FCaret), shift);
      return;
    case VK_UP:
    case VK_DOWN:
      if (!MultiLine()) {
        // A single line has no lines above or below, so Up and Down act as Left and Right.
        KeyDownDefault(key == VK_UP ? VK_LEFT : VK_RIGHT);
        return;
      }
      VerticalMove(key == VK_UP ? -1 : 1, shift);
      return;
    case VK_HOME:
    case VK_END: {
      if (ctrl || !MultiLine()) {
        MoveCaret(key == VK_HOME ? 0 : FText.size(), shift);
        return;
      }
      TFontDc fd;
      SelectFont(fd);
      if (!fd.Dc) return;
      const std::vector<TVisualLine> lines = VisualLines(fd.Dc);
      const TVisualLine& line = lines[LineOfOffset(lines, FCaret)];
      size_t end = line.End;
      // A wrapped line ends before the blank it broke at.
      if (end < FText.size() && !IsBreak(FText[end]) && end > line.Begin && FText[end - 1] == ' ')
        --end;
      MoveCaret(key == VK_HOME ? line.Begin : end, shift);
      return;
    }
    case VK_DELETE:
      if (FReadOnly) return;
      // With no selection, the character after the caret is selected (CR LF as one) and then
      // removed.
      if (!selected) {
        if (FCaret >= FText.size()) return;
        FAnchor = NextOffset(FText, FCaret);
      }
      ReplaceSelection("");
      return;
    default:
      return;
  }
}

// Backspace removes the character before the caret, or the selection. Enter inserts CR LF, and Tab
// a tab, only when the edit is multi-line.
void TCustomEdit::CharDefault(char ch) {
  switch (ch) {
    case '\b':
      if (FReadOnly) return;
      if (FCaret == FAnchor) {
        if (FCaret == 0) return;
        FAnchor = PrevOffset(FText, FCaret);
      }
      ReplaceSelection("");
      return;
    case '\r':
      if (MultiLine()) ReplaceSelection("\r\n");
      return;
    case '\t':
      if (MultiLine()) ReplaceSelection("\t");
      return;
    default:
      // Control characters (Ctrl+letter) do not type.
      if (static_cast<uint8_t>(ch) < 0x20 || ch == 0x7F) return;
      ReplaceSelection(std::string(1, ch));
  }
}

// csLButtonDown is set before SetFocus, so the WM_SETFOCUS handling sees it and skips AutoSelect.
// Shift+click extends the selection only when the edit already had the focus.
void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && FHandle) {
    const bool focusing = GetFocus() != FHandle;
    // A click places the caret; AutoSelect does not select what it focuses.
    FControlState.Include(csLButtonDown);
    if (focusing) ::SetFocus(FHandle);
    TFontDc fd;
    SelectFont(fd);
    if (fd.Dc) {
      const std::vector<TVisualLine> lines = VisualLines(fd.Dc);
      const int64_t row = (int64_t{y} - kMarginY) / LineHeight(fd.Dc) + FTopLine;
      const auto li =
          static_cast<size_t>(std::clamp<int64_t>(row, 0, static_cast<int64_t>(lines.size()) - 1));
      MoveCaret(OffsetAtX(fd.Dc, lines[li], x - kMarginX + FScrollX),
                shift.Contains(ssShift) && !focusing);
    }
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_ERASEBKGND:
      m.Result = 1;
      return;
    case WM_SETFOCUS:
      TWinControl::Dispatch(m);
      // AutoSelect applies only to focus that comes from the keyboard or the program.
      if (FAutoSelect && !FControlState.Contains(csLButtonDown)) SelectAll();
      Invalidate();
      return;
    case WM_KILLFOCUS:
      TWinControl::Dispatch(m);
      Invalidate();
      return;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED:
      TWinControl::Dispatch(m);
      Invalidate();
      return;
    // Ctl3D decides between a client edge and a thin border in CreateParams, so only a bordered
    // edit needs a new window.
    case CM_CTL3DCHANGED:
      TWinControl::Dispatch(m);
      if (FBorderStyle == bsSingle) RecreateWnd();
      return;
    default:
      TWinControl::Dispatch(m);
  }
}

// What the window system's edit control does with the keys that reach it.
void TCustomEdit::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      // Arrows and characters come to the edit; Tab and Enter are left to the dialog unless TMemo
      // asks for them.
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
      return;
    case WM_KEYDOWN:
      KeyDownDefault(m.WParam);
      return;
    case WM_CHAR:
      // Only the low byte is used, since the text holds single bytes.
      CharDefault(static_cast<char>(m.WParam & 0xFF));
      return;
    default:
      TWinControl::DefaultHandler(m);
  }
}

// Lines are drawn from FTopLine down until one would start below the client area. The caret is
// drawn last, on top.
void TCustomEdit::PaintWindow(HDC dc) {
  TCanvas* c = FCanvas;
  c->SetHandle(dc);
  Finally done{[c] { c->SetHandle(nullptr); }};
  const TRect client = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(client);
  c->Font()->Assign(Font());
  HDC h = c->Handle();
  if (!Enabled()) SetTextColor(h, ColorToRGB(clGrayText));

  const std::vector<TVisualLine> lines = VisualLines(h);
  const int32_t lh = LineHeight(h);
  const bool focused = Focused();
  const size_t selLow = std::min(FCaret, FAnchor);
  const size_t selHigh = std::max(FCaret, FAnchor);
  const COLORREF textColor = GetTextColor(h);
  for (size_t i = static_cast<size_t>(std::max(FTopLine, 0)); i < lines.size(); ++i) {
    const int64_t y = kMarginY + (static_cast<int64_t>(i) - FTopLine) * lh;
    if (y >= client.Bottom) break;
    const TVisualLine& line = lines[i];
    // XOfOffset at Begin gives the line's alignment offset.
    const int32_t x0 = kMarginX - FScrollX + XOfOffset(h, line, line.Begin);
    // The line in up to three runs: before, inside and after the selection
    // (shown while focused).
    size_t cuts[4] = {line.Begin, line.End, line.End, line.End};
    // The selection is clamped to each line. For the line [10,20) and the selection [15,30), the
    // cuts are 10, 15, 20, 20: plain [10,15), highlighted [15,20), and an empty third run.
    if (focused && selLow < selHigh) {
      cuts[1] = std::clamp(selLow, line.Begin, line.End);
      cuts[2] = std::clamp(selHigh, line.Begin, line.End);
    }
    int64_t x = x0;
    for (int run = 0; run < 3; ++run) {
      const size_t b = cuts[run];
      const size_t e = cuts[run + 1];
      if (e <= b) continue;
      const bool selectedRun = run == 1;
      SetBkMode(h, selectedRun ? OPAQUE : TRANSPARENT);
      if (selectedRun) {
        SetBkColor(h, ColorToRGB(clHighlight));
        SetTextColor(h, ColorToRGB(clHighlightText));
      } else {
        SetTextColor(h, textColor);
      }
      // Tabs show as blanks.
      std::string part = FText.substr(b, e - b);
      std::replace(part.begin(), part.end(), '\t', ' ');
      ::TextOut(h, Saturate32(x), Saturate32(y), part.c_str(), static_cast<int>(part.size()));
      SIZE size;
      GetTextExtentPoint32(h, part.c_str(), static_cast<int>(part.size()), &size);
      x += size.cx;
    }
  }
  // The caret is a 1-pixel bar one line tall, in the font's colour.
  if (focused) {
    const size_t li = LineOfOffset(lines, FCaret);
    const int64_t y = kMarginY + (static_cast<int64_t>(li) - FTopLine) * lh;
    const int64_t x = kMarginX - FScrollX + XOfOffset(h, lines[li], FCaret);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Font()->Color());
    c->FillRect(TRect{Saturate32(x), Saturate32(y), Saturate32(x + 1), Saturate32(y + lh)});
  }
}

// ---------------------------------------------------------------------------
// TEdit

const TClassInfo& TEdit::StaticClass() {
  using T = TEdit;
  // Built once, on the first call; this is the published property and event list of TEdit.
  static const TClassInfo info =
      TClassBuilder<T>("TEdit")
          .Creatable()
          .Prop("AutoSelect", &T::AutoSelect, &T::SetAutoSelect, Default{true})
          .Prop("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, TypeIs{BorderStyleTypeInfo()},
                Default{bsSingle})
          .Prop("Color", &T::Color, &T::SetColor, Default{clWindow}, StoredBy{&T::IsColorStored})
          .Prop("Ctl3D", &T::Ctl3D, &T::SetCtl3D, StoredBy{&T::IsCtl3DStored})
          .Prop("DragCursor", &T::DragCursor, &T::SetDragCursor, Default{crDrag})
          .Prop("DragMode", &T::DragMode, &T::SetDragMode, Default{dmManual})
          .Prop("Enabled", &T::Enabled, &T::SetEnabled, Default{true})
          .Prop("Font", &T::Font, &T::SetFont, StoredBy{&T::IsFontStored})
          .Prop("MaxLength", &T::MaxLength, &T::SetMaxLength, Default{0})
          .Prop("ParentColor", &T::ParentColor, &T::SetParentColor, Default{false})
          .Prop("ParentCtl3D", &T::ParentCtl3D, &T::SetParentCtl3D, Default{true})
          .Prop("ParentFont", &T::ParentFont, &T::SetParentFont, Default{true})
          .Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, Default{true})
          .Prop("ReadOnly", &T::ReadOnly, &T::SetReadOnly, Default{false})
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("TabOrder", &T::TabOrder, &T::SetTabOrder, TypeIs{TabOrderTypeInfo()}, Default{-1})
          .Prop("TabStop", &T::TabStop, &T::SetTabStop, Default{true})
          .Prop("Text", &T::Text, &T::SetTextProp)
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{true})
          .Prop("OnChange", &T::GetOnChange, &T::SetOnChange)
          .Prop("OnClick", &T::GetOnClick, &T::SetOnClick)
          .Prop("OnDblClick", &T::GetOnDblClick, &T::SetOnDblClick)
          .Prop("OnDragDrop", &T::GetOnDragDrop, &T::SetOnDragDrop)
          .Prop("OnDragOver", &T::GetOnDragOver, &T::SetOnDragOver)
          .Prop("OnEndDrag", &T::GetOnEndDrag, &T::SetOnEndDrag)
          .Prop("OnEnter", &T::GetOnEnter, &T::SetOnEnter)
          .Prop("OnExit", &T::GetOnExit, &T::SetOnExit)
          .Prop("OnKeyDown", &T::GetOnKeyDown, &T::SetOnKeyDown)
          .Prop("OnKeyPress", &T::GetOnKeyPress, &T::SetOnKeyPress)
          .Prop("OnKeyUp", &T::GetOnKeyUp, &T::SetOnKeyUp)
          .Prop("OnMouseDown", &T::GetOnMouseDown, &T::SetOnMouseDown)
          .Prop("OnMouseMove", &T::GetOnMouseMove, &T::SetOnMouseMove)
          .Prop("OnMouseUp", &T::GetOnMouseUp, &T::SetOnMouseUp);
  return info;
}

// TEdit adds nothing to TCustomEdit's behaviour; it only publishes properties.
TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

// ---------------------------------------------------------------------------
// TMemo

const TClassInfo& TMemo::StaticClass() {
  using T = TMemo;
  // Built once, on the first call. TMemo publishes Lines, Alignment, ScrollBars, WordWrap,
  // WantReturns and WantTabs besides TEdit's set.
  static const TClassInfo info =
      TClassBuilder<T>("TMemo")
          .Creatable()
          .Prop("Align", &T::Align, &T::SetAlign, Default{alNone})
          .Prop("Alignment", &T::Alignment, &T::SetAlignment, Default{taLeftJustify})
          .Prop("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, TypeIs{BorderStyleTypeInfo()},
                Default{bsSingle})
          .Prop("Color", &T::Color, &T::SetColor, Default{clWindow}, StoredBy{&T::IsColorStored})
          .Prop("Ctl3D", &T::Ctl3D, &T::SetCtl3D, StoredBy{&T::IsCtl3DStored})
          .Prop("DragCursor", &T::DragCursor, &T::SetDragCursor, Default{crDrag})
          .Prop("DragMode", &T::DragMode, &T::SetDragMode, Default{dmManual})
          .Prop("Enabled", &T::Enabled, &T::SetEnabled, Default{true})
          .Prop("Font", &T::Font, &T::SetFont, StoredBy{&T::IsFontStored})
          .Prop("Lines", &T::Lines, &T::SetLines)
          .Prop("MaxLength", &T::MaxLength, &T::SetMaxLength, Default{0})
          .Prop("ParentColor", &T::ParentColor, &T::SetParentColor, Default{false})
          .Prop("ParentCtl3D", &T::ParentCtl3D, &T::SetParentCtl3D, Default{true})
          .Prop("ParentFont", &T::ParentFont, &T::SetParentFont, Default{true})
          .Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, Default{true})
          .Prop("ReadOnly", &T::ReadOnly, &T::SetReadOnly, Default{false})
          .Prop("ScrollBars", &T::ScrollBars, &T::SetScrollBars, Default{ssNone})
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("TabOrder", &T::TabOrder, &T::SetTabOrder, TypeIs{TabOrderTypeInfo()}, Default{-1})
          .Prop("TabStop", &T::TabStop, &T::SetTabStop, Default{true})
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{true})
          .Prop("WantReturns", &T::WantReturns, &T::SetWantReturns, Default{true})
          .Prop("WantTabs", &T::WantTabs, &T::SetWantTabs, Default{false})
          .Prop("WordWrap", &T::WordWrap, &T::SetWordWrap, Default{true})
          .Prop("OnChange", &T::GetOnChange, &T::SetOnChange)
          .Prop("OnClick", &T::GetOnClick, &T::SetOnClick)
          .Prop("OnDblClick", &T::GetOnDblClick, &T::SetOnDblClick)
          .Prop("OnDragDrop", &T::GetOnDragDrop, &T::SetOnDragDrop)
          .Prop("OnDragOver", &T::GetOnDragOver, &T::SetOnDragOver)
          .Prop("OnEndDrag", &T::GetOnEndDrag, &T::SetOnEndDrag)
          .Prop("OnEnter", &T::GetOnEnter, &T::SetOnEnter)
          .Prop("OnExit", &T::GetOnExit, &T::SetOnExit)
          .Prop("OnKeyDown", &T::GetOnKeyDown, &T::SetOnKeyDown)
          .Prop("OnKeyPress", &T::GetOnKeyPress, &T::SetOnKeyPress)
          .Prop("OnKeyUp", &T::GetOnKeyUp, &T::SetOnKeyUp)
          .Prop("OnMouseDown", &T::GetOnMouseDown, &T::SetOnMouseDown)
          .Prop("OnMouseMove", &T::GetOnMouseMove, &T::SetOnMouseMove)
          .Prop("OnMouseUp", &T::GetOnMouseUp, &T::SetOnMouseUp);
  return info;
}

// The memo owns FLines; any change made to it comes back through LinesChanged.
TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), FLines(new TStringList) {
  FWidth = 185;
  FHeight = 89;
  FLines->OnChange = [this](TObject*) { LinesChanged(); };
}

TMemo::~TMemo() { delete FLines; }

void TMemo::SetAlignment(TAlignment v) {
  if (!SetField(FAlignment, v)) return;
  Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle v) {
  if (!SetField(FScrollBars, v)) return;
  RecreateWnd();
}

// Wrapping changes how lines are laid out, so the scroll position starts over.
void TMemo::SetWordWrap(bool v) {
  if (!SetField(FWordWrap, v)) return;
  FTopLine = 0;
  FScrollX = 0;
  Invalidate();
}

// Scroll bars are window styles fixed at creation, which is why SetScrollBars recreates the
// window.
void TMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) params.Style |= WS_HSCROLL;
}

// The memo's own keys: Enter only when it wants returns, Tab when it wants
// tabs; the dialog code says the same.
void TMemo::DefaultHandler(TMessage& m) {
  // DLGC_WANTALLKEYS keeps Enter from reaching the dialog's default button.
  if (m.Msg == WM_GETDLGCODE) {
    TCustomEdit::DefaultHandler(m);
    if (FWantReturns) m.Result |= DLGC_WANTALLKEYS;
    if (FWantTabs) m.Result |= DLGC_WANTTAB;
    return;
  }
  // Unwanted Enter and Tab characters are dropped before CharDefault could insert them.
  if (m.Msg == WM_CHAR && ((m.WParam == '\r' && !FWantReturns) || (m.WParam == '\t' && !FWantTabs)))
    return;
  TCustomEdit::DefaultHandler(m);
}

// The text changed by editing: Lines follows it, one line per line break
// (a break at the very end starts no line).
void TMemo::TextChanged() {
  // FLines->SetText fires OnChange, and FSyncing makes LinesChanged ignore it; otherwise the text
  // would be rebuilt from the lines and the caret reset. Finally clears the flag even if SetText
  // raises.
  FSyncing = true;
  Finally done{[this] { FSyncing = false; }};
  FLines->SetText(FText);
}

// Lines changed by the program or a form file: the text becomes the lines,
// each ended by a line break.
void TMemo::LinesChanged() {
  if (FSyncing) return;
  std::string text = FLines->Text();
  // The same text keeps the caret and scroll position.
  if (text == FText) return;
  FText = std::move(text);
  if (FHandle) SetWindowText(FHandle, FText.c_str());
  // TextChanged is not called, since the lines are already the source.
  FCaret = FAnchor = 0;
  FTopLine = 0;
  FScrollX = 0;
  if (!FComponentState.Contains(csLoading)) Change();
  Invalidate();
}
