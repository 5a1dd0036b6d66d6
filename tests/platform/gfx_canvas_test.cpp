// The canvas: its font, pen and brush reach the DC when drawing needs them
// and again after they change; its drawing, text and pixels land on the
// screen; Frame3D draws its rings by the ring-by-ring rule.
#include <vcl/ExtCtrls.h>
#include <vcl/Graphics.h>

#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

// Each test gets a TCanvas bound to the fixture's screen DC. SetUp binds it after the base class
// has reset the window system and cleared the screen. TearDown destroys it before the base class
// releases that DC.
class GfxCanvas : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    canvas = std::make_unique<TCanvas>();
    canvas->SetHandle(screen);
  }
  void TearDown() override {
    canvas.reset();
    GfxTest::TearDown();
  }
  // One letter per pixel of a row: w white, g grey, k black, r red, ? other.
  static std::string Row(int y, int x0, int x1) {
    std::string out;
    for (int x = x0; x < x1; ++x) {
      const COLORREF c = os::ScreenPixel(x, y);
      // Colours other than these four, yellow among them, read as '?', so yellow is checked with
      // Count rather than with Row.
      out += c == kWhite ? 'w' : c == kGray ? 'g' : c == kBlack ? 'k' : c == kRed ? 'r' : '?';
    }
    return out;
  }
  static std::string Column(int x, int y0, int y1) {
    std::string out;
    // Builds the column top to bottom out of one-pixel rows, so it uses the same letters as Row.
    for (int y = y0; y < y1; ++y) out += Row(y, x, x + 1);
    return out;
  }
  std::unique_ptr<TCanvas> canvas;
};

TEST_F(GfxCanvas, FontHandlesFollowTheFontsValues) {
  TFont font;
  const HFONT first = font.Handle();
  ASSERT_NE(first, nullptr);
  // Asking twice without a change gives the same handle, and a colour change leaves the handle as
  // it was too.
  EXPECT_EQ(font.Handle(), first);
  font.SetColor(clRed);  // not part of the font
  EXPECT_EQ(font.Handle(), first);

  HDC dc = GetDC(nullptr);
  // Selects the font's current handle before each measurement, so every call measures with the
  // font's values at that moment.
  auto extent = [&](TFont& f) {
    SelectObject(dc, f.Handle());
    return Extent(dc, "Sample text");
  };
  const TSize normal = extent(font);
  font.SetHeight(-20);
  EXPECT_GT(extent(font).cy, normal.cy);
  font.SetHeight(-11);
  // The height goes back to -11 first, so the bold text differs from the first measurement only in
  // style.
  font.SetStyle({fsBold});
  EXPECT_GT(extent(font).cx, normal.cx);
  font.SetStyle({});
  font.SetName("Courier New");
  SelectObject(dc, font.Handle());
  // In a monospaced face, four narrow letters and four wide letters take the same width.
  EXPECT_EQ(Extent(dc, "iiii").cx, Extent(dc, "WWWW").cx);
  font.SetName("MS Sans Serif");
  // Size 8 works out to height -11 here, and with the name restored every value is back where it
  // started, so the extent equals the first measurement.
  font.SetSize(8);
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(extent(font), normal);
  ReleaseDC(nullptr, dc);
}

TEST_F(GfxCanvas, TheCanvasMeasuresWithItsCurrentFont) {
  const int small = canvas->TextWidth("Sample");
  const int smallHeight = canvas->TextHeight("Sample");
  // TextExtent is the pair of TextWidth and TextHeight for the same string.
  EXPECT_EQ(canvas->TextExtent("Sample"), (TSize{small, smallHeight}));
  // A change while the font is selected reaches the DC on the next use.
  canvas->Font()->SetHeight(-24);
  EXPECT_GT(canvas->TextWidth("Sample"), small);
  EXPECT_GT(canvas->TextHeight("Sample"), smallHeight);
  canvas->Font()->SetHeight(-11);
  // Going back to -11 restores the first width exactly.
  EXPECT_EQ(canvas->TextWidth("Sample"), small);
}

TEST_F(GfxCanvas, TextUsesTheFontColourOnTheBrushUnlessTheBrushIsClear) {
  canvas->Font()->SetColor(clRed);
  canvas->Brush()->SetColor(clYellow);
  canvas->TextOut(10, 10, "Text");
  const TSize size = canvas->TextExtent("Text");
  const TRect cell = Bounds(10, 10, size.cx, size.cy);
  // The cell is filled; glyphs may reach a pixel past it.
  EXPECT_EQ(Count(cell, kWhite), 0);
  // The allowed area is the cell widened by 2 pixels on its left and right.
  TRect reach = cell;
  InflateRect(reach, 2, 0);
  TRect ink = Ink(Rect(0, 0, 200, 100));
  // IntersectRect overwrites ink with its overlap with reach. The result still equals a fresh Ink
  // of the area only when every inked pixel lies within reach.
  EXPECT_TRUE(IntersectRect(ink, ink, reach) && Ink(Rect(0, 0, 200, 100)) == ink);
  EXPECT_GT(Count(cell, kRed), 0);
  EXPECT_GT(Count(cell, kYellow), 0);
  // TextOut moves the pen position to the text's right end on the same row, (10 + width, 10).
  EXPECT_EQ(canvas->PenPos(), Point(10 + size.cx, 10));

  Clear();
  // With a clear brush the cell is not filled, so white shows between the glyphs and no yellow
  // appears.
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(10, 10, "Text");
  EXPECT_EQ(Count(cell, kYellow), 0);
  EXPECT_GT(Count(cell, kRed), 0);
  EXPECT_GT(Count(cell, kWhite), 0);
  // A system colour is looked up in the scheme.
  Clear();
  canvas->Font()->SetColor(clBtnShadow);
  canvas->TextOut(10, 10, "Text");
  EXPECT_GT(Count(cell, kGray), 0);
}

TEST_F(GfxCanvas, TextRectFillsItsRectangleAndClipsTheText) {
  canvas->Brush()->SetColor(clYellow);
  const TRect box = Rect(20, 20, 50, 40);
  canvas->TextRect(box, 22, 22, "WWWWWWWWWWWW");
  // With a filled brush the ink is exactly the box: the fill covers all of it and the long text is
  // cut off at its edges.
  EXPECT_EQ(Ink(Rect(0, 0, 300, 100)), box);
  EXPECT_GT(Count(box, kBlack), 0);
  canvas->Brush()->SetStyle(bsClear);
  Clear();
  canvas->TextRect(box, 22, 22, "WWWWWWWWWWWW");
  const TRect ink = Ink(Rect(0, 0, 300, 100));
  EXPECT_EQ(Count(box, kYellow), 0);
  // Without the fill, the glyphs alone must still stay within the box's left and right edges.
  EXPECT_LE(ink.Right, box.Right);
  EXPECT_GE(ink.Left, box.Left);
}

TEST_F(GfxCanvas, ShapesAndPixelsUseThePenAndBrushColours) {
  canvas->Brush()->SetColor(clBtnShadow);
  canvas->FillRect(Rect(0, 0, 4, 2));
  // FillRect leaves out the right and bottom edges: Rect(0, 0, 4, 2) fills x 0 to 3 on rows 0 and
  // 1, and leaves x 4 and row 2 white.
  EXPECT_EQ(Row(0, 0, 5), "ggggw");
  EXPECT_EQ(Row(2, 0, 5), "wwwww");
  canvas->Brush()->SetColor(clRed);
  // FrameRect draws a one-pixel border in the brush colour, not the pen's, and leaves the inside
  // white, as row 4 shows.
  canvas->FrameRect(Rect(0, 3, 4, 6));
  EXPECT_EQ(Row(3, 0, 5), "rrrrw");
  EXPECT_EQ(Row(4, 0, 5), "rwwrw");

  canvas->Pen()->SetColor(clWindowFrame);
  canvas->Brush()->SetColor(clWhite);
  // Rectangle outlines with the pen, where clWindowFrame comes out black, and fills with the
  // brush. Like FillRect, it stops before x 14.
  canvas->Rectangle(10, 0, 14, 3);
  EXPECT_EQ(Row(1, 10, 15), "kwwkw");
  canvas->MoveTo(20, 0);
  // LineTo leaves out its end point, so x 24 stays white, yet the pen position still becomes (24,
  // 0).
  canvas->LineTo(24, 0);
  EXPECT_EQ(Row(0, 20, 25), "kkkkw");
  EXPECT_EQ(canvas->PenPos(), Point(24, 0));
  canvas->SetPenPos(Point(3, 4));
  EXPECT_EQ(canvas->PenPos(), Point(3, 4));

  canvas->SetPixels(30, 0, clBtnFace);
  // clBtnFace resolves through the scheme to RGB(0xC0, 0xC0, 0xC0), and Pixels reads it back as
  // the same value in TColor form.
  EXPECT_EQ(os::ScreenPixel(30, 0), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(canvas->Pixels(30, 0), static_cast<TColor>(0xC0C0C0));
  // Clipping the canvas's DC to 0..10 puts x 30 outside the clip, and reading a pixel there gives
  // CLR_INVALID.
  IntersectClipRect(screen, 0, 0, 10, 10);
  EXPECT_EQ(static_cast<COLORREF>(canvas->Pixels(30, 0)), CLR_INVALID);
}

TEST_F(GfxCanvas, PolylineLeavesOutItsLastPointAndThePenPosition) {
  canvas->MoveTo(50, 50);
  canvas->Pen()->SetColor(clRed);
  // The first segment draws x 0 to 2 on row 0 and the second draws x 3 from row 0 to 2. As Column
  // shows, (3, 3) itself is not drawn.
  canvas->Polyline({Point(0, 0), Point(3, 0), Point(3, 3)});
  EXPECT_EQ(Row(0, 0, 5), "rrrrw");
  EXPECT_EQ(Column(3, 0, 4), "rrrw");
  // Polyline leaves the pen position set by MoveTo where it was.
  EXPECT_EQ(canvas->PenPos(), Point(50, 50));
}

TEST_F(GfxCanvas, AHandleIsNeededToDrawAndGivingItUpRestoresStockObjects) {
  TCanvas bare;
  // A canvas without a DC throws EInvalidOperation for measuring as well as for drawing.
  EXPECT_THROW(bare.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
  EXPECT_THROW(bare.TextWidth("a"), EInvalidOperation);

  HDC dc = GetDC(nullptr);
  {
    TCanvas c;
    c.SetHandle(dc);
    // While the canvas is bound, the font's handle is the one selected in the DC, as the check
    // after the next line shows.
    c.Font()->SetHeight(-30);
    EXPECT_EQ(c.Handle(), dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), c.Font()->Handle());
    // Unbinding puts the stock system font and the black pen back into the DC.
    c.SetHandle(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    c.SetHandle(dc);
    c.TextOut(0, 0, "x");  // selects the font again
  }
  // The canvas and its font are gone; the DC draws on with a stock font.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  // The stock font's character height is 11 pixels, and the DC can still draw text after the
  // canvas and its font are destroyed.
  EXPECT_EQ(Metrics(dc).tmHeight - Metrics(dc).tmInternalLeading, 11);
  EXPECT_TRUE(TextOut(dc, 0, 0, "x", 1));
  ReleaseDC(nullptr, dc);
}

TEST_F(GfxCanvas, ChangesToTheCanvasAreAnnounced) {
  int changing = 0;
  int changed = 0;
  canvas->OnChanging = [&](TObject*) { ++changing; };
  canvas->OnChange = [&](TObject*) { ++changed; };
  // Each of these three drawing calls fires OnChanging once and OnChange once.
  canvas->FillRect(Rect(0, 0, 1, 1));
  canvas->TextOut(0, 0, "a");
  canvas->LineTo(5, 5);
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(changed, 3);
  canvas->TextWidth("a");
  EXPECT_EQ(changed, 3) << "measuring changes nothing";
}

// ---------------------------------------------------------------------------
// Frame3D

// The top and left edges take the first colour, the bottom and right edges
// the second; each further ring lies inside the last, and the rectangle
// comes back shrunk by the width.
TEST_F(GfxCanvas, Frame3DDrawsItsRingsInward) {
  // Each case gives a rectangle, the second colour, a width, the rectangle expected back, and the
  // screen's top rows as Row letters. The first colour is always clRed.
  const struct {
    const char* what;
    TRect rect;
    TColor bottomRight;
    int width;
    TRect result;
    std::vector<std::string> picture;  // the screen's top rows, from x 0
  } cases[] = {
      {"one ring",
       Rect(0, 0, 10, 10),
       clBtnShadow,
       1,
       Rect(1, 1, 9, 9),
       {
           "rrrrrrrrrgw",
           "rwwwwwwwwgw",
           "rwwwwwwwwgw",
           "rwwwwwwwwgw",
           "rwwwwwwwwgw",
           "rwwwwwwwwgw",
           "rwwwwwwwwgw",
           "rwwwwwwwwgw",
           "rwwwwwwwwgw",
           "ggggggggggw",
           "wwwwwwwwwww",
       }},
      {"two rings",
       Rect(2, 2, 10, 8),
       clBlack,
       2,
       Rect(4, 4, 8, 6),
       {
           "wwwwwwwwwwww",
           "wwwwwwwwwwww",
           "wwrrrrrrrkww",
           "wwrrrrrrkkww",
           "wwrrwwwwkkww",
           "wwrrwwwwkkww",
           "wwrkkkkkkkww",
           "wwkkkkkkkkww",
           "wwwwwwwwwwww",
       }},
  };
  // In the one-ring case the top edge is red from x 0 to 8 and grey takes x 9, and row 9 is grey
  // all along, so the second colour owns the top-right and bottom-left corners. In the two-ring
  // case the outer ring (2, 2, 10, 8) comes first and the inner ring (3, 3, 9, 7) follows. That is
  // why row 6 shows one outer red pixel before the inner ring's black bottom.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    TRect r = c.rect;
    Frame3D(canvas.get(), r, clRed, c.bottomRight, c.width);
    // Each ring moves every side in by one, so width 2 turns (2, 2, 10, 8) into (4, 4, 8, 6).
    EXPECT_EQ(r, c.result);
    std::vector<std::string> picture;
    // Rows are read as wide as the expected strings, so the white column just past the frame is
    // checked too.
    const int width = static_cast<int>(c.picture[0].size());
    for (int y = 0; y < static_cast<int>(c.picture.size()); ++y)
      picture.push_back(Row(y, 0, width));
    EXPECT_EQ(picture, c.picture);
  }
}

TEST_F(GfxCanvas, Frame3DWiderThanTheRectangleStaysInsideIt) {
  const struct {
    TRect rect;
    int width;
    TRect result;
  } cases[] = {
      {Rect(10, 10, 14, 14), 5, Rect(15, 15, 9, 9)},
      {Rect(10, 10, 12, 20), 3, Rect(13, 13, 9, 17)},
      {Rect(10, 10, 14, 14), 1000000000, Rect(1000000010, 1000000010, -999999986, -999999986)},
      {Rect(10, 10, 14, 14), 0, Rect(10, 10, 14, 14)},
      {Rect(10, 10, 14, 14), -3, Rect(10, 10, 14, 14)},
  };
  for (const auto& c : cases) {
    Clear();
    TRect r = c.rect;
    Frame3D(canvas.get(), r, clRed, clBlack, c.width);
    // The rectangle still shrinks by the full width on each side after nothing is left to draw.
    // Width 5 on the square gives (10+5, 10+5, 14-5, 14-5) = (15, 15, 9, 9), and width 1000000000
    // gives 10 + 1000000000 and 14 - 1000000000.
    EXPECT_EQ(r, c.result) << c.width;
    const TRect ink = Ink(Rect(0, 0, 40, 40));
    // Any positive width leaves ink exactly on the given rectangle. Zero and negative widths draw
    // nothing and return the rectangle unchanged.
    if (c.width > 0) {
      EXPECT_EQ(ink, c.rect) << c.width;
    } else {
      EXPECT_EQ(ink, TRect{}) << c.width;
    }
  }
  // Every pixel of a fully covered 4 x 4 frame is one of the two colours.
  Clear();
  TRect r = Rect(10, 10, 14, 14);
  // Width 2 on a 4 x 4 square leaves no inside, so the two rings cover all 16 pixels.
  Frame3D(canvas.get(), r, clRed, clBlack, 2);
  EXPECT_EQ(Count(Rect(10, 10, 14, 14), kWhite), 0);
}

}  // namespace
