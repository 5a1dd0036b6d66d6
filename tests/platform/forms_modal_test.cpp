// Modal forms: the ways a modal loop ends, what it does to the other windows
// on every way out, nested loops, closing, and the dialog frame's close box.
#include <vcl/ExtCtrls.h>

#include <functional>
#include <utility>

#include "controls_fixture.h"

using namespace ctltest;

namespace {

// Fixture with two forms: a shown, non-modal form `other`, used to watch what a modal loop does to
// the other windows, and a hidden form `dialog` with a probe child. Posting WM_USER to the probe
// lets a test act from inside the dialog's modal loop.
class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a fresh window system, so windows, focus and the virtual clock left by
    // an earlier test cannot leak in.
    os::ResetWindowSystem();
    // Clears the destruction counts keyed by name, so a count asserted in one test holds only what
    // that test destroyed.
    destroyed.clear();
    // Saves the application's handler so TearDown can put it back; the recording handler below
    // turns every exception the application handles into a message in errors.
    savedOnException = Application->OnException;
    Application->OnException = [this](TObject*, Exception& e) { errors.push_back(e.Message()); };
    other = new TForm(nullptr);
    other->SetBounds(0, 0, 200, 150);
    // Shown before any modal loop, so it is the active window that each loop must disable and
    // later restore.
    other->Show();
    dialog = new TForm(nullptr);
    dialog->SetName("Dialog");
    dialog->SetBounds(300, 200, 240, 160);
    // Owned by the dialog, so the dialog frees it; a test of OnDestroy counts it as the one owned
    // component.
    probe = new TProbe(dialog);
    probe->SetBounds(10, 10, 50, 30);
    probe->SetParent(dialog);
  }
  void TearDown() override {
    // Tests that free the dialog themselves, or take it over, set the pointer to nullptr so it is
    // not freed twice.
    if (dialog) dialog->Free();
    other->Free();
    Application->OnException = savedOnException;
    // Idle handlers capture locals of a test that ended, so one must not stay installed.
    Application->OnIdle = nullptr;
    os::ResetWindowSystem();
  }

  // Restored in TearDown.
  TExceptionEvent savedOnException;
  // Messages of exceptions routed to Application->OnException, in the order raised.
  std::vector<std::string> errors;
  TForm* other = nullptr;
  TForm* dialog = nullptr;
  TProbe* probe = nullptr;
};

// A fresh application for a test that terminates it: Terminated stays set.
struct ScopedApplication {
  // Initialised before the constructor body replaces Application, so it holds the application that
  // was in place.
  TApplication* saved = Application;
  ScopedApplication() { Application = new TApplication(nullptr); }
  ~ScopedApplication() {
    // Frees whatever application is current at scope exit; a test that deletes Application itself
    // must install a new one first.
    delete Application;
    Application = saved;
  }
};

// One way of ending a modal loop: arrange posts the messages and installs the handlers before
// ShowModal runs.
struct EndCase {
  const char* name;
  std::function<void(TForm* dialog, TProbe* probe)> arrange;
  // The value ShowModal must return.
  TModalResult expected;
  // How many times OnCloseQuery must run before the loop ends, counting refused attempts.
  int closeQueries;
};

TEST_F(ModalTest, LoopEndsEachWayWithOtherWindowsDisabledMeanwhile) {
  // Probe messages carry a modal result in wParam, or 0 to call Close. For example, "OnCloseQuery
  // refuses once" posts mrYes, which is refused on the first query, then mrNo, which is accepted
  // on the second, so the loop returns mrNo after 2 queries.
  const EndCase cases[] = {
      {"ModalResult set by a handler",
       [](TForm*, TProbe* p) { PostMessage(p->Handle(), WM_USER, mrOk, 0); }, mrOk, 1},
      {"Close from a handler", [](TForm*, TProbe* p) { PostMessage(p->Handle(), WM_USER, 0, 0); },
       mrCancel, 1},
      {"WM_CLOSE", [](TForm* d, TProbe*) { PostMessage(d->Handle(), WM_CLOSE, 0, 0); }, mrCancel,
       1},
      {"OnCloseQuery refuses once",
       [](TForm* d, TProbe* p) {
         // n counts the queries; canClose is true only from the second call on.
         d->OnCloseQuery = [n = 0](TObject*, bool& canClose) mutable { canClose = ++n > 1; };
         PostMessage(p->Handle(), WM_USER, mrYes, 0);
         PostMessage(p->Handle(), WM_USER, mrNo, 0);
       },
       mrNo, 2},
      {"OnClose answers caNone once",
       [](TForm* d, TProbe* p) {
         d->OnClose = [n = 0](TObject*, TCloseAction& a) mutable {
           // The first OnClose answers caNone, which keeps the form shown and the loop running;
           // the second leaves the action alone, so the loop ends.
           if (++n == 1) a = caNone;
         };
         PostMessage(p->Handle(), WM_USER, mrYes, 0);
         PostMessage(p->Handle(), WM_USER, mrAbort, 0);
       },
       mrAbort, 2},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one dialog, so the handlers of the previous case are dropped first.
    dialog->OnCloseQuery = nullptr;
    dialog->OnClose = nullptr;
    int queries = 0;
    std::vector<bool> otherEnabled;
    // Records whether `other` is enabled at the moment the loop dispatches the message, then ends
    // the loop with wParam as the modal result, or with Close when wParam is 0.
    probe->OnMessage = [&](TMessage& m) {
      if (m.Msg != WM_USER) return;
      otherEnabled.push_back(IsWindowEnabled(other->Handle()) != FALSE);
      if (m.WParam)
        dialog->SetModalResult(static_cast<TModalResult>(m.WParam));
      else
        dialog->Close();
    };
    c.arrange(dialog, probe);
    // Wraps whatever OnCloseQuery arrange installed, so every query is counted while the case's
    // own answer is kept; this must come after arrange.
    const TCloseQueryEvent query = dialog->OnCloseQuery;
    dialog->OnCloseQuery = [&](TObject* s, bool& canClose) {
      ++queries;
      query(s, canClose);
    };
    EXPECT_EQ(dialog->ShowModal(), c.expected);
    EXPECT_EQ(queries, c.closeQueries);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
    // On every way out the other window is enabled again.
    EXPECT_TRUE(IsWindowEnabled(other->Handle()));
    // Every message handled inside the loop saw the other window disabled.
    for (bool enabled : otherEnabled) EXPECT_FALSE(enabled);
  }
}

TEST_F(ModalTest, TerminateEndsTheLoopWithCancel) {
  // Terminate leaves Terminated set on the application, so it runs on a throwaway application
  // instead of the shared one.
  ScopedApplication app;
  // The fresh application has no handler yet, so exceptions would not reach errors without this.
  Application->OnException = [this](TObject*, Exception& e) { errors.push_back(e.Message()); };
  probe->OnMessage = [&](TMessage& m) {
    if (m.Msg == WM_USER) Application->Terminate();
  };
  PostMessage(probe->Handle(), WM_USER, 0, 0);
  // Terminating the application ends the loop as a cancel.
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
}

TEST_F(ModalTest, TimerEndsTheLoopWhenTheVirtualClockReachesItsInterval) {
  auto* timer = new TTimer(dialog);
  timer->SetInterval(7000);
  DWORD firedAt = 0;
  timer->OnTimer = [&](TObject*) {
    firedAt = GetTickCount();
    dialog->SetModalResult(mrOk);
  };
  // Disabling and enabling the timer restarts its countdown from the current virtual time, which
  // is 0 after the reset in SetUp.
  timer->SetEnabled(false);
  timer->SetEnabled(true);  // the countdown starts now, at 0
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  // The handler ran at 7000 virtual milliseconds, exactly one interval after the restart, and its
  // modal result ended the loop.
  EXPECT_EQ(firedAt, 7000u);
}

TEST_F(ModalTest, TheWindowActiveBeforeIsActiveAgainWithItsFocusAfterTheLoop) {
  auto* edit = new TProbe(other);
  edit->SetBounds(10, 10, 50, 20);
  edit->SetParent(other);
  edit->SetTabStop(true);
  other->SetActiveControl(edit);
  // Preconditions: `other` is active, with the probe focused, before the dialog takes over.
  ASSERT_EQ(GetActiveWindow(), other->Handle());
  ASSERT_EQ(GetFocus(), edit->Handle());
  // Posted before the loop starts, so the loop handles it once it is running and closes with
  // mrCancel.
  PostMessage(dialog->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(GetActiveWindow(), other->Handle());
  EXPECT_EQ(GetFocus(), edit->Handle());
}

TEST_F(ModalTest, HandlerExceptionGoesToTheApplicationAndTheLoopGoesOn) {
  probe->OnMessage = [&](TMessage& m) {
    if (m.Msg != WM_USER) return;
    // The first message throws. The exception must go to OnException, and the loop must keep
    // running so the second message can end it.
    if (m.WParam == 0) throw EInvalidOperation("handler failed");
    dialog->SetModalResult(mrOk);
  };
  PostMessage(probe->Handle(), WM_USER, 0, 0);
  PostMessage(probe->Handle(), WM_USER, 1, 0);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(errors, std::vector<std::string>{"handler failed"});
}

// An exception thrown while the form is being shown must still undo everything the modal loop set
// up.
TEST_F(ModalTest, ExceptionLeavingShowModalHidesTheFormAndEnablesTheOthers) {
  dialog->OnShow = [](TObject*) { throw EInvalidOperation("cannot show"); };
  TForm* f = dialog;
  // The test frees the form itself, so TearDown must not.
  dialog = nullptr;
  try {
    f->ShowModal();
    ADD_FAILURE() << "ShowModal returned";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "cannot show");
    EXPECT_FALSE(f->Visible());
    EXPECT_FALSE(IsWindowVisible(f->Handle()));
    EXPECT_TRUE(IsWindowEnabled(other->Handle()));
    // The modal flag is cleared too, so the form can be shown modally again.
    EXPECT_FALSE(f->FormState().Contains(fsModal));
  }
  f->Free();
}

// Nothing is posted, there is no timer and no idle handler, so no event could ever end the loop;
// ShowModal raises an error naming the form (its Name is "Dialog") instead of waiting forever.
TEST_F(ModalTest, LoopThatNothingCouldEndRaisesInsteadOfHanging) {
  try {
    dialog->ShowModal();
    ADD_FAILURE() << "ShowModal returned";
  } catch (const EInvalidOperation& e) {
    EXPECT_NE(e.Message().find("Dialog"), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(dialog->Visible());
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
}

TEST_F(ModalTest, VisibleDisabledOrModalFormCannotBeShownModally) {
  other->Hide();
  other->Show();
  // `other` is visible, and a visible form is refused.
  EXPECT_THROW(other->ShowModal(), EInvalidOperation);
  dialog->SetEnabled(false);
  EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
  dialog->SetEnabled(true);
  // Inside its own loop the form is visible: a second ShowModal is refused.
  bool idled = false;
  // std::exchange returns the previous flag, so the body runs on the first idle call only. That
  // call tries a nested ShowModal of the same form, records the refusal, then ends the outer loop
  // with mrIgnore.
  Application->OnIdle = [&](TObject*, bool&) {
    if (std::exchange(idled, true)) return;
    try {
      dialog->ShowModal();
    } catch (const EInvalidOperation& e) {
      errors.push_back(e.Message());
    }
    dialog->SetModalResult(mrIgnore);
  };
  EXPECT_EQ(dialog->ShowModal(), mrIgnore);
  EXPECT_EQ(errors, std::vector<std::string>{"Cannot make a visible window modal"});
}

TEST_F(ModalTest, NestedLoopsEndInnerFirstAndRestoreEachLevel) {
  auto* inner = new TForm(dialog);
  inner->SetBounds(50, 50, 100, 100);
  std::vector<std::string> log;
  // On the first idle the inner form is hidden and the log is empty, so the handler starts the
  // inner loop. Inside it, the handler logs the state and ends it with mrYes (logged as 6). Back
  // in the dialog's loop, it logs again and ends that loop with mrNo.
  Application->OnIdle = [&](TObject*, bool& done) {
    // Clearing done asks for further idle calls, so each step runs without waiting for a message.
    done = false;
    if (inner->Visible()) {
      log.push_back(std::string("inner up, dialog ") +
                    (IsWindowEnabled(dialog->Handle()) ? "enabled" : "disabled") + ", other " +
                    (IsWindowEnabled(other->Handle()) ? "enabled" : "disabled"));
      inner->SetModalResult(mrYes);
    } else if (log.empty()) {
      log.push_back("inner " + std::to_string(inner->ShowModal()));
    } else {
      log.push_back(std::string("dialog ") +
                    (IsWindowEnabled(dialog->Handle()) ? "enabled" : "disabled") + ", other " +
                    (IsWindowEnabled(other->Handle()) ? "enabled" : "disabled"));
      dialog->SetModalResult(mrNo);
    }
  };
  EXPECT_EQ(dialog->ShowModal(), mrNo);
  // While the inner loop runs, both outer windows are disabled. After it, only the dialog is
  // enabled again; `other` stays disabled until the dialog's own loop ends.
  EXPECT_EQ(log, (std::vector<std::string>{"inner up, dialog disabled, other disabled", "inner 6",
                                           "dialog enabled, other disabled"}));
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
}

TEST_F(ModalTest, CloseOfAFormThatIsNotModalDoesWhatOnCloseChooses) {
  struct Case {
    TCloseAction action;
    bool visible;
    int freed;
  };
  // For a form that is not modal, OnClose's action decides the outcome: caHide hides it, caNone
  // and caMinimize leave it visible, and only caFree destroys it.
  for (const Case c : {Case{caHide, false, 0}, Case{caNone, true, 0}, Case{caMinimize, true, 0},
                       Case{caFree, false, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.action));
    destroyed.clear();
    auto* f = new TCounted<TForm>(nullptr, "form");
    // Captures c by reference; the lambda is used only within this iteration.
    f->OnClose = [&](TObject*, TCloseAction& a) { a = c.action; };
    f->Show();
    PostMessage(f->Handle(), WM_CLOSE, 0, 0);
    // Delivers the posted WM_CLOSE, and the release that caFree asks for.
    Application->ProcessMessages();
    EXPECT_EQ(destroyed["form"], c.freed);
    if (!c.freed) {
      EXPECT_EQ(f->Visible(), c.visible);
      // Forms that closing did not free are freed here, so every iteration starts clean.
      f->Free();
    }
  }
}

TEST_F(ModalTest, OnDestroyRunsBeforeTheOwnedComponentsAreFreed) {
  int componentsAtDestroy = -1;
  dialog->OnDestroy = [&](TObject* s) {
    // Counts the components still owned when OnDestroy runs; the probe is the only one.
    componentsAtDestroy = static_cast<TComponent*>(s)->ComponentCount();
  };
  dialog->Free();
  // Already freed, so TearDown must skip it.
  dialog = nullptr;
  EXPECT_EQ(componentsAtDestroy, 1);
}

TEST_F(ModalTest, FormsTheApplicationOwnsAreFreedWithIt) {
  ScopedApplication app;
  new TCounted<TForm>(Application, "owned");
  new TCounted<TForm>(Application, "owned");
  // Deleting the application frees both forms it owns. A new application is installed so
  // ScopedApplication's destructor frees that one, not the deleted pointer.
  delete Application;
  Application = new TApplication(nullptr);
  EXPECT_EQ(destroyed["owned"], 2);
}

// ---------------------------------------------------------------------------
// Placement and stacking

TEST_F(ModalTest, ScreenCenterOverridesTheStoredPlaceWhenShown) {
  dialog->SetPosition(poScreenCenter);
  dialog->SetBounds(10, 10, 300, 201);
  dialog->Show();
  // The screen is 1024 x 768, so the left is (1024 - 300) / 2 = 362 and the top is (768 - 201) / 2
  // = 283, giving right 662 and bottom 484.
  EXPECT_EQ(dialog->BoundsRect(), Rect((1024 - 300) / 2, (768 - 201) / 2, 662, 484));
  dialog->Hide();
  dialog->SetPosition(poDesigned);
  dialog->SetBounds(10, 10, 300, 201);
  dialog->Show();
  // With poDesigned the stored bounds are kept as set.
  EXPECT_EQ(dialog->BoundsRect(), Rect(10, 10, 310, 211));
}

TEST_F(ModalTest, StayOnTopFormStaysAboveANormalWindowBroughtToTheTop) {
  other->SetColor(clRed);
  dialog->SetColor(clBlue);
  dialog->SetBounds(100, 100, 200, 150);
  dialog->SetFormStyle(fsStayOnTop);
  dialog->Show();
  other->SetBounds(0, 0, 400, 400);
  // Brings the red form, now 400 x 400 and covering the dialog, to the top of the z-order.
  SetWindowPos(other->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  os::ProcessMessages();
  const TPoint inside = dialog->ClientToScreen(TPoint{20, 20});
  // The stay-on-top dialog still shows blue over the raised window.
  EXPECT_EQ(os::ScreenPixel(inside.X, inside.Y), RGB(0, 0, 255));
  dialog->SetFormStyle(fsNormal);
  SetWindowPos(other->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  os::ProcessMessages();
  // Once it is a normal form, raising the red window covers it.
  EXPECT_EQ(os::ScreenPixel(inside.X, inside.Y), RGB(255, 0, 0));
}

// ---------------------------------------------------------------------------
// Form files

std::string Write(TComponent* c) {
  TMemoryStream out;
  out.WriteComponent(c);
  return out.DataString();
}

// Converts a binary form stream to its text form.
std::string AsText(const std::string& bytes) {
  TReadOnlyMemoryStream in(bytes.data(), static_cast<int64_t>(bytes.size()));
  TMemoryStream out;
  ObjectBinaryToText(&in, &out);
  return out.DataString();
}

TEST_F(ModalTest, PixelsPerInchAndTextHeightAreWrittenLastAndRoundTrip) {
  TForm f(nullptr);
  f.SetName("About");
  f.SetBorderStyle(bsDialog);
  f.SetBorderIcons(TBorderIcons{biSystemMenu});
  f.SetPosition(poScreenCenter);
  f.SetFormStyle(fsStayOnTop);
  f.Font()->SetName("MS Sans Serif");
  f.Font()->SetHeight(-11);
  const std::string bytes = Write(&f);
  const std::string text = AsText(bytes);
  // Position, PixelsPerInch and TextHeight must be the last properties written, right before the
  // end line.
  const std::string tail =
      "  Position = poScreenCenter\n  PixelsPerInch = 96\n  TextHeight = 13\nend\n";
  EXPECT_NE(text.find("  BorderIcons = [biSystemMenu]\n  BorderStyle = bsDialog\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("FormStyle = fsStayOnTop"), std::string::npos) << text;
  // std::min keeps substr's start in range when the text is shorter than the tail.
  EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail) << text;

  TForm back(nullptr);
  TReadOnlyMemoryStream in(bytes.data(), static_cast<int64_t>(bytes.size()));
  in.ReadComponent(&back);
  EXPECT_EQ(back.BorderIcons(), TBorderIcons{biSystemMenu});
  EXPECT_EQ(back.FormStyle(), fsStayOnTop);
  // Reading then writing gives back the same bytes.
  EXPECT_EQ(Write(&back), bytes);
}

TEST_F(ModalTest, FormReadAtAnotherResolutionKeepsItsSizesAndWritesItBack) {
  TForm src(nullptr);
  src.SetBounds(17, 19, 333, 222);
  const std::string bytes = Write(&src);
  const std::string at96 = "PixelsPerInch = 96";
  std::string text = AsText(bytes);
  ASSERT_NE(text.find(at96), std::string::npos) << text;
  // Only the recorded resolution changes; the text goes back through ObjectTextToBinary to become
  // binary input.
  text.replace(text.find(at96), at96.size(), "PixelsPerInch = 120");
  TReadOnlyMemoryStream tin(text.data(), static_cast<int64_t>(text.size()));
  TMemoryStream bin;
  ObjectTextToBinary(&tin, &bin);
  TForm back(nullptr);
  const std::string changed = bin.DataString();
  TReadOnlyMemoryStream in(changed.data(), static_cast<int64_t>(changed.size()));
  in.ReadComponent(&back);
  EXPECT_EQ(back.PixelsPerInch(), 120);
  // A form read at 120 pixels per inch keeps the bounds written at 96; they are not scaled.
  EXPECT_EQ(back.BoundsRect(), src.BoundsRect());
  // Written again at 120, the stream has the same length as the original.
  EXPECT_EQ(Write(&back).size(), bytes.size());
}

// ---------------------------------------------------------------------------
// The dialog frame and its close box

class CloseBoxTest : public ModalTest {
 protected:
  void SetUp() override {
    ModalTest::SetUp();
    // A dialog border with the system-menu icon gives a caption with a close box and no sizing
    // frame.
    dialog->SetBorderStyle(bsDialog);
    dialog->SetBorderIcons(TBorderIcons{biSystemMenu});
    dialog->SetCaption("Hello");
  }
  // The close box: 16 x 14 pixels, two in from the caption's top and right.
  TRect Box() const {
    TRect w;
    GetWindowRect(dialog->Handle(), &w);
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    // Right edge = window right - frame - 2, and the box is 16 wide; top = window top + frame + 2,
    // bottom = window top + frame + 16, so 14 high. With a frame of 3 and a window right of 540,
    // the box spans x 519 to 535.
    return TRect{w.Right - frame - 2 - 16, w.Top + frame + 2, w.Right - frame - 2,
                 w.Top + frame + 16};
  }
  TPoint Centre() const {
    const TRect b = Box();
    return TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  }
  COLORREF Px(int x, int y) const { return os::ScreenPixel(x, y); }
  bool Pressed() const {
    const TRect b = Box();
    // A raised box has the light colour at its top-left pixel and a pressed box has the dark
    // shadow there, so one pixel tells the two states apart.
    return Px(b.Left, b.Top) == GetSysColor(COLOR_3DDKSHADOW);
  }
};

TEST_F(CloseBoxTest, RaisedButtonWithACrossAndNoSizingFrame) {
  dialog->Show();
  os::ProcessMessages();
  const TRect b = Box();
  // Raised edge: light, then highlight inside it at the top-left; dark shadow, then shadow inside
  // it at the bottom-right.
  EXPECT_EQ(Px(b.Left, b.Top), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(Px(b.Left + 1, b.Top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Px(b.Right - 1, b.Bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(Px(b.Right - 2, b.Bottom - 2), GetSysColor(COLOR_BTNSHADOW));
  const TPoint c = Centre();
  EXPECT_EQ(Px(c.X, c.Y), GetSysColor(COLOR_BTNTEXT));
  // Near the bottom-left corner inside the edge only the face colour is drawn, not the cross.
  EXPECT_EQ(Px(b.Left + 3, b.Bottom - 3), GetSysColor(COLOR_BTNFACE));
  // The caption shows the text in the caption text colour, left of the box.
  TRect w;
  GetWindowRect(dialog->Handle(), &w);
  int textPixels = 0;
  for (int y = b.Top; y < b.Bottom; ++y)
    for (int x = w.Left; x < b.Left; ++x) textPixels += Px(x, y) == GetSysColor(COLOR_CAPTIONTEXT);
  // More than 10 caption-text pixels in the box's rows, left of the box, shows the caption was
  // drawn there.
  EXPECT_GT(textPixels, 10);

  struct Hit {
    TPoint pt;
    LRESULT code;
  };
  // The close box hits as HTCLOSE and the caption 20 pixels to its left as HTCAPTION. Corners and
  // edges hit as plain HTBORDER, not as sizing codes.
  for (const Hit& h :
       {Hit{c, HTCLOSE}, Hit{TPoint{b.Left - 20, c.Y}, HTCAPTION},
        Hit{TPoint{w.Left, w.Top}, HTBORDER}, Hit{TPoint{w.Right - 1, w.Bottom - 1}, HTBORDER},
        Hit{TPoint{w.Left + 1, (w.Top + w.Bottom) / 2}, HTBORDER}})
    EXPECT_EQ(SendMessage(dialog->Handle(), WM_NCHITTEST, 0, PackPoint(h.pt.X, h.pt.Y)), h.code);

  // Without biSystemMenu there is no box.
  dialog->SetBorderIcons(TBorderIcons{});
  os::ProcessMessages();
  // Once the system-menu icon is gone, the box's old centre is ordinary caption.
  EXPECT_EQ(SendMessage(dialog->Handle(), WM_NCHITTEST, 0, PackPoint(c.X, c.Y)), HTCAPTION);
}

TEST_F(CloseBoxTest, PressedWhileTheMouseStaysOverItAndReleaseOverItCloses) {
  std::vector<int> mouseEvents;
  // Any call would mean mouse events on the close box reached the form's client handlers.
  dialog->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    mouseEvents.push_back(1);
  };
  dialog->Show();
  os::ProcessMessages();
  os::MouseMove(Centre());
  os::MouseDown(os::MouseButton::Left);
  EXPECT_TRUE(Pressed());
  // When pressed, the cross is drawn one pixel down and to the right.
  EXPECT_EQ(Px(Centre().X + 1, Centre().Y + 1), GetSysColor(COLOR_BTNTEXT));  // the cross moved
  os::MouseMove(TPoint{Box().Left - 30, Centre().Y});
  // Leaving the box while the button is held draws it raised again.
  EXPECT_FALSE(Pressed());
  // Released away from the box: nothing closes.
  os::MouseUp(os::MouseButton::Left);
  EXPECT_TRUE(dialog->Visible());
  os::MouseMove(Centre());
  os::MouseDown(os::MouseButton::Left);
  os::MouseMove(TPoint{Box().Left - 30, Centre().Y});
  // Coming back over it while still holding the button presses it again.
  os::MouseMove(Centre());
  EXPECT_TRUE(Pressed());
  os::MouseUp(os::MouseButton::Left);
  EXPECT_FALSE(dialog->Visible());
  EXPECT_TRUE(mouseEvents.empty());
  // The release also ends the mouse capture taken for the press.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CloseBoxTest, ClickOnTheCloseBoxEndsAModalLoopWithCancel) {
  bool idled = false;
  Application->OnIdle = [&](TObject*, bool& done) {
    // Only the first idle call clicks; done is cleared so the loop calls idle again rather than
    // waiting for a message.
    if (std::exchange(idled, true)) return;
    done = false;
    os::Click(Centre());
  };
  // The close box ends a modal loop like WM_CLOSE, with mrCancel.
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

// ---------------------------------------------------------------------------
// TTimer

class TimerTest : public ModalTest {
 protected:
  // Each timer records the virtual time at which it fires. Disabling and enabling it starts its
  // countdown at the current virtual time.
  TTimer* Make(uint32_t interval) {
    auto* t = new TTimer(dialog);
    t->SetInterval(interval);
    t->OnTimer = [this](TObject*) { fired.push_back(GetTickCount()); };
    t->SetEnabled(false);
    t->SetEnabled(true);
    return t;
  }
  void Advance(DWORD ms) {
    // Moves the virtual clock, then dispatches whatever timer messages the move produced.
    os::AdvanceClock(ms);
    os::ProcessMessages();
  }
  std::vector<DWORD> fired;
};

TEST_F(TimerTest, FiresOnceAfterAJumpAndCountsTheNextFromThen) {
  Make(100);
  Advance(99);
  EXPECT_TRUE(fired.empty());
  // The clock reaches 350: the timer was due at 100, 200 and 300, but only one WM_TIMER is
  // delivered, at 350.
  Advance(251);  // three periods passed: one WM_TIMER
  Advance(99);
  // The next countdown starts at 350, so 449 is still too early.
  EXPECT_EQ(fired, std::vector<DWORD>{350});
  Advance(1);
  EXPECT_EQ(fired, (std::vector<DWORD>{350, 450}));
}

TEST_F(TimerTest, SettingIntervalOrEnabledRestartsTheCountdown) {
  TTimer* t = Make(100);
  Advance(60);
  // Changing the interval at 60 restarts the countdown: 60 + 80 = 140.
  t->SetInterval(80);  // due at 140
  Advance(70);
  t->SetEnabled(false);
  // Re-enabling at 130 restarts it again: 130 + 70 = 210.
  t->SetEnabled(true);  // due at 210
  Advance(70);
  EXPECT_TRUE(fired.empty());
  Advance(10);
  EXPECT_EQ(fired, std::vector<DWORD>{210});
}

TEST_F(TimerTest, DoesNotRunWithoutIntervalHandlerOrEnabledNorAtDesignTime) {
  const std::function<void(TTimer*)> stoppers[] = {
      [](TTimer* t) { t->SetInterval(0); },
      [](TTimer* t) { t->SetOnTimer(nullptr); },
      [](TTimer* t) { t->SetEnabled(false); },
      [](TTimer* t) {
        // At design time even a restart through SetInterval does not start the timer.
        t->SetDesigning(true);
        t->SetInterval(50);
      },
  };
  for (const auto& stop : stoppers) {
    TTimer* t = Make(100);
    stop(t);
    Advance(1000);
    // Each timer is freed before the next case, so only the stopped one is running during the
    // advance.
    t->Free();
  }
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, OnTimerExceptionGoesToTheApplication) {
  TTimer* t = Make(100);
  t->OnTimer = [](TObject*) { throw EInvalidOperation("timer failed"); };
  t->SetEnabled(false);
  // Re-enabling restarts the countdown after the handler is replaced, so it is due at 100.
  t->SetEnabled(true);
  Advance(100);
  EXPECT_EQ(errors, std::vector<std::string>{"timer failed"});
  EXPECT_EQ(t->Interval(), 100u);
  // The exception stops neither the timer nor its settings.
  EXPECT_TRUE(t->Enabled());
}

}  // namespace
