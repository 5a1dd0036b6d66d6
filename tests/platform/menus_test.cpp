// Pop-up menus: the item tree, the menu window (its pixels, its place on the
// screen), choosing and closing by mouse and keyboard while Popup tracks the
// menu, and what happens around the choice (OnClick after the window is
// gone, exceptions, menus freed while open, form files).
#include <vcl/Menus.h>

#include <deque>
#include <functional>
#include <string>

#include "controls_fixture.h"
#include "menus/popupwindow.h"

using namespace ctltest;

namespace {

class MenusTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    savedOnException = Application->OnException;
    Application->OnException = [this](TObject*, Exception& e) { errors.push_back(e.Message()); };
    // The idle handler runs one step of the test each time the menu's loop
    // has nothing queued; with none left it lets the loop wait.
    Application->OnIdle = [this](TObject*, bool& done) {
      done = steps.empty();
      if (done) return;
      auto step = steps.front();
      steps.pop_front();
      step();
    };
    ShowForm();
    menu = new TPopupMenu(form);
    menu->SetName("Menu");
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"One", "&One"},
                                                                    {"Sep", "-"},
                                                                    {"Dis", "&Disabled"},
                                                                    {"Two", "&Two"},
                                                                    {"Three", "T&hree"},
                                                                    {"Hidden", "&Hidden"},
                                                                    {"Last", "&Last"}}) {
      auto* item = new TMenuItem(form);
      item->SetName(name);
      item->SetCaption(caption);
      item->OnClick = [this, name = std::string(name)](TObject*) {
        clicked.push_back(name);
        windowGoneAtClick = !ActiveMenuWindow() && !IsWindow(lastMenuWindow) && !GetCapture();
      };
      menu->Items()->Add(item);
    }
    Item("Dis")->SetEnabled(false);
    Item("Hidden")->SetVisible(false);
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    Application->OnException = savedOnException;
    ControlsTest::TearDown();
  }

  TMenuItem* Item(const char* name) { return static_cast<TMenuItem*>(form->FindComponent(name)); }

  // Opens the menu at the point and runs the steps while it is open, each
  // of them (a menu left open when they are done makes Popup raise); the
  // first step also notes the menu window.
  void Popup(TPoint at, std::vector<std::function<void()>> run) {
    steps.assign(run.begin(), run.end());
    steps.push_front([this] { lastMenuWindow = ActiveMenuWindow(); });
    menu->Popup(at.X, at.Y);
    EXPECT_TRUE(steps.empty()) << "the menu closed before every step ran";
  }

  static TRect PlaceOf(const std::string& caption) {
    for (const TMenuItemPlace& p : ActiveMenuItems())
      if (p.Caption == caption) return p.ScreenRect;
    ADD_FAILURE() << "no item " << caption;
    return TRect{};
  }
  static TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  static void ClickItem(const std::string& caption) { os::Click(Centre(PlaceOf(caption))); }
  static void Key(int vk) {
    os::KeyDown(vk);
    os::KeyUp(vk);
  }

  TExceptionEvent savedOnException;
  std::vector<std::string> errors;
  std::deque<std::function<void()>> steps;
  TPopupMenu* menu = nullptr;
  std::vector<std::string> clicked;
  bool windowGoneAtClick = false;
  HWND lastMenuWindow = nullptr;
};

// ---------------------------------------------------------------------------
// The item tree

TEST_F(MenusTest, ItemsFormATreeThatRefusesCyclesAndDoubleParents) {
  TMenuItem* root = menu->Items();
  EXPECT_EQ(root->Count(), 7);
  EXPECT_EQ(root->IndexOf(Item("Two")), 3);
  EXPECT_EQ(Item("Two")->Parent(), root);
  EXPECT_EQ(Item("Two")->GetParentMenu(), menu);
  EXPECT_EQ(Item("Two")->GetParentComponent(), menu);
  EXPECT_THROW(root->Add(Item("Two")), EMenuError);  // already in a menu
  EXPECT_THROW(root->Items(7), EListError);
  EXPECT_THROW(root->Delete(-1), EListError);

  auto* sub = new TMenuItem(form);
  Item("One")->Add(sub);
  EXPECT_EQ(sub->GetParentComponent(), Item("One"));
  EXPECT_EQ(sub->GetParentMenu(), menu);
  root->Remove(Item("One"));
  EXPECT_THROW(sub->Add(Item("One")), EMenuError);  // would go below itself
  EXPECT_EQ(Item("One")->Parent(), nullptr);
  root->Insert(0, Item("One"));
  EXPECT_EQ(root->Items(0), Item("One"));

  // Freeing an item takes it out of its parent and frees the items below it.
  Item("One")->Free();
  EXPECT_EQ(form->FindComponent("One"), nullptr);
  EXPECT_EQ(root->Count(), 6);
  EXPECT_EQ(form->ComponentCount(), 7);  // the menu and six items: `sub` went too
}

TEST_F(MenusTest, HotkeyIsTheLetterAfterASingleAmpersand) {
  struct Case {
    const char* caption;
    char hotkey;
    const char* stripped;
  } cases[] = {{"&Open", 'O', "Open"}, {"Save &As", 'A', "Save As"}, {"A&&B", 0, "A&B"},
               {"A&&&B", 'B', "A&B"},  {"Plain", 0, "Plain"},        {"End&", 0, "End&"}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetHotkey(c.caption), c.hotkey) << c.caption;
    EXPECT_EQ(StripHotkey(c.caption), c.stripped) << c.caption;
  }
}

TEST_F(MenusTest, PopupComponentForgetsAFreedComponent) {
  auto* button = Add<TProbe>(form, 10, 10, 50, 20);
  menu->SetPopupComponent(button);
  EXPECT_EQ(menu->PopupComponent(), button);
  button->Free();
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

// ---------------------------------------------------------------------------
// The window

TEST_F(MenusTest, TheOpenMenuIsATopMostPopupThatHoldsTheCaptureWithoutActivation) {
  const HWND activeBefore = GetActiveWindow();
  bool onPopup = false;
  menu->OnPopup = [&](TObject*) { onPopup = ActiveMenuWindow() == nullptr; };
  std::vector<std::string> captions;
  Popup({100, 80}, {[&] {
                      const HWND w = ActiveMenuWindow();
                      EXPECT_EQ(ActivePopupMenu(), menu);
                      EXPECT_TRUE(IsWindowVisible(w));
                      EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_POPUP, WS_POPUP);
                      EXPECT_TRUE(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
                      EXPECT_EQ(GetCapture(), w);
                      EXPECT_EQ(GetActiveWindow(), activeBefore);
                      TRect r;
                      GetWindowRect(w, &r);
                      EXPECT_EQ(r.Left, 100);
                      EXPECT_EQ(r.Top, 80);
                      // The items stand one below the other inside the window,
                      // the hidden one left out.
                      int y = -1;
                      for (const TMenuItemPlace& p : ActiveMenuItems()) {
                        captions.push_back(p.Caption);
                        EXPECT_GT(p.ScreenRect.Top, r.Top);
                        EXPECT_LT(p.ScreenRect.Bottom, r.Bottom);
                        if (y >= 0) {
                          EXPECT_EQ(p.ScreenRect.Top, y);
                        }
                        y = p.ScreenRect.Bottom;
                      }
                    },
                    [] { Key(VK_ESCAPE); }});
  EXPECT_TRUE(onPopup);  // OnPopup runs before the window opens
  EXPECT_EQ(captions,
            (std::vector<std::string>{"&One", "-", "&Disabled", "&Two", "T&hree", "&Last"}));
  EXPECT_FALSE(IsWindow(lastMenuWindow));
  EXPECT_EQ(ActivePopupMenu(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// The longest run of pixels of one colour on one row of a rectangle.
int LongestRun(const TRect& r, COLORREF color) {
  int best = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left, run = 0; x < r.Right; ++x) {
      run = os::ScreenPixel(x, y) == color ? run + 1 : 0;
      best = std::max(best, run);
    }
  return best;
}

int CountPixels(const TRect& r, COLORREF color) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += os::ScreenPixel(x, y) == color;
  return n;
}

TEST_F(MenusTest, TheMenuPaintsFrameHighlightSeparatorEmbossedTextAndUnderlines) {
  auto* plain = new TMenuItem(form);
  plain->SetCaption("Open");
  menu->Items()->Insert(1, plain);
  Item("Two")->SetCaption("&One");
  Item("Two")->SetDefault(true);  // bold: the same text with more ink
  const COLORREF menuText = GetSysColor(COLOR_MENUTEXT);
  Popup({50, 40},
        {[] { os::MouseMove(Centre(PlaceOf("&One"))); },
         [&] {
           TRect w;
           GetWindowRect(ActiveMenuWindow(), &w);
           EXPECT_EQ(os::ScreenPixel(w.Left, w.Top), GetSysColor(COLOR_3DLIGHT));
           EXPECT_EQ(os::ScreenPixel(w.Right - 1, w.Bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
           // The item under the mouse is highlighted, its text too.
           const TRect one = ActiveMenuItems()[0].ScreenRect;
           EXPECT_EQ(os::ScreenPixel(one.Left + 2, one.Top + 1), GetSysColor(COLOR_HIGHLIGHT));
           EXPECT_GT(CountPixels(one, GetSysColor(COLOR_HIGHLIGHTTEXT)), 10);
           EXPECT_EQ(CountPixels(one, menuText), 0);
           // The others on the menu colour.
           const TRect open = PlaceOf("Open");
           EXPECT_EQ(os::ScreenPixel(open.Left + 2, open.Top + 1), GetSysColor(COLOR_MENU));
           // The accelerator's underline is a longer run of ink than
           // any the plain caption has.
           EXPECT_GT(LongestRun(one, GetSysColor(COLOR_HIGHLIGHTTEXT)), LongestRun(open, menuText));
           // The separator: an etched line, shadow above highlight.
           const TRect sep = PlaceOf("-");
           const int mid = (sep.Top + sep.Bottom) / 2;
           const int x = (sep.Left + sep.Right) / 2;
           EXPECT_EQ(os::ScreenPixel(x, mid - 1), GetSysColor(COLOR_3DSHADOW));
           EXPECT_EQ(os::ScreenPixel(x, mid), GetSysColor(COLOR_3DHIGHLIGHT));
           EXPECT_EQ(os::ScreenPixel(x, sep.Top), GetSysColor(COLOR_MENU));
           // Disabled text: embossed in highlight and shadow, no ink.
           const TRect dis = PlaceOf("&Disabled");
           EXPECT_GT(CountPixels(dis, GetSysColor(COLOR_3DSHADOW)), 10);
           EXPECT_GT(CountPixels(dis, GetSysColor(COLOR_3DHIGHLIGHT)), 10);
           EXPECT_EQ(CountPixels(dis, menuText), 0);
         },
         [] { os::MouseMove(Centre(PlaceOf("Open"))); },
         [&] {
           // The highlight followed the mouse; the bold default item
           // has more ink than the plain first one with its caption.
           const std::vector<TMenuItemPlace> items = ActiveMenuItems();
           EXPECT_EQ(os::ScreenPixel(items[0].ScreenRect.Left + 2, items[0].ScreenRect.Top + 1),
                     GetSysColor(COLOR_MENU));
           EXPECT_GT(CountPixels(items[4].ScreenRect, menuText),
                     CountPixels(items[0].ScreenRect, menuText));
         },
         [] { Key(VK_ESCAPE); }});
  EXPECT_TRUE(clicked.empty());
}

TEST_F(MenusTest, AMenuIsKeptOnTheScreenFlippedOrShiftedAtTheEdges) {
  const TSize screen{1024, 768};
  const TSize size{100, 60};
  struct Case {
    TPoint at;
    TPoint expected;
  } cases[] = {
      {{10, 20}, {10, 20}},       // fits: right of and below the point
      {{1000, 20}, {900, 20}},    // right edge: opens to the left of the point
      {{10, 750}, {10, 690}},     // bottom edge: opens above it
      {{1000, 750}, {900, 690}},  // the corner: both
      {{50, -30}, {50, 0}},       // above the screen: shifted down
      {{-40, 10}, {0, 10}},       // left of the screen: shifted right
      {{1100, 10}, {924, 10}},    // flipped, still off the screen: shifted in
      {{INT32_MAX, INT32_MIN}, {924, 0}},
  };
  for (const Case& c : cases) {
    const TPoint p = menus::PlaceMenu(c.at, size, screen);
    EXPECT_EQ(p.X, c.expected.X) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(p.Y, c.expected.Y) << c.at.X << "," << c.at.Y;
  }
  // A menu larger than the screen starts at its top-left corner.
  const TPoint big = menus::PlaceMenu({300, 300}, TSize{2000, 1000}, screen);
  EXPECT_EQ(big.X, 0);
  EXPECT_EQ(big.Y, 0);

  // The real menu at the bottom-right corner ends at the point.
  TRect r;
  Popup({1020, 760}, {[&] { GetWindowRect(ActiveMenuWindow(), &r); }, [] { Key(VK_ESCAPE); }});
  EXPECT_EQ(r.Right, 1020);
  EXPECT_EQ(r.Bottom, 760);
}

// ---------------------------------------------------------------------------
// Choosing and closing

TEST_F(MenusTest, AnItemIsChosenByMouseEnterOrAcceleratorAndClosingChoosesNothing) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> steps;
    std::vector<std::string> clicked;
  };
  const Case cases[] = {
      {"click", {[] { ClickItem("&Two"); }}, {"Two"}},
      {"right click",
       {[] { os::Click(Centre(PlaceOf("&Two")), os::MouseButton::Right); }},
       {"Two"}},
      // Down from nothing takes the first item, the next skips the separator
      // and the disabled item.
      {"down down enter",
       {[] { Key(VK_DOWN); }, [] { Key(VK_DOWN); }, [] { Key(VK_RETURN); }},
       {"Two"}},
      {"up wraps to the last", {[] { Key(VK_UP); }, [] { Key(VK_RETURN); }}, {"Last"}},
      {"down up wraps",
       {[] { Key(VK_DOWN); }, [] { Key(VK_UP); }, [] { Key(VK_RETURN); }},
       {"Last"}},
      {"down wraps to the first",
       {[] { Key(VK_UP); }, [] { Key(VK_DOWN); }, [] { Key(VK_RETURN); }},
       {"One"}},
      {"accelerator", {[] { Key('T'); }}, {"Two"}},
      {"accelerator typed", {[] { os::TypeChar('o'); }}, {"One"}},
      // 'H' of the hidden "&Hidden" does not count: "T&hree" is the one.
      {"accelerator not first, hidden one left out", {[] { Key('H'); }}, {"Three"}},
      {"disabled accelerator, then escape", {[] { Key('D'); }, [] { Key(VK_ESCAPE); }}, {}},
      {"escape", {[] { Key(VK_ESCAPE); }}, {}},
      {"enter with nothing highlighted, then escape",
       {[] { Key(VK_RETURN); }, [] { Key(VK_ESCAPE); }},
       {}},
      {"click outside",
       {[] {
         os::Click({5, 5});
       }},
       {}},
      {"right click outside",
       {[] {
         os::Click({700, 500}, os::MouseButton::Right);
       }},
       {}},
      {"separator and disabled clicks keep it open",
       {[] { ClickItem("-"); }, [] { ClickItem("&Disabled"); },
        [] { EXPECT_NE(ActivePopupMenu(), nullptr); }, [] { ClickItem("&One"); }},
       {"One"}},
      {"cancel mode", {[] { SendMessage(ActiveMenuWindow(), WM_CANCELMODE, 0, 0); }}, {}},
      {"capture taken", {[this] { SetCapture(form->Handle()); }}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicked.clear();
    windowGoneAtClick = false;
    Popup({100, 100}, c.steps);
    EXPECT_EQ(clicked, c.clicked);
    if (!c.clicked.empty()) {
      EXPECT_TRUE(windowGoneAtClick);
    }
    EXPECT_EQ(ActivePopupMenu(), nullptr);
    EXPECT_FALSE(IsWindow(lastMenuWindow));
    ReleaseCapture();
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(MenusTest, AnAcceleratorSharedByItemsMovesTheHighlightAmongThem) {
  Item("Last")->SetCaption("&Tail");
  Popup({100, 100}, {[] { Key('T'); }, [] { Key('T'); }, [] { Key('T'); }, [] { Key(VK_RETURN); }});
  EXPECT_EQ(clicked, std::vector<std::string>{"Two"});  // Two, Tail, Two again
  clicked.clear();
  Popup({100, 100}, {[] { Key('T'); }, [] { Key('T'); }, [] { Key(VK_RETURN); }});
  EXPECT_EQ(clicked, std::vector<std::string>{"Last"});
}

TEST_F(MenusTest, KeysGoToTheMenuWhileItIsOpenAndToTheFocusAfterwards) {
  auto* probe = Add<TProbe>(form, 10, 10, 50, 20);
  probe->SetFocus();
  probe->Msgs.clear();
  Popup({100, 100}, {[] { Key(VK_DOWN); }, [] { Key('X'); }, [] { Key(VK_ESCAPE); }});
  EXPECT_EQ(probe->Count(WM_KEYDOWN), 0);
  EXPECT_EQ(probe->Count(WM_CHAR), 0);
  Key('X');
  EXPECT_EQ(probe->Count(WM_KEYDOWN), 1);
  EXPECT_EQ(probe->Count(WM_CHAR), 1);
}

TEST_F(MenusTest, AnExceptionInOnClickGoesToTheApplication) {
  Item("Two")->OnClick = [](TObject*) { throw EInvalidOperation("no way"); };
  Popup({100, 100}, {[] { ClickItem("&Two"); }});
  EXPECT_EQ(errors, std::vector<std::string>{"no way"});
}

TEST_F(MenusTest, AMenuOrItemFreedWhileOpenClosesItWithoutAChoice) {
  Popup({100, 100}, {[this] { Item("Two")->Free(); }});
  EXPECT_EQ(ActivePopupMenu(), nullptr);

  TPopupMenu* doomed = menu;
  menu = nullptr;
  steps.assign({[doomed] { doomed->Free(); }});
  doomed->Popup(100, 100);
  EXPECT_EQ(ActivePopupMenu(), nullptr);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(MenusTest, AnOnClickThatFreesItsMenuIsSafe) {
  Item("Two")->OnClick = [this](TObject*) {
    clicked.push_back("Two");
    menu->Free();
  };
  Popup({100, 100}, {[] { ClickItem("&Two"); }});
  EXPECT_EQ(clicked, std::vector<std::string>{"Two"});
}

TEST_F(MenusTest, AMenuThatNothingCanCloseRaisesAndLeavesNothingBehind) {
  auto* probe = Add<TProbe>(form, 10, 10, 50, 20);
  probe->SetFocus();
  probe->Msgs.clear();
  steps.clear();
  EXPECT_THROW(menu->Popup(100, 100), EInvalidOperation);
  EXPECT_EQ(ActivePopupMenu(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  Key('X');  // the menu's key filter is gone
  EXPECT_EQ(probe->Count(WM_KEYDOWN), 1);
  // Nor can a menu open while another is.
  Popup({100, 100},
        {[this] { EXPECT_THROW(menu->Popup(0, 0), EInvalidOperation); }, [] { Key(VK_ESCAPE); }});
  EXPECT_TRUE(clicked.empty());
}

TEST_F(MenusTest, TheApplicationTerminatingClosesTheMenu) {
  struct ScopedApplication {
    TApplication* saved = Application;
    ScopedApplication() { Application = new TApplication(nullptr); }
    ~ScopedApplication() {
      delete Application;
      Application = saved;
    }
  } scoped;
  Application->OnIdle = [](TObject*, bool& done) {
    done = false;
    Application->Terminate();
  };
  menu->Popup(100, 100);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(ActivePopupMenu(), nullptr);
}

TEST_F(MenusTest, AMenuWithNothingVisibleDoesNotOpen) {
  auto* empty = new TPopupMenu(form);
  auto* hidden = new TMenuItem(form);
  hidden->SetVisible(false);
  empty->Items()->Add(hidden);
  int popups = 0;
  empty->OnPopup = [&](TObject*) { ++popups; };
  empty->Popup(10, 10);  // returns at once: no step is needed
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(ActivePopupMenu(), nullptr);
}

// ---------------------------------------------------------------------------
// Form files

TEST_F(MenusTest, MenuItemsTravelBelowTheirMenuInFormFiles) {
  RegisterClasses({&TPopupMenu::StaticClass(), &TMenuItem::StaticClass()});
  form->SetName("Form1");
  auto* sub = new TMenuItem(form);
  sub->SetName("Sub");
  sub->SetCaption("&Sub");
  sub->SetChecked(true);
  Item("One")->Add(sub);
  TMemoryStream out;
  out.WriteComponent(form);
  const std::string bytes = out.DataString();

  auto* again = new TForm(nullptr);
  Finally freeAgain{[again] { again->Free(); }};
  TReadOnlyMemoryStream in(bytes.data(), static_cast<int64_t>(bytes.size()));
  in.ReadComponent(again);
  auto* menu2 = dynamic_cast<TPopupMenu*>(again->FindComponent("Menu"));
  ASSERT_NE(menu2, nullptr);
  ASSERT_EQ(menu2->Items()->Count(), 7);
  TMenuItem* one = menu2->Items()->Items(0);
  EXPECT_EQ(one->Name(), "One");
  ASSERT_EQ(one->Count(), 1);
  EXPECT_EQ(one->Items(0)->Caption(), "&Sub");
  EXPECT_TRUE(one->Items(0)->Checked());
  EXPECT_FALSE(menu2->Items()->Items(2)->Enabled());
  EXPECT_FALSE(menu2->Items()->Items(5)->Visible());
  TMemoryStream out2;
  out2.WriteComponent(again);
  EXPECT_EQ(out2.DataString(), bytes);
}

}  // namespace
