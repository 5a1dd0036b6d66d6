// The window tree: classes, creation and destruction, placement, geometry,
// hit testing and handle safety.
#include <cstring>

#include "os_fixture.h"

using namespace ostest;

namespace {

using OsWindows = OsTest;

// Registering "TEST" fails because class names compare without regard to case, and GetClassInfo
// returns the name in the spelling it was first registered with. A class cannot be unregistered
// while a window of it exists. Once it is gone, creating a window of it fails in the same way as
// an unknown class name.
TEST_F(OsWindows, ClassNamesAreCaseInsensitiveAndUniqueAndPinnedWhileInUse) {
  WNDCLASS wc;
  wc.lpfnWndProc = LogProc;
  wc.lpszClassName = "TEST";
  EXPECT_EQ(RegisterClass(&wc), 0);  // "Test" exists

  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(nullptr, "tEsT", &info));
  EXPECT_STREQ(info.lpszClassName, "Test");
  EXPECT_EQ(info.lpfnWndProc, &LogProc);

  // Top makes a window of the fixture's default class "Test", so while this window lives that
  // class is in use.
  HWND w = Top(0, 0, 10, 10);
  EXPECT_FALSE(UnregisterClass("test", nullptr));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("test", nullptr));
  EXPECT_FALSE(GetClassInfo(nullptr, "Test", &info));
  // With "Test" unregistered, Top's own creation now fails.
  EXPECT_EQ(Top(0, 0, 10, 10), nullptr);
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr),
            nullptr);
}

TEST_F(OsWindows, CreationSendsMessagesInOrderAndLetsTheProcedureBindItself) {
  HWND parent = Top(0, 0, 200, 200);
  msgLog.clear();
  int object = 0;
  // WM_NCCREATE is the first message a new window receives, so saving lpCreateParams into
  // GWL_USERDATA here lets every later message reach the bound object. A value returned from the
  // hook becomes the message's answer, as the refusal test relies on; std::nullopt returns nothing
  // of the hook's own.
  hook = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_NCCREATE)
      SetWindowLongPtr(
          h, GWL_USERDATA,
          reinterpret_cast<intptr_t>(reinterpret_cast<CREATESTRUCT*>(l)->lpCreateParams));
    return std::nullopt;
  };
  // For a child window the HMENU argument carries its id, so 7 reads back through GWL_ID. The last
  // argument becomes lpCreateParams.
  HWND child = CreateWindowEx(0, "Test", "name", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, parent,
                              reinterpret_cast<HMENU>(7), nullptr, &object);
  ASSERT_NE(child, nullptr);
  // WM_SIZE and WM_MOVE follow WM_CREATE. WS_VISIBLE then adds WM_SHOWWINDOW and one position
  // change at the end.
  EXPECT_EQ(Messages(child),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                               WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  EXPECT_EQ(GetWindowLongPtr(child, GWL_USERDATA), reinterpret_cast<intptr_t>(&object));
  EXPECT_EQ(GetWindowLongPtr(child, GWL_ID), 7);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_TRUE(IsWindowVisible(child));
  char text[16];
  // The result is the count of characters copied, without the terminator: 4 for "name".
  EXPECT_EQ(GetWindowText(child, text, sizeof text), 4);
  EXPECT_STREQ(text, "name");
}

TEST_F(OsWindows, ACreationMessageCanRefuseTheWindow) {
  struct Case {
    UINT refuse;
    LRESULT answer;
    std::vector<UINT> expected;
  };
  // If WM_NCCREATE answers FALSE, creation stops before WM_NCCALCSIZE and only WM_NCDESTROY
  // follows. If WM_CREATE answers -1, the window has passed its non-client stage, so WM_DESTROY is
  // sent before WM_NCDESTROY.
  const Case cases[] = {
      {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
      {WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    msgLog.clear();
    // CreateWindowEx returns null on refusal, so the hook records the handle the messages were
    // sent to. Messages(seen) then picks that window's entries from the log.
    HWND seen = nullptr;
    hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      seen = h;
      if (m == c.refuse) return c.answer;
      return std::nullopt;
    };
    EXPECT_EQ(Top(0, 0, 10, 10), nullptr);
    EXPECT_EQ(Messages(seen), c.expected);
    // A refused window leaves no live handle behind.
    EXPECT_FALSE(IsWindow(seen));
  }
}

TEST_F(OsWindows, DestroySendsDestroyTopDownAndNcDestroyBottomUpAndCleansUp) {
  HWND top = Top(0, 0, 100, 100);
  HWND child = Child(top, 0, 0, 50, 50);
  HWND grandchild = Child(child, 0, 0, 20, 20);
  HWND sibling = Child(top, 60, 60, 20, 20);
  // The timer has a 10 ms period and the clock is not advanced yet, so it has not fired. The
  // posted WM_USER is delivered by the ProcessMessages call that follows.
  SetTimer(child, 1, 10, nullptr);
  PostMessage(grandchild, WM_USER, 0, 0);
  os::ProcessMessages();
  msgLog.clear();

  EXPECT_TRUE(DestroyWindow(child));
  // WM_DESTROY goes parent first and WM_NCDESTROY goes child first. The top window and the sibling
  // receive neither message.
  EXPECT_EQ(Sequence({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::pair<HWND, UINT>>{{child, WM_DESTROY},
                                                {grandchild, WM_DESTROY},
                                                {grandchild, WM_NCDESTROY},
                                                {child, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  // Only the destroyed branch leaves the child list, so the sibling becomes top's first child.
  EXPECT_EQ(GetWindow(top, GW_CHILD), sibling);
  // What the child covered is to be repainted in the parent.
  EXPECT_EQ(UpdateBox(top), Rect(0, 0, 50, 50));

  // Its timer and its queued message died with it.
  PostMessage(grandchild, WM_USER, 0, 0);
  // 100 ms covers ten of the timer's periods, so a timer that survived would fire here.
  os::AdvanceClock(100);
  msgLog.clear();
  os::ProcessMessages();
  // No WM_TIMER and no WM_USER reach anyone: the timer is gone and posting to the dead handle
  // delivers nothing.
  EXPECT_TRUE(Sequence({WM_TIMER, WM_USER}).empty());
}

TEST_F(OsWindows, SetWindowPosSendsSizeAndMoveOnlyForWhatChanged) {
  struct Case {
    const char* what;
    int x, y, cx, cy;
    UINT flags;
    std::vector<UINT> expected;
  };
  // Each window starts at (10, 10) with size 50 x 40. "nothing" asks for that same place, so only
  // WM_WINDOWPOSCHANGING is sent. SWP_NOSIZE and SWP_NOMOVE make the zero fields ignored. A size
  // change brings WM_NCCALCSIZE, and so does SWP_FRAMECHANGED even when nothing moves. In
  // "stacking", raising w above the newer sibling is a real change, so it gets WM_WINDOWPOSCHANGED
  // without WM_MOVE or WM_SIZE.
  const Case cases[] = {
      {"nothing", 10, 10, 50, 40, SWP_NOZORDER, {WM_WINDOWPOSCHANGING}},
      {"move",
       20,
       10,
       0,
       0,
       SWP_NOSIZE | SWP_NOZORDER,
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {"size",
       0,
       0,
       60,
       40,
       SWP_NOMOVE | SWP_NOZORDER,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {"both",
       1,
       2,
       3,
       4,
       SWP_NOZORDER,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
      {"frame",
       0,
       0,
       0,
       0,
       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}},
      {"stacking",
       0,
       0,
       0,
       0,
       SWP_NOMOVE | SWP_NOSIZE,
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
  };
  HWND parent = Top(0, 0, 200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND w = Child(parent, 10, 10, 50, 40);
    // A newly created window goes on top of its siblings, so w starts below this one and HWND_TOP
    // really moves it.
    Child(parent, 100, 100, 10, 10);  // a sibling on top, to go above
    msgLog.clear();
    EXPECT_TRUE(SetWindowPos(w, HWND_TOP, c.x, c.y, c.cx, c.cy, c.flags));
    // The filter keeps only the placement messages, so painting or other traffic does not affect
    // the comparison.
    EXPECT_EQ(
        Messages(w, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
        c.expected);
    DestroyWindow(w);
  }
}

TEST_F(OsWindows, MoveAndSizeCarryTheClientGeometry) {
  HWND parent = Top(0, 0, 300, 300);
  HWND w = Child(parent, 0, 0, 50, 50, WS_CHILD | WS_VISIBLE | WS_BORDER);
  msgLog.clear();
  // WS_BORDER is 1 pixel on each side. The 102 x 62 window at (30, 40) therefore has a 100 x 60
  // client area starting at (31, 41).
  MoveWindow(w, 30, 40, 102, 62, TRUE);
  const auto moveMsg =
      std::find_if(msgLog.begin(), msgLog.end(), [](auto& l) { return l.msg == WM_MOVE; });
  const auto sizeMsg =
      std::find_if(msgLog.begin(), msgLog.end(), [](auto& l) { return l.msg == WM_SIZE; });
  ASSERT_NE(moveMsg, msgLog.end());
  ASSERT_NE(sizeMsg, msgLog.end());
  EXPECT_EQ(moveMsg->lParam, MAKELPARAM(31, 41));  // the client origin in parent coordinates
  EXPECT_EQ(sizeMsg->wParam, SIZE_RESTORED);
  // WM_SIZE carries the client size (102 - 2 by 62 - 2), not the window size.
  EXPECT_EQ(sizeMsg->lParam, MAKELPARAM(100, 60));
}

TEST_F(OsWindows, WindowPosChangingMayAlterThePlacement) {
  HWND w = Top(0, 0, 50, 50);
  hook = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING) {
      auto* pos = reinterpret_cast<WINDOWPOS*>(l);
      // Clamping cx to 80 gives a right edge of 5 + 80 = 85. The height of 30 passes through
      // unchanged, giving a bottom of 35.
      pos->cx = std::min(pos->cx, 80);  // a maximum width
    }
    return std::nullopt;
  };
  SetWindowPos(w, nullptr, 5, 5, 200, 30, SWP_NOZORDER);
  TRect r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Rect(5, 5, 85, 35));
}

TEST_F(OsWindows, ClientAreaFollowsTheFrameStyles) {
  struct Case {
    DWORD style;
    DWORD ex;
    TRect client;  // on screen, of a 100 x 80 window at (10, 20)
  };
  // Insets on each side: border 1, dialog frame 3, thick frame 4, client edge 2. A caption adds 18
  // rows on top of the frame: 20 + 3 + 18 = 41, and 20 + 4 + 18 = 42 with a thick frame. In the
  // last row 1 + 2 = 3 is inset on each side, and each 16-pixel scroll bar takes more: right 110 -
  // 3 - 16 = 91, bottom 100 - 3 - 16 = 81.
  const Case cases[] = {
      {WS_POPUP, 0, Rect(10, 20, 110, 100)},
      {WS_POPUP | WS_BORDER, 0, Rect(11, 21, 109, 99)},
      {WS_POPUP | WS_DLGFRAME, 0, Rect(13, 23, 107, 97)},
      {WS_POPUP | WS_THICKFRAME, 0, Rect(14, 24, 106, 96)},
      {WS_POPUP | WS_CAPTION, 0, Rect(13, 41, 107, 97)},
      {WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, Rect(14, 42, 106, 96)},
      {WS_OVERLAPPED, 0, Rect(13, 41, 107, 97)},  // an overlapped window always has a caption
      {WS_POPUP, WS_EX_CLIENTEDGE, Rect(12, 22, 108, 98)},
      {WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, Rect(13, 23, 91, 81)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.ex);
    HWND w = Top(10, 20, 100, 80, c.style, "Test", c.ex);
    TRect client;
    GetClientRect(w, &client);
    TPoint origin{0, 0};
    ClientToScreen(w, &origin);
    // Bounds builds a rectangle from an origin and a size. This compares the client area's screen
    // position and extent in one check.
    EXPECT_EQ(Bounds(origin.X, origin.Y, client.Width(), client.Height()), c.client);
    // The client rectangle is always relative to itself, so it starts at 0 whatever the frame.
    EXPECT_EQ(client.Left, 0);
    DestroyWindow(w);
  }
  // A frame larger than the window leaves an empty client area, not a negative one.
  HWND tiny = Top(0, 0, 5, 5, WS_POPUP | WS_CAPTION);
  TRect client;
  GetClientRect(tiny, &client);
  EXPECT_EQ(client, Rect(0, 0, 0, 0));
}

TEST_F(OsWindows, CoordinatesMapThroughNestedWindows) {
  HWND top = Top(100, 50, 300, 300, WS_POPUP | WS_VISIBLE | WS_BORDER);
  HWND child = Child(top, 10, 10, 100, 100, WS_CHILD | WS_VISIBLE, "Test", WS_EX_CLIENTEDGE);
  HWND grandchild = Child(child, 5, 5, 20, 20);

  TPoint p{0, 0};
  ClientToScreen(grandchild, &p);
  EXPECT_EQ(p, Point(118, 68));  // 100 + 1 border + 10 + 2 edge + 5
  ScreenToClient(child, &p);
  EXPECT_EQ(p, Point(5, 5));

  TRect r;
  GetWindowRect(grandchild, &r);
  // The grandchild has no frame, so its window rectangle starts where its client origin maps and
  // spans 20 x 20.
  EXPECT_EQ(r, Rect(118, 68, 138, 88));

  TPoint pts[2] = {{0, 0}, {-3, 4}};
  // The return value packs the offset that was added: the low word is x and the high word is y.
  // Top's client origin on screen is (101, 51), so the offset is 118 - 101 = 17 and 68 - 51 = 17.
  const int offset = MapWindowPoints(grandchild, top, pts, 2);
  EXPECT_EQ(pts[0], Point(17, 17));
  // (-3, 4) plus the offset (17, 17) gives (14, 21).
  EXPECT_EQ(pts[1], Point(14, 21));
  EXPECT_EQ(offset, static_cast<int>(MAKELPARAM(17, 17)));
  TPoint back{17, 17};
  MapWindowPoints(top, nullptr, &back, 1);  // null is the screen
  EXPECT_EQ(back, Point(118, 68));
}

TEST_F(OsWindows, TreeNavigationAndReparenting) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(0, 0, 100, 100);
  HWND c1 = Child(a, 0, 0, 10, 10);
  HWND c2 = Child(a, 0, 0, 10, 10);
  EXPECT_EQ(GetParent(a), nullptr);
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), b);  // the newest window is on top
  // c2 is newer, so it heads a's children. GW_HWNDNEXT walks down the stacking order, and c1 is
  // last.
  EXPECT_EQ(GetWindow(a, GW_CHILD), c2);
  EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDPREV), c2);
  EXPECT_EQ(GetWindow(c1, GW_HWNDFIRST), c2);
  EXPECT_EQ(GetWindow(c2, GW_HWNDLAST), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), nullptr);

  SetWindowPos(c1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(a, GW_CHILD), c1);
  SetWindowPos(c1, c2, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // just below c2
  EXPECT_EQ(GetWindow(a, GW_CHILD), c2);

  // The child is placed at (7, 8) in a's client area. b lies at the screen origin, so after the
  // move the same numbers read as screen coordinates.
  SetWindowPos(c1, nullptr, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(SetParent(c1, b), a);
  EXPECT_TRUE(IsChild(b, c1));
  EXPECT_FALSE(IsChild(a, c1));
  TPoint p{0, 0};
  ClientToScreen(c1, &p);
  EXPECT_EQ(p, Point(7, 8));             // the same coordinates, now in b
  EXPECT_EQ(SetParent(b, c1), nullptr);  // not into its own descendant
  // A window cannot be made its own parent either. The refusal answers null.
  EXPECT_EQ(SetParent(b, b), nullptr);
}

TEST_F(OsWindows, VisibilityAndEnablingFollowAncestors) {
  // WS_POPUP without WS_VISIBLE starts hidden. The child is created visible, but a window counts
  // as visible only if all its ancestors are too.
  HWND top = Top(0, 0, 100, 100, WS_POPUP);
  HWND child = Child(top, 0, 0, 10, 10);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  msgLog.clear();
  // ShowWindow answers whether the window was visible before the call, which here it was not.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  // Shown, the top-level window is activated and its default handling
  // focuses it.
  EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                              WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));  // already shown: nothing more happens
  // The second ShowWindow call added no messages: the count stays at the five listed above.
  EXPECT_EQ(Messages(top).size(), 5u);

  msgLog.clear();
  // EnableWindow answers whether the window was disabled before the call. The first call answers
  // no, the repeated call answers yes.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, FALSE));  // answers: was disabled
  // The repeated disable changed nothing, so only one WM_ENABLE was sent.
  EXPECT_EQ(Messages(child), (std::vector<UINT>{WM_ENABLE}));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_DISABLED);
}

TEST_F(OsWindows, WindowFromPointFindsTheDeepestVisibleEnabledWindow) {
  HWND back = Top(0, 0, 300, 300);
  HWND front = Top(200, 200, 100, 100);
  HWND child = Child(back, 10, 10, 100, 100);
  HWND inner = Child(child, 10, 10, 30, 30);
  HWND hidden = Child(back, 150, 10, 40, 40, WS_CHILD);
  HWND disabled = Child(back, 150, 100, 40, 40, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  HWND glass = Child(back, 10, 200, 50, 50);
  HWND underGlass = Child(back, 20, 210, 10, 10);
  // Sending underGlass to the bottom puts glass above it, so glass is asked first at points they
  // share.
  SetWindowPos(underGlass, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == glass && m == WM_NCHITTEST) return HTTRANSPARENT;
    return std::nullopt;
  };
  struct Case {
    TPoint pt;
    HWND expected;
  };
  // Screen positions: inner spans 20..50, so (25, 25) is in it. The hidden child (150..190,
  // 10..50) and the disabled child (150..190, 100..140) are passed over, leaving back. Glass
  // answers HTTRANSPARENT, so at (25, 215) the search goes on to underGlass below it, and at (15,
  // 205), outside underGlass, it falls to back. The front window covers 200..300. Nothing covers
  // (400, 400).
  const Case cases[] = {
      {{25, 25}, inner},       {{12, 12}, child}, {{5, 5}, back},
      {{250, 250}, front},     {{160, 20}, back}, {{160, 110}, back},
      {{25, 215}, underGlass}, {{15, 205}, back}, {{400, 400}, nullptr},
  };
  (void)hidden;
  (void)disabled;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.X << "," << c.pt.Y);
    EXPECT_EQ(WindowFromPoint(c.pt), c.expected);
  }
  EXPECT_EQ(ChildWindowFromPoint(back, Point(160, 20)), hidden);  // hidden ones count here
  // A point inside back but over none of its children gives back itself. A point outside back
  // gives null.
  EXPECT_EQ(ChildWindowFromPoint(back, Point(5, 5)), back);
  EXPECT_EQ(ChildWindowFromPoint(back, Point(500, 5)), nullptr);
}

TEST_F(OsWindows, DefWindowProcHitTestsTheFrameParts) {
  HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_VSCROLL | WS_HSCROLL);
  struct Case {
    int x, y;
    LRESULT expected;
  };
  // frame 3, caption rows 3..20, client 3..81 x 21..81, scroll bars 16 wide
  const Case cases[] = {{1, 50, HTBORDER},   {50, 10, HTCAPTION}, {50, 50, HTCLIENT},
                        {90, 50, HTVSCROLL}, {50, 90, HTHSCROLL}, {150, 50, HTNOWHERE}};
  // PackPoint puts screen coordinates into lParam. With the frame listed above, (90, 50) lies in
  // the vertical bar from 81 to 97, and (150, 50) is outside the window.
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, PackPoint(c.x, c.y)), c.expected)
        << c.x << "," << c.y;
}

TEST_F(OsWindows, SetCursorAsksTheParentFirstThenUsesTheClassCursor) {
  const auto childCursor = reinterpret_cast<HCURSOR>(0x51);
  // The class carries childCursor as its cursor. The value is only compared, never drawn.
  Register("WithCursor", 0, childCursor);
  HWND parent = Top(0, 0, 100, 100);
  HWND child = Child(parent, 0, 0, 50, 50, WS_CHILD | WS_VISIBLE, "WithCursor");
  bool parentClaims = false;
  hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == parent && m == WM_SETCURSOR && parentClaims) return TRUE;
    return std::nullopt;
  };
  SetCursor(nullptr);
  const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  // The parent is asked first and does not claim the message. The child's handling then sets its
  // class cursor and answers FALSE. The parent received exactly one WM_SETCURSOR.
  EXPECT_FALSE(SendMessage(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), overClient));
  EXPECT_EQ(GetCursor(), childCursor);
  EXPECT_EQ(Messages(parent, {WM_SETCURSOR}).size(), 1u);

  SetCursor(nullptr);
  parentClaims = true;
  // Once the parent answers TRUE, that answer is passed back and the child leaves the cursor
  // alone.
  EXPECT_TRUE(SendMessage(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), overClient));
  EXPECT_EQ(GetCursor(), nullptr);

  parentClaims = false;
  SendMessage(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child),
              MAKELPARAM(HTBORDER, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), nullptr);  // not over the client area
}

TEST_F(OsWindows, WindowLongsAndText) {
  HWND w = Top(0, 0, 10, 10);
  // SetWindowLongPtr answers the previous value, which is 0 for a new window.
  EXPECT_EQ(SetWindowLongPtr(w, GWL_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(w, GWL_USERDATA), 1234);
  EXPECT_EQ(GetWindowLongPtr(w, GWL_WNDPROC), reinterpret_cast<intptr_t>(&LogProc));
  SetWindowLong(w, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(GetWindowLong(w, GWL_EXSTYLE), static_cast<LONG>(WS_EX_CLIENTEDGE));
  // An index that names no field reads as 0.
  EXPECT_EQ(GetWindowLong(w, 12345), 0);

  EXPECT_TRUE(SetWindowText(w, "hello world"));
  char small[6];
  // A 6-byte buffer holds 5 characters plus the terminator. The text is cut to "hello" and the
  // count returned is 5.
  EXPECT_EQ(GetWindowText(w, small, sizeof small), 5);
  EXPECT_STREQ(small, "hello");
  // The length is that of the whole text, not of what fit in the buffer.
  EXPECT_EQ(GetWindowTextLength(w), 11);
  // Exactly one of each message was sent, so GetWindowTextLength did not go through WM_GETTEXT.
  EXPECT_EQ(Messages(w, {WM_SETTEXT, WM_GETTEXT}), (std::vector<UINT>{WM_SETTEXT, WM_GETTEXT}));
}

TEST_F(OsWindows, DeadAndBogusHandlesFailSoftly) {
  HWND dead = Top(0, 0, 10, 10);
  DestroyWindow(dead);
  HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0xDEADBEEF));
  // The three kinds are a destroyed window, a value that was never a window, and null. Each call
  // must fail without touching its out-parameters.
  for (HWND h : {dead, bogus, static_cast<HWND>(nullptr)}) {
    TRect r{1, 2, 3, 4};
    TPoint p{1, 1};
    PAINTSTRUCT ps;
    MSG m;
    char buf[4] = "abc";
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(h, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(GetWindowRect(h, &r));
    EXPECT_FALSE(GetClientRect(h, &r));
    EXPECT_FALSE(ClientToScreen(h, &p));
    // A failed ClientToScreen leaves the point as it was.
    EXPECT_EQ(p, Point(1, 1));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_EQ(DefWindowProc(h, WM_NCCREATE, 0, 0), 0);
    EXPECT_EQ(GetWindowLongPtr(h, GWL_USERDATA), 0);
    EXPECT_EQ(SetWindowLongPtr(h, GWL_USERDATA, 5), 0);
    EXPECT_EQ(GetWindowText(h, buf, 4), 0);
    EXPECT_EQ(BeginPaint(h, &ps), nullptr);
    EXPECT_FALSE(UpdateWindow(h));
    EXPECT_EQ(GetParent(h), nullptr);
    EXPECT_EQ(GetWindow(h, GW_CHILD), nullptr);
    EXPECT_EQ(os::PaintCount(h), 0);
    // With null these calls have other meanings in the Windows API: a thread's queue or timer, any
    // window, or the whole screen. They are therefore checked only for the two non-null handles.
    if (h) {
      EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
      EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
      EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
      EXPECT_FALSE(PeekMessage(&m, h, 0, 0, PM_REMOVE));
      EXPECT_EQ(GetDC(h), nullptr);
    }
  }
  // The desktop window refuses destruction.
  EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
}

TEST_F(OsWindows, ProceduresMayDestroyTheirWindowInsideAnyMessage) {
  // Destroying the window from inside each message SetWindowPos sends must
  // leave everything consistent and report the window gone.
  for (UINT victim : {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}) {
    SCOPED_TRACE(victim);
    HWND parent = Top(0, 0, 100, 100);
    HWND w = Child(parent, 0, 0, 10, 10);
    hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      // Answering 0 after destroying the window keeps the default handling from running on the
      // dead handle.
      if (h == w && m == victim) {
        DestroyWindow(h);
        return 0;
      }
      return std::nullopt;
    };
    SetWindowPos(w, nullptr, 5, 5, 20, 20, SWP_NOZORDER);
    // The hook captures w and victim by reference, and both end with this iteration. It is cleared
    // before they go out of scope.
    hook = nullptr;
    EXPECT_FALSE(IsWindow(w));
    // The destroyed child is unlinked from its parent even though SetWindowPos was still in
    // progress.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
    // Delivering anything still queued must skip the dead window.
    os::ProcessMessages();
    DestroyWindow(parent);
  }
}

}  // namespace
