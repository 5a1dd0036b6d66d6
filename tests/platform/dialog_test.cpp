// A dialog as an application uses one: read from a form file (text and
// binary) holding labels, buttons, an edit, a memo, a bevel, an image and a
// timer, written back byte for byte, shown modally over another form, ended
// by Enter, Escape, its timer or a throwing handler, and freed; each way
// out, the other form is enabled again and has the keyboard back.
#include <unistd.h>
#include <vcl/ExtCtrls.h>
#include <vcl/StdCtrls.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bitmap_fixture.h"
#include "controls_fixture.h"

using namespace bmptest;

namespace {

// COLORREFs, compared below with PixelColor through a TColor cast.
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);

// A 4 x 2 picture: red, its top-right pixel blue.
std::string Picture4x2() {
  // The callback returns colours as 0xRRGGBB, so 0x0000FF is blue and 0xFF0000 red, unlike the
  // COLORREF constants above.
  return MakeBmp({24, 4, 2, {}, false},
                 [](int x, int y) -> uint32_t { return x == 3 && y == 0 ? 0x0000FF : 0xFF0000; });
}

// Picture.Data as the text notation writes it: the class name as a short
// string, the bitmap's length, the bitmap; 32 bytes a line.
std::string PictureDataText(const std::string& bmp, int indent) {
  // Byte 0 is the length 7, bytes 1..7 are "TBitmap", bytes 8..11 are filled with the bitmap's
  // length by Put32, then the bitmap follows, so the data is 12 bytes longer than bmp.
  std::string data = std::string("\x07TBitmap") + std::string(4, '\0') + bmp;
  Put32(data, 8, static_cast<uint32_t>(bmp.size()));
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "{\n";
  // Each byte becomes two upper-case hex digits; every 32-byte line opens with the indent and ends
  // after its 32nd byte or after the last byte.
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % 32 == 0) out += std::string(static_cast<size_t>(indent), ' ');
    out += hex[static_cast<unsigned char>(data[i]) >> 4];
    out += hex[static_cast<unsigned char>(data[i]) & 15];
    if (i % 32 == 31 || i + 1 == data.size()) out += '\n';
  }
  // The closing brace sits two spaces left of the data, at the property's own indentation when
  // indent is 6.
  return out + std::string(static_cast<size_t>(indent - 2), ' ') + "}";
}

// The dialog in the text format, laid out as the platform writes it.
std::string DialogText() {
  // BinaryToText must reproduce this text exactly, so any change in spacing, order or quoting here
  // changes what the first test expects.
  return "object Dialog: TForm\n"
         "  Left = 100\n"
         "  Top = 80\n"
         "  Width = 266\n"
         "  Height = 170\n"
         "  ActiveControl = NameEdit\n"
         "  BorderIcons = [biSystemMenu]\n"
         "  BorderStyle = bsDialog\n"
         "  Caption = 'About'\n"
         "  Font.Color = clWindowText\n"
         "  Font.Height = -11\n"
         "  Font.Name = 'MS Sans Serif'\n"
         "  Font.Style = []\n"
         "  FormStyle = fsStayOnTop\n"
         "  Position = poScreenCenter\n"
         "  PixelsPerInch = 96\n"
         "  TextHeight = 13\n"
         "  object Title: TLabel\n"
         "    Left = 48\n"
         "    Top = 8\n"
         "    Width = 43\n"
         "    Height = 13\n"
         "    Caption = 'Product'\n"
         "  end\n"
         "  object NameLabel: TLabel\n"
         "    Left = 8\n"
         "    Top = 40\n"
         "    Width = 37\n"
         "    Height = 13\n"
         "    Caption = '&Name:'\n"
         "    FocusControl = NameEdit\n"
         "  end\n"
         "  object Frame: TBevel\n"
         "    Left = 4\n"
         "    Top = 4\n"
         "    Width = 252\n"
         "    Height = 100\n"
         "    Shape = bsFrame\n"
         "    Style = bsRaised\n"
         "  end\n"
         "  object Icon: TImage\n"
         "    Left = 8\n"
         "    Top = 8\n"
         "    Width = 32\n"
         "    Height = 24\n"
         "    Picture.Data = " +
         PictureDataText(Picture4x2(), 6) +
         "\n"
         "    Stretch = True\n"
         "  end\n"
         "  object NameEdit: TEdit\n"
         "    Left = 48\n"
         "    Top = 36\n"
         "    Width = 150\n"
         "    Height = 21\n"
         "    MaxLength = 20\n"
         "    TabOrder = 0\n"
         "    Text = 'user'\n"
         "  end\n"
         "  object Notes: TMemo\n"
         "    Left = 8\n"
         "    Top = 64\n"
         "    Width = 240\n"
         "    Height = 34\n"
         "    Lines.Strings = (\n"
         "      'first line'\n"
         "      ''\n"
         "      'third'\n"
         "    )\n"
         "    ReadOnly = True\n"
         "    TabOrder = 1\n"
         "  end\n"
         "  object OkButton: TButton\n"
         "    Left = 92\n"
         "    Top = 112\n"
         "    Width = 75\n"
         "    Height = 25\n"
         "    Caption = 'Ok'\n"
         "    Default = True\n"
         "    ModalResult = 1\n"
         "    TabOrder = 2\n"
         "  end\n"
         "  object CancelButton: TButton\n"
         "    Left = 176\n"
         "    Top = 112\n"
         "    Width = 75\n"
         "    Height = 25\n"
         "    Cancel = True\n"
         "    Caption = 'Cancel'\n"
         "    ModalResult = 2\n"
         "    TabOrder = 3\n"
         "  end\n"
         "  object Clock: TTimer\n"
         "    Interval = 7000\n"
         "  end\n"
         "end\n";
}

std::string TextToBinary(const std::string& text) {
  TReadOnlyMemoryStream in(text.data(), static_cast<int64_t>(text.size()));
  TMemoryStream out;
  ObjectTextToBinary(&in, &out);
  return out.DataString();
}

std::string BinaryToText(const std::string& binary) {
  TReadOnlyMemoryStream in(binary.data(), static_cast<int64_t>(binary.size()));
  TMemoryStream out;
  ObjectBinaryToText(&in, &out);
  return out.DataString();
}

// Writes the whole component tree in the binary form, for comparison with TextToBinary's output.
std::string Written(TComponent* root) {
  TMemoryStream out;
  WriteFormStream(&out, root, sofBinary);
  return out.DataString();
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::ResetWindowSystem();
    // Registered so the reader can create each part by its class name.
    RegisterClasses({&TForm::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass(),
                     &TEdit::StaticClass(), &TMemo::StaticClass(), &TBevel::StaticClass(),
                     &TImage::StaticClass(), &TTimer::StaticClass()});
    // Exceptions reported through the application are collected in errors; the previous handler
    // comes back in TearDown.
    savedOnException = Application->OnException;
    Application->OnException = [this](TObject*, Exception& e) { errors.push_back(e.Message()); };
    // The other form, with its button focused, which every test expects to be enabled and to hold
    // the focus again once the dialog is gone.
    main = new TForm(nullptr);
    main->SetBounds(0, 0, 300, 200);
    mainButton = new TButton(main);
    mainButton->SetBounds(10, 10, 75, 25);
    mainButton->SetParent(main);
    main->Show();
    mainButton->SetFocus();
    os::ProcessMessages();
    // A directory per process, so runs in parallel do not overwrite each other's files.
    dir = std::filesystem::temp_directory_path() / ("dialog_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The binary form is made once from the text and saved next to it, so both files describe the
    // same dialog.
    binary = TextToBinary(DialogText());
    Save("dialog.txt", DialogText());
    Save("dialog.bin", binary);
  }
  void TearDown() override {
    main->Free();
    Application->OnException = savedOnException;
    // Tests install an OnIdle handler that refers to their locals; it must not outlive them.
    Application->OnIdle = nullptr;
    std::filesystem::remove_all(dir);
    os::ResetWindowSystem();
  }
  void Save(const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  TForm* Read(const char* name) {
    // Null, with a recorded failure, when the file does not hold a form; callers then ASSERT on
    // the result.
    auto* f = dynamic_cast<TForm*>(ReadFormFile((dir / name).string(), nullptr));
    EXPECT_NE(f, nullptr);
    return f;
  }
  template <class C>
  static C* Part(TForm* f, const char* name) {
    // Null, with the part's name in the failure message, when no component has that name or it is
    // of another class.
    auto* c = dynamic_cast<C*>(f->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  TExceptionEvent savedOnException;
  std::vector<std::string> errors;
  TForm* main = nullptr;
  TButton* mainButton = nullptr;
  std::filesystem::path dir;
  std::string binary;
};

TEST_F(DialogTest, ReadFromEitherFormatItHoldsEveryPartAndWritesBackByteForByte) {
  EXPECT_EQ(BinaryToText(binary), DialogText());
  for (const char* file : {"dialog.txt", "dialog.bin"}) {
    SCOPED_TRACE(file);
    TForm* d = Read(file);
    ASSERT_NE(d, nullptr);
    // Frees the dialog on every way out of the iteration, including a failed ASSERT.
    Finally freeIt{[d] { d->Free(); }};
    EXPECT_EQ(d->Caption(), "About");
    EXPECT_EQ(d->BorderStyle(), bsDialog);
    EXPECT_EQ(d->FormStyle(), fsStayOnTop);
    EXPECT_EQ(d->Position(), poScreenCenter);
    EXPECT_EQ(d->ActiveControl(), Part<TEdit>(d, "NameEdit"));
    EXPECT_EQ(Part<TLabel>(d, "NameLabel")->FocusControl(), Part<TEdit>(d, "NameEdit"));
    EXPECT_EQ(Part<TLabel>(d, "Title")->Caption(), "Product");
    EXPECT_EQ(Part<TEdit>(d, "NameEdit")->Text(), "user");
    EXPECT_EQ(Part<TEdit>(d, "NameEdit")->MaxLength(), 20);
    TStrings* lines = Part<TMemo>(d, "Notes")->Lines();
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Strings(2), "third");
    EXPECT_EQ(Part<TBevel>(d, "Frame")->Shape(), bsFrame);
    TPicture* picture = Part<TImage>(d, "Icon")->Picture();
    EXPECT_EQ(picture->Width(), 4);
    EXPECT_EQ(picture->Bitmap()->PixelColor(3, 0), static_cast<TColor>(kBlue));
    EXPECT_EQ(picture->Bitmap()->PixelColor(0, 1), static_cast<TColor>(kRed));
    EXPECT_TRUE(Part<TButton>(d, "OkButton")->Default());
    EXPECT_EQ(Part<TButton>(d, "CancelButton")->ModalResult(), mrCancel);
    EXPECT_EQ(Part<TTimer>(d, "Clock")->Interval(), 7000u);
    // Both sources must write back exactly the bytes made from the text.
    EXPECT_EQ(Written(d), binary);
  }
}

// One way of ending the modal dialog: what to press, what to set up first, and the result, timer
// firing and number of reported exceptions expected.
struct EndCase {
  const char* name;
  int key;  // pressed once the dialog is up; 0: none
  std::function<void(TForm* dialog)> arrange;
  TModalResult expected;
  bool timerFired;
  // How many exceptions reach Application->OnException during the case.
  size_t errors;
};

TEST_F(DialogTest, ShownModallyItEndsEachWayAndIsFreedWithTheOtherFormBackInCharge) {
  // The third case shows that Enter presses the focused button rather than the default one. The
  // last shows that the thrown exception is reported while the button's ModalResult still ends the
  // loop with mrOk.
  const EndCase cases[] = {
      {"Enter presses the default button", VK_RETURN, nullptr, mrOk, false, 0},
      {"Escape presses the cancel button", VK_ESCAPE, nullptr, mrCancel, false, 0},
      {"Enter on the focused Cancel button", VK_RETURN,
       [](TForm* d) { d->SetActiveControl(Part<TButton>(d, "CancelButton")); }, mrCancel, false, 0},
      {"the timer's handler after 7000 ms", 0, nullptr, mrIgnore, true, 0},
      {"a throwing handler: reported, then the loop ends", VK_RETURN,
       [](TForm* d) {
         Part<TButton>(d, "OkButton")->OnClick = [](TObject*) {
           throw EInvalidOperation("click failed");
         };
       },
       mrOk, false, 1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    TForm* d = Read("dialog.bin");
    ASSERT_NE(d, nullptr);
    const HWND dialogWindow = d->Handle();
    auto* timer = Part<TTimer>(d, "Clock");
    bool fired = false;
    // Ending through the timer sets mrIgnore, a result no button gives, so this way out can be
    // told apart.
    timer->OnTimer = [&fired, d](TObject*) {
      fired = true;
      d->SetModalResult(mrIgnore);
    };
    timer->SetEnabled(false);
    timer->SetEnabled(true);  // the countdown starts now
    // Elapsed time is measured from the restart: exactly 7000 ms when the timer ends the dialog,
    // none when a key does.
    const DWORD start = GetTickCount();
    if (c.arrange) c.arrange(d);
    bool mainEnabledMeanwhile = true;
    bool pressed = false;
    // Records whether the other form is disabled while the dialog runs, and presses the case's key
    // on the first idle pass only.
    Application->OnIdle = [&](TObject*, bool& done) {
      done = true;
      mainEnabledMeanwhile = IsWindowEnabled(main->Handle()) != FALSE;
      if (!c.key || pressed) return;
      pressed = true;
      os::KeyDown(c.key);
      os::KeyUp(c.key);
    };
    EXPECT_EQ(d->ShowModal(), c.expected);
    Application->OnIdle = nullptr;
    // While the dialog was up, the other form was disabled.
    EXPECT_FALSE(mainEnabledMeanwhile);
    EXPECT_EQ(fired, c.timerFired);
    EXPECT_EQ(GetTickCount() - start, c.timerFired ? 7000u : 0u);
    EXPECT_EQ(errors.size(), c.errors);
    // Once ShowModal returns, the dialog is hidden but still exists, and the other form is
    // enabled, active and focused on its button.
    EXPECT_FALSE(IsWindowVisible(dialogWindow));
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_EQ(GetActiveWindow(), main->Handle());
    EXPECT_EQ(GetFocus(), mainButton->Handle());
    // Freeing destroys the dialog's window and leaves the other form enabled.
    d->Free();
    EXPECT_FALSE(IsWindow(dialogWindow));
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  }
}

TEST_F(DialogTest, AnExceptionFromOnShowLeavesShowModalWithTheOtherFormEnabled) {
  TForm* d = Read("dialog.txt");
  ASSERT_NE(d, nullptr);
  Finally freeIt{[d] { d->Free(); }};
  // The exception leaves ShowModal itself rather than going to OnException; the dialog must still
  // be hidden and the other form enabled and focused again.
  d->OnShow = [](TObject*) { throw EInvalidOperation("show failed"); };
  EXPECT_THROW(d->ShowModal(), EInvalidOperation);
  EXPECT_FALSE(IsWindowVisible(d->Handle()));
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_EQ(GetFocus(), mainButton->Handle());
}

}  // namespace
