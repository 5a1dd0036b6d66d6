// Cursors: loading from modules and from the system, sharing, destruction,
// names, the pictures as the sources draw them (through kvrc and back),
// the split package's cursors against their description, and
// Screen.Cursors.
#include <gtest/gtest.h>
#include <vcl/Forms.h>
#include <vcl/Host.h>

#include <fstream>
#include <string>
#include <vector>

// Module whose resources hold the fixture cursors ("Kinds", "SplitCursor", the numbered ones, "V"
// and "H"), loaded by name or id in the tests below.
HINSTANCE FixturesInstance();

namespace {

// Three levels up from the fixture directory, then "resources"; the cursor source texts lie under
// its cursors, vcl30 and system folders.
const std::string kResources = std::string(KV_RESOURCE_FIXTURES) + "/../../../resources";

// A cursor picture as its text source draws it: the hot spot and the rows as written, compared
// verbatim with what CursorPicture::Row gives.
struct Source {
  TPoint hotSpot;
  std::vector<std::string> rows;
};

// Skips blank lines and lines starting with '#', takes a line beginning "hotspot" as the two
// hot-spot numbers, and keeps every other line unchanged as a row. A file that cannot be opened
// yields no rows, which the caller's 32-row assertion then reports.
Source ReadSource(const std::string& path) {
  std::ifstream in(path);
  Source s;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("hotspot", 0) == 0) {
      std::sscanf(line.c_str(), "hotspot %d %d", &s.hotSpot.X, &s.hotSpot.Y);
      continue;
    }
    s.rows.push_back(line);
  }
  return s;
}

// All 32 rows of the picture, in the same shape as Source::rows so the two vectors compare with
// one EXPECT_EQ.
std::vector<std::string> Rows(const os::CursorPicture& p) {
  std::vector<std::string> rows;
  for (int y = 0; y < 32; ++y) rows.push_back(p.Row(y));
  return rows;
}

TEST(Cursors, PicturesComeOutAsTheSourcesDrawThem) {
  struct Case {
    HINSTANCE module;
    const char* name;
    const char* source;
  };
  const HINSTANCE fixtures = FixturesInstance();
  const HINSTANCE vcl = os::ModuleHandle("vcl30");
  const std::string kinds = std::string(KV_RESOURCE_FIXTURES) + "/kinds.cur.txt";
  // Each Case leaves its source field empty; the path to compare against is the pair's second
  // member. A null module loads a system cursor by its IDC_ id.
  const std::vector<std::pair<Case, std::string>> cases = {
      {{fixtures, "Kinds", ""}, kinds},
      {{fixtures, "SplitCursor", ""}, kResources + "/cursors/splitcursor.cur.txt"},
      {{fixtures, MAKEINTRESOURCE(3), ""}, kResources + "/cursors/split3.cur.txt"},
      {{vcl, "HSPLIT", ""}, kResources + "/vcl30/hsplit.cur.txt"},
      {{vcl, "VSPLIT", ""}, kResources + "/vcl30/vsplit.cur.txt"},
      {{nullptr, IDC_IBEAM, ""}, kResources + "/system/ibeam.cur.txt"},
      {{nullptr, IDC_SIZEALL, ""}, kResources + "/system/sizeall.cur.txt"},
  };
  for (const auto& [c, path] : cases) {
    SCOPED_TRACE(path);
    const Source src = ReadSource(path);
    // Checked before loading, so a missing or short source file stops this case instead of
    // comparing against an empty picture.
    ASSERT_EQ(src.rows.size(), 32u);
    const os::CursorPicture pic = os::CursorImage(LoadCursor(c.module, c.name));
    ASSERT_TRUE(pic.valid);
    EXPECT_EQ(pic.hotSpot, src.hotSpot);
    EXPECT_EQ(Rows(pic), src.rows);
  }
  // "kinds" reaches the "Kinds" cursor loaded above, since cursor names are matched without regard
  // to case. At takes x first, so these probe the four pixel kinds at the top-left, top-right and
  // bottom-left corners and one step right of the origin.
  const os::CursorPicture k = os::CursorImage(LoadCursor(fixtures, "kinds"));
  EXPECT_EQ(k.At(0, 0), os::CursorPixel::Black);
  EXPECT_EQ(k.At(9, 5), os::CursorPixel::Black);
  EXPECT_EQ(k.At(31, 0), os::CursorPixel::White);
  EXPECT_EQ(k.At(0, 31), os::CursorPixel::Inverted);
  EXPECT_EQ(k.At(1, 0), os::CursorPixel::Transparent);
}

TEST(Cursors, AModuleCursorIsSharedUntilDestroyed) {
  const HINSTANCE m = FixturesInstance();
  // Start afresh: an earlier test may have loaded it under another name.
  DestroyCursor(LoadCursor(m, "SplitCursor"));
  // The numbered cursor 1 is cleared too; if nothing loads, DestroyCursor merely returns false on
  // the null handle.
  DestroyCursor(LoadCursor(m, MAKEINTRESOURCE(1)));
  const HCURSOR a = LoadCursor(m, "SplitCursor");
  ASSERT_NE(a, nullptr);
  // A second load, even spelled in capitals, returns the same handle while the cursor lives.
  EXPECT_EQ(LoadCursor(m, "SPLITCURSOR"), a);
  // The name keeps the spelling "SplitCursor" although the later load was in capitals.
  EXPECT_EQ(os::CursorName(a), "SplitCursor");
  // A cursor loaded by number is named "#" followed by the number.
  EXPECT_EQ(os::CursorName(LoadCursor(m, MAKEINTRESOURCE(1))), "#1");
  EXPECT_EQ(LoadCursor(m, "NoSuchCursor"), nullptr);
  EXPECT_EQ(LoadCursor(m, "Form"), nullptr);  // an RCDATA, no cursor
  EXPECT_EQ(LoadCursor(m, nullptr), nullptr);

  // Setting the cursor first shows that destroying the current cursor also clears it from the
  // screen.
  SetCursor(a);
  EXPECT_TRUE(DestroyCursor(a));
  EXPECT_EQ(GetCursor(), nullptr);  // its picture is gone from the screen
  // A destroyed handle answers with no name and an invalid picture, and destroying it again fails.
  EXPECT_EQ(os::CursorName(a), "");
  EXPECT_FALSE(os::CursorImage(a).valid);
  EXPECT_FALSE(DestroyCursor(a));
  // Loading after destruction creates a fresh cursor under a new handle.
  const HCURSOR again = LoadCursor(m, "SplitCursor");
  EXPECT_NE(again, nullptr);
  EXPECT_NE(again, a);
  EXPECT_TRUE(os::CursorImage(again).valid);
  // Destroyed so later tests do not find this cursor already loaded.
  DestroyCursor(again);
}

TEST(Cursors, SystemCursorsAreSharedAndCannotBeDestroyed) {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(os::CursorName(arrow), "IDC_ARROW");
  // DestroyCursor reports success on a system cursor, yet the handle stays loaded and keeps its
  // picture.
  EXPECT_TRUE(DestroyCursor(arrow));
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  EXPECT_TRUE(os::CursorImage(arrow).valid);
  EXPECT_FALSE(DestroyCursor(nullptr));
  // IDC_SIZE and IDC_SIZEALL give one shared cursor.
  EXPECT_EQ(LoadCursor(nullptr, IDC_SIZE), LoadCursor(nullptr, IDC_SIZEALL));
  EXPECT_EQ(LoadCursor(nullptr, "IDC_ARROW"), nullptr);  // system cursors go by id
  // A null module has no numbered cursors.
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
  for (const char* id : {IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW,
                         IDC_SIZEWE, IDC_SIZENS, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP}) {
    const os::CursorPicture p = os::CursorImage(LoadCursor(nullptr, id));
    // The id is streamed as its integer value so a failing entry can be told apart.
    EXPECT_TRUE(p.valid) << reinterpret_cast<uintptr_t>(id);
  }
}

// ---------------------------------------------------------------------------
// The split package's cursors, against their description.

using Pixel = os::CursorPixel;

// Every black pixel has no transparent neighbour (it is edged in white).
bool BlackIsEdged(const os::CursorPicture& p) {
  // Checks all eight neighbours of each black pixel (and the pixel itself, harmlessly). Neighbours
  // outside the 32 x 32 picture are ignored, so a black pixel on the border can still pass.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (p.At(x, y) != Pixel::Black) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && nx < 32 && ny >= 0 && ny < 32 && p.At(nx, ny) == Pixel::Transparent)
            return false;
        }
    }
  return true;
}

// The box of the pixels that are not transparent.
TRect Drawn(const os::CursorPicture& p) {
  // Starts inverted so the first drawn pixel sets every side; Right and Bottom are one past the
  // last drawn pixel. A fully transparent picture returns {32, 32, -1, -1}. Example: Rect(8, 6,
  // 25, 23) covers x 8..24 and y 6..22.
  TRect r{32, 32, -1, -1};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (p.At(x, y) != Pixel::Transparent) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r;
}

// Checks column `at` when vertical (At(at, i)), else row `at`, for every i from `from` to `to`
// inclusive, except i == skip. A skip of -1 skips nothing, since every caller starts at 7 or more.
// Example: Line(p, true, 15, 7, 21, 14) needs x = 15 black for y 7..21 except y 14.
bool Line(const os::CursorPicture& p, bool vertical, int at, int from, int to, int skip) {
  for (int i = from; i <= to; ++i) {
    if (i == skip) continue;
    if ((vertical ? p.At(at, i) : p.At(i, at)) != Pixel::Black) return false;
  }
  return true;
}

TEST(SplitCursors, TheCrossingCursorIsADoubleCrossWithAWhiteCentre) {
  const HINSTANCE m = FixturesInstance();
  // The "#1" and "#3" spellings load the numbered cursors 1 and 3, matching the names CursorName
  // gives them.
  for (const char* name : {"SPLITCURSOR", "#1", "#3"}) {
    SCOPED_TRACE(name);
    const os::CursorPicture p = os::CursorImage(LoadCursor(m, name));
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(p.hotSpot, Point(16, 14));
    EXPECT_EQ(p.At(16, 14), Pixel::White);
    // Two vertical lines at x 15 and 17 (y 7..21) and two horizontal lines at y 13 and 15 (x
    // 9..23), each broken where it crosses the white centre column x 16 or centre row y 14.
    EXPECT_TRUE(Line(p, true, 15, 7, 21, 14));
    EXPECT_TRUE(Line(p, true, 17, 7, 21, 14));
    EXPECT_TRUE(Line(p, false, 13, 9, 23, 16));
    EXPECT_TRUE(Line(p, false, 15, 9, 23, 16));
    for (int i = 7; i <= 21; ++i) EXPECT_EQ(p.At(16, i), Pixel::White) << i;
    for (int i = 9; i <= 23; ++i) EXPECT_EQ(p.At(i, 14), Pixel::White) << i;
  }
  const os::CursorPicture split = os::CursorImage(LoadCursor(m, "SplitCursor"));
  // The drawn box spans x 8..24 and y 6..22.
  EXPECT_EQ(Drawn(split), Rect(8, 6, 25, 23));
  EXPECT_TRUE(BlackIsEdged(split));
  EXPECT_EQ(split.At(9, 7), Pixel::Black);  // the corner arrowheads
  EXPECT_EQ(split.At(23, 21), Pixel::Black);
  // Cursor 1's arrowheads are larger; cursor 3's are unedged, white at the
  // top left and bottom right, black at the other two corners.
  const os::CursorPicture one = os::CursorImage(LoadCursor(m, MAKEINTRESOURCE(1)));
  // Cursor 1 reaches out to (8, 6) and along its top row to (13, 6).
  EXPECT_EQ(one.At(8, 6), Pixel::Black);
  EXPECT_EQ(one.At(13, 6), Pixel::Black);
  EXPECT_TRUE(BlackIsEdged(one));
  const os::CursorPicture three = os::CursorImage(LoadCursor(m, MAKEINTRESOURCE(3)));
  EXPECT_EQ(three.At(9, 7), Pixel::White);
  EXPECT_EQ(three.At(23, 21), Pixel::White);
  EXPECT_EQ(three.At(23, 7), Pixel::Black);
  EXPECT_EQ(three.At(9, 21), Pixel::Black);
  EXPECT_EQ(three.At(8, 7), Pixel::Transparent);  // no edge around the arrowheads
}

TEST(SplitCursors, TheBarCursorsAreDoubleLinesWithTwoArrowheads) {
  const HINSTANCE m = FixturesInstance();
  const os::CursorPicture v = os::CursorImage(LoadCursor(m, "V"));
  ASSERT_TRUE(v.valid);
  EXPECT_EQ(v.hotSpot, Point(16, 14));
  // Unbroken (skip -1): the V cursor's double lines at x 15 and 17 run from y 7 to 21 with no
  // white cross.
  EXPECT_TRUE(Line(v, true, 15, 7, 21, -1));
  EXPECT_TRUE(Line(v, true, 17, 7, 21, -1));
  EXPECT_EQ(v.At(10, 14), Pixel::Black);  // tip of the left arrowhead
  EXPECT_EQ(v.At(22, 14), Pixel::Black);  // and of the right one
  EXPECT_TRUE(BlackIsEdged(v));

  const os::CursorPicture h = os::CursorImage(LoadCursor(m, "H"));
  ASSERT_TRUE(h.valid);
  // H is the same shape turned: lines at y 11 and 13 over x 7..21, arrowhead tips above and below
  // at (14, 6) and (14, 18).
  EXPECT_EQ(h.hotSpot, Point(14, 12));
  EXPECT_TRUE(Line(h, false, 11, 7, 21, -1));
  EXPECT_TRUE(Line(h, false, 13, 7, 21, -1));
  EXPECT_EQ(h.At(14, 6), Pixel::Black);
  EXPECT_EQ(h.At(14, 18), Pixel::Black);
  EXPECT_TRUE(BlackIsEdged(h));
}

// ---------------------------------------------------------------------------
// Screen.Cursors

TEST(ScreenCursors, TheStandardIndexesHaveTheirOwnCursors) {
  struct Case {
    TCursor index;
    const char* name;
  };
  // crDefault and crArrow both show the arrow; the others map one to one onto a named cursor.
  const Case cases[] = {
      {crDefault, "IDC_ARROW"},
      {crArrow, "IDC_ARROW"},
      {crCross, "IDC_CROSS"},
      {crIBeam, "IDC_IBEAM"},
      {crSize, "IDC_SIZEALL"},
      {crSizeNESW, "IDC_SIZENESW"},
      {crSizeNS, "IDC_SIZENS"},
      {crSizeNWSE, "IDC_SIZENWSE"},
      {crSizeWE, "IDC_SIZEWE"},
      {crUpArrow, "IDC_UPARROW"},
      {crHourGlass, "IDC_WAIT"},
      {crDrag, "DRAG"},
      {crNoDrop, "NODROP"},
      {crHSplit, "HSPLIT"},
      {crVSplit, "VSPLIT"},
      {crMultiDrag, "MULTIDRAG"},
      {crSQLWait, "SQLWAIT"},
      {crNo, "IDC_NO"},
      {crAppStart, "IDC_APPSTARTING"},
      {crHelp, "IDC_HELP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HCURSOR h = Screen->Cursors(c.index);
    EXPECT_EQ(os::CursorName(h), c.name);
    EXPECT_TRUE(os::CursorImage(h).valid);
  }
  // crNone has no cursor at all, unlike an index without one of its own.
  EXPECT_EQ(Screen->Cursors(crNone), nullptr);
  EXPECT_EQ(Screen->Cursors(5), Screen->Cursors(crDefault));  // no cursor of its own
}

TEST(ScreenCursors, AnAddedCursorReplacesAndDestroysTheOneBefore) {
  const HINSTANCE m = FixturesInstance();
  const HCURSOR v = LoadCursor(m, "V");
  const HCURSOR h = LoadCursor(m, "H");
  // Replacing index 1 destroys v, whose name then reads empty.
  Screen->SetCursors(1, v);
  EXPECT_EQ(Screen->Cursors(1), v);
  Screen->SetCursors(1, h);
  EXPECT_EQ(Screen->Cursors(1), h);
  EXPECT_EQ(os::CursorName(v), "");  // destroyed
  // Clearing index 1 falls back to the default cursor and destroys h as well.
  Screen->SetCursors(1, nullptr);
  EXPECT_EQ(Screen->Cursors(1), Screen->Cursors(crDefault));
  EXPECT_EQ(os::CursorName(h), "");

  const HCURSOR three = LoadCursor(m, MAKEINTRESOURCE(3));
  // Replacing crDefault also changes what any index without its own cursor (7 here) returns.
  Screen->SetCursors(crDefault, three);
  EXPECT_EQ(Screen->Cursors(crDefault), three);
  EXPECT_EQ(Screen->Cursors(7), three);
  // Clearing crDefault brings back the system arrow.
  Screen->SetCursors(crDefault, nullptr);
  EXPECT_EQ(Screen->Cursors(crDefault), LoadCursor(nullptr, IDC_ARROW));
  DestroyCursor(three);
}

TEST(ScreenCursors, TheScreenCursorShowsAtOnceAndCrDefaultAsksTheWindowAgain) {
  // Resets before and after so the class and window registered here do not reach other tests.
  os::ResetWindowSystem();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  // The class cursor is the one crDefault must fall back to while the mouse is over this window.
  wc.hCursor = LoadCursor(nullptr, IDC_CROSS);
  wc.lpszClassName = "ScreenCursorTest";
  ASSERT_NE(RegisterClass(&wc), 0);
  CreateWindowEx(0, "ScreenCursorTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                 nullptr, nullptr);
  // The pointer has to lie over the 100 x 100 window for the class cursor to apply.
  os::MouseMove(Point(10, 10));
  Screen->SetCursor(crHourGlass);
  // The screen cursor takes effect at once, without waiting for another mouse move.
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  Screen->SetCursor(crDefault);
  // With crDefault the window is asked again, giving its class cursor rather than the arrow.
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
  os::ResetWindowSystem();
}

}  // namespace
