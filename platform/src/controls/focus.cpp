// The focus at control level: which controls can take it, asking the form
// for it, telling the form which control got it, entering and leaving
// controls, and the tab order that Tab moves along.
#include <algorithm>

#include "vcl/Controls.h"

namespace {

const char* const kCannotFocus = "Cannot focus a disabled or invisible window";

}  // namespace

TWinControl* TWinControl::TopParent() {
  TWinControl* top = this;
  while (top->FParent) top = top->FParent;
  return top;
}

bool TWinControl::CanFocus() const {
  const TWinControl* c = this;
  for (; c->FParent; c = c->FParent)
    if (!c->FVisible || !c->Enabled()) return false;
  // The top of the chain must be a form; its own state is the form's
  // business when it is asked to focus.
  return c != this && c->ShowsWithoutParent();
}

void TWinControl::SetFocus() {
  TWinControl* top = TopParent();
  if (top == this && ShowsWithoutParent()) {
    // A form: focusing it activates it.
    if (!FVisible || !Enabled() || !HandleAllocated()) throw EInvalidOperation(kCannotFocus);
    SetActiveWindow(FHandle);
    return;
  }
  if (!CanFocus()) throw EInvalidOperation(kCannotFocus);
  top->FocusControl(this);
}

void TWinControl::FocusControl(TWinControl* control) {
  if (control) ::SetFocus(control->Handle());
}

bool TWinControl::SetFocusedControl(TWinControl*) { return true; }

void TWinControl::DoEnter() { OnEnter(this); }

void TWinControl::DoExit() { OnExit(this); }

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : FTabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const size_t count = list.size();
  const auto found = std::find(list.begin(), list.end(), current);
  size_t start =
      found != list.end() ? static_cast<size_t>(found - list.begin()) : (forward ? count - 1 : 0);
  size_t i = start;
  do {
    i = forward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* c = list[i];
    if ((!checkTabStop || c->TabStop()) && (!checkParent || c->FParent == this) && c->CanFocus())
      return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop, !checkTabStop))
    next->SetFocus();
}
