// Fonts and text: how logical fonts resolve (sizes, faces, styles), where
// TextOut and DrawText put their ink, and how they measure and clip.
#include <climits>

#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

// Each test draws on the fixture's screen DC. A font passed to Use stays selected until the next
// Use, and every such font is deleted only at TearDown.
class GfxText : public GfxTest {
 protected:
  // Selects a new font into the screen DC for the rest of the test.
  void Use(HFONT font) {
    // A null handle ends the test here, before it is selected or stored.
    ASSERT_NE(font, nullptr);
    SelectObject(screen, font);
    fonts.push_back(font);
  }
  void TearDown() override {
    // The stock font goes back into the screen DC first, so none of the stored fonts is selected
    // when it is deleted.
    SelectObject(screen, GetStockObject(SYSTEM_FONT));
    for (HFONT f : fonts) DeleteObject(f);
    GfxTest::TearDown();
  }
  // The ink of DrawText into rect, on a fresh screen.
  TRect DrawInk(const std::string& s, TRect rect, UINT format) {
    // Clearing first means the ink found afterwards comes from this call alone. Because rect is a
    // copy, anything DrawText writes to it stays local.
    Clear();
    DrawText(screen, s.data(), static_cast<int>(s.size()), &rect, format);
    return Ink(Rect(0, 0, 400, 300));
  }
  std::vector<HFONT> fonts;
};

// Is every pixel of the area the background, the text colour, or (with
// anti-aliasing) a mix of both, on a grey scale from white to black?
bool OnlyGreys(const std::vector<COLORREF>& pixels) {
  // A pixel counts as grey when its red, green and blue are equal. White, black and any even blend
  // of them pass; a coloured pixel fails.
  for (COLORREF c : pixels)
    if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) return false;
  return true;
}

TEST_F(GfxText, TheDefaultFontIsAnElevenPixelSans) {
  // Both stock fonts are checked the same way, each in its own DC from GetDC.
  for (int stock : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    HDC dc = GetDC(nullptr);
    SelectObject(dc, GetStockObject(stock));
    const TEXTMETRIC tm = Metrics(dc);
    // tmHeight minus the internal leading is the character height, the same measure that a
    // negative font height asks for.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11) << stock;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A set TMPF_FIXED_PITCH bit means variable pitch, the reverse of its name, so a nonzero value
    // here means a proportional font.
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "variable pitch";
    EXPECT_LT(Extent(dc, "iiii").cx, Extent(dc, "WWWW").cx);
    ReleaseDC(nullptr, dc);
  }
  // A new DC starts with it.
  EXPECT_EQ(GetCurrentObject(screen, OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

TEST_F(GfxText, NegativeHeightsAreCharacterHeightsPositiveOnesCellHeights) {
  // A negative height sets the character height exactly. The same value made positive sets the
  // whole cell, which may come out one pixel short: 13 gives a cell of 12 or 13.
  for (int h : {6, 8, 11, 13, 16, 24, 40}) {
    Use(MakeFont("Arial", -h));
    const TEXTMETRIC em = Metrics(screen);
    EXPECT_EQ(em.tmHeight - em.tmInternalLeading, h) << h;
    Use(MakeFont("Arial", h));
    const TEXTMETRIC cell = Metrics(screen);
    EXPECT_LE(cell.tmHeight, h) << h;
    EXPECT_GE(cell.tmHeight, h - 1) << h;
    // The extent's height is the cell height, whatever the glyphs are.
    EXPECT_EQ(Extent(screen, "Ag").cy, cell.tmHeight);
  }
  // Extremes stay in range instead of overflowing or allocating without end.
  for (LONG h : {LONG{INT_MIN}, LONG{INT_MAX}, LONG{-100000}}) {
    // Each extreme ends up as a cell between 1 and 1000 pixels high, and drawing with it still
    // succeeds.
    Use(MakeFont("Arial", h));
    const TEXTMETRIC tm = Metrics(screen);
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_LE(tm.tmHeight, 1000);
    Out(screen, 0, 0, "x");
  }
}

TEST_F(GfxText, ManySizesInTurnMeasureAndDrawAlike) {
  // More sizes than the glyph cache keeps: each comes back the same.
  std::vector<TSize> first;
  // Round 0 records each size's extent. Round 1 makes the same fonts again after all 40 sizes have
  // been used, and each must measure as it did before.
  for (int round = 0; round < 2; ++round)
    for (int h = 5; h < 45; ++h) {
      // Heights run from -5 to -44. Odd heights use Arial and even ones Courier New, and every
      // multiple of 3 is bold, so neighbouring entries differ in face, size or weight.
      Use(MakeFont(h % 2 ? "Arial" : "Courier New", -h, h % 3 ? FW_NORMAL : FW_BOLD));
      Out(screen, 0, 0, "Sized");
      if (round == 0)
        first.push_back(Extent(screen, "Sized"));
      else
        EXPECT_EQ(Extent(screen, "Sized"), first[static_cast<size_t>(h - 5)]) << h;
    }
}

TEST_F(GfxText, FaceNamesMapOntoSansSerifAndMonospacedFaces) {
  // A face is known by the picture of a sample drawn in it.
  auto look = [&](HFONT f) {
    Use(f);
    Clear();
    Out(screen, 0, 0, "Illuminating quiet wharves");
    return Snapshot(Rect(0, 0, 250, 20));
  };
  const auto sans = look(MakeFont("MS Sans Serif", -13));
  const auto serif = look(MakeFont("Times New Roman", -13));
  const auto mono = look(MakeFont("Courier New", -13));
  // The three reference faces must differ from each other, or the table below would prove nothing.
  EXPECT_NE(sans, serif);
  EXPECT_NE(sans, mono);
  EXPECT_NE(serif, mono);
  // A known name, compared without case, picks its face whatever the pitch and family bits say. An
  // unknown name is decided by those bits: fixed pitch or FF_MODERN gives the monospaced face,
  // FF_ROMAN the serif face and FF_SWISS the sans serif. An empty name gives the sans serif.
  const struct {
    const char* face;
    BYTE pitchAndFamily;
    const std::vector<COLORREF>& expected;
  } cases[] = {
      {"Arial", 0, sans},
      {"arial", 0, sans},  // names compare without case
      {"Small Fonts", 0, sans},
      {"System", 0, sans},
      {"MS Serif", 0, serif},
      {"Courier", 0, mono},
      {"Arial", FIXED_PITCH | FF_MODERN, sans},  // a known name wins
      {"No Such Face", FIXED_PITCH, mono},
      {"No Such Face", FF_MODERN, mono},
      {"No Such Face", FF_ROMAN | VARIABLE_PITCH, serif},
      {"No Such Face", FF_SWISS, sans},
      {"", 0, sans},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(look(MakeFont(c.face, -13, FW_NORMAL, false, false, false, c.pitchAndFamily)) ==
                c.expected)
        << c.face << " " << int{c.pitchAndFamily};

  Use(MakeFont("Courier New", -13));
  const TEXTMETRIC tm = Metrics(screen);
  // A clear TMPF_FIXED_PITCH bit means fixed pitch. In such a face the average and widest
  // characters are equal, and i's measure the same as W's.
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch";
  EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth);
  EXPECT_EQ(Extent(screen, "iiii").cx, Extent(screen, "WWWW").cx);
}

TEST_F(GfxText, AFaceNameFillingTheWholeLogFontIsReadNoFurther) {
  LOGFONT lf;
  lf.lfHeight = -13;
  lf.lfPitchAndFamily = FIXED_PITCH;
  std::memset(lf.lfFaceName, 'A', sizeof lf.lfFaceName);  // no terminating null
  Use(CreateFontIndirect(&lf));
  // The name is read only up to the end of the array and matches no known face, so FIXED_PITCH
  // decides and the font is fixed-pitch.
  EXPECT_EQ(Metrics(screen).tmPitchAndFamily & TMPF_FIXED_PITCH, 0)
      << "an unknown name: the pitch decides";
  // A longer name handed to CreateFont is cut, not overrun.
  const std::string longName(100, 'B');
  Use(MakeFont(longName.c_str(), -13));
  // A positive height shows that a font was made from the cut name.
  EXPECT_GT(Metrics(screen).tmHeight, 0);
}

TEST_F(GfxText, StylesSelectBoldAndItalicFacesAndDrawRules) {
  Use(MakeFont("Arial", -13));
  const int normal = Extent(screen, "Bold text").cx;
  Use(MakeFont("Arial", -13, FW_BOLD));
  EXPECT_EQ(Metrics(screen).tmWeight, FW_BOLD);
  // The bold face reports FW_BOLD and draws the same text wider.
  EXPECT_GT(Extent(screen, "Bold text").cx, normal);
  Use(MakeFont("Arial", -13, FW_NORMAL, true));
  EXPECT_NE(Metrics(screen).tmItalic, 0);

  // The underline and the strike-out are solid rows across the whole text:
  // one below the baseline, one above it.
  SetBkMode(screen, TRANSPARENT);
  // Each pass makes a font with exactly one of underline or strike-out.
  for (bool under : {true, false}) {
    Clear();
    Use(MakeFont("Arial", -13, FW_NORMAL, false, under, !under));
    const TEXTMETRIC tm = Metrics(screen);
    // Because of the blank in "a b", a row that is solid black across the whole width can only be
    // a rule; glyphs alone leave the gap white.
    const int cx = Extent(screen, "a b").cx;
    Out(screen, 10, 10, "a b");
    int ruleRow = -1;
    // The scan keeps the last such row within the cell.
    for (int y = 10; y < 10 + tm.tmHeight; ++y)
      if (RowIs(y, 10, 10 + cx, kBlack)) ruleRow = y;
    ASSERT_NE(ruleRow, -1) << under;
    if (under) {
      // The underline lies on or below the baseline at 10 + ascent. The strike-out lies above the
      // baseline and below the internal leading.
      EXPECT_GE(ruleRow, 10 + tm.tmAscent);
    } else {
      EXPECT_LT(ruleRow, 10 + tm.tmAscent);
      EXPECT_GT(ruleRow, 10 + tm.tmInternalLeading);
    }
  }
}

TEST_F(GfxText, TextOutBlendsGlyphsIntoTheTextCell) {
  const std::string s = "Hello, World";
  // The cell is the text's extent placed at the reference point (20, 30).
  const TSize size = Extent(screen, s);
  const TRect cell = Bounds(20, 30, size.cx, size.cy);

  SetBkMode(screen, TRANSPARENT);
  Out(screen, 20, 30, s);
  const TRect ink = Ink(Rect(0, 0, 200, 100));
  // inside is the ink cut down to the cell. Equality means nothing was drawn outside the cell.
  TRect inside;
  EXPECT_TRUE(IntersectRect(inside, ink, cell));
  EXPECT_EQ(inside, ink) << "no ink outside the cell";
  // More than three quarters of the width is inked, so the whole string is drawn, not only its
  // start.
  EXPECT_GT(ink.Width(), size.cx * 3 / 4);
  EXPECT_GT(Count(cell, kBlack), 10) << "solid stems";
  EXPECT_TRUE(OnlyGreys(Snapshot(cell))) << "anti-aliased edges mix text and background";

  // The text colour, and OPAQUE mode filling the cell with the background.
  Clear(kGray);
  SetTextColor(screen, kRed);
  SetBkColor(screen, kYellow);
  SetBkMode(screen, OPAQUE);
  Out(screen, 20, 30, s);
  // Measured against the grey background, the ink is exactly the cell: OPAQUE fills all of it, and
  // nothing lands beyond it.
  EXPECT_EQ(Ink(Rect(0, 0, 200, 100), kGray), cell);
  EXPECT_EQ(Count(cell, kGray), 0);
  EXPECT_GT(Count(cell, kRed), 10);
  // Yellow covers more than half the cell, which shows the fill, with the red glyphs drawn on top.
  EXPECT_GT(Count(cell, kYellow), cell.Width() * cell.Height() / 2);
}

TEST_F(GfxText, TextIsClippedLikeAnyDrawing) {
  SetBkMode(screen, TRANSPARENT);
  const std::string s = "Clipped text runs on";
  const int cx = Extent(screen, s).cx;
  // The clip ends halfway through the text, and the ink must reach exactly that edge.
  IntersectClipRect(screen, 0, 0, 10 + cx / 2, 100);
  Out(screen, 10, 10, s);
  const TRect ink = Ink(Rect(0, 0, 300, 100));
  EXPECT_FALSE(IsRectEmpty(ink));
  EXPECT_EQ(ink.Right, 10 + cx / 2);

  // A window's DC keeps text inside the window, away from a child above it.
  SelectClipRgn(screen, nullptr);
  Clear();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Plain";
  RegisterClass(&wc);
  // A 60 x 30 popup at (100, 100) that clips its children, with a child covering client x 20 to 30
  // over its full height, which is screen x 120 to 130.
  HWND top = CreateWindowEx(0, "Plain", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 60,
                            30, nullptr, nullptr, nullptr, nullptr);
  CreateWindowEx(0, "Plain", "", WS_CHILD | WS_VISIBLE, 20, 0, 10, 30, top, nullptr, nullptr,
                 nullptr);
  // The screen is cleared again after the windows are made, so only the text's ink remains.
  Clear();
  HDC dc = GetDC(top);
  SetBkMode(dc, TRANSPARENT);
  // Starting at client x -5, this long string would cross both edges of the window. The ink must
  // begin at the window's left edge, 100, and end at its right edge, 160.
  Out(dc, -5, 5, "WWWWWWWWWWWWWWWWWWWW");
  ReleaseDC(top, dc);
  const TRect drawn = Ink(Rect(0, 0, 300, 200));
  EXPECT_EQ(drawn.Left, 100);
  EXPECT_EQ(drawn.Right, 160);
  EXPECT_EQ(Ink(Rect(120, 100, 130, 130)), TRect{}) << "the child";
}

TEST_F(GfxText, AlignmentPlacesTheTextAroundTheReferencePoint) {
  SetBkMode(screen, TRANSPARENT);
  const std::string s = "Hig";
  const TSize size = Extent(screen, s);
  const TEXTMETRIC tm = Metrics(screen);
  // The ink of the default alignment, TA_LEFT | TA_TOP, is the reference, and each case expects it
  // moved by its offset.
  Out(screen, 100, 50, s);
  const TRect plain = Ink(Rect(0, 0, 300, 200));
  // TA_RIGHT and TA_CENTER put the reference point at the text's right end or its middle.
  // TA_BOTTOM and TA_BASELINE put it at the cell bottom or the baseline, so the ink moves up by
  // the cell height or by the ascent.
  const struct {
    UINT align;
    int dx, dy;
  } cases[] = {
      {TA_RIGHT | TA_TOP, -size.cx, 0},
      {TA_CENTER | TA_TOP, -(size.cx / 2), 0},
      {TA_LEFT | TA_BOTTOM, 0, -size.cy},
      {TA_LEFT | TA_BASELINE, 0, -tm.tmAscent},
      {TA_CENTER | TA_BASELINE, -(size.cx / 2), -tm.tmAscent},
  };
  for (const auto& c : cases) {
    Clear();
    SetTextAlign(screen, c.align);
    Out(screen, 100, 50, s);
    TRect expected = plain;
    OffsetRect(expected, c.dx, c.dy);
    EXPECT_EQ(Ink(Rect(0, 0, 300, 200)), expected) << c.align;
  }

  // TA_UPDATECP: drawn at the current position, which moves past the text.
  Clear();
  SetTextAlign(screen, TA_LEFT | TA_TOP);
  Out(screen, 10, 10, "abcdef");
  const std::vector<COLORREF> whole = Snapshot(Rect(0, 0, 100, 40));
  Clear();
  // With TA_UPDATECP, the x and y given to TextOut are ignored and the text starts at the current
  // position, so 999, 999 never shows.
  SetTextAlign(screen, TA_UPDATECP);
  MoveToEx(screen, 10, 10, nullptr);
  Out(screen, 999, 999, "abc");
  Out(screen, 999, 999, "def");
  // Two pieces drawn at the current position give the same pixels as the whole string drawn at
  // once.
  EXPECT_EQ(Snapshot(Rect(0, 0, 100, 40)), whole);
  TPoint pos;
  // MoveToEx hands back the previous position, which is where the second TextOut left it.
  MoveToEx(screen, 0, 0, &pos);
  EXPECT_EQ(pos, Point(10 + Extent(screen, "abcdef").cx, 10));
  // TA_UPDATECP alone reads back unchanged, because left and top are the zero values.
  EXPECT_EQ(GetTextAlign(screen), TA_UPDATECP);
}

TEST_F(GfxText, BytesAreCodePage1252) {
  SetBkMode(screen, TRANSPARENT);
  // Clears, draws one string at (10, 10) and returns a 40 x 40 picture, so strings are compared by
  // how they look.
  auto ink = [&](const std::string& s) {
    Clear();
    Out(screen, 10, 10, s);
    return Snapshot(Rect(0, 0, 40, 40));
  };
  const auto notdef = ink("\x81");  // undefined in the code page
  EXPECT_NE(ink("\x80"), notdef) << "euro sign";
  EXPECT_NE(ink("\x80"), ink("\x93")) << "left double quote";
  EXPECT_NE(ink("\x93"), notdef);
  EXPECT_NE(ink("\xE9"), notdef) << "Latin-1 e acute";
  EXPECT_NE(ink("\xE9"), ink("e"));
  // The accented letter takes the same advance as its plain form.
  EXPECT_EQ(Extent(screen, "\xE9").cx, Extent(screen, "e").cx);
  Clear();
  Out(screen, 10, 10, "\xC9");  // E acute reaches above a plain E
  const int accentTop = Ink(Rect(0, 0, 40, 40)).Top;
  Clear();
  Out(screen, 10, 10, "E");
  // A smaller top row means the accented capital reaches higher up.
  EXPECT_LT(accentTop, Ink(Rect(0, 0, 40, 40)).Top);
}

TEST_F(GfxText, ExtentsAddUpAndBadArgumentsFail) {
  const TSize ab = Extent(screen, "ab");
  const TSize cd = Extent(screen, "cd");
  // Measuring in pieces gives the same width as measuring the whole string, here for ab and cd.
  EXPECT_EQ(Extent(screen, "abcd").cx, ab.cx + cd.cx);
  EXPECT_EQ(Extent(screen, "").cx, 0);
  // An empty string is zero wide but still a full cell high.
  EXPECT_EQ(Extent(screen, "").cy, Metrics(screen).tmHeight);
  TSize size;
  // A negative count, a null string with a nonzero count, a count of 0xFFFFFFFF and a null DC each
  // make the call fail.
  EXPECT_FALSE(GetTextExtentPoint32(screen, "ab", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32(screen, nullptr, 2, &size));
  EXPECT_FALSE(TextOut(screen, 0, 0, "ab", -1));
  EXPECT_FALSE(TextOut(screen, 0, 0, nullptr, 3));
  EXPECT_FALSE(ExtTextOut(screen, 0, 0, 0, nullptr, "ab", 0xFFFFFFFFu, nullptr));
  EXPECT_FALSE(TextOut(nullptr, 0, 0, "ab", 2));
  TEXTMETRIC tm;
  EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
  TRect r = Rect(0, 0, 10, 10);
  // DrawText reports failure with 0 for a null DC or a null rectangle, even when -1 asks it to
  // find the string's end.
  EXPECT_EQ(DrawText(nullptr, "ab", -1, &r, 0), 0);
  EXPECT_EQ(DrawText(screen, "ab", -1, nullptr, 0), 0);
  EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

TEST_F(GfxText, ADeletedFontKeepsDrawingInTheDcThatHoldsIt) {
  HFONT big = MakeFont("Arial", -30);
  // big is selected directly, not through Use, so TearDown does not delete it a second time.
  SelectObject(screen, big);
  const int wide = Extent(screen, "abc").cx;
  // Deleting a font that is still selected succeeds here, and the DC goes on measuring with it.
  EXPECT_TRUE(DeleteObject(big));
  EXPECT_EQ(Extent(screen, "abc").cx, wide);
  EXPECT_EQ(SelectObject(screen, big), nullptr) << "the handle itself is gone";
}

TEST_F(GfxText, ExtTextOutFillsAndClipsToItsRectangle) {
  SetBkMode(screen, TRANSPARENT);
  SetBkColor(screen, kYellow);
  const TRect box = Rect(10, 10, 40, 30);
  // ETO_OPAQUE fills the box with the background colour even in TRANSPARENT mode, and ETO_CLIPPED
  // cuts the glyphs at the box's edges, so the ink equals the box.
  ASSERT_TRUE(
      ExtTextOut(screen, 12, 12, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWWWW", 10, nullptr));
  EXPECT_EQ(Ink(Rect(0, 0, 200, 100)), box);
  EXPECT_GT(Count(box, kYellow), 0);
  EXPECT_GT(Count(box, kBlack), 0);

  // Given advances place each character.
  Clear();
  const int dx[] = {20, 20, 20};
  // With three advances of 20, the third i starts at x 50, so the ink is wider than 40 whatever
  // the glyph widths are.
  ExtTextOut(screen, 10, 10, 0, nullptr, "iii", 3, dx);
  const TRect spread = Ink(Rect(0, 0, 200, 100));
  EXPECT_GT(spread.Width(), 40);
}

// ---------------------------------------------------------------------------
// DrawText

TEST_F(GfxText, DrawTextCalcRectMeasuresLines) {
  const int h = Metrics(screen).tmHeight;
  // Measures from (5, 7) with the given width and zero height. It checks that DT_CALCRECT keeps
  // the top-left corner and returns the same height it writes into the rectangle.
  auto calc = [&](const char* s, int width, UINT format) {
    TRect r = Bounds(5, 7, width, 0);
    const int height = DrawText(screen, s, -1, &r, format | DT_CALCRECT);
    EXPECT_EQ(height, r.Height()) << s;
    EXPECT_EQ(r.Left, 5);
    EXPECT_EQ(r.Top, 7);
    return r;
  };
  const int ab = Extent(screen, "aaa bbb").cx;
  const int abc = Extent(screen, "aaa bbb ccc").cx;
  const int a3 = Extent(screen, "aaa").cx;
  // Each case expects lines times the cell height, and a width equal to its widest line, which may
  // be more than the width asked for.
  const struct {
    const char* text;
    int width;
    UINT format;
    int lines;
    int right;  // expected width of the result
  } cases[] = {
      {"aaa bbb ccc", 1, DT_SINGLELINE, 1, abc},
      {"aaa bbb ccc", abc, DT_WORDBREAK, 1, abc},
      {"aaa bbb ccc", ab, DT_WORDBREAK, 2, ab},
      {"aaa bbb ccc", ab - 1, DT_WORDBREAK, 2, Extent(screen, "bbb ccc").cx},
      {"aaa bbb ccc", a3, DT_WORDBREAK, 3,
       std::max({a3, Extent(screen, "bbb").cx, Extent(screen, "ccc").cx})},
      {"aaa    bbb", 1, DT_WORDBREAK, 2, Extent(screen, "aaa").cx},  // blanks at a break vanish
      {"abcdefghijkl", 5, DT_WORDBREAK, 1, Extent(screen, "abcdefghijkl").cx},
      {"a\r\nbb\ncc\rd", 100, 0, 4, Extent(screen, "bb").cx},
      {"a\n\nb", 100, 0, 3, Extent(screen, "a").cx},
      {"a\n", 100, 0, 1, Extent(screen, "a").cx},
      {"a\nbb", 100, DT_SINGLELINE, 1, Extent(screen, "a\nbb").cx},
      {"aaa bbb\nccc", ab, DT_WORDBREAK, 2, ab},
      {"", 100, 0, 0, 0},
      {"", 100, DT_SINGLELINE, 0, 0},
      {"&File", 100, 0, 1, Extent(screen, "File").cx},
      {"&File", 100, DT_NOPREFIX, 1, Extent(screen, "&File").cx},
      {"Fish && Chips", 100, 0, 1, Extent(screen, "Fish & Chips").cx},
  };
  // For example, width ab holds "aaa bbb" and breaks before "ccc", which makes two lines. CR LF,
  // LF and CR each end a line, so "a\r\nbb\ncc\rd" is four lines with "bb" widest. An empty middle
  // line counts, but a final newline adds none. A word wider than the width stays whole on one
  // line. "&" is left out of the width unless DT_NOPREFIX is given, and "&&" counts as one "&".
  for (const auto& c : cases) {
    const TRect r = calc(c.text, c.width, c.format);
    EXPECT_EQ(r.Height(), c.lines * h) << c.text << " " << c.width;
    EXPECT_EQ(r.Width(), c.right) << c.text << " " << c.width;
  }
  // An explicit count ends the text before its null.
  TRect r = Bounds(0, 0, 100, 0);
  // A count of 3 measures only "abc".
  DrawText(screen, "abcdef", 3, &r, DT_CALCRECT);
  EXPECT_EQ(r.Width(), Extent(screen, "abc").cx);
  // The external leading joins the lines when asked for.
  r = Bounds(0, 0, 100, 0);
  // With DT_EXTERNALLEADING, each line takes the cell height plus the external leading.
  DrawText(screen, "a\nb", -1, &r, DT_CALCRECT | DT_EXTERNALLEADING);
  EXPECT_EQ(r.Height(), 2 * (h + Metrics(screen).tmExternalLeading));
}

TEST_F(GfxText, DrawTextExpandsTabsToStopsOfEightAverageCharacters) {
  const TEXTMETRIC tm = Metrics(screen);
  // A tab stop is 8 average character widths, counted from the start of the line.
  const int stop = 8 * tm.tmAveCharWidth;
  // "a\tb" puts b at the first stop and "\t\tb" at the second. DT_TABSTOP takes the stop size in
  // characters from bits 8 to 15 of the format, here 4. Without DT_EXPANDTABS the tab is measured
  // as a character.
  const struct {
    const char* text;
    UINT format;
    int width;
  } cases[] = {
      {"a\tb", DT_EXPANDTABS, stop + Extent(screen, "b").cx},
      {"\t\tb", DT_EXPANDTABS, 2 * stop + Extent(screen, "b").cx},
      {"a\tb", DT_EXPANDTABS | DT_TABSTOP | (4 << 8),
       4 * tm.tmAveCharWidth + Extent(screen, "b").cx},
      {"a\tb", 0, Extent(screen, "a\tb").cx},
  };
  for (const auto& c : cases) {
    TRect r = Bounds(0, 0, 300, 0);
    DrawText(screen, c.text, -1, &r, c.format | DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Width(), c.width) << c.format;
  }
  // An expanded tab draws nothing of its own.
  SetBkMode(screen, TRANSPARENT);
  TRect r = Bounds(10, 10, 300, 40);
  DrawText(screen, "\tb", -1, &r, DT_EXPANDTABS);
  // b must start at the first stop; the bound allows one pixel before it.
  EXPECT_GE(Ink(Rect(0, 0, 400, 100)).Left, 10 + stop - 1);
}

TEST_F(GfxText, DrawTextAlignsLinesInTheRectangle) {
  SetBkMode(screen, TRANSPARENT);
  const std::string s = "Hig";
  const TSize size = Extent(screen, s);
  const TRect rect = Rect(50, 40, 250, 140);
  // Left and top alignment gives the reference ink, and each case expects it moved by the free
  // space, halved when centring.
  const TRect plain = DrawInk(s, rect, DT_SINGLELINE);
  EXPECT_FALSE(IsRectEmpty(plain));
  const struct {
    UINT format;
    int dx, dy;
  } cases[] = {
      {DT_CENTER, (rect.Width() - size.cx) / 2, 0},
      {DT_RIGHT, rect.Width() - size.cx, 0},
      {DT_VCENTER, 0, (rect.Height() - size.cy) / 2},
      {DT_BOTTOM, 0, rect.Height() - size.cy},
      {DT_RIGHT | DT_BOTTOM, rect.Width() - size.cx, rect.Height() - size.cy},
  };
  // The rectangle is 200 wide and 100 high, so DT_RIGHT moves the ink by 200 - cx and DT_BOTTOM
  // moves it by 100 - cy.
  for (const auto& c : cases) {
    TRect expected = plain;
    OffsetRect(expected, c.dx, c.dy);
    EXPECT_EQ(DrawInk(s, rect, c.format | DT_SINGLELINE), expected) << c.format;
  }
  // Vertical placement needs a single line; each of several lines is
  // aligned on its own.
  EXPECT_EQ(DrawInk(s, rect, DT_VCENTER).Top, plain.Top);
  const TRect two = DrawInk("Hig\nHig", rect, DT_RIGHT);
  // Each right-aligned line ends at the same right edge as a single right-aligned line, and the
  // two lines together are one cell taller than one line.
  EXPECT_EQ(two.Right, plain.Right + rect.Width() - size.cx);
  EXPECT_EQ(two.Height(), plain.Height() + size.cy);

  // The answer: the text's height, or where its bottom lies below the top.
  TRect r = rect;
  // Drawn from the top, the result is the text's height. With DT_BOTTOM or DT_VCENTER it is the
  // distance from the rectangle's top to the text's bottom: 100, or (100 - cy) / 2 + cy.
  EXPECT_EQ(DrawText(screen, "a\nb", -1, &r, 0), 2 * size.cy);
  EXPECT_EQ(DrawText(screen, "a", -1, &r, DT_SINGLELINE | DT_BOTTOM), rect.Height());
  EXPECT_EQ(DrawText(screen, "a", -1, &r, DT_SINGLELINE | DT_VCENTER),
            (rect.Height() - size.cy) / 2 + size.cy);
}

TEST_F(GfxText, DrawTextClipsToItsRectangleUnlessToldNot) {
  SetBkMode(screen, TRANSPARENT);
  const TRect rect = Rect(20, 20, 60, 60);
  const TRect clipped = DrawInk("WWWWWWWWWWWWWWWW", rect, DT_SINGLELINE | DT_VCENTER);
  // Sixteen W's overflow the 40-pixel box, and the ink stops at its left and right edges.
  EXPECT_EQ(clipped.Left, 20);
  EXPECT_EQ(clipped.Right, 60);
  const TRect free = DrawInk("WWWWWWWWWWWWWWWW", rect, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  // With DT_NOCLIP, the same text runs past x 100.
  EXPECT_GT(free.Right, 100);
  // A rectangle too low for the lines cuts the lines off.
  EXPECT_LE(DrawInk("a\nb\nc\nd\ne\nf", rect, 0).Bottom, 60);
}

TEST_F(GfxText, DrawTextUnderlinesThePrefixedCharacter) {
  SetBkMode(screen, TRANSPARENT);
  const TEXTMETRIC tm = Metrics(screen);
  const int mWidth = Extent(screen, "M").cx;
  const int fileWidth = Extent(screen, "File").cx;
  // Counts the rows from the baseline down to the cell bottom that are solid black across [x0,
  // x1). Since M reaches nothing below the baseline, a solid row there is the rule.
  auto underlinedRows = [&](const char* s, UINT format, int x0, int x1) {
    Clear();
    TRect r = Rect(10, 10, 200, 50);
    DrawText(screen, s, -1, &r, format | DT_SINGLELINE);
    int rows = 0;
    for (int y = 10 + tm.tmAscent; y < 10 + tm.tmHeight; ++y) rows += RowIs(y, x0, x1, kBlack);
    return rows;
  };
  // "&M": a rule under M (nothing of M itself sits below the baseline).
  EXPECT_GE(underlinedRows("&MFile", 0, 10, 10 + mWidth), 1);
  // With the prefix on F instead, M gets no rule.
  EXPECT_EQ(underlinedRows("M&File", 0, 10, 10 + mWidth), 0);
  EXPECT_EQ(underlinedRows("&MFile", DT_NOPREFIX, 10, 10 + mWidth), 0);
  // The rule covers only the prefixed character.
  EXPECT_EQ(underlinedRows("&MFile", 0, 10, 10 + mWidth + fileWidth), 0);
  // "&&" draws one '&' and underlines nothing.
  Clear();
  TRect r = Rect(10, 10, 200, 50);
  DrawText(screen, "a&&b", -1, &r, DT_SINGLELINE);
  const auto doubled = Snapshot(Rect(0, 0, 100, 50));
  Clear();
  r = Rect(10, 10, 200, 50);
  DrawText(screen, "a&b", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  // With prefixes processed, "a&&b" must draw the same pixels as "a&b" drawn literally.
  EXPECT_EQ(Snapshot(Rect(0, 0, 100, 50)), doubled);
}

TEST_F(GfxText, DrawTextInOpaqueModeFillsEachLineCell) {
  Clear(kGray);
  SetBkMode(screen, OPAQUE);
  SetBkColor(screen, kYellow);
  TRect r = Rect(10, 10, 300, 100);
  DrawText(screen, "ab\nabcd", -1, &r, 0);
  const int h = Metrics(screen).tmHeight;
  // The ink box is the longer line's width and two cells high, since each line is filled only to
  // the end of its own text.
  EXPECT_EQ(Ink(Rect(0, 0, 300, 120), kGray),
            Rect(10, 10, 10 + Extent(screen, "abcd").cx, 10 + 2 * h));
  EXPECT_EQ(os::ScreenPixel(10 + Extent(screen, "ab").cx + 1, 11), kGray)
      << "beyond the short line";
}

}  // namespace
