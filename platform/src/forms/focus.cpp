// A form's focus: its ActiveControl, which control has the focus, focusing
// on activation, and the dialog keys that move the focus.
#include <vector>

#include "vcl/Forms.h"

namespace {

const char* const kCannotFocus = "Cannot focus a disabled or invisible window";

bool IsActive(const TCustomForm* form) {
  return form->HandleAllocated() && GetActiveWindow() == form->WindowHandle();
}

}  // namespace

void TCustomForm::SetActiveField(TWinControl* control) {
  if (FActiveControl == control) return;
  FActiveControl = control;
  if (control) control->FreeNotification(this);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  const bool loading = FComponentState.Contains(csLoading);
  if (control &&
      (control == this || GetParentForm(control) != this || (!loading && !control->CanFocus())))
    throw EInvalidOperation(kCannotFocus);
  SetActiveField(control);
  if (!loading && control && IsActive(this)) ::SetFocus(control->Handle());
}

void TCustomForm::FocusControl(TWinControl* control) {
  SetActiveControl(control);
  if (IsActive(this)) return;
  // Focusing a control of an inactive form activates the form, which
  // focuses its ActiveControl.
  if (!Showing() || !Enabled()) throw EInvalidOperation(kCannotFocus);
  SetActiveWindow(Handle());
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
  if (FComponentState.Contains(csDestroying) || control == FFocusedControl) return true;
  TWinControl* previous = FFocusedControl;
  FFocusedControl = control;
  if (control) control->FreeNotification(this);
  SetActiveField(control == this ? nullptr : control);
  // Leave the controls that hold the old focus but not the new one, inner
  // first; enter those that hold the new one but not the old, outer first.
  // A control being freed is left without telling it.
  for (TWinControl* c = previous; c && c != this && !c->ContainsControl(control); c = c->Parent())
    if (!c->ComponentState().Contains(csDestroying)) c->Perform(CM_EXIT, 0, 0);
  std::vector<TWinControl*> entered;
  for (TWinControl* c = control; c && c != this && !(previous && c->ContainsControl(previous));
       c = c->Parent())
    entered.push_back(c);
  for (auto it = entered.rbegin(); it != entered.rend(); ++it) (*it)->Perform(CM_ENTER, 0, 0);
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
  return true;
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FActiveControl) FActiveControl = nullptr;
  if (component == FFocusedControl) FFocusedControl = nullptr;
}

// Activated, the form focuses its ActiveControl, or else its first tab
// stop, or else itself.
void TCustomForm::WMActivate(TMessage& m) {
  if (LOWORD(m.WParam) == WA_INACTIVE) return;
  if (FActiveControl && FActiveControl->CanFocus()) {
    ::SetFocus(FActiveControl->Handle());
    return;
  }
  if (TWinControl* first = FindNextControl(nullptr, true, true, false)) {
    SetActiveField(first);
    ::SetFocus(first->Handle());
    return;
  }
  DefaultHandler(m);
}

// Tab and Shift+Tab (without Ctrl or Alt) move the focus along the tab
// stops; the arrows move it among the focused control's siblings. Any other
// key goes to the controls.
void TCustomForm::CMDialogKey(TMessage& m) {
  const TShiftState shift = KeyDataToShiftState(m.LParam);
  const bool plain = !shift.Contains(ssAlt) && !shift.Contains(ssCtrl);
  switch (m.WParam) {
    case VK_TAB:
      if (!plain) break;
      SelectNext(FActiveControl, !shift.Contains(ssShift), true);
      m.Result = 1;
      return;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (!plain || !FActiveControl || !FActiveControl->Parent()) break;
      FActiveControl->Parent()->SelectNext(FActiveControl,
                                           m.WParam == VK_RIGHT || m.WParam == VK_DOWN, false);
      m.Result = 1;
      return;
    default:
      break;
  }
  TScrollingWinControl::Dispatch(m);
}

bool TCustomForm::DispatchFocus(TMessage& m) {
  switch (m.Msg) {
    case WM_ACTIVATE:
      WMActivate(m);
      return true;
    case CM_DIALOGKEY:
      CMDialogKey(m);
      return true;
    default:
      return false;
  }
}
