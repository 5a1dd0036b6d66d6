// Keyboard input, the focus and activation: key messages and their
// characters, the key state, dialog keys, Tab order, disabled windows,
// switching between forms and the form's ActiveControl.
#include "../form_bytes.h"
#include "controls_fixture.h"

using namespace ctltest;

namespace {

// A windowed control that records its key messages as they leave the
// library's handling (a key used up arrives as 0), answers WM_GETDLGCODE
// and CM_WANTSPECIALKEY as told, and answers CM_DIALOGKEY for one key, as a
// button does for Enter.
class TKeyProbe : public TWinControl {
 public:
  // csAcceptsControls lets a probe act as a container for other probes, as the pane in the tests
  // below does.
  explicit TKeyProbe(TComponent* owner) : TWinControl(owner) {
    FControlStyle.Include(csAcceptsControls);
    SetTabStop(true);
  }
  // One key message as it left the library, compared field by field.
  struct Entry {
    UINT Msg;
    WPARAM Key;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> Keys;
  // Every CM_DIALOGKEY this control was offered, in order.
  std::vector<WPARAM> DialogKeys;
  // The answer to WM_GETDLGCODE, such as DLGC_WANTALLKEYS to receive Return and Tab itself.
  LRESULT DlgCode = 0;
  // The answer to CM_WANTSPECIALKEY: 1 when true, 0 otherwise.
  bool WantsSpecial = false;
  WPARAM Takes = 0;  // the dialog key this control uses

 protected:
  // WM_GETDLGCODE and CM_WANTSPECIALKEY are answered here and return early, so TWinControl never
  // sees them. CM_DIALOGKEY returns 1 only for Takes. Any other dialog key falls through to the
  // base.
  void Dispatch(TMessage& m) override {
    switch (m.Msg) {
      case WM_GETDLGCODE:
        m.Result = DlgCode;
        return;
      case CM_WANTSPECIALKEY:
        m.Result = WantsSpecial ? 1 : 0;
        return;
      case CM_DIALOGKEY:
        DialogKeys.push_back(m.WParam);
        // A Takes of 0 means the control uses no dialog key.
        if (Takes && m.WParam == Takes) {
          m.Result = 1;
          return;
        }
        break;
      default:
        break;
    }
    TWinControl::Dispatch(m);
    // Logged after the base handling, so the entry shows the key as the library left it. For
    // example, a key set to 0 by OnKeyDown is logged as 0.
    if ((m.Msg >= WM_KEYFIRST && m.Msg <= WM_KEYLAST)) Keys.push_back(Entry{m.Msg, m.WParam});
  }
};

using E = TKeyProbe::Entry;

// "nil" when the handle is null or belongs to no library control.
std::string NameOf(HWND h) {
  TWinControl* c = FindControl(h);
  return c ? c->Name() : "nil";
}

// Presses in order and releases in reverse. {VK_SHIFT, VK_TAB} gives Shift down, Tab down, Tab up,
// Shift up.
void Press(std::initializer_list<int> chord) {
  for (int k : chord) os::KeyDown(k);
  for (auto it = std::rbegin(chord); it != std::rend(chord); ++it) os::KeyUp(*it);
}

class InputKeys : public ControlsTest {
 protected:
  // Each probe is 40 by 40 at top 10. Callers use l to keep siblings apart, for example 0, 50,
  // 100.
  TKeyProbe* Probe(TWinControl* parent, const char* name, int l = 0) {
    auto* p = Add<TKeyProbe>(parent, l, 10, 40, 40);
    p->SetName(name);
    return p;
  }
};

TEST_F(InputKeys, KeysArriveAsDownCharUpWithTheCharacterOfTheLayout) {
  TKeyProbe* p = Probe(form, "P");
  // Lets the probe receive Return and the other keys a dialog would otherwise take.
  p->DlgCode = DLGC_WANTALLKEYS;
  ShowForm();
  p->SetFocus();
  struct Case {
    std::vector<int> chord;
    std::vector<E> expected;
  };
  // Ctrl+C yields character 3. Alt turns every message into its WM_SYS form, and Delete yields no
  // character at all.
  const Case cases[] = {
      {{'A'}, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}},
      {{VK_SHIFT, '1'},
       {{WM_KEYDOWN, VK_SHIFT},
        {WM_KEYDOWN, '1'},
        {WM_CHAR, '!'},
        {WM_KEYUP, '1'},
        {WM_KEYUP, VK_SHIFT}}},
      {{VK_CONTROL, 'C'},
       {{WM_KEYDOWN, VK_CONTROL},
        {WM_KEYDOWN, 'C'},
        {WM_CHAR, 3},
        {WM_KEYUP, 'C'},
        {WM_KEYUP, VK_CONTROL}}},
      {{VK_MENU, 'X'},
       {{WM_SYSKEYDOWN, VK_MENU},
        {WM_SYSKEYDOWN, 'X'},
        {WM_SYSCHAR, 'x'},
        {WM_SYSKEYUP, 'X'},
        {WM_SYSKEYUP, VK_MENU}}},
      {{VK_RETURN}, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}, {WM_KEYUP, VK_RETURN}}},
      {{VK_OEM_7}, {{WM_KEYDOWN, VK_OEM_7}, {WM_CHAR, '\''}, {WM_KEYUP, VK_OEM_7}}},
      {{VK_DELETE}, {{WM_KEYDOWN, VK_DELETE}, {WM_KEYUP, VK_DELETE}}},
  };
  for (const Case& c : cases) {
    p->Keys.clear();
    for (int k : c.chord) os::KeyDown(k);
    for (auto it = c.chord.rbegin(); it != c.chord.rend(); ++it) os::KeyUp(*it);
    EXPECT_EQ(p->Keys, c.expected) << "chord starting with " << c.chord.front();
  }
  p->Keys.clear();
  // A typed character with no key arrives between VK_PACKET down and up.
  os::TypeChar(200);
  EXPECT_EQ(p->Keys,
            (std::vector<E>{{WM_KEYDOWN, VK_PACKET}, {WM_CHAR, 200}, {WM_KEYUP, VK_PACKET}}));
}

TEST_F(InputKeys, KeyEventsSeeTheShiftStateAndCanChangeOrSwallowTheKey) {
  TKeyProbe* p = Probe(form, "P");
  ShowForm();
  p->SetFocus();
  std::vector<TShiftState> shifts;
  // Records the shift state of every key down. Setting Q to 0 makes the down arrive as 0, while
  // its WM_CHAR still comes as 'q'.
  p->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
    shifts.push_back(shift);
    if (key == 'Q') key = 0;
  };
  // Characters can be changed, 'a' into 'b', or cleared to 0, which still leaves a WM_CHAR of 0 in
  // the log.
  p->OnKeyPress = [&](TObject*, char& key) {
    if (key == 'a') key = 'b';
    if (key == 'z') key = 0;
  };
  Press({VK_SHIFT, VK_CONTROL, 'K'});
  EXPECT_TRUE(shifts.back().Contains(ssShift) && shifts.back().Contains(ssCtrl));
  EXPECT_FALSE(shifts.back().Contains(ssAlt));
  // Shift and Ctrl were released by the previous Press, so only Alt is in this state.
  Press({VK_MENU, 'K'});
  EXPECT_TRUE(shifts.back().Contains(ssAlt));
  EXPECT_FALSE(shifts.back().Contains(ssShift));
  p->Keys.clear();
  Press({'Q'});
  Press({'A'});
  Press({'Z'});
  EXPECT_EQ(p->Keys, (std::vector<E>{{WM_KEYDOWN, 0},
                                     {WM_CHAR, 'q'},
                                     {WM_KEYUP, 'Q'},
                                     {WM_KEYDOWN, 'A'},
                                     {WM_CHAR, 'b'},
                                     {WM_KEYUP, 'A'},
                                     {WM_KEYDOWN, 'Z'},
                                     {WM_CHAR, 0},
                                     {WM_KEYUP, 'Z'}}));
}

TEST_F(InputKeys, GetKeyStateFollowsEveryKey) {
  ShowForm();
  // Each key reads as up before, down (negative) while held, and up again after release.
  for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU, int{'A'}, VK_F1}) {
    EXPECT_GE(GetKeyState(vk), 0) << vk;
    os::KeyDown(vk);
    EXPECT_LT(GetKeyState(vk), 0) << vk;
    os::KeyUp(vk);
    EXPECT_GE(GetKeyState(vk), 0) << vk;
  }
}

TEST_F(InputKeys, TabAndShiftTabFollowTheTabOrderThroughNestedControls) {
  TKeyProbe* a = Probe(form, "A");
  TKeyProbe* pane = Probe(form, "Pane", 50);
  pane->SetTabStop(false);
  TKeyProbe* p1 = Probe(pane, "P1");
  TKeyProbe* p2 = Probe(pane, "P2");
  Probe(pane, "P3");
  TKeyProbe* n = Probe(form, "N", 100);
  TKeyProbe* h = Probe(form, "H", 150);
  TKeyProbe* z = Probe(form, "Z", 200);
  p2->SetEnabled(false);
  n->SetTabStop(false);
  h->SetVisible(false);
  // Layout: A, Pane (not a stop) holding P1, disabled P2 and P3, N (not a stop), hidden H, and Z
  // moved first in the order.
  z->SetTabOrder(0);
  (void)a;
  (void)p1;
  ShowForm();
  // On activation the focus goes to the first tab stop, which is Z because of its tab order 0.
  EXPECT_EQ(NameOf(GetFocus()), "Z");  // the first tab stop on activation
  EXPECT_EQ(form->ActiveControl(), z);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Press({VK_TAB});
    seen.push_back(NameOf(GetFocus()));
  }
  // Tab goes into Pane's children, skips the disabled P2, skips N and the hidden H, and wraps from
  // P3 back to Z.
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "P1", "P3", "Z"}));
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    Press({VK_SHIFT, VK_TAB});
    seen.push_back(NameOf(GetFocus()));
  }
  // Shift+Tab from Z walks the same order backwards.
  EXPECT_EQ(seen, (std::vector<std::string>{"P3", "P1", "A"}));
  // The arrows move among siblings only, tab stops or not.
  p1->SetFocus();
  // From P1 the arrow skips the disabled P2 to P3, then wraps to P1 among Pane's children.
  Press({VK_DOWN});
  EXPECT_EQ(NameOf(GetFocus()), "P3");
  Press({VK_DOWN});
  EXPECT_EQ(NameOf(GetFocus()), "P1");
  // Ctrl+Tab is no focus key: the control gets it.
  p1->Keys.clear();
  // Ctrl+Tab leaves the focus on P1, and P1 receives the Tab key down.
  Press({VK_CONTROL, VK_TAB});
  EXPECT_EQ(NameOf(GetFocus()), "P1");
  EXPECT_NE(std::find(p1->Keys.begin(), p1->Keys.end(), E{WM_KEYDOWN, VK_TAB}), p1->Keys.end());
}

TEST_F(InputKeys, DialogKeysReachNestedControlsUnlessTheFocusedOneWantsThem) {
  TKeyProbe* edit = Probe(form, "Edit");
  TKeyProbe* pane = Probe(form, "Pane", 50);
  TKeyProbe* button = Probe(pane, "Button");
  // The button inside Pane uses Return, as a default button would.
  button->Takes = VK_RETURN;
  ShowForm();
  edit->SetFocus();
  struct Case {
    LRESULT dlgCode;
    bool wantsSpecial;
    bool buttonHears;
  };
  // Return is offered as a dialog key unless the focused control asks for it, with
  // DLGC_WANTALLKEYS or CM_WANTSPECIALKEY. DLGC_WANTARROWS alone does not keep it.
  const Case cases[] = {
      {0, false, true},
      {DLGC_WANTARROWS, false, true},
      {DLGC_WANTALLKEYS, false, false},
      {0, true, false},
  };
  for (const Case& c : cases) {
    edit->DlgCode = c.dlgCode;
    edit->WantsSpecial = c.wantsSpecial;
    edit->Keys.clear();
    button->DialogKeys.clear();
    Press({VK_RETURN});
    EXPECT_EQ(button->DialogKeys,
              c.buttonHears ? std::vector<WPARAM>{VK_RETURN} : std::vector<WPARAM>{})
        << c.dlgCode << " " << c.wantsSpecial;
    // A key the button used is not dispatched to the focused control.
    const bool editGotIt = std::find(edit->Keys.begin(), edit->Keys.end(),
                                     E{WM_KEYDOWN, VK_RETURN}) != edit->Keys.end();
    // The focused control gets Return exactly when the button did not hear it.
    EXPECT_EQ(editGotIt, !c.buttonHears);
  }
  // A key no control uses goes on to the focused control.
  edit->DlgCode = 0;
  edit->Keys.clear();
  Press({VK_ESCAPE});
  // Escape is offered as a dialog key, no control takes it, and so it reaches the focused control.
  EXPECT_EQ(edit->Keys.front(), (E{WM_KEYDOWN, VK_ESCAPE}));
}

TEST_F(InputKeys, DisabledWindowsGetNoKeysAndNoMouse) {
  TKeyProbe* p = Probe(form, "P");
  TKeyProbe* q = Probe(form, "Q", 100);
  ShowForm();
  p->SetFocus();
  // Disabling the focused control moves the focus to its form.
  p->SetEnabled(false);
  EXPECT_EQ(GetFocus(), form->Handle());
  // The system refuses the focus for a disabled window and returns no previous focus.
  EXPECT_EQ(SetFocus(p->Handle()), nullptr);
  // The library's SetFocus raises instead of failing quietly.
  EXPECT_THROW(p->SetFocus(), EInvalidOperation);
  // A click on the disabled control goes to its parent.
  p->Keys.clear();
  std::vector<UINT> mouse;
  p->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    mouse.push_back(WM_LBUTTONDOWN);
  };
  // OnMouseDown of the disabled control must not fire.
  os::Click(p->ClientToScreen(TPoint{5, 5}));
  EXPECT_TRUE(mouse.empty());
  // Nothing reaches a window in a disabled form, not even with the capture.
  q->SetFocus();
  SetCapture(q->Handle());
  // Disabling the form blocks its windows even though q holds both the focus and the capture.
  EnableWindow(form->Handle(), FALSE);
  q->Keys.clear();
  // Shares the same handler, so the mouse vector catches either control.
  q->OnMouseDown = p->OnMouseDown;
  Press({'A'});
  os::Click(q->ClientToScreen(TPoint{5, 5}));
  EXPECT_TRUE(q->Keys.empty());
  EXPECT_TRUE(mouse.empty());
  ReleaseCapture();
}

TEST_F(InputKeys, ActivationSwitchesFormsAndEachKeepsItsActiveControl) {
  TKeyProbe* a = Probe(form, "A");
  TKeyProbe* b = Probe(form, "B", 100);
  ShowForm();
  b->SetFocus();
  auto* other = new TForm(nullptr);
  // Frees the second form when the test leaves, even after a failed assertion.
  Finally freeOther{[&] { other->Free(); }};
  other->SetBounds(500, 0, 200, 200);
  auto* c = new TKeyProbe(other);
  c->SetBounds(0, 0, 40, 40);
  c->SetParent(other);
  other->Show();
  os::ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), other->Handle());
  EXPECT_EQ(GetFocus(), c->Handle());
  // Activating another form leaves form's ActiveControl unchanged.
  EXPECT_EQ(form->ActiveControl(), b);
  // A click on the inactive form activates it and gives the focus back to
  // its ActiveControl, then to what was clicked if it takes the focus.
  os::Click(TPoint{300, 250});
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(GetFocus(), b->Handle());
  // Focusing a control of the inactive form activates it.
  c->SetFocus();
  EXPECT_EQ(GetActiveWindow(), other->Handle());
  // Hidden, the active form hands the activation over; so does a
  // disabled one, and one closed with Alt+F4.
  other->Hide();
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(GetFocus(), b->Handle());
  other->Show();
  EnableWindow(other->Handle(), FALSE);
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EnableWindow(other->Handle(), TRUE);
  SetActiveWindow(other->Handle());
  // Alt+F4 hides the active form, and the activation goes back to form.
  Press({VK_MENU, VK_F4});
  EXPECT_FALSE(other->Visible());
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  (void)a;
}

TEST_F(InputKeys, ActiveControlFollowsTheFocusAndForgetsAFreedControl) {
  TKeyProbe* a = Probe(form, "A");
  TKeyProbe* b = Probe(form, "B", 100);
  // Set before the form shows, so the focus lands on b when the form is activated.
  form->SetActiveControl(b);  // before showing: focused on activation
  ShowForm();
  EXPECT_EQ(GetFocus(), b->Handle());
  form->SetActiveControl(a);  // while active: focuses
  EXPECT_EQ(GetFocus(), a->Handle());
  b->SetFocus();
  EXPECT_EQ(form->ActiveControl(), b);
  std::vector<std::string> events;
  a->OnEnter = [&](TObject*) { events.push_back("enter A"); };
  b->OnExit = [&](TObject*) { events.push_back("exit B"); };
  a->SetFocus();
  // The control losing the focus hears OnExit before the new one hears OnEnter.
  EXPECT_EQ(events, (std::vector<std::string>{"exit B", "enter A"}));
  b->SetVisible(false);
  // A hidden control cannot become ActiveControl, and the old value stays.
  EXPECT_THROW(form->SetActiveControl(b), EInvalidOperation);
  EXPECT_EQ(form->ActiveControl(), a);
  a->Free();
  // Freeing the ActiveControl clears it and leaves the focus on the form itself.
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(GetFocus(), form->Handle());
}

TEST_F(InputKeys, ActiveControlIsStoredByNameAndReadBack) {
  // The reader creates components from their class names, so both classes must be registered
  // first.
  RegisterClasses({&TForm::StaticClass(), &TScrollBox::StaticClass()});
  form->SetName("Dialog");
  auto* first = Add<TScrollBox>(form, 0, 0, 50, 50);
  first->SetName("First");
  auto* second = Add<TScrollBox>(form, 60, 0, 50, 50);
  second->SetName("Second");
  form->SetActiveControl(second);
  // The form is written as text, where ActiveControl is stored as the control's name.
  const std::string text = formtest::WriteToString(form, sofText);
  EXPECT_NE(text.find("ActiveControl = Second"), std::string::npos) << text;
  auto* read = dynamic_cast<TForm*>(formtest::ReadFromString(text));
  ASSERT_NE(read, nullptr);
  Finally freeRead{[&] { read->Free(); }};
  ASSERT_NE(read->ActiveControl(), nullptr);
  EXPECT_EQ(read->ActiveControl()->Name(), "Second");
  // Writing the read form again gives the same text, so the name was resolved back to the control.
  EXPECT_EQ(formtest::WriteToString(read, sofText), text);
  (void)first;
}

}  // namespace
