#include "modal_commands.h"

#include <vcl/Host.h>

#include <iterator>

#include "script.h"

namespace kvrun {

namespace {

std::string ModalResultText(TModalResult r) {
  static const char* const kNames[] = {"mrNone",  "mrOk",     "mrCancel", "mrAbort",
                                       "mrRetry", "mrIgnore", "mrYes",    "mrNo"};
  if (r >= 0 && static_cast<size_t>(r) < std::size(kNames)) return kNames[r];
  return std::to_string(r);
}

// tick MS: the virtual clock moves on; the message loop that follows every
// line fires the timers that fell due.
void RunTick(Host&, const CommandLine& line) {
  const int32_t ms = ParseInt(line.Args[0]);
  if (ms < 0)
    throw BadLine{"tick needs a number of milliseconds of 0 or more, got " + line.Args[0]};
  os::AdvanceClock(static_cast<DWORD>(ms));
}

// modal NAME: a form that is shown is hidden first, so that the forms of
// `form` and `load` can be shown modally too.
void RunModal(Host& host, const CommandLine& line) {
  const std::string& name = line.Args[0];
  auto* form = dynamic_cast<TCustomForm*>(host.Require(name));
  if (!form || form->Parent()) throw BadLine{Quoted(name) + " is not a top-level form"};
  form->Hide();
  const TModalResult result = host.ShowModal(form);
  host.Out() << "modal " << name << " = " << ModalResultText(result) << '\n';
}

}  // namespace

const std::map<std::string, Command>& ModalCommands() {
  static const std::map<std::string, Command> commands = {
      {"tick", {"tick MS", {1}, false, false, RunTick}},
      {"modal", {"modal NAME", {1}, false, false, RunModal}},
  };
  return commands;
}

}  // namespace kvrun
