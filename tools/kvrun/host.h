// The host's world: the forms a script made, the components on them found
// by name, the events it watches and the system's exceptions it reports.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "vcl/Forms.h"

namespace kvrun {

class Host {
 public:
  explicit Host(std::ostream& out);
  // Frees the forms and gives Application->OnException back.
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  std::ostream& Out() { return FOut; }

  // A top-level form that the host owns and frees at the end.
  void AddForm(TForm* form);
  void FreeForms();

  // Components are looked up by name at every use, never cached: freeing
  // one frees what it owns and its child controls too. A name is a form's
  // name or the name of a component owned, directly or not, by a form;
  // while forms are shown modally, the innermost one is searched first.
  TComponent* Find(const std::string& name) const;
  TComponent* Require(const std::string& name) const;  // bad line when unknown
  // The host form whose ownership tree holds the component.
  TForm* RootForm(const TComponent* component) const;

  // Prints "event OnChange NAME" (OnResize, OnClick, OnTimer) each time the
  // component's event fires, when it publishes the event.
  void WatchEvents(TComponent* component);

  // Prints "error: EClassName: message".
  void Report(const Exception& e);

  // The script's lines: RunNextLine reads and runs the next one, false at
  // the script's end.
  void SetLineSource(std::function<bool()> source) { FLineSource = std::move(source); }
  bool RunNextLine() { return FLineSource && FLineSource(); }

  // Shows the form modally, running the script's next lines from its loop;
  // answers its result. Names are looked up in the innermost modal form
  // first while it is shown.
  TModalResult ShowModal(TCustomForm* form);
  // Whether the component is, or owns, a form shown modally.
  bool HoldsModalForm(const TComponent* component) const;
  // The form shown modally when the script ended, or "".
  const std::string& EndedWhileModal() const { return FEndedWhileModal; }

 private:
  class Watcher;
  void Forget(TComponent* form);
  void WatchEvent(TComponent* component, const char* event);

  void Idle(bool& done);

  std::ostream& FOut;
  std::vector<TForm*> FForms;        // in creation order
  std::vector<TCustomForm*> FModal;  // the forms shown modally, innermost last
  std::function<bool()> FLineSource;
  std::string FEndedWhileModal;
  TIdleEvent FSavedOnIdle;
  Watcher* FWatcher;  // told when a form is destroyed
  TExceptionEvent FSavedOnException;
};

}  // namespace kvrun
