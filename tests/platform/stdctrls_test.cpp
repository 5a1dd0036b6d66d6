// The standard controls: form files, label sizing and drawing, the button's
// looks and clicks, editing in edits and memos.
#include <vcl/StdCtrls.h>

#include "../form_bytes.h"
#include "controls_fixture.h"

namespace {

using ctltest::ControlsTest;

// The static local's initializer runs once per process, so repeated SetUp calls register the five
// classes only once. These are the classes the form files in these tests name.
void RegisterStdClasses() {
  static const bool done = [] {
    RegisterClasses({&TForm::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass(),
                     &TEdit::StaticClass(), &TMemo::StaticClass()});
    return true;
  }();
  (void)done;
}

// Pixels of a screen rectangle that differ from a colour.
int CountNot(const TRect& r, COLORREF color) {
  // Rows run from Top to Bottom - 1 and columns from Left to Right - 1. Each pixel that differs
  // from color adds 1.
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += os::ScreenPixel(x, y) != color;
  return n;
}

int CountOf(const TRect& r, COLORREF color) {
  // This is the area minus the differing pixels. For a 10 x 5 box with 3 differing pixels, the
  // result is 47.
  return (r.Right - r.Left) * (r.Bottom - r.Top) - CountNot(r, color);
}

TRect ScreenBounds(TControl* c) {
  // The box starts at the control's client origin on screen and spans its outer Width and Height.
  const TPoint p = c->ClientToScreen(TPoint{0, 0});
  return TRect{p.X, p.Y, p.X + c->Width(), p.Y + c->Height()};
}

// Keys sent to a control's window as the system delivers them.
void Key(TWinControl* c, int vk) {
  // Both messages are sent directly to the window and no WM_CHAR is produced, so characters must
  // go through Type.
  SendMessage(c->Handle(), WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
  SendMessage(c->Handle(), WM_KEYUP, static_cast<WPARAM>(vk), 0);
}
void ShiftKey(TWinControl* c, int vk) {
  // Shift is held only for this one key pair and released afterwards, so later keys arrive
  // unshifted.
  os::SetKeyDown(VK_SHIFT, true);
  Key(c, vk);
  os::SetKeyDown(VK_SHIFT, false);
}
void Type(TWinControl* c, const std::string& text) {
  // Each byte is sent as WM_CHAR. The uint8_t cast keeps bytes above 127 from becoming negative,
  // and control characters such as "\b" and "\r" are sent like any other.
  for (char ch : text) SendMessage(c->Handle(), WM_CHAR, static_cast<uint8_t>(ch), 0);
}

class StdCtrlsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterStdClasses();
    // A button-face form lets the drawing tests compare pixels with GetSysColor(COLOR_BTNFACE).
    form->SetColor(clBtnFace);
  }
};

// ---------------------------------------------------------------------------
// Form files

TEST_F(StdCtrlsTest, DialogWithEveryClassReadsAndWritesByteForByte) {
  form->SetName("Dlg");
  auto* label = Add<TLabel>(form, 8, 8, 100, 30);
  label->SetName("Label1");
  label->SetCaption("&Name:");
  label->SetAlignment(taCenter);
  label->SetAutoSize(false);
  label->SetTransparent(true);
  label->SetWordWrap(true);
  label->SetShowAccelChar(false);
  label->Font()->SetColor(clNavy);
  label->Font()->SetStyle(TFontStyles{fsBold});
  auto* edit = Add<TEdit>(form, 8, 40, 150, 21);
  edit->SetName("Edit1");
  edit->SetTextProp("typed");
  edit->SetMaxLength(20);
  edit->SetReadOnly(true);
  edit->SetAutoSelect(false);
  edit->SetBorderStyle(bsNone);
  label->SetFocusControl(edit);
  auto* memo = Add<TMemo>(form, 8, 70, 150, 60);
  memo->SetName("Memo1");
  memo->Lines()->Clear();  // it showed its name
  memo->Lines()->Add("first line");
  memo->Lines()->Add("");
  memo->Lines()->Add("third");
  memo->SetScrollBars(ssVertical);
  memo->SetWordWrap(false);
  memo->SetWantTabs(true);
  memo->SetWantReturns(false);
  memo->SetAlignment(taRightJustify);
  memo->SetParentColor(true);
  memo->SetCtl3D(false);
  auto* ok = Add<TButton>(form, 200, 8, 75, 25);
  ok->SetName("OkButton");
  ok->SetCaption("OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Add<TButton>(form, 200, 40, 75, 25);
  cancel->SetName("CancelButton");
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  cancel->SetTabStop(false);

  const std::string text = formtest::WriteToString(form, sofText);
  // Each line is looked for anywhere in the text, so order and indentation are not checked, except
  // the indentation of the first line.
  for (const char* line :
       {"  object Label1: TLabel\n",
        "Alignment = taCenter\n",
        "AutoSize = False\n",
        "Caption = '&Name:'\n",
        "FocusControl = Edit1\n",
        "Font.Color = clNavy\n",
        "Font.Style = [fsBold]\n",
        "ShowAccelChar = False\n",
        "Transparent = True\n",
        "WordWrap = True\n",
        "BorderStyle = bsNone\n",
        "MaxLength = 20\n",
        "ReadOnly = True\n",
        "AutoSelect = False\n",
        "Text = 'typed'\n",
        "Lines.Strings = (\n      'first line'\n      ''\n      'third'\n    )\n",
        "ScrollBars = ssVertical\n",
        "WordWrap = False\n",
        "WantTabs = True\n",
        "WantReturns = False\n",
        "Alignment = taRightJustify\n",
        "ParentColor = True\n",
        "Ctl3D = False\n",
        "Default = True\n",
        "ModalResult = 1\n",
        "Cancel = True\n",
        "ModalResult = 2\n",
        "TabStop = False\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // Defaults are left out: a button's and an edit's TabStop, their colours.
  EXPECT_EQ(text.find("TabStop = True"), std::string::npos) << text;
  // The leading space keeps "Font.Color = ..." lines from matching.
  EXPECT_EQ(text.find(" Color = clWindow\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("ParentColor = False"), std::string::npos) << text;

  // Reading the written bytes and writing them again must reproduce them exactly, in both the text
  // and the binary format.
  for (TStreamOriginalFormat format : {sofText, sofBinary}) {
    const std::string bytes = formtest::WriteToString(form, format);
    auto* copy = static_cast<TForm*>(formtest::ReadFromString(bytes));
    ASSERT_NE(copy, nullptr);
    // The copy is freed on every exit from the loop body, including a failed ASSERT.
    Finally freeCopy{[copy] { copy->Free(); }};
    EXPECT_EQ(formtest::WriteToString(copy, format), bytes);
    auto* memoCopy = static_cast<TMemo*>(copy->FindComponent("Memo1"));
    ASSERT_NE(memoCopy, nullptr);
    // Each line, the last one too, ends with CR LF, and the empty middle line is kept: "first
    // line" + "" + "third".
    EXPECT_EQ(memoCopy->Text(), "first line\r\n\r\nthird\r\n");
    auto* labelCopy = static_cast<TLabel*>(copy->FindComponent("Label1"));
    // The reference resolves to the copy's own Edit1, not to the original form's edit.
    EXPECT_EQ(labelCopy->FocusControl(), copy->FindComponent("Edit1"));
  }
}

TEST_F(StdCtrlsTest, FreeingTheFocusControlClearsTheReference) {
  auto* label = Add<TLabel>(form, 0, 0, 10, 10);
  auto* edit = Add<TEdit>(form, 0, 20, 50, 20);
  label->SetFocusControl(edit);
  edit->Free();
  EXPECT_EQ(label->FocusControl(), nullptr);
}

// ---------------------------------------------------------------------------
// Labels

TEST_F(StdCtrlsTest, AutoSizeFitsTheTextAndWordWrapKeepsTheWidth) {
  ShowForm();
  // The label starts at 5 x 5, so any growth comes from AutoSize fitting the caption.
  auto* label = Add<TLabel>(form, 100, 10, 5, 5);
  label->SetCaption("Hello");
  const int32_t oneLine = label->Height();
  EXPECT_GT(label->Width(), 5);
  EXPECT_GT(oneLine, 5);

  // Accelerator prefixes take no room; "&&" shows one "&".
  label->SetCaption("H&i");
  // "&" marks the accelerator and takes no room, so "H&i" is as wide as "Hi".
  const int32_t prefixed = label->Width();
  label->SetCaption("Hi");
  EXPECT_EQ(label->Width(), prefixed);
  label->SetCaption("H&&i");
  const int32_t doubled = label->Width();
  label->SetShowAccelChar(false);
  // With ShowAccelChar off, "&" is drawn literally. "H&i" then shows the same three characters as
  // "H&&i" does.
  label->SetCaption("H&i");
  EXPECT_EQ(label->Width(), doubled);
  EXPECT_GT(doubled, prefixed);

  // Right-justified text keeps its right edge.
  label->SetShowAccelChar(true);
  label->SetAlignment(taRightJustify);
  label->SetCaption("Hello");
  // As the caption grows, Left moves so that Left + Width stays the same.
  const int32_t right = label->Left() + label->Width();
  label->SetCaption("Hello there");
  EXPECT_EQ(label->Left() + label->Width(), right);

  // With WordWrap the width stays and the height grows line by line.
  label->SetAlignment(taLeftJustify);
  // AutoSize is off while the width is set and turned on again after WordWrap. The fit that
  // follows keeps the width of 40 and grows only the height.
  label->SetAutoSize(false);
  label->SetWidth(40);
  label->SetWordWrap(true);
  label->SetAutoSize(true);
  label->SetCaption("one two three");
  EXPECT_EQ(label->Width(), 40);
  EXPECT_GE(label->Height(), 2 * oneLine);

  // Without AutoSize nothing moves.
  label->SetAutoSize(false);
  label->SetCaption("a much longer caption than before");
  EXPECT_EQ(label->Width(), 40);
}

TEST_F(StdCtrlsTest, BoldIsWiderAndFontColourAndBackgroundAreDrawn) {
  ShowForm();
  // A fixed-pitch face keeps its advances in bold.
  struct Face {
    const char* name;
    int height;
    bool boldWider;
  };
  // The last face is fixed-pitch, so its bold form is not expected to be wider.
  for (const Face& f : {Face{"MS Sans Serif", -11, true}, Face{"Arial", -11, true},
                        Face{"Small Fonts", -9, true}, Face{"Courier New", -13, false}}) {
    auto* normal = Add<TLabel>(form, 10, 10, 5, 5);
    normal->Font()->SetName(f.name);
    normal->Font()->SetHeight(f.height);
    normal->SetCaption("Bold text");
    auto* bold = Add<TLabel>(form, 10, 40, 5, 5);
    // Assign copies the face and height, so the two labels differ only in fsBold.
    bold->Font()->Assign(normal->Font());
    bold->Font()->SetStyle(TFontStyles{fsBold});
    bold->SetCaption("Bold text");
    EXPECT_EQ(bold->Width() > normal->Width(), f.boldWider) << f.name;
    EXPECT_GT(normal->Width(), 0) << f.name;
    // Both labels are freed each pass, so the next face starts from an empty form at the same
    // place.
    normal->Free();
    bold->Free();
  }

  auto* red = Add<TLabel>(form, 10, 80, 5, 5);
  red->SetCaption("Red");
  red->Font()->SetColor(clRed);
  red->SetParentColor(false);
  red->SetColor(clYellow);
  // Pending painting must reach the screen before pixels are read.
  os::ProcessMessages();
  // The box is taken once and reused, so both checks look at the same pixels.
  const TRect box = ScreenBounds(red);
  EXPECT_GT(CountOf(box, RGB(255, 0, 0)), 0);
  EXPECT_GT(CountOf(box, RGB(255, 255, 0)), 0);
  // Transparent: no background fill, the form's face shows.
  red->SetTransparent(true);
  os::ProcessMessages();
  EXPECT_EQ(CountOf(box, RGB(255, 255, 0)), 0);
  EXPECT_GT(CountOf(box, GetSysColor(COLOR_BTNFACE)), 0);
}

TEST_F(StdCtrlsTest, AcceleratorIsUnderlinedAndDisabledTextEmbossed) {
  ShowForm();
  auto* plain = Add<TLabel>(form, 10, 10, 5, 5);
  plain->SetCaption("W");
  auto* accel = Add<TLabel>(form, 10, 40, 5, 5);
  accel->SetCaption("&W");
  os::ProcessMessages();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_GT(CountNot(ScreenBounds(accel), face), CountNot(ScreenBounds(plain), face));

  plain->SetEnabled(false);
  os::ProcessMessages();
  // Embossed: drawn, but nowhere in the text colour.
  const TRect box = ScreenBounds(plain);
  EXPECT_GT(CountNot(box, face), 0);
  EXPECT_EQ(CountOf(box, RGB(0, 0, 0)), 0);
}

// ---------------------------------------------------------------------------
// Buttons

class ButtonTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    ShowForm();
    button = Add<TButton>(form, 20, 20, 75, 25);
    button->SetCaption("Go");
    // OnClick only counts clicks. Tests that need something else replace the handler.
    button->OnClick = [this](TObject*) { ++clicks; };
    os::ProcessMessages();
  }
  // Maps a point in the button's client coordinates to the screen, where the mouse and pixel
  // functions work.
  TPoint At(int x, int y) { return button->ClientToScreen(TPoint{x, y}); }
  // The face's top-left corner: white when raised, dark when pressed.
  COLORREF Corner() {
    // When the button is Active, its face starts one pixel in, so the corner is read at (1, 1).
    // Otherwise it is read at (0, 0).
    const TPoint p = At(button->Active() ? 1 : 0, button->Active() ? 1 : 0);
    return os::ScreenPixel(p.X, p.Y);
  }
  TButton* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, MousePressShowsPressedAndOnlyAReleaseInsideClicks) {
  const COLORREF raised = Corner();
  EXPECT_EQ(raised, GetSysColor(COLOR_BTNHIGHLIGHT));
  // (30, 10) lies inside the 75 x 25 button. (200, 10) below lies outside it.
  os::MouseMove(At(30, 10));
  os::MouseDown(os::MouseButton::Left);
  os::ProcessMessages();
  EXPECT_TRUE(button->Pressed());
  EXPECT_NE(Corner(), raised);
  // Off the button while held: raised again; back on it: pressed.
  os::MouseMove(At(200, 10));
  os::ProcessMessages();
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(Corner(), raised);
  os::MouseMove(At(30, 10));
  os::ProcessMessages();
  EXPECT_TRUE(button->Pressed());
  // Released outside: no click.
  os::MouseMove(At(200, 10));
  os::MouseUp(os::MouseButton::Left);
  os::ProcessMessages();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->Pressed());
  // Released inside: one click, and the press took the focus.
  os::Click(At(30, 10));
  os::ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button->Focused());
}

TEST_F(ButtonTest, ClickSetsTheFormsModalResultBeforeOnClick) {
  TModalResult seen = -1;
  button->OnClick = [&](TObject*) { seen = form->ModalResult(); };
  button->SetModalResult(mrYes);
  os::Click(At(30, 10));
  os::ProcessMessages();
  EXPECT_EQ(seen, mrYes);
  // The form's result is already mrYes inside OnClick, and it stays that way afterwards.
  EXPECT_EQ(form->ModalResult(), mrYes);
  // A button without a result leaves the form's alone.
  form->SetModalResult(mrNone);
  button->SetModalResult(mrNone);
  os::Click(At(30, 10));
  EXPECT_EQ(form->ModalResult(), mrNone);
}

TEST_F(ButtonTest, SpacePressesAndItsReleaseClicks) {
  SetFocus(button->Handle());
  SendMessage(button->Handle(), WM_KEYDOWN, VK_SPACE, 0);
  os::ProcessMessages();
  // Key down only presses the button. The click waits for the release.
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(clicks, 0);
  SendMessage(button->Handle(), WM_KEYUP, VK_SPACE, 0);
  os::ProcessMessages();
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(clicks, 1);
  // The focus rectangle: dotted, inside the face.
  const TPoint p = At(4, 4);
  const TPoint q = At(5, 4);
  // Neighbouring pixels on the dotted line differ.
  EXPECT_NE(os::ScreenPixel(p.X, p.Y), os::ScreenPixel(q.X, q.Y));
}

TEST_F(ButtonTest, DialogKeysGoToTheActiveAndTheCancelButton) {
  auto* other = Add<TButton>(form, 120, 20, 75, 25);
  auto dialogKey = [](TButton* b, int vk) {
    return b->Perform(CM_DIALOGKEY, static_cast<WPARAM>(vk), 0);
  };
  auto dlgCode = [](TButton* b) { return SendMessage(b->Handle(), WM_GETDLGCODE, 0, 0); };
  // A button that is not the default ignores Return and answers 0.
  EXPECT_EQ(dialogKey(button, VK_RETURN), 0);
  EXPECT_EQ(dlgCode(button), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);

  button->SetDefault(true);
  EXPECT_EQ(dlgCode(button), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // The default button takes Return: it answers 1 and clicks once.
  EXPECT_EQ(dialogKey(button, VK_RETURN), 1);
  EXPECT_EQ(clicks, 1);
  // With Shift held the key is not the button's.
  os::SetKeyDown(VK_SHIFT, true);
  EXPECT_EQ(dialogKey(button, VK_RETURN), 0);
  os::SetKeyDown(VK_SHIFT, false);

  // Another button focused: it is the active one, the default is not.
  TMessage focus{CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(other), 0};
  form->Broadcast(focus);
  EXPECT_FALSE(button->Active());
  EXPECT_TRUE(other->Active());
  EXPECT_EQ(dialogKey(button, VK_RETURN), 0);
  // A control that is no button focused: the default is active again.
  auto* edit = Add<TEdit>(form, 20, 60, 75, 21);
  TMessage toEdit{CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(edit), 0};
  form->Broadcast(toEdit);
  // Focus on a control that is not a button makes the default button active again.
  EXPECT_TRUE(button->Active());
  EXPECT_FALSE(other->Active());

  EXPECT_EQ(dialogKey(button, VK_ESCAPE), 0);
  button->SetCancel(true);
  // Escape goes to a Cancel button: it answers 1 and clicks, bringing the count to 2.
  EXPECT_EQ(dialogKey(button, VK_ESCAPE), 1);
  EXPECT_EQ(clicks, 2);
  // A disabled button takes no keys.
  button->SetEnabled(false);
  EXPECT_EQ(dialogKey(button, VK_ESCAPE), 0);
}

// ---------------------------------------------------------------------------
// Edits

struct EditCase {
  const char* name;
  // Each step is chained with the comma operator into one expression.
  std::function<void(TEdit*)> keys;
  const char* text;
  int32_t selStart;
  int32_t selLength;
};

TEST_F(StdCtrlsTest, EditKeys) {
  ShowForm();
  // For example, in "shift home, delete": typing gives the caret at 4, Left moves it to 3, and
  // Shift+Home selects 0..3, which Delete removes, leaving "d". In "shift end from the start",
  // Right puts the caret at 1 and Shift+End selects 1..4: start 1, length 3. The characters 0x01,
  // "\r" and "\t" are dropped.
  const std::vector<EditCase> cases = {
      {"typing", [](TEdit* e) { Type(e, "abc"); }, "abc", 3, 0},
      {"backspace", [](TEdit* e) { Type(e, "abc\b"); }, "ab", 2, 0},
      {"left then type", [](TEdit* e) { Type(e, "ac"), Key(e, VK_LEFT), Type(e, "b"); }, "abc", 2,
       0},
      {"home delete", [](TEdit* e) { Type(e, "xab"), Key(e, VK_HOME), Key(e, VK_DELETE); }, "ab", 0,
       0},
      {"delete at end", [](TEdit* e) { Type(e, "ab"), Key(e, VK_DELETE); }, "ab", 2, 0},
      {"backspace at start", [](TEdit* e) { Key(e, VK_HOME), Type(e, "\b"); }, "", 0, 0},
      {"shift left selects",
       [](TEdit* e) { Type(e, "abcd"), ShiftKey(e, VK_LEFT), ShiftKey(e, VK_LEFT); }, "abcd", 2, 2},
      {"typing replaces the selection",
       [](TEdit* e) { Type(e, "abcd"), ShiftKey(e, VK_LEFT), ShiftKey(e, VK_LEFT), Type(e, "X"); },
       "abX", 3, 0},
      {"shift home, delete",
       [](TEdit* e) { Type(e, "abcd"), Key(e, VK_LEFT), ShiftKey(e, VK_HOME), Key(e, VK_DELETE); },
       "d", 0, 0},
      {"shift end from the start",
       [](TEdit* e) { Type(e, "abcd"), Key(e, VK_HOME), Key(e, VK_RIGHT), ShiftKey(e, VK_END); },
       "abcd", 1, 3},
      {"left collapses a selection",
       [](TEdit* e) { Type(e, "abcd"), ShiftKey(e, VK_HOME), Key(e, VK_RIGHT); }, "abcd", 4, 0},
      {"control characters do not type", [](TEdit* e) { Type(e, "a\x01\r\tb"); }, "ab", 2, 0},
  };
  for (const EditCase& c : cases) {
    // Every case gets a new, focused edit, so no text or selection carries over between cases.
    auto* edit = Add<TEdit>(form, 10, 10, 200, 21);
    SetFocus(edit->Handle());
    c.keys(edit);
    EXPECT_EQ(edit->Text(), c.text) << c.name;
    EXPECT_EQ(edit->SelStart(), c.selStart) << c.name;
    EXPECT_EQ(edit->SelLength(), c.selLength) << c.name;
    edit->Free();
  }
}

TEST_F(StdCtrlsTest, EditMaxLengthReadOnlyAndAutoSelect) {
  ShowForm();
  auto* edit = Add<TEdit>(form, 10, 10, 200, 21);
  SetFocus(edit->Handle());
  edit->SetMaxLength(3);
  Type(edit, "abcdef");
  // Typing stops at MaxLength: only "abc" of "abcdef" is kept.
  EXPECT_EQ(edit->Text(), "abc");
  // A selection may be typed over even at the limit.
  ShiftKey(edit, VK_LEFT);
  // Shift+Left selects "c", and Z replaces it even though the text is at the limit.
  Type(edit, "Z");
  EXPECT_EQ(edit->Text(), "abZ");

  edit->SetReadOnly(true);
  int changes = 0;
  // The handler is attached after ReadOnly is set, so it counts only the edits that were refused.
  edit->OnChange = [&](TObject*) { ++changes; };
  Type(edit, "q\b");
  Key(edit, VK_HOME);
  Key(edit, VK_DELETE);
  EXPECT_EQ(edit->Text(), "abZ");
  EXPECT_EQ(changes, 0);
  ShiftKey(edit, VK_END);  // moving and selecting still work
  EXPECT_EQ(edit->SelLength(), 3);

  // AutoSelect: the focus selects everything.
  auto* other = Add<TEdit>(form, 10, 40, 200, 21);
  SetFocus(other->Handle());
  // The selection is moved while another edit has the focus. Focusing this edit again selects all
  // three characters.
  edit->SetSelStart(1);
  SetFocus(edit->Handle());
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 3);
  // No DLGC_WANTTAB or DLGC_WANTALLKEYS is returned, so Tab and Return stay with the dialog.
  EXPECT_EQ(SendMessage(edit->Handle(), WM_GETDLGCODE, 0, 0),
            DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL);
}

TEST_F(StdCtrlsTest, EditDrawsTextCaretAndSelection) {
  ShowForm();
  auto* edit = Add<TEdit>(form, 10, 10, 200, 21);
  edit->SetTextProp("Some text");
  auto* other = Add<TEdit>(form, 10, 50, 200, 21);
  // With the focus elsewhere, AutoSelect has not highlighted anything yet.
  SetFocus(other->Handle());
  os::ProcessMessages();
  const TRect box = ScreenBounds(edit);
  // Pixels that are not white mean text was drawn on the edit.
  const int drawn = CountNot(box, RGB(255, 255, 255));
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(CountOf(box, GetSysColor(COLOR_HIGHLIGHT)), 0);
  SetFocus(edit->Handle());  // AutoSelect: highlighted
  os::ProcessMessages();
  EXPECT_GT(CountOf(box, GetSysColor(COLOR_HIGHLIGHT)), 0);
}

// ---------------------------------------------------------------------------
// Memos

TEST_F(StdCtrlsTest, MemoTypingEnterAndLines) {
  ShowForm();
  auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
  SetFocus(memo->Handle());
  // A "\r" character starts a new line. Text joins the lines with CR LF but adds none after the
  // last typed line.
  Type(memo, "one\rtwo\rthree");
  ASSERT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ(memo->Lines()->Strings(1), "two");
  EXPECT_EQ(memo->Text(), "one\r\ntwo\r\nthree");
  // Up keeps the column; Backspace at a line's start joins the lines.
  Key(memo, VK_UP);
  Key(memo, VK_HOME);
  Type(memo, "\b");
  EXPECT_EQ(memo->Text(), "onetwo\r\nthree");
  // Down and End put the caret after "three".
  Key(memo, VK_DOWN);
  Key(memo, VK_END);
  Type(memo, "!");
  EXPECT_EQ(memo->Lines()->Strings(1), "three!");
  // Left over a line break is one step.
  Key(memo, VK_HOME);
  Key(memo, VK_LEFT);
  Type(memo, "?");
  EXPECT_EQ(memo->Lines()->Strings(0), "onetwo?");

  // Lines set by the program become the text.
  memo->Lines()->Clear();
  memo->Lines()->Add("a");
  memo->Lines()->Add("b");
  // Lines set by the program each end with CR LF, and the selection returns to 0.
  EXPECT_EQ(memo->Text(), "a\r\nb\r\n");
  EXPECT_EQ(memo->SelStart(), 0);

  // Read-only: no typing, no Enter; without WantReturns Enter types nothing.
  memo->SetReadOnly(true);
  Type(memo, "x\r");
  EXPECT_EQ(memo->Text(), "a\r\nb\r\n");
  memo->SetReadOnly(false);
  memo->SetWantReturns(false);
  Type(memo, "\r");
  // With WantReturns off, Enter types nothing, so the count stays at 2.
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(SendMessage(memo->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
}

TEST_F(StdCtrlsTest, MemoWrapsLongLinesAndScrollsToTheCaret) {
  ShowForm();
  auto* memo = Add<TMemo>(form, 10, 10, 80, 40);
  SetFocus(memo->Handle());
  Type(memo, "word word word word word word");
  os::ProcessMessages();
  // Wrapped: the text reaches below the first line and the caret line is in
  // view (text pixels near the bottom of the client area).
  EXPECT_EQ(memo->Lines()->Count(), 1);
  const TPoint origin = memo->ClientToScreen(TPoint{0, 0});
  // This is the lower half of the client area, where text appears only if the caret's wrapped row
  // is in view.
  const TRect lower{origin.X, origin.Y + memo->ClientHeight() / 2, origin.X + memo->ClientWidth(),
                    origin.Y + memo->ClientHeight()};
  EXPECT_GT(CountOf(lower, RGB(0, 0, 0)), 0);
}

// ---------------------------------------------------------------------------
// The window system's parts that the controls draw with

TEST_F(StdCtrlsTest, FocusRectDrawnTwiceLeavesThePixelsAsTheyWere) {
  ShowForm();
  HDC dc = GetDC(form->Handle());
  const TRect r{10, 10, 30, 20};
  // The pixel at form point (10, 10) is saved before anything is drawn over it.
  const COLORREF before = os::ScreenPixel(form->ClientToScreen(TPoint{10, 10}).X,
                                          form->ClientToScreen(TPoint{10, 10}).Y);
  DrawFocusRect(dc, &r);
  const TPoint a = form->ClientToScreen(TPoint{10, 10});
  const TPoint b = form->ClientToScreen(TPoint{11, 10});
  // The first draw leaves a dotted line, so neighbouring pixels differ.
  EXPECT_NE(os::ScreenPixel(a.X, a.Y), os::ScreenPixel(b.X, b.Y));
  DrawFocusRect(dc, &r);
  // The second draw inverts the same pixels back to what they were.
  EXPECT_EQ(os::ScreenPixel(a.X, a.Y), before);
  EXPECT_EQ(os::ScreenPixel(b.X, b.Y), before);
  ReleaseDC(form->Handle(), dc);
}

TEST_F(StdCtrlsTest, SetRedrawOffStopsPaintingUntilTurnedOn) {
  ShowForm();
  auto* painter = Add<ctltest::TPainter>(form, 10, 10, 50, 50);
  os::ProcessMessages();
  // Paints counted so far. Only growth from this baseline is checked.
  const int paints = painter->Paints;
  SendMessage(form->Handle(), WM_SETREDRAW, FALSE, 0);
  painter->Invalidate();
  painter->SetBounds(20, 10, 50, 50);
  os::ProcessMessages();
  // While redraw is off, neither Invalidate nor moving the control led to a paint.
  EXPECT_EQ(painter->Paints, paints);
  SendMessage(form->Handle(), WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on leaves the form visible.
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  painter->Invalidate();
  os::ProcessMessages();
  EXPECT_GT(painter->Paints, paints);
}

}  // namespace
