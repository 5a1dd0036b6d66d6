// StdCtrls: the standard controls of dialogs. TLabel shows a caption;
// TButton is a push button; TEdit edits one line of text and TMemo several.
#pragma once

#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Forms.h"

VCL_BEGIN_API

VCL_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
VCL_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)

// ---------------------------------------------------------------------------

// A caption drawn over its parent. With AutoSize the label takes the size of
// its text (with WordWrap it keeps its width and fits its height); with
// ShowAccelChar "&x" underlines x and "&&" shows "&".
class TLabel : public TGraphicControl {
  VCL_CLASS(TLabel, TGraphicControl)
  explicit TLabel(TComponent* owner);
  ~TLabel() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;
  // Sizes the label to its text when AutoSize is set; the right edge stays
  // in place for right-justified text.
  void AdjustBounds();
  // Draws (or with DT_CALCRECT measures) the caption with the given flags.
  void DoDrawText(TRect& rect, UINT flags);

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  TWinControl* FFocusControl = nullptr;
  bool FShowAccelChar = true;
  bool FTransparent = false;
  bool FWordWrap = false;
};

// ---------------------------------------------------------------------------

// A push button: a raised face that shows pressed while the mouse or Space
// holds it. The active button (the focused one, or the Default one while no
// other button has the focus) takes Enter; a Cancel button takes Escape. A
// click sets the parent form's ModalResult to the button's, when that is not
// mrNone, then runs OnClick.
class TButton : public TWinControl {
  VCL_CLASS(TButton, TWinControl)
  explicit TButton(TComponent* owner);
  ~TButton() override;

  bool Cancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  bool Default() const { return FDefault; }
  void SetDefault(bool v);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  // Whether the button shows the default look and takes Enter.
  bool Active() const { return FActive; }
  // Whether the face shows pressed.
  bool Pressed() const { return FDown; }
  void Click() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(HDC dc) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

 private:
  void SetDown(bool v);
  void SetButtonStyle(bool active);
  void CMDialogKey(TMessage& m);
  void CMFocusChanged(TMessage& m);

  bool FCancel = false;
  bool FDefault = false;
  TModalResult FModalResult = mrNone;
  bool FActive = false;
  bool FDown = false;
  bool FMouseHeld = false;  // the left button went down on the button
  bool FSpaceHeld = false;
  TCanvas* FCanvas;
};

// ---------------------------------------------------------------------------

// What TEdit and TMemo share: text with a caret and a selection (byte
// offsets into Text), the editing keys, ReadOnly and MaxLength, the border,
// and drawing of the text by visual lines.
class TCustomEdit : public TWinControl {
  VCL_CLASS(TCustomEdit, TWinControl)
  explicit TCustomEdit(TComponent* owner);
  ~TCustomEdit() override;

  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool v) { FAutoSelect = v; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t v);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  TNotifyEvent OnChange;
  const TNotifyEvent& GetOnChange() const { return OnChange; }
  void SetOnChange(const TNotifyEvent& e) { OnChange = e; }

  // The caret is at SelStart + SelLength after a selection made forwards,
  // at SelStart after one made backwards.
  int32_t SelStart() const;
  int32_t SelLength() const;
  void SetSelStart(int32_t v);
  void SetSelLength(int32_t v);
  std::string SelText() const;
  void SelectAll();
  int32_t CaretPos() const { return static_cast<int32_t>(FCaret); }

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(HDC dc) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void SetText(const std::string& v) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  virtual void Change();
  // Whether the control breaks text into several lines.
  virtual bool MultiLine() const { return false; }
  virtual bool WrapsWords() const { return false; }
  virtual TAlignment TextAlignment() const { return taLeftJustify; }
  // Called after the text changed through editing or SetText.
  virtual void TextChanged() {}
  // Replaces the selection by s (cut to MaxLength), unless ReadOnly.
  void ReplaceSelection(const std::string& s);
  void KeyDownDefault(WPARAM key);
  void CharDefault(char ch);

  // A line as shown: [Begin, End) of Text, broken at line breaks and, when
  // the control wraps words, at the client width.
  struct TVisualLine {
    size_t Begin;
    size_t End;
  };
  std::vector<TVisualLine> VisualLines(HDC dc) const;
  // The visual line the caret is on.
  size_t LineOfOffset(const std::vector<TVisualLine>& lines, size_t offset) const;
  // The offset on a line nearest to x pixels from the line's start.
  size_t OffsetAtX(HDC dc, const TVisualLine& line, int32_t x) const;
  int32_t XOfOffset(HDC dc, const TVisualLine& line, size_t offset) const;
  int32_t LineHeight(HDC dc) const;

  size_t FCaret = 0;
  size_t FAnchor = 0;  // the other end of the selection
  int32_t FTopLine = 0;
  int32_t FScrollX = 0;

 private:
  // A DC of the window with the control's font selected; released by the
  // guard it returns.
  struct TFontDc {
    HDC Dc = nullptr;
    HWND Wnd = nullptr;
    HGDIOBJ OldFont = nullptr;
    ~TFontDc();
  };
  void SelectFont(TFontDc& fd);
  void MoveCaret(size_t to, bool extend);
  void ScrollToCaret(HDC dc);
  void VerticalMove(int lines, bool extend);

  bool FAutoSelect = true;
  TBorderStyle FBorderStyle = bsSingle;
  int32_t FMaxLength = 0;
  bool FReadOnly = false;
  int32_t FDesiredX = -1;  // the caret's x kept while moving up and down
  TCanvas* FCanvas;
};

// One line of text: typing, Backspace, Delete, the arrows, Home and End,
// selection with Shift.
class TEdit : public TCustomEdit {
  VCL_CLASS(TEdit, TCustomEdit)
  explicit TEdit(TComponent* owner);
};

// Several lines of text, wrapped at the width by default; Lines holds them.
class TMemo : public TCustomEdit {
  VCL_CLASS(TMemo, TCustomEdit)
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* v) { FLines->Assign(v); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool v) { FWantReturns = v; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool v) { FWantTabs = v; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);

 protected:
  void CreateParams(TCreateParams& params) override;
  void DefaultHandler(TMessage& message) override;
  bool MultiLine() const override { return true; }
  bool WrapsWords() const override { return FWordWrap; }
  TAlignment TextAlignment() const override { return FAlignment; }
  void TextChanged() override;

 private:
  void LinesChanged();

  TAlignment FAlignment = taLeftJustify;
  TStringList* FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
  bool FSyncing = false;  // the memo itself is updating Lines
};

VCL_END_API
