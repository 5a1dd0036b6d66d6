// The application object: the owner of the program's forms, its message loop
// and its exception handling.
#include <cstdlib>

#include "vcl/Forms.h"
#include "vcl/Host.h"

TApplication* Application = nullptr;

namespace {

// The application object exists for the whole process.
// It takes the exceptions that the controls' message handlers raise.
struct ApplicationInit {
  ApplicationInit() {
    Application = new TApplication(nullptr);
    ApplicationHandleException = [](Exception& e) { Application->HandleException(e); };
  }
};
ApplicationInit applicationInit;

// At program exit the forms the application owns are freed, before the
// objects they use while they go (registered before this runs) are. The
// window system's state is never destroyed, so their windows can still be.
void FreeApplicationForms() {
  if (!Application) return;
  try {
    Application->DestroyComponents();
  } catch (...) {
    // Nothing can report it any more.
  }
}

}  // namespace

const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TApplication", &TComponent::StaticClass());
  return info;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Registered again for each new component: the last registration runs
  // first at exit, after everything it may need has been made.
  if (operation == opInsert && component->Owner() == this && this == Application)
    std::atexit(FreeApplicationForms);
}

void TApplication::HandleException(Exception& e) {
  if (dynamic_cast<EAbort*>(&e)) return;
  if (OnException)
    OnException(this, e);
  else
    ShowException(e);
}

void TApplication::ShowException(Exception& e) {
  std::string msg = e.Message();
  if (!msg.empty() && msg.back() != '.') msg += '.';
  MessageBox(nullptr, msg.c_str(), FTitle.c_str(), MB_OK);
}

bool TApplication::ProcessMessage(MSG& msg) {
  // The system's one step (message filter with the dialog keys, translation,
  // dispatch); WM_QUIT, which it leaves queued, is taken here once nothing
  // else is waiting.
  if (os::ProcessMessage()) return true;
  if (!PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
  FTerminated = true;
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

bool TApplication::Idle() {
  bool done = true;
  try {
    OnIdle(this, done);
  } catch (Exception& e) {
    HandleException(e);
  }
  return done;
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg) && Idle()) WaitMessage();
}

void TApplication::Terminate() { PostQuitMessage(0); }
