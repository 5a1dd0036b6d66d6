// Top-most windows stay above every normal top-level window, and WM_SYSCOMMAND
// SC_CLOSE becomes WM_CLOSE in the default window procedure.
#include "os_fixture.h"

using namespace ostest;

namespace {

using Topmost = OsTest;

std::vector<HWND> ZOrder() {
  std::vector<HWND> order;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    order.push_back(h);
  return order;
}

TEST_F(Topmost, StaysAboveNormalWindowsHoweverTheyAreRaised) {
  const HWND onTop = Top(0, 0, 50, 50, WS_POPUP | WS_VISIBLE, "Test", WS_EX_TOPMOST);
  const HWND a = Top(0, 0, 50, 50);  // created later, still under it
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{onTop, a}));
  const HWND b = Top(0, 0, 50, 50);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{onTop, a, b}));
  // b made top-most goes above a but stays a top-most window's peer.
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{b, onTop, a}));
  EXPECT_TRUE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(onTop, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLong(onTop, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ZOrder().front(), b);
  EXPECT_EQ(ZOrder()[1], a);
}

TEST_F(Topmost, SysCommandCloseBecomesCloseAndTheDefaultDestroys) {
  const HWND h = Top(0, 0, 50, 50);
  SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(h));
  const std::vector<UINT> seen = Messages(h, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

}  // namespace
