#include "host.h"

#include <algorithm>
#include <any>

#include "script.h"

namespace kvrun {

// Receives the free notifications of the host's forms, so that a form freed
// by any means leaves the list.
class Host::Watcher : public TComponent {
 public:
  explicit Watcher(Host& host) : TComponent(nullptr), FHost(host) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) FHost.Forget(component);
  }

 private:
  Host& FHost;
};

Host::Host(std::ostream& out) : FOut(out), FWatcher(new Watcher(*this)) {
  FSavedOnException = Application->OnException;
  Application->OnException = [this](TObject*, Exception& e) { Report(e); };
}

Host::~Host() {
  FreeForms();
  FWatcher->Free();
  Application->OnException = FSavedOnException;
}

void Host::AddForm(TForm* form) {
  FForms.push_back(form);
  form->FreeNotification(FWatcher);
}

void Host::Forget(TComponent* form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
}

void Host::FreeForms() {
  // The last form first.
  while (!FForms.empty()) {
    TForm* form = FForms.back();
    FForms.pop_back();
    try {
      form->Free();
    } catch (const Exception& e) {
      Report(e);
    }
  }
}

namespace {

TComponent* FindOwned(const TComponent* owner, const std::string& name) {
  if (TComponent* c = owner->FindComponent(name)) return c;
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (TComponent* c = FindOwned(owner->Components(i), name)) return c;
  return nullptr;
}

bool Owns(const TComponent* owner, const TComponent* component) {
  for (const TComponent* c = component; c; c = c->Owner())
    if (c == owner) return true;
  return false;
}

}  // namespace

TComponent* Host::Find(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (auto it = FModal.rbegin(); it != FModal.rend(); ++it) {
    if (SameText((*it)->Name(), name)) return *it;
    if (TComponent* c = FindOwned(*it, name)) return c;
  }
  for (TForm* f : FForms)
    if (SameText(f->Name(), name)) return f;
  for (TForm* f : FForms)
    if (TComponent* c = FindOwned(f, name)) return c;
  return nullptr;
}

TComponent* Host::Require(const std::string& name) const {
  TComponent* c = Find(name);
  if (!c) throw BadLine{"unknown component " + Quoted(name)};
  return c;
}

TForm* Host::RootForm(const TComponent* component) const {
  for (TForm* f : FForms)
    if (Owns(f, component)) return f;
  return nullptr;
}

void Host::WatchEvents(TComponent* component) {
  for (const char* event : {"OnChange", "OnResize", "OnClick", "OnTimer"})
    WatchEvent(component, event);
}

void Host::WatchEvent(TComponent* component, const char* event) {
  PPropInfo prop = GetPropInfo(component, event);
  if (!prop || prop->PropType->Kind != tkMethod || !prop->SetHandler) return;
  // The handler lives in the component, so the component outlives it.
  TNotifyEvent::Handler handler = [this, component, event](TObject*) {
    FOut << "event " << event << ' ' << component->Name() << '\n';
  };
  prop->SetHandler(component, std::any(handler));
}

// The modal loops call this when they have nothing queued: the script's next
// line runs, and the loop comes back for another before it waits. At the
// script's end the application terminates, which ends every modal loop with
// mrCancel; the run then stops with a bad line.
void Host::Idle(bool& done) {
  done = false;
  if (RunNextLine()) return;
  if (FEndedWhileModal.empty() && !FModal.empty()) FEndedWhileModal = FModal.back()->Name();
  Application->Terminate();
}

TModalResult Host::ShowModal(TCustomForm* form) {
  // One handler serves every level: it is installed by the outermost loop
  // and stays in place while nested loops run from inside it.
  if (FModal.empty()) {
    FSavedOnIdle = Application->OnIdle;
    Application->OnIdle = [this](TObject*, bool& done) { Idle(done); };
  }
  FModal.push_back(form);
  Finally pop{[this] {
    FModal.pop_back();
    if (FModal.empty()) Application->OnIdle = FSavedOnIdle;
  }};
  return form->ShowModal();
}

bool Host::HoldsModalForm(const TComponent* component) const {
  for (const TCustomForm* f : FModal)
    if (Owns(component, f)) return true;
  return false;
}

void Host::Report(const Exception& e) {
  FOut << "error: " << e.ClassName() << ": " << Printable(e.Message()) << '\n';
}

}  // namespace kvrun
