// Scrolling containers: ranges from the children, the window's scroll bars,
// scroll messages of every code and the content moving with the position.
#include <functional>
#include <sstream>

#include "controls_fixture.h"

namespace {

using namespace ctltest;

// Fixture for every test below: a shown form holding the box, with the box's single child larger
// than it on both axes, so both bars start on.
class ControlsScroll : public ControlsTest {
 protected:
  // A 200 × 100 borderless box whose one child is 500 × 400.
  void SetUp() override {
    // The base fixture's setup runs before anything is added to form.
    ControlsTest::SetUp();
    ShowForm();
    box = Add<TScrollBox>(form, 10, 10, 200, 100);
    // Without a border the client area is the box size minus only the bars, so the numbers below
    // work out: 200 - 16 = 184 and 100 - 16 = 84.
    box->SetBorderStyle(bsNone);
    child = Add<TProbe>(box, 0, 0, 500, 400);
    // Lets pending messages run, so each test starts with ranges and bars already settled.
    os::ProcessMessages();
  }
  // Packs the scroll code into the low word of wParam and the position into the high word; the
  // WORD cast keeps only 16 bits of pos.
  void Scroll(UINT msg, WORD code, int pos = 0) {
    SendMessage(box->Handle(), msg, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
  }
  TScrollBox* box = nullptr;
  TProbe* child = nullptr;
};

// Each range is the child's extent from the content origin. With both bars on, the farthest
// position is the range minus the client size.
TEST_F(ControlsScroll, RangesFollowTheChildrenAndTheBarsAppear) {
  EXPECT_EQ(box->HorzScrollBar()->Range(), 500);
  EXPECT_EQ(box->VertScrollBar()->Range(), 400);
  LONG style = GetWindowLong(box->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  // The bars take 16 pixels of the client area each.
  EXPECT_EQ(box->ClientWidth(), 184);
  EXPECT_EQ(box->ClientHeight(), 84);
  EXPECT_EQ(box->HorzScrollBar()->CalcRange(), 500 - 184);

  // A child that fits inside: no bars.
  child->SetBounds(0, 0, 50, 50);
  // The bars are settled through messages, so they run before the style is read again.
  os::ProcessMessages();
  style = GetWindowLong(box->Handle(), GWL_STYLE);
  EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL));
  // Both bars are gone, so the client area has the full 200 pixels back.
  EXPECT_EQ(box->ClientWidth(), 200);
}

TEST_F(ControlsScroll, EveryScrollCodeMovesTheContentWithinTheRange) {
  // The farthest horizontal position: 500 - 184 = 316.
  const int maxX = 500 - 184;
  // Example traces: a line step is 8 (40 → 48 and 40 → 32), and 3 → 0 clamps at the start. A page
  // step is the client width, so PAGEDOWN goes 0 → 184 and PAGEUP goes 200 → 16. A thumb position
  // of 9999 clamps to 316. ENDSCROLL leaves 70 as it is, and THUMBTRACK is ignored while tracking
  // is off.
  struct Case {
    WORD code;
    int pos;
    int32_t start;
    int32_t expected;
  } cases[] = {
      {SB_THUMBPOSITION, 40, 0, 40}, {SB_THUMBPOSITION, 9999 & 0x7FFF, 0, maxX},
      {SB_LINEDOWN, 0, 40, 48},      {SB_LINEUP, 0, 40, 32},
      {SB_LINEUP, 0, 3, 0},          {SB_PAGEDOWN, 0, 0, 184},
      {SB_PAGEUP, 0, 200, 16},       {SB_TOP, 0, 100, 0},
      {SB_BOTTOM, 0, 0, maxX},       {SB_ENDSCROLL, 0, 70, 70},
      {SB_THUMBTRACK, 90, 70, 70},  // tracking is off
  };
  // Each case first sets its own start position, so the cases do not depend on each other's
  // results.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.start);
    box->HorzScrollBar()->SetPosition(c.start);
    Scroll(WM_HSCROLL, c.code, c.pos);
    // Position, the bar's ScrollPos, the OS scroll position and the child's offset must all agree.
    // The child sits at minus the position.
    EXPECT_EQ(box->HorzScrollBar()->Position(), c.expected);
    EXPECT_EQ(box->HorzScrollBar()->ScrollPos(), c.expected);
    EXPECT_EQ(child->Left(), -c.expected);
    EXPECT_EQ(GetScrollPos(box->Handle(), SB_HORZ), c.expected);
  }
  // The other axis did not move.
  EXPECT_EQ(child->Top(), 0);
  // With tracking on, the thumb-track message moves the content at once: 90 puts the child at -90.
  box->HorzScrollBar()->SetTracking(true);
  Scroll(WM_HSCROLL, SB_THUMBTRACK, 90);
  EXPECT_EQ(child->Left(), -90);
}

// A vertical message changes only the vertical position and the child's Top.
TEST_F(ControlsScroll, VerticalMessagesMoveOnlyTheVerticalPosition) {
  Scroll(WM_VSCROLL, SB_THUMBPOSITION, 30);
  EXPECT_EQ(box->VertScrollBar()->Position(), 30);
  EXPECT_EQ(child->Top(), -30);
  EXPECT_EQ(box->HorzScrollBar()->Position(), 0);
  EXPECT_EQ(child->Left(), 0);
}

// A hidden bar reports position 0, ignores scroll messages and drops WS_HSCROLL from the window
// style.
TEST_F(ControlsScroll, AHiddenBarShowsPositionZeroAndDoesNotScroll) {
  box->HorzScrollBar()->SetVisible(false);
  Scroll(WM_HSCROLL, SB_THUMBPOSITION, 40);
  EXPECT_EQ(box->HorzScrollBar()->ScrollPos(), 0);
  EXPECT_EQ(child->Left(), 0);
  EXPECT_FALSE(GetWindowLong(box->Handle(), GWL_STYLE) & WS_HSCROLL);
}

TEST_F(ControlsScroll, TheScrollBarsAreDrawnWithAThumb) {
  // Lets the box paint before the screen pixels are read.
  os::ProcessMessages();
  TRect w;
  GetWindowRect(box->Handle(), &w);
  // The horizontal bar runs along the bottom, 16 pixels high: its arrow
  // buttons are button-face grey; the track between them is the scroll
  // bar colour except where the thumb sits, at the left at position 0.
  const int y = w.Bottom - 8;
  // Left + 8 falls inside the left arrow button, the first 16 pixels of the bar.
  EXPECT_EQ(os::ScreenPixel(w.Left + 8, y), GetSysColor(COLOR_BTNFACE));
  // Left + 24 is just past the arrow, where the thumb sits at position 0.
  COLORREF thumbAt0 = os::ScreenPixel(w.Left + 16 + 8, y);
  // At the farthest position the thumb moves to the right end, so the same pixel now shows bare
  // track.
  box->HorzScrollBar()->SetPosition(box->HorzScrollBar()->CalcRange());
  os::ProcessMessages();
  COLORREF thumbAtEnd = os::ScreenPixel(w.Left + 16 + 8, y);
  EXPECT_EQ(thumbAt0, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(thumbAtEnd, GetSysColor(COLOR_SCROLLBAR));
}

// A box resized, scrolled and rearranged step by step: after every step the
// ranges follow the children (placed in scrolled coordinates), the positions
// stay within them, and the bars' need for each other (a horizontal bar takes
// height the content may need, and so on) is settled, window included.
TEST_F(ControlsScroll, ResizingSettlesRangesPositionsAndBarsAtEveryStep) {
  // Puts one step's whole state into a single string, so a mismatch shows every value at once. For
  // each axis it gives range/position, the bar flag, and the OS nMax, nPage and nPos. Example: a
  // range of 200 on a 184-wide client reads "199,184"; an off bar reads "0,1,0".
  auto state = [this] {
    SCROLLINFO h{}, v{};
    // SIF_ALL fetches range, page and position in one call.
    h.fMask = v.fMask = SIF_ALL;
    GetScrollInfo(box->Handle(), SB_HORZ, &h);
    GetScrollInfo(box->Handle(), SB_VERT, &v);
    const LONG style = GetWindowLong(box->Handle(), GWL_STYLE);
    std::ostringstream s;
    s << "H " << box->HorzScrollBar()->Range() << "/" << box->HorzScrollBar()->Position()
      << ((style & WS_HSCROLL) ? " on " : " off ") << h.nMax << "," << h.nPage << "," << h.nPos
      << " V " << box->VertScrollBar()->Range() << "/" << box->VertScrollBar()->Position()
      << ((style & WS_VSCROLL) ? " on " : " off ") << v.nMax << "," << v.nPage << "," << v.nPos
      << " client " << box->ClientWidth() << "x" << box->ClientHeight() << " child "
      << child->Left() << "," << child->Top();
    return s.str();
  };
  // Holds the top-aligned child, which is made in one step and hidden and freed in later ones.
  TControl* top = nullptr;
  // Each step builds on the state left by the ones before it. Example: at 198 × 100 the 200-wide
  // content needs the horizontal bar, so the client is 198 × 84. The 50-high content still fits,
  // so there is no vertical bar. Content 90 high then overflows 84, which brings the vertical bar
  // and makes the client 182 wide.
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* expected;
  } steps[] = {
      {"as wide as the box: both bars hold each other up", [&] { child->SetBounds(0, 0, 200, 90); },
       "H 200/0 on 199,184,0 V 90/0 on 89,84,0 client 184x84 child 0,0"},
      {"lower: the vertical bar goes, then the horizontal one",
       [&] { child->SetBounds(0, 0, 200, 50); },
       "H 200/0 off 0,1,0 V 50/0 off 0,1,0 client 200x100 child 0,0"},
      {"two pixels narrower than the content", [&] { box->SetBounds(10, 10, 198, 100); },
       "H 200/0 on 199,198,0 V 50/0 off 0,1,0 client 198x84 child 0,0"},
      {"one pixel wider than the content", [&] { box->SetBounds(10, 10, 201, 100); },
       "H 200/0 off 0,1,0 V 50/0 off 0,1,0 client 201x100 child 0,0"},
      {"narrower again", [&] { box->SetBounds(10, 10, 198, 100); },
       "H 200/0 on 199,198,0 V 50/0 off 0,1,0 client 198x84 child 0,0"},
      {"taller content", [&] { child->SetBounds(0, 0, 200, 90); },
       "H 200/0 on 199,182,0 V 90/0 on 89,84,0 client 182x84 child 0,0"},
      {"scrolled to the ends",
       [&] {
         // Positions clamp to the range minus the client size: 200 - 182 = 18 and 90 - 84 = 6.
         box->HorzScrollBar()->SetPosition(1000);
         box->VertScrollBar()->SetPosition(1000);
       },
       "H 200/18 on 199,182,18 V 90/6 on 89,84,6 client 182x84 child -18,-6"},
      {"a little larger: positions kept within the ranges",
       [&] { box->SetBounds(10, 10, 210, 95); },
       "H 200/6 on 199,194,6 V 90/6 on 89,79,6 client 194x79 child -6,-6"},
      {"larger content, placed in scrolled coordinates", [&] { child->SetBounds(0, -6, 600, 300); },
       "H 606/6 on 605,194,6 V 300/6 on 299,79,6 client 194x79 child 0,-6"},
      {"a top-aligned child",
       [&] {
         // Its values match the ones before, so adding an aligned child leaves the ranges as they
         // were.
         top = Add<TProbe>(box, 0, 0, 50, 40);
         top->SetAlign(alTop);
       },
       "H 606/6 on 605,194,6 V 300/6 on 299,79,6 client 194x79 child 0,-6"},
      {"resized with the aligned child", [&] { box->SetBounds(10, 10, 150, 300); },
       "H 606/6 on 605,134,6 V 300/6 on 299,284,6 client 134x284 child 0,-6"},
      {"a hidden child", [&] { top->SetVisible(false); },
       "H 606/6 on 605,134,6 V 300/6 on 299,284,6 client 134x284 child 0,-6"},
      {"the aligned child gone", [&] { top->Free(); },
       "H 606/6 on 605,134,6 V 300/6 on 299,284,6 client 134x284 child 0,-6"},
      {"a margin", [&] { box->VertScrollBar()->SetMargin(20); },
       "H 606/6 on 605,134,6 V 320/6 on 319,284,6 client 134x284 child 0,-6"},
      {"tall enough for everything", [&] { box->SetBounds(10, 10, 700, 400); },
       "H 606/0 off 0,1,0 V 320/0 off 0,1,0 client 700x400 child 6,0"},
      {"smaller than the content", [&] { box->SetBounds(10, 10, 100, 100); },
       "H 606/0 on 605,84,0 V 320/0 on 319,84,0 client 84x84 child 6,0"},
      {"scrolled by a message", [&] { Scroll(WM_VSCROLL, SB_PAGEDOWN); },
       "H 606/0 on 605,84,0 V 320/84 on 319,84,84 client 84x84 child 6,-84"},
      {"resized while scrolled", [&] { box->SetBounds(10, 10, 120, 130); },
       "H 606/0 on 605,104,0 V 320/84 on 319,114,84 client 104x114 child 6,-84"},
      {"a child moved while the arrangement waits, then a resize",
       [&] {
         // While alignment is disabled, the ranges still follow the moved child. Horizontally 6 +
         // 300 = 306. Vertically -84 + 84 + 500 = 500, plus the margin of 20 set earlier, gives
         // 520.
         box->DisableAlign();
         child->SetBounds(6, -84, 300, 500);
         box->SetBounds(10, 10, 118, 130);
       },
       "H 306/0 on 305,102,0 V 520/84 on 519,114,84 client 102x114 child 6,-84"},
      {"the arrangement resumed", [&] { box->EnableAlign(); },
       "H 306/0 on 305,102,0 V 520/84 on 519,114,84 client 102x114 child 6,-84"},
  };
  // Messages are processed before each comparison, so deferred bar and range updates have settled.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    os::ProcessMessages();
    EXPECT_EQ(state(), s.expected);
  }
}

// Children added and removed one at a time, in the box's scrolled
// coordinates: the ranges follow each change, including the removal of the
// child that reached the far edge and of children aligned to the far side.
TEST_F(ControlsScroll, RangesFollowChildrenAddedAndRemoved) {
  // With the position at 10, a child placed at left l reaches content coordinate l + 10. Example:
  // the 600-wide child ends at 610.
  box->HorzScrollBar()->SetPosition(10);
  ASSERT_EQ(child->Left(), -10);
  // Bounds, alignment and visibility are set before the parent, so the box sees each child once in
  // its final form. The form is its owner.
  auto add = [this](int l, int t, int w, int h, TAlign align = alNone, bool visible = true) {
    auto* c = new TProbe(form);
    c->SetBounds(l, t, w, h);
    c->SetAlign(align);
    c->SetVisible(visible);
    c->SetParent(box);
    return c;
  };
  TProbe *a = nullptr, *b = nullptr, *hidden = nullptr, *d = nullptr;
  struct Step {
    const char* what;
    std::function<void()> run;
    // Expected ranges: a right-aligned 30-wide child adds its width (610 + 30 = 640). A hidden
    // child counts for nothing until shown, then 10 + 50 = 60 and 900. Removing a child that sets
    // no extent changes nothing.
    int32_t horz, vert;
  } steps[] = {
      {"a wide child", [&] { a = add(0, 0, 600, 50); }, 610, 400},
      {"one aligned to the right", [&] { b = add(0, 0, 30, 10, alRight); }, 640, 400},
      {"a hidden one", [&] { hidden = add(0, 0, 50, 900, alNone, false); }, 640, 400},
      {"the widest gone", [&] { a->Free(); }, 530, 400},
      {"a low one", [&] { d = add(0, 300, 20, 200); }, 530, 500},
      {"the right-aligned one taken out", [&] { b->SetParent(nullptr); }, 500, 500},
      {"the first child gone", [&] { child->Free(); }, 30, 500},
      {"the hidden one shown", [&] { hidden->SetVisible(true); }, 60, 900},
      {"one that reaches no edge gone", [&] { d->Free(); }, 60, 900},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    EXPECT_EQ(box->HorzScrollBar()->Range(), s.horz);
    EXPECT_EQ(box->VertScrollBar()->Range(), s.vert);
  }
  // b has had no parent since the sixth step and is freed here on its own.
  b->Free();
}

}  // namespace
