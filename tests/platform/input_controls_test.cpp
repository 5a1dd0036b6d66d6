// The library's mouse handling driven by real input: capture during a
// press, clicks, losing the capture, WM_CANCELMODE, mouse messages of a
// non-windowed child, CM_MOUSEENTER / CM_MOUSELEAVE, the designer's first
// look at messages, and the cursor a control shows.
#include "controls_fixture.h"

using namespace ctltest;

namespace {

using os::MouseButton;

// A control that records its mouse events as text.
template <class Base>
class TRecorder : public Base {
 public:
  // Every handler appends one entry to Log, and the mouse handlers go through Add so that the
  // capture at that moment is recorded as well.
  explicit TRecorder(TComponent* owner) : Base(owner) {
    this->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
      Add("down", b, s, x, y);
    };
    this->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
      Add("up", b, s, x, y);
    };
    this->OnClick = [this](TObject*) { Log.push_back("click"); };
    this->OnDblClick = [this](TObject*) { Log.push_back("dblclick"); };
  }
  // Entries read like "down L 5,6", "down L dbl 3,3", "click" or "dblclick", in the order the
  // events fired.
  std::vector<std::string> Log;
  std::vector<UINT> Notes;  // CM_MOUSEENTER / CM_MOUSELEAVE
  // Add sets this on every down and every up, so after a release it holds the capture seen during
  // the up handler, not the one seen during the press.
  HWND CaptureAtDown = nullptr;

 protected:
  // Every enter or leave notice must name this control in LParam. The message is still passed on
  // to Base, so recording it never changes how the library handles it.
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) {
      EXPECT_EQ(m.LParam, reinterpret_cast<LPARAM>(this));
      Notes.push_back(m.Msg);
    }
    Base::Dispatch(m);
  }

 private:
  // A button other than left or right is written "M". " dbl" is added only when the shift state
  // has ssDouble. For example, the second press of a double click gives "down L dbl 3,3".
  void Add(const char* what, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
    CaptureAtDown = GetCapture();
    std::string e = std::string(what) +
                    (b == mbLeft    ? " L"
                     : b == mbRight ? " R"
                                    : " M") +
                    (s.Contains(ssDouble) ? " dbl" : "") + " " + std::to_string(x) + "," +
                    std::to_string(y);
    Log.push_back(e);
  }
};

using TWinRecorder = TRecorder<TCustomControl>;
using TGraphicRecorder = TRecorder<TGraphicControl>;

class InputControls : public ControlsTest {
 protected:
  // The os:: input calls take screen points, so a point in a control's client area is converted
  // first.
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
};

TEST_F(InputControls, APressCapturesTheMouseAndAReleaseInsideClicks) {
  auto* a = Add<TWinRecorder>(form, 10, 10, 100, 50);
  ShowForm();
  os::Click(At(a, 5, 6));
  // "click" comes before "up", which shows that the library fires OnClick ahead of OnMouseUp for a
  // release inside the control.
  EXPECT_EQ(a->Log, (std::vector<std::string>{"down L 5,6", "click", "up L 5,6"}));
  EXPECT_EQ(GetCapture(), nullptr);

  // Pressed inside, released outside the form: the capture brings the
  // release to the control, in its coordinates, and there is no click.
  a->Log.clear();
  os::MouseMove(At(a, 50, 20));
  os::MouseDown(MouseButton::Left);
  EXPECT_EQ(GetCapture(), a->Handle());
  EXPECT_TRUE(a->MouseCapture());
  EXPECT_TRUE(a->ControlState().Contains(csLButtonDown));
  // The point 420,-5 lies right of and above the control, and it still reaches the control
  // unchanged in client coordinates.
  os::MouseMove(At(a, 420, -5));
  os::MouseUp(MouseButton::Left);
  EXPECT_EQ(a->Log, (std::vector<std::string>{"down L 50,20", "up L 420,-5"}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(a->ControlState().Contains(csLButtonDown));
}

TEST_F(InputControls, TheCaptureLastsUntilTheLastButtonIsReleased) {
  auto* a = Add<TWinRecorder>(form, 10, 10, 100, 50);
  auto* b = Add<TWinRecorder>(form, 200, 10, 100, 50);
  // Only b loses csCaptureMouse, so a still shows the default capturing behaviour.
  b->SetControlStyle(b->ControlStyle() - TControlStyle{csCaptureMouse});
  ShowForm();
  os::MouseMove(At(a, 1, 1));
  os::MouseDown(MouseButton::Left);
  os::MouseDown(MouseButton::Right);
  os::MouseUp(MouseButton::Left);
  // The right button is still down, so the capture stays although the press that took it has
  // ended.
  EXPECT_EQ(GetCapture(), a->Handle());
  os::MouseUp(MouseButton::Right);
  EXPECT_EQ(GetCapture(), nullptr);

  // Without csCaptureMouse a press takes no capture.
  os::MouseMove(At(b, 1, 1));
  os::MouseDown(MouseButton::Left);
  // Read from the down handler's record, so this is the capture while the press was being handled.
  EXPECT_EQ(b->CaptureAtDown, nullptr);
  os::MouseUp(MouseButton::Left);
  // Even without a capture, a press and release in place still make a click.
  EXPECT_EQ(b->Log, (std::vector<std::string>{"down L 1,1", "click", "up L 1,1"}));
}

TEST_F(InputControls, ADoubleClickFiresDblClickInPlaceOfTheSecondClick) {
  auto* a = Add<TWinRecorder>(form, 10, 10, 100, 50);
  ShowForm();
  os::Click(At(a, 3, 3));
  os::Click(At(a, 3, 3));
  // The second press fires "dblclick" before its own down and carries ssDouble, and it produces no
  // second "click".
  EXPECT_EQ(a->Log, (std::vector<std::string>{"down L 3,3", "click", "up L 3,3", "dblclick",
                                              "down L dbl 3,3", "up L 3,3"}));
}

TEST_F(InputControls, LosingTheCaptureInTheMiddleOfAClickCancelsIt) {
  auto* a = Add<TWinRecorder>(form, 10, 10, 100, 50);
  auto* other = Add<TWinRecorder>(form, 200, 10, 100, 50);
  ShowForm();
  os::MouseMove(At(a, 5, 5));
  os::MouseDown(MouseButton::Left);
  // Taking the capture away from a while its button is down must clear a's pressed state at once,
  // before any release arrives.
  SetCapture(other->Handle());
  EXPECT_FALSE(a->ControlState().Contains(csLButtonDown));
  ReleaseCapture();
  os::MouseUp(MouseButton::Left);  // over a again, but the press was cancelled
  // a still gets the up, but because the press was cancelled there is no click.
  EXPECT_EQ(a->Log, (std::vector<std::string>{"down L 5,5", "up L 5,5"}));
}

TEST_F(InputControls, CancelModeEndsAPressOutsideTheControl) {
  auto* a = Add<TWinRecorder>(form, 10, 10, 100, 50);
  ShowForm();
  os::MouseMove(At(a, 5, 5));
  os::MouseDown(MouseButton::Left);
  // Sent straight to the control while its button is held down.
  SendMessage(a->Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(a->ControlState().Contains(csLButtonDown));
  // Cancel mode ends the press with a made-up release at -1,-1, a point outside the client area,
  // and no click.
  EXPECT_EQ(a->Log, (std::vector<std::string>{"down L 5,5", "up L -1,-1"}));
  os::MouseUp(MouseButton::Left);
  EXPECT_EQ(a->Log.size(), 3u);  // the real release comes as a plain up
}

// g sits at 20,30 inside panel, so the panel point 25,35 is 5,5 in g. Later the panel point 150,90
// becomes 130,60 in g.
TEST_F(InputControls, ANonWindowedChildGetsItsMouseMessagesAndCapturesThroughItsParent) {
  auto* panel = Add<TWinRecorder>(form, 10, 10, 200, 100);
  auto* g = Add<TGraphicRecorder>(panel, 20, 30, 50, 40);
  ShowForm();
  os::MouseMove(At(panel, 25, 35));
  os::MouseDown(MouseButton::Left);
  // A non-windowed control has no handle, so the system capture goes to its parent's window while
  // the library records g as the capturing control.
  EXPECT_EQ(g->CaptureAtDown, panel->Handle());
  EXPECT_EQ(GetCaptureControl(), g);
  EXPECT_TRUE(g->MouseCapture());
  // The parent holds the window capture but does not report MouseCapture, because the library
  // attributes it to g.
  EXPECT_FALSE(panel->MouseCapture());
  os::MouseMove(At(panel, 150, 90));  // off the child, still captured by it
  os::MouseUp(MouseButton::Left);
  EXPECT_EQ(g->Log, (std::vector<std::string>{"down L 5,5", "up L 130,60"}));
  // The parent's own events never fire while its child holds the capture.
  EXPECT_TRUE(panel->Log.empty());
  EXPECT_EQ(GetCaptureControl(), nullptr);

  g->SetVisible(false);  // a hidden child lets the parent have the point
  // Moves the clock past the double-click time so that this click is not paired with the earlier
  // press at the same point.
  os::AdvanceClock(1000);
  os::Click(At(panel, 25, 35));
  EXPECT_EQ(panel->Log, (std::vector<std::string>{"down L 25,35", "click", "up L 25,35"}));
}

TEST_F(InputControls, FreeingTheCapturingChildReleasesTheCapture) {
  auto* panel = Add<TWinRecorder>(form, 10, 10, 200, 100);
  auto* g = Add<TGraphicRecorder>(panel, 20, 30, 50, 40);
  ShowForm();
  os::MouseMove(At(panel, 25, 35));
  os::MouseDown(MouseButton::Left);
  // The child is freed while its press is still going on.
  g->Free();
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  os::MouseUp(MouseButton::Left);
  // The panel sees only the release. The down went to g, so there is no click for the panel
  // either.
  EXPECT_EQ(panel->Log, (std::vector<std::string>{"up L 25,35"}));
}

TEST_F(InputControls, EnterAndLeaveFollowTheMouseFromControlToControl) {
  auto* a = Add<TWinRecorder>(form, 10, 10, 100, 50);
  auto* b = Add<TWinRecorder>(form, 200, 10, 100, 50);
  auto* g = Add<TGraphicRecorder>(b, 50, 0, 50, 50);
  ShowForm();
  os::MouseMove(At(a, 1, 1));
  os::MouseMove(At(a, 2, 2));
  os::MouseMove(At(b, 1, 1));
  // The panel point 60,1 falls inside g, which covers 50..100 of b.
  os::MouseMove(At(b, 60, 1));  // onto the graphic child
  os::MouseMove(At(a, 1, 1));
  // a hears nothing on the second move inside it, leaves when the mouse goes to b, and is entered
  // again on the way back.
  EXPECT_EQ(a->Notes, (std::vector<UINT>{CM_MOUSEENTER, CM_MOUSELEAVE, CM_MOUSEENTER}));
  EXPECT_EQ(b->Notes, (std::vector<UINT>{CM_MOUSEENTER, CM_MOUSELEAVE}));
  EXPECT_EQ(g->Notes, (std::vector<UINT>{CM_MOUSEENTER, CM_MOUSELEAVE}));
  EXPECT_EQ(GetMouseControl(), a);

  // The control under the mouse goes away: nobody is told it left.
  a->Free();
  EXPECT_EQ(GetMouseControl(), nullptr);
  os::MouseMove(At(b, 1, 1));
  // b is entered again from scratch because no control was under the mouse after a was freed.
  EXPECT_EQ(b->Notes.back(), static_cast<UINT>(CM_MOUSEENTER));
}

// A designer that keeps the mouse messages of one control.
struct KeepingDesigner : TDesigner {
  // Only messages from this control are recorded and possibly kept.
  TControl* keepFrom = nullptr;
  std::vector<UINT> seen;
  void Modified() override {}
  // Records every message from keepFrom and reports the mouse range as handled. The library then
  // processes those messages no further, and messages from other controls are left alone.
  bool IsDesignMsg(TControl* sender, TMessage& m) override {
    if (sender != keepFrom) return false;
    seen.push_back(m.Msg);
    return m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST;
  }
  void Notification(TComponent*, TOperation) override {}
};

TEST_F(InputControls, AtDesignTimeTheDesignerSeesMessagesFirstAndMayKeepThem) {
  KeepingDesigner designer;
  form->SetDesigner(&designer);
  auto* kept = Add<TWinRecorder>(form, 10, 10, 100, 50);
  auto* passed = Add<TWinRecorder>(form, 200, 10, 100, 50);
  kept->SetDesigning(true);
  passed->SetDesigning(true);
  designer.keepFrom = kept;
  ShowForm();
  os::Click(At(kept, 5, 5));
  os::Click(At(passed, 5, 5));
  EXPECT_TRUE(kept->Log.empty());
  // Exactly one press is recorded, since only kept's messages are collected and only kept was
  // pressed.
  EXPECT_EQ(std::count(designer.seen.begin(), designer.seen.end(), WM_LBUTTONDOWN), 1);
  EXPECT_EQ(passed->Log, (std::vector<std::string>{"down L 5,5", "click", "up L 5,5"}));
  // Detaches the designer, a local that is destroyed when the test ends, so the form no longer
  // refers to it.
  form->SetDesigner(nullptr);
}

TEST_F(InputControls, TheCursorIsTheScreensOrTheControlsOrTheDefault) {
  auto* a = Add<TWinRecorder>(form, 10, 10, 100, 50);
  auto* g = Add<TGraphicRecorder>(a, 50, 0, 50, 50);
  auto* plain = Add<TWinRecorder>(form, 200, 10, 100, 50);
  a->SetCursor(crCross);
  g->SetCursor(crIBeam);
  ShowForm();
  struct Case {
    const char* what;
    TControl* over;
    // The screen-wide cursor set for the case. crDefault lets the control decide.
    TCursor screen;
    bool designing;
    HCURSOR expected;
  };
  const Case cases[] = {
      {"the control's own", a, crDefault, false, Screen->Cursors(crCross)},
      {"the non-windowed child's", g, crDefault, false, Screen->Cursors(crIBeam)},
      {"crDefault: the class arrow", plain, crDefault, false, LoadCursor(nullptr, IDC_ARROW)},
      {"the screen's wins", a, crHourGlass, false, Screen->Cursors(crHourGlass)},
      {"the arrow at design time", a, crDefault, true, Screen->Cursors(crArrow)},
  };
  // Each case starts from the same state: designing as given, the screen cursor set, and the
  // current cursor cleared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    a->SetDesigning(c.designing);
    g->SetDesigning(c.designing);
    Screen->SetCursor(c.screen);
    // Clearing the current cursor means the check can only pass if this move set it.
    SetCursor(nullptr);
    os::MouseMove(At(c.over, 2, 2));
    EXPECT_EQ(GetCursor(), c.expected);
    // Restored so the next case does not inherit the screen cursor.
    Screen->SetCursor(crDefault);
  }
  // Leaves both controls in run mode for the fixture.
  a->SetDesigning(false);
  g->SetDesigning(false);
}

TEST_F(InputControls, AChildWithTheDefaultCursorDoesNotShowItsParentsCursor) {
  // The child covers 10..60 of the parent, and the parent has crCross.
  auto* parent = Add<TProbe>(form, 10, 10, 200, 100);
  auto* child = Add<TWinRecorder>(parent, 10, 10, 50, 50);
  parent->SetCursor(crCross);
  ShowForm();
  os::MouseMove(At(child, 1, 1));
  // The parent saw the relayed WM_SETCURSOR but the cursor window was the
  // child's, so it left the choice to the child's class cursor.
  EXPECT_EQ(parent->Count(WM_SETCURSOR), 1);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
  // The parent point 150,80 is outside the child, so the parent's own cursor shows.
  os::MouseMove(At(parent, 150, 80));
  EXPECT_EQ(GetCursor(), Screen->Cursors(crCross));
}

}  // namespace
