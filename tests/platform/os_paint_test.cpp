// Update regions: invalidation, exposure by moving, sizing, hiding and
// destroying, and BeginPaint.
#include "os_fixture.h"

using namespace ostest;

namespace {

using OsPainting = OsTest;

// The loop runs the same scenario without and with WS_CLIPCHILDREN on the parent, and SCOPED_TRACE
// labels any failure with the style value in use.
TEST_F(OsPainting, InvalidationIsClippedAndReachesChildrenUnlessClipChildren) {
  for (DWORD clip : {DWORD{0}, WS_CLIPCHILDREN}) {
    SCOPED_TRACE(clip);
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | clip);
    // The child reaches from 60 to 140 inside a 100-wide parent, so only its part from 60 to 100
    // is visible, which is 0 to 40 in the child's own coordinates.
    HWND child = Child(top, 60, 60, 80, 80);  // half outside its parent
    HWND far = Child(top, 0, 0, 10, 10);
    // Pumping messages lets the painting from creation finish first, so the boxes checked below
    // come only from the invalidation that follows.
    os::ProcessMessages();

    const TRect r = Rect(50, 50, 200, 200);
    InvalidateRect(top, &r, TRUE);
    EXPECT_EQ(UpdateBox(top), Rect(50, 50, 100, 100));
    EXPECT_EQ(UpdateBox(far), Rect(0, 0, 0, 0));
    // The parent's clipped box 50..100 meets the child's 60..140 at 60..100, which is 0..40 in the
    // child's coordinates. Under WS_CLIPCHILDREN, InvalidateRect leaves the child untouched.
    EXPECT_EQ(UpdateBox(child), clip ? Rect(0, 0, 0, 0) : Rect(0, 0, 40, 40));

    ValidateRect(top, nullptr);
    ValidateRect(child, nullptr);
    // Both windows are cleared first, so the box seen next must come from RedrawWindow.
    // RDW_ALLCHILDREN reaches the child even under WS_CLIPCHILDREN, where InvalidateRect did not.
    RedrawWindow(top, &r, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_EQ(UpdateBox(child), Rect(0, 0, 40, 40));
    // Destroying the parent gives the next pass of the loop fresh windows.
    DestroyWindow(top);
  }
}

// The parent is created without WS_VISIBLE, so the invalidation is dropped rather than stored.
// Showing the window then makes its whole client area and the child's invalid.
TEST_F(OsPainting, HiddenWindowsCollectNothingAndShowingPaintsAll) {
  HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_CLIPCHILDREN);
  HWND child = Child(top, 10, 10, 20, 20);
  InvalidateRect(top, nullptr, TRUE);
  EXPECT_EQ(UpdateBox(top), Rect(0, 0, 0, 0));
  ShowWindow(top, SW_SHOW);
  EXPECT_EQ(UpdateBox(top), Rect(0, 0, 100, 100));
  EXPECT_EQ(UpdateBox(child), Rect(0, 0, 20, 20));  // also under WS_CLIPCHILDREN
}

TEST_F(OsPainting, SizingInvalidatesTheNewStripsOrAllWithRedrawStyles) {
  struct Case {
    const char* cls;
    int cx, cy;
    TRect expected;
  };
  // Each window starts at 50x50. A plain class gets only the newly gained strip, for example
  // 50..80 when it grows to 80 wide. A "Redraw" class gets its whole new area, even when one side
  // shrinks, as in 50x30.
  const Case cases[] = {
      {"Test", 80, 50, Rect(50, 0, 80, 50)},   // wider: the right strip
      {"Test", 50, 70, Rect(0, 50, 50, 70)},   // taller: the bottom strip
      {"Test", 30, 30, Rect(0, 0, 0, 0)},      // smaller: nothing new
      {"Redraw", 80, 50, Rect(0, 0, 80, 50)},  // CS_HREDRAW: all
      {"Redraw", 50, 30, Rect(0, 0, 50, 30)},  // CS_VREDRAW: all
  };
  HWND parent = Top(0, 0, 200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cls << " " << c.cx << "x" << c.cy);
    HWND w = Child(parent, 0, 0, 50, 50, WS_CHILD | WS_VISIBLE, c.cls);
    os::ProcessMessages();
    // SWP_NOMOVE keeps the window at 0,0, so only its size changes.
    SetWindowPos(w, nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(UpdateBox(w), c.expected);
    // Destroying the window and pumping messages keeps each case's window, and what it exposes in
    // the parent, out of the next case.
    DestroyWindow(w);
    os::ProcessMessages();
  }
}

TEST_F(OsPainting, ARedrawClassRepaintsItselfWholeButCarriesItsChildren) {
  HWND parent = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND w = Child(parent, 0, 0, 50, 50, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, "Redraw");
  HWND inner = Child(w, 5, 5, 10, 10);
  os::ProcessMessages();
  // The pixel at 2,3 in inner, which sits at 5,5 in w at 0,0, lands at screen 7,8. It marks
  // whether inner's bits survive w's repaint.
  HDC dc = GetDC(inner);
  SetPixel(dc, 2, 3, RGB(255, 0, 0));
  ReleaseDC(inner, dc);

  SetWindowPos(w, nullptr, 0, 0, 80, 50, SWP_NOMOVE | SWP_NOZORDER);  // wider, in place
  // The CS_HREDRAW class makes all of w invalid, yet WS_CLIPCHILDREN keeps inner valid and its
  // pixel in place.
  EXPECT_EQ(UpdateBox(w), Rect(0, 0, 80, 50));
  EXPECT_EQ(UpdateBox(inner), Rect(0, 0, 0, 0));
  EXPECT_EQ(os::ScreenPixel(7, 8), RGB(255, 0, 0));
  // Painting the pending updates here lets the next step's boxes reflect only that step.
  os::ProcessMessages();

  SetWindowPos(w, nullptr, 20, 10, 70, 50, SWP_NOZORDER);  // moved and narrower
  EXPECT_EQ(UpdateBox(w), Rect(0, 0, 70, 50));
  EXPECT_EQ(UpdateBox(inner), Rect(0, 0, 0, 0));
  // After the move to 20,10 the marked pixel is expected at 20+5+2, 10+5+3, so inner's contents
  // moved with w rather than being repainted.
  EXPECT_EQ(os::ScreenPixel(27, 18), RGB(255, 0, 0));  // carried along
  os::ProcessMessages();

  // Without WS_CLIPCHILDREN the window's own painting covers the child,
  // which is then repainted too.
  SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) & ~WS_CLIPCHILDREN);
  SetWindowPos(w, nullptr, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER);
  // With WS_CLIPCHILDREN gone, w's full repaint also covers inner, so all 10x10 of inner becomes
  // invalid.
  EXPECT_EQ(UpdateBox(inner), Rect(0, 0, 10, 10));
}

TEST_F(OsPainting, ClientAreaGainedFromTheFrameIsRepaintedInTheChildrenToo) {
  // A scroll bar goes away: the strip it covered joins the client area, and
  // the child under it must paint there, not keep the scroll bar's pixels.
  HWND parent = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND w = Child(parent, 0, 0, 100, 60, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL);
  HWND inner = Child(w, 0, 0, 100, 40);  // reaches under the scroll bar
  os::ProcessMessages();
  TRect client;
  GetClientRect(w, &client);
  // The scroll bar must take width from the client area. Otherwise the strip expected below would
  // be empty and the test would prove nothing.
  ASSERT_LT(client.Right, 100);

  SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) & ~WS_VSCROLL);
  // SWP_FRAMECHANGED makes the removed WS_VSCROLL take effect on the frame, so that
  // client.Right..100 joins the client area.
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  EXPECT_EQ(UpdateBox(w), Rect(client.Right, 0, 100, 60));
  // inner sits at 0,0 in w, so it gets the same strip in its own coordinates, cut to its 40-pixel
  // height.
  EXPECT_EQ(UpdateBox(inner), Rect(client.Right, 0, 100, 40));
}

TEST_F(OsPainting, MovingAndHidingExposeWhatWasBeneath) {
  HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND below = Child(top, 0, 0, 100, 100);
  HWND w = Child(top, 20, 20, 40, 40, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  os::ProcessMessages();

  SetWindowPos(w, nullptr, 120, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // w left 20..60, and that spot is exposed in top and in below, which both start at 0,0.
  EXPECT_EQ(UpdateBox(top), Rect(20, 20, 60, 60));
  EXPECT_EQ(UpdateBox(below), Rect(20, 20, 60, 60));
  EXPECT_EQ(UpdateBox(w), Rect(0, 0, 0, 0));  // its pixels moved along
  os::ProcessMessages();

  // With SWP_NOREDRAW the move exposes nothing, which is why top stays clean.
  SetWindowPos(w, nullptr, 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  EXPECT_EQ(UpdateBox(top), Rect(0, 0, 0, 0));

  ShowWindow(w, SW_HIDE);
  // Hiding w at its new place, 150 plus 40 in each direction, exposes 150..190 in top.
  EXPECT_EQ(UpdateBox(top), Rect(150, 150, 190, 190));
  os::ProcessMessages();

  // Raising a window over a sibling shows its hidden part; lowering it
  // again gives that part back to the sibling.
  SetWindowPos(below, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  // over covers 80..120, so it overlaps below's 0..100 in 80..100.
  HWND over = Child(top, 80, 80, 40, 40);
  os::ProcessMessages();
  SetWindowLong(below, GWL_STYLE, GetWindowLong(below, GWL_STYLE) | WS_CLIPSIBLINGS);
  SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Once below has WS_CLIPSIBLINGS and is raised, the part over used to cover, 80..100, becomes
  // invalid in below.
  EXPECT_EQ(UpdateBox(below), Rect(80, 80, 100, 100));
  os::ProcessMessages();
  SetWindowLong(over, GWL_STYLE, GetWindowLong(over, GWL_STYLE) | WS_CLIPSIBLINGS);
  SetWindowPos(below, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Lowering below gives over back the shared 80..100, which is 0..20 in over's own coordinates.
  EXPECT_EQ(UpdateBox(over), Rect(0, 0, 20, 20));
}

TEST_F(OsPainting, BeginPaintReportsErasesAndValidates) {
  // The class brush uses the system color index plus one, as class brushes do, so the default
  // handling of WM_ERASEBKGND can fill the background.
  Register("Brushed", 0, nullptr,
           reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
  struct Case {
    const char* cls;
    BOOL erase;
    bool expectErase;
    BOOL expectFErase;
  };
  // The "Brushed" class erases in its default handling, so fErase comes back FALSE. With erase
  // FALSE, no WM_ERASEBKGND is sent at all.
  const Case cases[] = {{"Test", TRUE, true, TRUE},  // nobody erased: the painter must
                        {"Brushed", TRUE, true, FALSE},
                        {"Brushed", FALSE, false, FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, c.cls);
    os::ProcessMessages();
    // Clearing the log leaves only the WM_ERASEBKGND that BeginPaint triggers to be counted.
    msgLog.clear();
    const TRect r = Rect(10, 20, 30, 40);
    InvalidateRect(w, &r, c.erase);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(ps.rcPaint, r);
    EXPECT_EQ(ps.fErase, c.expectFErase);
    EXPECT_EQ(Messages(w, {WM_ERASEBKGND}).size(), c.expectErase ? 1u : 0u);
    TRect clip;
    EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
    // BeginPaint's DC is clipped to exactly the invalidated rectangle, and afterwards the window
    // has no update region left.
    EXPECT_EQ(clip, r);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    EXPECT_TRUE(EndPaint(w, &ps));
    EXPECT_EQ(ReleaseDC(w, dc), 0);  // already released by EndPaint
    DestroyWindow(w);
  }
}

TEST_F(OsPainting, UpdateNowPaintsAtOnceParentsFirst) {
  HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND child = Child(top, 0, 0, 50, 50);
  os::ProcessMessages();
  msgLog.clear();

  InvalidateRect(top, nullptr, FALSE);
  InvalidateRect(child, nullptr, FALSE);
  // With WS_CLIPCHILDREN, UpdateWindow on top paints only top, even though the child is invalid
  // too.
  UpdateWindow(top);
  EXPECT_EQ(Sequence({WM_PAINT}), (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}}));
  UpdateWindow(top);  // nothing left to paint: nothing sent
  EXPECT_EQ(Sequence({WM_PAINT}).size(), 1u);

  msgLog.clear();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // RDW_UPDATENOW paints the parent first and then the child, both before RedrawWindow returns.
  EXPECT_EQ(Sequence({WM_PAINT}),
            (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}, {child, WM_PAINT}}));
  EXPECT_EQ(os::PaintCount(child), 2);
  // Nothing is left for the message loop, because the immediate painting consumed the child's
  // invalidation too.
  EXPECT_EQ(os::ProcessMessages(), 0);
}

TEST_F(OsPainting, InvalidateRgnTakesRealRegions) {
  HWND w = Top(0, 0, 100, 100);
  os::ProcessMessages();
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(50, 50, 60, 60);
  CombineRgn(a, a, b, RGN_OR);
  InvalidateRgn(w, a, FALSE);
  // The box of two squares at 0..10 and 50..60 is their bounding rectangle, 0..60.
  EXPECT_EQ(UpdateBox(w), Rect(0, 0, 60, 60));
  const TRect middle = Rect(0, 0, 100, 40);
  ValidateRect(w, &middle);
  // Validating rows 0..40 removes the first square entirely, which leaves only the second.
  EXPECT_EQ(UpdateBox(w), Rect(50, 50, 60, 60));
  DeleteObject(a);
  EXPECT_FALSE(InvalidateRgn(w, a, FALSE));  // a deleted region is no region
  DeleteObject(b);
}

}  // namespace
