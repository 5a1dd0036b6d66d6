// Closing forms and showing them modally.
#include <vector>

#include "vcl/Forms.h"

namespace {

// Disables the visible, enabled top-level windows other than `except` and
// answers them, so that exactly those are enabled again afterwards.
std::vector<HWND> DisableTaskWindows(HWND except) {
  std::vector<HWND> disabled;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h != except && IsWindowVisible(h) && IsWindowEnabled(h)) disabled.push_back(h);
  for (HWND h : disabled) EnableWindow(h, FALSE);
  return disabled;
}

void EnableTaskWindows(const std::vector<HWND>& windows) {
  for (HWND h : windows)
    if (IsWindow(h)) EnableWindow(h, TRUE);
}

}  // namespace

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) { OnClose(this, action); }

void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  switch (action) {
    case caHide:
      Hide();
      break;
    case caFree:
      Release();
      break;
    case caNone:
    case caMinimize:
      break;
  }
}

void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  // A modal form is only hidden here; caFree frees it once the loop is left.
  switch (action) {
    case caNone:
      SetModalResult(mrNone);
      break;
    case caFree:
      Release();
      break;
    case caHide:
    case caMinimize:
      break;
  }
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || FFormState.Contains(fsModal))
    throw EInvalidOperation("Cannot make a visible window modal");
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  FFormState.Include(fsModal);
  // The window the user worked in gets the keyboard back when the loop ends:
  // hiding this form happens while the others are still disabled, so none of
  // them could take the activation then.
  const HWND activeBefore = GetActiveWindow();
  const std::vector<HWND> disabled = DisableTaskWindows(WindowHandle());
  Finally restore{[&] {
    EnableTaskWindows(disabled);
    FFormState.Exclude(fsModal);
    if (activeBefore && activeBefore != WindowHandle() && IsWindow(activeBefore) &&
        IsWindowVisible(activeBefore) && IsWindowEnabled(activeBefore) && !GetActiveWindow()) {
      try {
        SetActiveWindow(activeBefore);
      } catch (Exception& e) {
        Application->HandleException(e);
      }
    }
  }};
  Finally hide{[&] {
    try {
      Hide();
    } catch (Exception& e) {
      Application->HandleException(e);
    }
    // When OnShow raised, the control went back to hidden but its window
    // stayed on screen.
    if (HWND h = WindowHandle(); h && IsWindowVisible(h)) ShowWindow(h, SW_HIDE);
  }};
  Show();
  SetModalResult(mrNone);
  do {
    MSG msg;
    // Nothing to handle: the idle handling, then the wait for a message,
    // unless the idle handling ended the loop.
    if (!Application->ProcessMessage(msg) && Application->Idle() && FModalResult == mrNone &&
        !WaitMessage())
      throw EInvalidOperation("form " + Name() +
                              " is shown modally, but nothing could end its loop: no message "
                              "is queued, no timer is set and the idle handler has nothing to do");
    if (Application->Terminated())
      SetModalResult(mrCancel);
    else if (FModalResult != mrNone)
      CloseModal();
  } while (FModalResult == mrNone);
  return FModalResult;
}
