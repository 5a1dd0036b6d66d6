// TImage and TBevel on a shown form: where the picture lands (its own size,
// centred, stretched, sized to it, transparent), each bevel shape's pixels,
// and a picture stored in both form-file formats byte for byte.
#include <vcl/ExtCtrls.h>

#include "bitmap_fixture.h"
#include "controls_fixture.h"

using namespace ctltest;
using namespace bmptest;

namespace {

constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kLight = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);

// A 4 x 2 picture: red with a blue top-right pixel over a grey bottom-left.
std::string Picture4x2() {
  return MakeBmp({24, 4, 2, {}, false}, [](int x, int y) -> uint32_t {
    if (x == 0 && y == 1) return 0x808080;
    return x == 3 && y == 0 ? 0x0000FF : 0xFF0000;
  });
}

void LoadPicture(TImage* image, const std::string& bytes) {
  TReadOnlyMemoryStream s(bytes.data(), static_cast<int64_t>(bytes.size()));
  image->Picture()->Bitmap()->LoadFromStream(&s);
}

class ExtCtrlsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterClasses({&TImage::StaticClass(), &TBevel::StaticClass()});
  }
  // Runs the message loop, then paints the control as its parent paints a
  // control without a window: on the parent's DC, moved to the control's
  // place and clipped to it.
  void Repaint(TControl* c) {
    os::ProcessMessages();
    HDC dc = GetDC(form->Handle());
    SetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(form->Handle(), dc);
  }
  // The colour of a point of the form's client area.
  COLORREF At(int x, int y) const {
    const TPoint p = form->ClientToScreen(Point(x, y));
    return os::ScreenPixel(p.X, p.Y);
  }
  // One letter per pixel from (x0, y) to the right: f face, s shadow (and
  // the picture's grey), l light, r red, b blue, ? other.
  std::string Row(int x0, int x1, int y) const {
    std::string out;
    for (int x = x0; x < x1; ++x) {
      const COLORREF c = At(x, y);
      out += c == kFace     ? 'f'
             : c == kShadow ? 's'
             : c == kLight  ? 'l'
             : c == kRed    ? 'r'
             : c == kBlue   ? 'b'
                            : '?';
    }
    return out;
  }
  std::string Column(int x, int y0, int y1) const {
    std::string out;
    for (int y = y0; y < y1; ++y) out += Row(x, x + 1, y);
    return out;
  }
};

TEST_F(ExtCtrlsTest, AnImagePaintsItsPictureAtItsPlaceOrSizedToIt) {
  auto* image = Add<TImage>(form, 10, 10, 8, 6);
  LoadPicture(image, Picture4x2());
  ShowForm();
  Repaint(image);
  // Its own size from the top-left corner; the rest shows the form.
  EXPECT_EQ(Row(10, 18, 10), "rrrbffff");
  EXPECT_EQ(Row(10, 18, 11), "srrrffff");
  EXPECT_EQ(Row(10, 18, 12), "ffffffff");

  image->SetCenter(true);  // (8 - 4) / 2, (6 - 2) / 2
  Repaint(image);
  EXPECT_EQ(Row(10, 18, 12), "ffrrrbff");
  EXPECT_EQ(Row(10, 18, 13), "ffsrrrff");
  EXPECT_EQ(Row(10, 18, 10), "ffffffff");

  image->SetStretch(true);  // twice as wide, three times as high
  Repaint(image);
  for (int y = 10; y < 13; ++y) EXPECT_EQ(Row(10, 18, y), "rrrrrrbb");
  for (int y = 13; y < 16; ++y) EXPECT_EQ(Row(10, 18, y), "ssrrrrrr");

  image->SetStretch(false);
  image->SetCenter(false);
  image->SetAutoSize(true);
  EXPECT_EQ(image->BoundsRect(), Rect(10, 10, 14, 12));
}

TEST_F(ExtCtrlsTest, ATransparentImageShowsTheFormUnderItsBottomLeftColour) {
  auto* image = Add<TImage>(form, 10, 10, 4, 2);
  image->SetTransparent(true);  // before the picture: the graphic takes it on load
  LoadPicture(image, Picture4x2());
  EXPECT_TRUE(image->Picture()->Graphic()->Transparent());
  EXPECT_FALSE(image->ControlStyle().Contains(csOpaque));
  ShowForm();
  Repaint(image);
  EXPECT_EQ(Row(10, 14, 10), "rrrb");
  EXPECT_EQ(Row(10, 14, 11), "frrr");
  image->SetTransparent(false);
  Repaint(image);
  EXPECT_EQ(Row(10, 14, 11), "srrr");
}

TEST_F(ExtCtrlsTest, EachBevelShapeDrawsItsEdgesInTheStylesColours) {
  struct Case {
    TBevelShape shape;
    TBevelStyle style;
    const char* top;     // row 0
    const char* second;  // row 1
    const char* bottom;  // row 4
    const char* left;    // column 0
    const char* right;   // column 5
  };
  // A 6 x 5 bevel. Each edge's line stops short of its end point, so a box
  // has its top-right corner in the bottom colour; a frame is two boxes one
  // pixel apart and leaves its top-right and bottom-left corners open.
  const Case cases[] = {
      {bsBox, bsLowered, "sssssl", "sffffl", "slllll", "sssss", "lllll"},
      {bsBox, bsRaised, "llllls", "lffffs", "lsssss", "lllll", "sssss"},
      {bsFrame, bsLowered, "sssssf", "slllsl", "flllll", "ssssf", "fllll"},
      {bsTopLine, bsLowered, "ssssss", "llllll", "ffffff", "slfff", "slfff"},
      {bsBottomLine, bsRaised, "ffffff", "ffffff", "ssssss", "fffls", "fffls"},
      {bsLeftLine, bsLowered, "slffff", "slffff", "slffff", "sssss", "fffff"},
      {bsRightLine, bsRaised, "ffffls", "ffffls", "ffffls", "fffff", "sssss"},
  };
  auto* bevel = Add<TBevel>(form, 20, 20, 6, 5);
  ShowForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.shape} << "/" << int{c.style});
    bevel->SetShape(c.shape);
    bevel->SetStyle(c.style);
    Repaint(bevel);
    EXPECT_EQ(Row(20, 26, 20), c.top);
    EXPECT_EQ(Row(20, 26, 21), c.second);
    EXPECT_EQ(Row(20, 26, 24), c.bottom);
    EXPECT_EQ(Column(20, 20, 25), c.left);
    EXPECT_EQ(Column(25, 20, 25), c.right);
  }
}

// A form holding an image with a picture, written in the binary format.
std::string WriteForm(TForm* f) {
  TMemoryStream out;
  out.WriteComponent(f);
  return out.DataString();
}

TEST_F(ExtCtrlsTest, APictureTravelsThroughBothFormFileFormatsByteForByte) {
  form->SetName("Form1");
  auto* image = Add<TImage>(form, 8, 8, 40, 30);
  image->SetName("Image1");
  const std::string bmp = Picture4x2();
  LoadPicture(image, bmp);
  auto* empty = Add<TImage>(form, 60, 8, 40, 30);
  empty->SetName("Image2");
  const std::string binary = WriteForm(form);

  // Picture.Data: the class name as a short string, the file's length, the file.
  std::string data = std::string("\x07TBitmap") + std::string(4, '\0') + bmp;
  Put32(data, 8, static_cast<uint32_t>(bmp.size()));
  std::string property = std::string("\x0CPicture.Data\x0A") + std::string(4, '\0') + data;
  Put32(property, 14, static_cast<uint32_t>(data.size()));
  EXPECT_NE(binary.find(property), std::string::npos);
  EXPECT_EQ(binary.find("Picture.Data"), binary.rfind("Picture.Data"));  // Image2 writes none

  // Read back into a fresh form: the same picture, the same bytes.
  auto* again = new TForm(nullptr);
  Finally freeAgain{[again] { again->Free(); }};
  {
    TReadOnlyMemoryStream in(binary.data(), static_cast<int64_t>(binary.size()));
    in.ReadComponent(again);
  }
  auto* read = dynamic_cast<TImage*>(again->FindComponent("Image1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Picture()->Width(), 4);
  EXPECT_EQ(read->Picture()->Bitmap()->PixelColor(3, 0), static_cast<TColor>(kBlue));
  EXPECT_EQ(dynamic_cast<TImage*>(again->FindComponent("Image2"))->Picture()->Graphic(), nullptr);
  EXPECT_EQ(WriteForm(again), binary);

  // The text form holds the data as hex and converts back to the same bytes.
  TReadOnlyMemoryStream in(binary.data(), static_cast<int64_t>(binary.size()));
  TMemoryStream text;
  ObjectBinaryToText(&in, &text);
  const std::string t = text.DataString();
  EXPECT_NE(t.find("Picture.Data = {\n"), std::string::npos) << t;
  EXPECT_NE(t.find("07544269746D6170"), std::string::npos) << t;  // "\x07TBitmap"
  text.SetPosition(0);
  TMemoryStream back;
  ObjectTextToBinary(&text, &back);
  EXPECT_EQ(back.DataString(), binary);
}

TEST_F(ExtCtrlsTest, AHostilePictureInAFormFileIsAReadErrorNamingTheProperty) {
  form->SetName("Form1");
  auto* image = Add<TImage>(form, 8, 8, 40, 30);
  image->SetName("Image1");
  std::string bmp = Picture4x2();
  LoadPicture(image, bmp);
  std::string binary = WriteForm(form);
  // The bitmap's width inside the form file: 4 becomes 400.
  const size_t at = binary.find(bmp) + 18;
  Put32(binary, at, 400);
  auto* again = new TForm(nullptr);
  Finally freeAgain{[again] { again->Free(); }};
  TReadOnlyMemoryStream in(binary.data(), static_cast<int64_t>(binary.size()));
  try {
    in.ReadComponent(again);
    ADD_FAILURE() << "accepted";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Image1.Picture.Data: Bitmap image is not valid: height 2 x width "
                               "400 at 24 bits needs 2400 bytes"),
              std::string::npos)
        << e.Message();
  }
}

}  // namespace
