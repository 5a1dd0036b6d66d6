// Controls at the limits of 32-bit coordinates: sizes and places near
// INT32_MIN and INT32_MAX give defined results (the sums saturate), never
// wrapped ones.
#include <climits>

#include "controls_fixture.h"

using namespace ctltest;

namespace {

using ControlsLimits = ControlsTest;

// A client size of INT32_MAX asks for a window wider than 32 bits can say:
// the control gets the largest size there is (without a window, INT32_MAX;
// with one, the largest the window system keeps), and a client area of that
// size less the frame.
TEST_F(ControlsLimits, AClientSizeAtTheLimitGivesTheLargestSizeThatFits) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "with its window" : "before its window exists");
    if (shown) ShowForm();
    form->SetBounds(0, 0, INT32_MAX, INT32_MAX);
    const TRect largest = form->BoundsRect();
    EXPECT_EQ(largest.Width() == INT32_MAX, !shown);
    form->SetBounds(0, 0, 400, 300);
    const int32_t frameW = form->Width() - form->ClientWidth();
    const int32_t frameH = form->Height() - form->ClientHeight();
    ASSERT_GT(frameW, 0);
    form->SetClientWidth(INT32_MAX);
    form->SetClientHeight(INT32_MAX);
    EXPECT_EQ(form->BoundsRect(), largest);
    EXPECT_EQ(form->ClientWidth(), largest.Width() - frameW);
    EXPECT_EQ(form->ClientHeight(), largest.Height() - frameH);
    // Back from the limit: the client size asked for is the one given.
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->ClientHeight(), 100);
  }
}

// A control's far edges and its points on the screen saturate at the limits.
TEST_F(ControlsLimits, ExtremeBoundsGiveSaturatedEdgesAndScreenPoints) {
  ShowForm();
  const TPoint o = form->ClientOrigin();  // a few pixels right of and below (0, 0)
  ASSERT_GT(o.X, 0);
  struct Case {
    int32_t L, T, W, H;
    TRect bounds;     // BoundsRect
    TPoint topLeft;   // ClientToScreen(0, 0)
    TPoint far;       // ClientToScreen(INT32_MAX, INT32_MAX)
    TPoint back;      // ScreenToClient(INT32_MIN, INT32_MIN)
    bool underMouse;  // at (5, 5) in the form
  };
  const Case cases[] = {
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, Rect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX),
       Point(INT32_MAX, INT32_MAX), Point(INT32_MAX, INT32_MAX), Point(INT32_MIN, INT32_MIN),
       false},
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, Rect(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN),
       Point(INT32_MIN + o.X, INT32_MIN + o.Y), Point(o.X - 1, o.Y - 1), Point(-o.X, -o.Y), false},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, Rect(INT32_MIN, INT32_MIN, -1, -1),
       Point(INT32_MIN + o.X, INT32_MIN + o.Y), Point(o.X - 1, o.Y - 1), Point(-o.X, -o.Y), false},
      {0, 0, INT32_MAX, INT32_MAX, Rect(0, 0, INT32_MAX, INT32_MAX), o, Point(INT32_MAX, INT32_MAX),
       Point(INT32_MIN, INT32_MIN), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.L << ", " << c.T << ", " << c.W << ", " << c.H);
    auto* control = Add<TControl>(form, 0, 0, 10, 10);
    control->SetBounds(c.L, c.T, c.W, c.H);
    EXPECT_EQ(control->BoundsRect(), c.bounds);
    const TPoint points[] = {control->ClientToScreen(Point(0, 0)),
                             control->ClientToScreen(Point(INT32_MAX, INT32_MAX)),
                             control->ScreenToClient(Point(INT32_MIN, INT32_MIN))};
    const TPoint expected[] = {c.topLeft, c.far, c.back};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(points[i].X, expected[i].X) << i;
      EXPECT_EQ(points[i].Y, expected[i].Y) << i;
    }
    os::MouseMove(Point(o.X + 6, o.Y + 6));
    os::MouseMove(Point(o.X + 5, o.Y + 5));
    os::ProcessMessages();
    EXPECT_EQ(GetMouseControl(), c.underMouse ? control : static_cast<TControl*>(form));
    control->Free();
  }
}

// A control that holds the capture gets every mouse message of its parent's
// window however far away it is; the point it gets is the low words of the
// offset, as the system packs points.
TEST_F(ControlsLimits, AFarAwayControlHoldingTheCaptureGetsThePointsLowWords) {
  ShowForm();
  const TPoint o = form->ClientOrigin();
  struct Case {
    int32_t Left;
    int32_t x;  // what the control gets for x = 5 in the form
  };
  const Case cases[] = {{INT32_MIN, 5}, {INT32_MAX, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Left);
    auto* control = Add<TControl>(form, 0, 0, 50, 50);
    int32_t seen = 0;
    control->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t) { seen = x; };
    os::MouseMove(Point(o.X + 10, o.Y + 10));
    os::MouseDown(os::MouseButton::Left);
    os::ProcessMessages();
    ASSERT_TRUE(control->MouseCapture());
    control->SetLeft(c.Left);
    os::MouseMove(Point(o.X + 5, o.Y + 10));
    os::ProcessMessages();
    EXPECT_EQ(seen, c.x);
    os::MouseUp(os::MouseButton::Left);
    os::ProcessMessages();
    control->Free();
  }
}

// Aligned controls wider or taller than the space left take what there is
// around them; the space left never wraps round.
TEST_F(ControlsLimits, AlignedControlsOfExtremeSizesShareTheClientArea) {
  ShowForm();
  auto* box = Add<TProbe>(form, 0, 0, 300, 200);
  struct Part {
    TAlign Align;
    int32_t W, H;
    TRect expected;
  };
  const Part parts[] = {
      {alTop, 5, INT32_MAX, Rect(0, 0, 300, INT32_MAX)},
      {alBottom, 5, INT32_MAX, Rect(0, 200 - INT32_MAX, 300, 200)},
      {alLeft, INT32_MAX, 5, Rect(0, INT32_MAX, INT32_MAX, INT32_MAX)},
      {alRight, INT32_MAX, 5, Rect(300 - INT32_MAX, INT32_MAX, 300, INT32_MAX)},
      {alClient, 5, 5, Rect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX)},
  };
  box->DisableAlign();
  std::vector<TControl*> made;
  for (const Part& p : parts) {
    auto* c = Add<TControl>(box, 0, 0, p.W, p.H);
    c->SetAlign(p.Align);
    made.push_back(c);
  }
  box->EnableAlign();
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i]->BoundsRect(), parts[i].expected);
  }
}

// Rectangles made from a place and a size, and the rectangle helpers, stay
// within 32 bits at the limits.
TEST(RectLimits, BoundsAndInflateSaturate) {
  EXPECT_EQ(Bounds(INT32_MAX - 5, INT32_MIN + 5, 100, -100),
            (TRect{INT32_MAX - 5, INT32_MIN + 5, INT32_MAX, INT32_MIN}));
  EXPECT_EQ(Bounds(10, 20, 30, 40), (TRect{10, 20, 40, 60}));
  TRect r{INT32_MIN + 1, 0, INT32_MAX - 1, 10};
  InflateRect(r, 5, 0);
  EXPECT_EQ(r, (TRect{INT32_MIN, 0, INT32_MAX, 10}));
}

}  // namespace
