// TTimer: WM_TIMER from the message loop to a hidden window, OnTimer from it.
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"

namespace {

constexpr const char* kTimerWindowClass = "TPUtilWindow";
constexpr uintptr_t kTimerId = 1;

}  // namespace

const TClassInfo& TTimer::StaticClass() {
  using T = TTimer;
  static const TClassInfo info = TClassBuilder<T>("TTimer")
                                     .Creatable()
                                     .Prop("Enabled", &T::Enabled, &T::SetEnabled, Default{true})
                                     .Prop("Interval", &T::Interval, &T::SetInterval, Default{1000})
                                     .Prop("OnTimer", &T::GetOnTimer, &T::SetOnTimer);
  return info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

// The window exists only after UpdateTimer has started the timer at least once, so a timer that
// never ran has nothing to free here.
TTimer::~TTimer() {
  if (IsWindow(FWindowHandle)) {
    KillTimer(FWindowHandle, kTimerId);
    DestroyWindow(FWindowHandle);
  }
}

// Only WM_TIMER reaches the timer, found through the pointer UpdateTimer stored in GWL_USERDATA;
// every other message gets default handling. An exception from OnTimer goes to
// ApplicationHandleException when one is set and is rethrown otherwise.
LRESULT TTimer::WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_TIMER) return DefWindowProc(wnd, msg, wParam, lParam);
  auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtr(wnd, GWL_USERDATA));
  if (!timer) return 0;
  try {
    timer->Timer();
  } catch (Exception& e) {
    if (!ApplicationHandleException) throw;
    ApplicationHandleException(e);
  }
  return 0;
}

// Kills the system timer and, when the timer should run, sets it again: the
// countdown starts from now.
void TTimer::UpdateTimer() {
  if (IsWindow(FWindowHandle)) KillTimer(FWindowHandle, kTimerId);
  // A zero interval, a disabled timer, a missing handler or design mode leaves the timer killed;
  // the window is kept for a later restart.
  if (FInterval == 0 || !FEnabled || !OnTimer || FComponentState.Contains(csDesigning)) return;
  if (!IsWindow(FWindowHandle)) {
    WNDCLASS wc;
    // The class is registered once per process; later timers find it through GetClassInfo.
    if (!GetClassInfo(nullptr, kTimerWindowClass, &wc)) {
      wc = WNDCLASS{};
      wc.lpfnWndProc = DefWindowProc;
      wc.lpszClassName = kTimerWindowClass;
      RegisterClass(&wc);
    }
    FWindowHandle = CreateWindowEx(0, kTimerWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   nullptr, nullptr);
    if (!FWindowHandle) throw EOutOfResources("Not enough timers available");
    // The owner pointer is stored before the window procedure is replaced, so WndProc can find the
    // timer from the first message it gets.
    SetWindowLongPtr(FWindowHandle, GWL_USERDATA, reinterpret_cast<intptr_t>(this));
    SetWindowLongPtr(FWindowHandle, GWL_WNDPROC, reinterpret_cast<intptr_t>(&TTimer::WndProc));
  }
  if (!SetTimer(FWindowHandle, kTimerId, FInterval, nullptr))
    throw EOutOfResources("Not enough timers available");
}

void TTimer::SetEnabled(bool v) {
  // An unchanged value returns early, so setting it again does not restart the countdown;
  // SetInterval does the same.
  if (v == FEnabled) return;
  FEnabled = v;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t v) {
  if (v == FInterval) return;
  FInterval = v;
  UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& e) {
  // There is no equality check here: any assignment restarts the countdown, and an empty handler
  // stops the timer.
  OnTimer = e;
  UpdateTimer();
}

void TTimer::Timer() { OnTimer(this); }
