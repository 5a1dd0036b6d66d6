// Bitmaps: every depth and row order decoded to the pixels drawn on the
// screen, stretched and clipped; hostile headers refused with what and
// where; the bytes read written back unchanged; resources and files.
#include <vcl/Graphics.h>

#include <cstdio>

#include "bitmap_fixture.h"
#include "gfx_fixture.h"

using namespace gfxtest;
using namespace bmptest;

// Module whose resources hold the bitmap named Picture used below.
HINSTANCE FixturesInstance();

namespace {

// A distinct colour for each of a few palette entries or pixels.
constexpr uint32_t kColors[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};
// Splits 0xRRGGBB into a COLORREF; for example 0xFF0000 gives RGB(255, 0, 0).
COLORREF AsColorRef(uint32_t rgb) { return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

// Loads from a read-only stream over the bytes and returns the bitmap, so a call can be chained.
TBitmap* Load(TBitmap& b, const std::string& bytes) {
  TReadOnlyMemoryStream s(bytes.data(), static_cast<int64_t>(bytes.size()));
  b.LoadFromStream(&s);
  return &b;
}

// The bytes SaveToStream writes for the bitmap.
std::string Saved(TBitmap& b) {
  TMemoryStream out;
  b.SaveToStream(&out);
  return out.DataString();
}

// A 5 x 3 picture whose every pixel differs from its neighbours: the index
// (or colour) of pixel (x, y).
uint32_t Pattern(int x, int y) { return static_cast<uint32_t>((x + 2 * y) % 8); }

struct DepthCase {
  const char* name;
  BmpShape shape;
};

class GfxBitmap : public GfxTest {
 protected:
  // Draws straight onto the screen DC that the base fixture provides.
  std::unique_ptr<TCanvas> canvas = std::make_unique<TCanvas>();
  void SetUp() override {
    GfxTest::SetUp();
    canvas->SetHandle(screen);
  }
  void TearDown() override {
    // The canvas is dropped before the base tear-down, so it no longer holds the screen handle
    // when that runs.
    canvas.reset();
    GfxTest::TearDown();
  }
};

TEST_F(GfxBitmap, EveryDepthAndRowOrderDrawsItsKnownPixels) {
  const std::vector<uint32_t> two{0x000000, 0xFFFFFF};
  const std::vector<uint32_t> eight(std::begin(kColors), std::end(kColors));
  // Every entry except 200 to 207 holds one filler colour, so a pixel shows its colour only if a
  // high index is read correctly.
  std::vector<uint32_t> full(256, 0x123456);
  std::copy(std::begin(kColors), std::end(kColors), full.begin() + 200);
  const DepthCase cases[] = {
      {"1 bit bottom up", {1, 5, 3, two, false}},
      {"1 bit top down", {1, 5, -3, two, false}},
      {"4 bits bottom up", {4, 5, 3, eight, false}},
      {"4 bits top down", {4, 5, -3, eight, false}},
      {"8 bits, 256 colours", {8, 5, 3, full, false}},
      {"8 bits top down", {8, 5, -3, eight, false}},
      {"24 bits bottom up", {24, 5, 3, {}, false}},
      {"24 bits top down", {24, 5, -3, {}, false}},
      {"32 bits bottom up", {32, 5, 3, {}, false}},
      {"32 bits top down", {32, 5, -3, {}, false}},
      {"32 bits with masks", {32, 5, 3, {}, true}},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool indexed = c.shape.bits <= 8;
    const uint32_t offset = c.shape.palette.size() == 256 ? 200 : 0;
    auto index = [&](int x, int y) {
      // Pixel (3, 1) has pattern 5. At 1 bit that is index 1 (white); at 4 bits it is index 5;
      // with the 256-entry palette it is index 205; at 24 or 32 bits it is the colour kColors[5]
      // itself.
      const uint32_t i = Pattern(x, y) % (c.shape.bits == 1 ? 2 : 8);
      return indexed ? i + offset : kColors[i];
    };
    auto expected = [&](int x, int y) {
      const uint32_t i = index(x, y);
      // Indexed depths look the index up in the palette; direct depths carry the colour itself.
      return AsColorRef(indexed ? c.shape.palette[i] : i);
    };
    TBitmap b;
    Load(b, MakeBmp(c.shape, index));
    ASSERT_EQ(b.Width(), 5);
    ASSERT_EQ(b.Height(), 3);
    // Each case starts on a cleared screen, so leftovers cannot pass as its pixels.
    Clear();
    canvas->Draw(10, 20, &b);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(os::ScreenPixel(10 + x, 20 + y), expected(x, y)) << x << "," << y;
        // The decoded pixels agree with what was drawn.
        EXPECT_EQ(static_cast<COLORREF>(b.PixelColor(x, y)), expected(x, y));
      }
    // Nothing lands outside the picture.
    EXPECT_EQ(Ink(Rect(0, 0, 40, 40)), Rect(10, 20, 15, 23));
  }
}

TEST_F(GfxBitmap, StretchDrawScalesAndDrawingHonoursTheOriginAndTheClip) {
  TBitmap b;
  // 2 x 2: red and green on the top row, blue and yellow on the bottom row.
  Load(b, MakeBmp({24, 2, 2, {}, false}, [](int x, int y) { return kColors[1 + x + 2 * y]; }));
  // Stretched to 6 x 4, each source pixel covers 3 x 2 pixels.
  canvas->StretchDraw(Rect(0, 0, 6, 4), &b);
  const COLORREF red = AsColorRef(kColors[1]), green = AsColorRef(kColors[2]);
  const COLORREF blue = AsColorRef(kColors[3]), yellow = AsColorRef(kColors[4]);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(os::ScreenPixel(x, y), y < 2 ? (x < 3 ? red : green) : (x < 3 ? blue : yellow));

  Clear();
  HDC dc = GetDC(nullptr);
  SetViewportOrgEx(dc, 100, 50, nullptr);
  // In logical units, so with the origin moved it keeps device pixels 100 to 102 on row 50.
  IntersectClipRect(dc, 0, 0, 3, 1);  // the left 3 x 1 of a 6 x 4 stretch
  TCanvas clipped;
  clipped.SetHandle(dc);
  clipped.StretchDraw(Rect(0, 0, 6, 4), &b);
  // The canvas lets go of the handle before the DC is released.
  clipped.SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(Ink(Rect(90, 40, 120, 70)), Rect(100, 50, 103, 51));
  EXPECT_TRUE(RowIs(50, 100, 103, red));
}

TEST_F(GfxBitmap, TransparentDrawingLeavesTheBottomLeftColour) {
  // Grey is the bottom-left pixel: it shows the screen beneath.
  TBitmap b;
  Load(b, MakeBmp({8, 3, 2, {0x808080, 0xFF0000}, false},
                  [](int x, int y) { return static_cast<uint32_t>(y == 0 && x == 1); }));
  // The transparent colour defaults to the bottom-left pixel, (0, 1), whose index 0 is grey.
  EXPECT_EQ(b.TransparentColor(), static_cast<TColor>(kGray));
  Clear(kYellow);
  b.SetTransparent(true);
  canvas->Draw(0, 0, &b);
  EXPECT_EQ(os::ScreenPixel(1, 0), kRed);
  for (TPoint p : {Point(0, 0), Point(2, 0), Point(0, 1), Point(1, 1), Point(2, 1)})
    EXPECT_EQ(os::ScreenPixel(p.X, p.Y), kYellow) << p.X << "," << p.Y;
}

TEST_F(GfxBitmap, TheBytesReadAreTheBytesWritten) {
  // With a spare colour-table entry, an unusual resolution and padding after
  // the pixels: all kept.
  std::string bytes = MakeBmp({4, 3, 3, {0x000000, 0xFFFFFF, 0x00FF00}, false}, Pattern);
  // Offset 38 is the header's horizontal resolution.
  Put32(bytes, 38, 2835);
  bytes += std::string("\x01\x02\x03", 3);
  // The file size at offset 2 now includes the three trailing bytes, so they belong to the file
  // and must be kept.
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  TBitmap b;
  Load(b, bytes);
  EXPECT_EQ(Saved(b), bytes);
  TBitmap copy;
  // A copy made with Assign writes the same bytes.
  copy.Assign(&b);
  EXPECT_EQ(Saved(copy), bytes);

  // A file on disk, and the stream's own end after the file left alone.
  const std::string path = ::testing::TempDir() + "gfx_bitmap_roundtrip.bmp";
  b.SaveToFile(path);
  TBitmap fromFile;
  fromFile.LoadFromFile(path);
  EXPECT_EQ(Saved(fromFile), bytes);
  std::remove(path.c_str());
  const std::string followed = bytes + "tail";
  TReadOnlyMemoryStream s(followed.data(), static_cast<int64_t>(followed.size()));
  TBitmap first;
  first.LoadFromStream(&s);
  // Loading stops at the file size in the header, leaving the stream just before the extra bytes.
  EXPECT_EQ(s.Position(), static_cast<int64_t>(bytes.size()));
}

TEST_F(GfxBitmap, AResourceBitmapGainsItsFileHeader) {
  TBitmap b;
  // A bitmap resource has no file header; saving must add one.
  b.LoadFromResourceName(FixturesInstance(), "Picture");
  ASSERT_EQ(b.Width(), 3);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(b.PixelColor(0, 0), static_cast<TColor>(kRed));
  EXPECT_EQ(b.PixelColor(2, 1), static_cast<TColor>(kGray));
  const std::string file = Saved(b);
  // 14 bytes of file header plus a 40-byte bitmap header at least.
  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  TBitmap again;
  Load(again, file);  // a valid file in its own right
  EXPECT_EQ(Saved(again), file);
  // A missing resource raises EResNotFound.
  EXPECT_THROW(b.LoadFromResourceName(FixturesInstance(), "NoSuchPicture"), EResNotFound);
}

// One hostile change to a valid 2 x 2, 24-bit file (54 bytes of headers, 16
// of pixels) and the fault it must be reported for.
struct Hostile {
  // Label shown in the trace.
  const char* name;
  // Changes one or two fields of the valid file.
  std::function<void(std::string&)> spoil;
  // The text that must follow "Bitmap image is not valid: " in the message.
  const char* message;
};

TEST_F(GfxBitmap, HostileHeadersAreRefusedWithWhatAndWhere) {
  // Build the spoilers that write one little-endian field at a byte offset: 2 file size, 10 pixel
  // offset, 14 header size, 18 width, 22 height, 26 planes, 28 bit count, 30 compression, 46
  // colours used.
  const auto set32 = [](size_t at, uint32_t v) {
    return [at, v](std::string& s) { Put32(s, at, v); };
  };
  const auto set16 = [](size_t at, uint32_t v) {
    return [at, v](std::string& s) { Put16(s, at, v); };
  };
  const Hostile cases[] = {
      {"too short for a file header", [](std::string& s) { s.resize(10); },
       "the file header at offset 0 needs 14 bytes, the stream holds 10"},
      {"no signature", [](std::string& s) { s[0] = 'X'; }, "no BM signature at offset 0"},
      {"file size past the stream", set32(2, 5000),
       "file size 5000 at offset 2, the stream holds 70"},
      {"file size cuts the header", set32(2, 16),
       "file size 16 at offset 2 leaves no bitmap header"},
      {"unknown header size", set32(14, 12),
       "header size 12 at offset 14 is not 40, 52, 56, 108 or 124"},
      {"header past the file", set32(14, 124),
       "header of 124 bytes at offset 14, the stream holds 56"},
      {"zero width", set32(18, 0), "width 0 at offset 18 is not positive"},
      {"negative width", set32(18, 0xFFFFFFFE), "width -2 at offset 18 is not positive"},
      {"zero height", set32(22, 0), "height 0 at offset 22 gives no rows"},
      {"most negative height", set32(22, 0x80000000),
       "height -2147483648 at offset 22 gives no rows"},
      {"two planes", set16(26, 2), "planes 2 at offset 26 is not 1"},
      {"unknown bit count", set16(28, 7), "bit count 7 at offset 28 is not 1, 4, 8, 24 or 32"},
      {"run-length compression", set32(30, 1),
       "compression 1 at offset 30 is not supported at 24 bits"},
      {"masks at 24 bits", set32(30, 3), "compression 3 at offset 30 is not supported at 24 bits"},
      {"palette larger than the index",
       [](std::string& s) {
         Put16(s, 28, 1);
         // A 1-bit index reaches 2 colours, but the header claims 3.
         Put32(s, 46, 3);
       },
       "3 colours at offset 46 are more than 1 bits index"},
      {"palette past the data", [](std::string& s) { Put16(s, 28, 8); },
       "colour table of 256 entries at offset 54 ends past the 56 bytes there are"},
      {"pixel offset inside the headers", set32(10, 40),
       "pixel offset 40 at offset 10 lies inside the headers, which end at 54"},
      {"pixel offset past the file", set32(10, 71),
       "pixel offset 71 at offset 10 lies past the file's 70 bytes"},
      {"pixels past the data",
       [](std::string& s) {
         Put32(s, 18, 70000);
         // Each row is 70000 x 3 = 210000 bytes, already a multiple of 4, so 70000 rows need
         // 14700000000 bytes.
         Put32(s, 22, 70000);
       },
       "height 70000 x width 70000 at 24 bits needs 14700000000 bytes, the stream holds 16 at "
       "offset 54"},
      {"size beyond 63 bits",
       [](std::string& s) {
         Put32(s, 18, 0x7FFFFFFF);
         Put32(s, 22, 0x7FFFFFFF);
         // Each row is 2147483647 x 4 = 8589934588 bytes; times 2147483647 rows this passes 2^63,
         // so the size cannot be given as a number.
         Put16(s, 28, 32);
       },
       "height 2147483647 x width 2147483647 at 32 bits needs more than 2^63 bytes"},
  };
  // 54 bytes of headers plus 2 rows of 2 x 3 = 6 bytes, each padded to 8, gives 70.
  const std::string valid = MakeBmp({24, 2, 2, {}, false}, [](int, int) { return 0x102030u; });
  ASSERT_EQ(valid.size(), 70u);
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = valid;
    c.spoil(bytes);
    TBitmap b;
    // The bitmap first holds a good picture, so the test can check that a refused load leaves it
    // untouched.
    Load(b, valid);
    try {
      Load(b, bytes);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(std::string("Bitmap image is not valid: ") + c.message),
                std::string::npos)
          << e.Message();
    }
    // The bitmap keeps what it held.
    EXPECT_EQ(Saved(b), valid);
  }
}

}  // namespace
