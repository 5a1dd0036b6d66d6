/*
 * Builds kvrun's table of script commands. Each entry's Run function reads the line's arguments,
 * looks components up by name through Host, and acts on them, throwing BadLine for a script error.
 * Commands() registers the host classes before the table is first used, so create can find them by
 * name. It then joins the core commands with the screen, keyboard and modal ones. The call command
 * dispatches through a second table of split, form and control methods.
 */
#include "commands.h"

#include <vcl/ExtCtrls.h>

#include <algorithm>

#include "keyboard_commands.h"
#include "modal_commands.h"
#include "props.h"
#include "screen_commands.h"
#include "script.h"
#include "vcl/StdCtrls.h"
#include "ziVivire.h"

namespace kvrun {

namespace {

std::string BoundsText(const TRect& r) {
  return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
         std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

// The classes that the host's forms may create by name, as an application's
// form class makes the classes of its fields known. TkvScrollPane is not
// among them: the first split constructed makes it known.
void RegisterHostClasses() {
  // A function-local static, so the registration runs once, on the first call, however often
  // Commands() is called.
  static const bool done = [] {
    RegisterClasses({&TruVezuz::StaticClass(), &TkvQuadSplit::StaticClass(),
                     &TScrollBox::StaticClass(), &TForm::StaticClass(), &TLabel::StaticClass(),
                     &TButton::StaticClass(), &TEdit::StaticClass(), &TMemo::StaticClass(),
                     &TTimer::StaticClass(), &TImage::StaticClass(), &TBevel::StaticClass()});
    return true;
  }();
  (void)done;
}

void RequireNewName(Host& host, const std::string& name) {
  // Host::Find compares names with SameText, so "Form1" also clashes with an existing "form1".
  if (host.Find(name)) throw BadLine{"name " + Quoted(name) + " is already in use"};
}

// Names a component just made. One that refuses the name is freed: nothing
// could reach it unnamed.
void NameOrFree(TComponent* component, const std::string& name) {
  try {
    component->SetName(name);
  } catch (...) {
    component->Free();
    throw;
  }
}

template <class T>
T* RequireKind(Host& host, const std::string& name, const char* what) {
  auto* t = dynamic_cast<T*>(host.Require(name));
  if (!t) throw BadLine{Quoted(name) + " is not " + what};
  return t;
}

// ---------------------------------------------------------------------------
// form NAME W H

void RunForm(Host& host, const CommandLine& line) {
  const std::string& name = line.Args[0];
  RequireNewName(host, name);
  // The sizes are parsed before the form exists, so a bad number leaves no form behind.
  const int32_t width = ParseInt(line.Args[1]);
  const int32_t height = ParseInt(line.Args[2]);
  auto* form = new TForm(nullptr);
  // Added before naming: if NameOrFree frees the form, the host's free notification takes it off
  // the list again.
  host.AddForm(form);
  NameOrFree(form, name);
  host.WatchEvents(form);
  // Shown first: the frame and caption around the client area exist only
  // with the window, and the client size is measured inside them.
  form->Show();
  form->SetClientWidth(width);
  form->SetClientHeight(height);
  // The client area's top-left corner goes to screen point (0, 0).
  const TPoint origin = form->ClientOrigin();
  // Moves the window by the client offset: a form at (100, 100) whose client origin is (108, 131)
  // goes to (-8, -31), putting the client corner at (0, 0).
  form->SetBounds(form->Left() - origin.X, form->Top() - origin.Y, form->Width(), form->Height());
}

// ---------------------------------------------------------------------------
// create CLASS NAME PARENT [L T W H]

// A component that is no control (a timer): PARENT is the form that owns it.
void CreateNonVisual(Host& host, TClass cls, const CommandLine& line) {
  const std::string& name = line.Args[1];
  // Forms are windowed controls, so RunCreate's parent check has already passed; this one narrows
  // PARENT to a form.
  auto* owner = dynamic_cast<TCustomForm*>(host.Require(line.Args[2]));
  if (!owner) throw BadLine{Quoted(line.Args[2]) + " is not a form"};
  // The table allows three or seven arguments, so any count other than three means bounds were
  // given.
  if (line.Args.size() != 3) throw BadLine{cls->ClassName + " is not a control: it has no bounds"};
  TComponent* component = cls->Factory(owner);
  NameOrFree(component, name);
  host.WatchEvents(component);
}

void RunCreate(Host& host, const CommandLine& line) {
  const std::string& className = line.Args[0];
  const std::string& name = line.Args[1];
  RequireNewName(host, name);
  auto* parent = RequireKind<TWinControl>(host, line.Args[2], "a windowed control");
  // The table allows only three or seven arguments, so seven means L T W H follow.
  const bool hasBounds = line.Args.size() == 7;
  int32_t bounds[4] = {};
  // Bounds are parsed before the class is looked up, so a bad number creates nothing.
  if (hasBounds)
    for (int i = 0; i < 4; ++i) bounds[i] = ParseInt(line.Args[3 + static_cast<size_t>(i)]);

  TClass cls = FindClass(className);  // EClassNotFound is the system's answer
  // A creatable class that is no control (a timer) branches off here, before the factory check
  // below would treat it as a control.
  if (cls->Factory && !cls->InheritsFrom(&TControl::StaticClass()))
    return CreateNonVisual(host, cls, line);
  if (!cls->Factory)
    throw BadLine{"class " + cls->ClassName + " is not a control that can be created by name"};
  // Owner choice: the parent itself when it is a form, else its parent form, else the host form
  // whose ownership tree holds it. Either way a host form owns the control, so Find reaches it and
  // freeing that form frees it.
  TComponent* owner = dynamic_cast<TCustomForm*>(parent);
  if (!owner) owner = GetParentForm(parent);
  if (!owner) owner = host.RootForm(parent);

  // The cast holds because a class that reaches this line has a factory and inherits from
  // TControl.
  auto* control = static_cast<TControl*>(cls->Factory(owner));
  NameOrFree(control, name);
  host.WatchEvents(control);
  if (hasBounds) control->SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
  control->SetParent(parent);
}

// ---------------------------------------------------------------------------
// set, get, bounds, free, print

void RunSet(Host& host, const CommandLine& line) { SetValue(host, line.Args[0], line.Args[1]); }

void RunGet(Host& host, const CommandLine& line) {
  const std::string value = GetValue(host, line.Args[0]);
  host.Out() << line.Args[0] << " = " << value << '\n';
}

void RunBounds(Host& host, const CommandLine& line) {
  auto* control = RequireKind<TControl>(host, line.Args[0], "a control");
  host.Out() << line.Args[0] << " = " << BoundsText(control->BoundsRect()) << '\n';
}

void RunFree(Host& host, const CommandLine& line) {
  // Require throws BadLine for an unknown name, so nothing is freed then.
  TComponent* component = host.Require(line.Args[0]);
  // The loop of a modal form runs below this line: freeing it would pull the
  // form from under it.
  if (host.HoldsModalForm(component))
    throw BadLine{"cannot free " + Quoted(line.Args[0]) +
                  " while a form it holds is shown modally"};
  component->Free();
}

void RunPrint(Host& host, const CommandLine& line) { host.Out() << line.Rest << '\n'; }

// ---------------------------------------------------------------------------
// call NAME.METHOD ARGS: the method table

struct Method {
  // Shown in the error text when the argument count is wrong.
  std::string Usage;  // "Swap I J"
  // An exact count: RunCall rejects any other number of arguments.
  size_t ArgCount;
  std::function<void(Host&, TComponent*, const std::string& target,
                     const std::vector<std::string>& args)>
      Run;
};

TkvCustomSplit* AsSplit(TComponent* c, const std::string& name) {
  auto* split = dynamic_cast<TkvCustomSplit*>(c);
  if (!split) throw BadLine{Quoted(name) + " is not a split"};
  return split;
}

const std::map<std::string, Method>& Methods() {
  using Args = std::vector<std::string>;
  static const std::map<std::string, Method> methods = {
      {"AddPane",
       {"AddPane PANE", 1,
        [](Host& host, TComponent* c, const std::string& n, const Args& a) {
          // AsSplit turns a component of another kind into a BadLine instead of a null pointer.
          TkvCustomSplit* split = AsSplit(c, n);
          // RequireKind rejects a named component that is not a TkvScrollPane before the split is
          // touched.
          split->AddPane(RequireKind<TkvScrollPane>(host, a[0], "a TkvScrollPane"));
        }}},
      {"RemovePane",
       {"RemovePane PANE", 1,
        [](Host& host, TComponent* c, const std::string& n, const Args& a) {
          TkvCustomSplit* split = AsSplit(c, n);
          split->RemovePane(RequireKind<TkvScrollPane>(host, a[0], "a TkvScrollPane"));
        }}},
      {"Swap",
       {"Swap I J", 2,
        [](Host&, TComponent* c, const std::string& n, const Args& a) {
          TkvCustomSplit* split = AsSplit(c, n);
          const int32_t i = ParseInt(a[0]);
          const int32_t j = ParseInt(a[1]);
          // The indices go to Swap as parsed, with no range check here.
          split->Swap(i, j);
        }}},
      {"Rotate",
       {"Rotate", 0,
        [](Host&, TComponent* c, const std::string& n, const Args&) { AsSplit(c, n)->Rotate(); }}},
      {"About",
       {"About", 0,
        [](Host&, TComponent* c, const std::string& n, const Args&) { AsSplit(c, n)->About(); }}},
      {"Close",
       {"Close", 0,
        [](Host&, TComponent* c, const std::string& n, const Args&) {
          auto* form = dynamic_cast<TCustomForm*>(c);
          if (!form) throw BadLine{Quoted(n) + " is not a form"};
          form->Close();
        }}},
      {"Realign",
       {"Realign", 0,
        [](Host&, TComponent* c, const std::string& n, const Args&) {
          auto* w = dynamic_cast<TWinControl*>(c);
          if (!w) throw BadLine{Quoted(n) + " is not a windowed control"};
          w->Realign();
        }}},
  };
  return methods;
}

void RunCall(Host& host, const CommandLine& line) {
  const std::string& target = line.Args[0];
  const size_t dot = target.find('.');
  // Rejects "Split1", ".Swap" and "Split1.". Only the first dot splits, so "a.b.c" asks for method
  // "b.c", which matches nothing.
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
    throw BadLine{"expected NAME.METHOD, got " + Quoted(target)};
  const std::string name = target.substr(0, dot);
  const std::string methodName = target.substr(dot + 1);
  // The name is resolved first, so an unknown component is reported before an unknown method.
  TComponent* component = host.Require(name);
  // A linear search with SameText, because the map's own lookup is case-sensitive: "swap" still
  // finds "Swap".
  auto it = std::find_if(Methods().begin(), Methods().end(),
                         [&](const auto& m) { return SameText(m.first, methodName); });
  if (it == Methods().end())
    throw BadLine{component->ClassName() + " has no method " + Quoted(methodName)};
  const Method& method = it->second;
  // The arguments after NAME.METHOD; the table entry for call marks extra arguments as allowed.
  std::vector<std::string> args(line.Args.begin() + 1, line.Args.end());
  if (args.size() != method.ArgCount)
    throw BadLine{"wrong number of arguments for " + it->first + " (usage: call NAME." +
                  method.Usage + ")"};
  method.Run(host, component, name, args);
}

}  // namespace

const std::map<std::string, Command>& Commands() {
  // Runs before the static table below, on every call; the registration itself happens only once.
  RegisterHostClasses();
  static const std::map<std::string, Command> commands = [] {
    std::map<std::string, Command> table = {
        {"form", {"form NAME W H", {3}, false, false, RunForm}},
        {"create", {"create CLASS NAME PARENT [L T W H]", {3, 7}, false, false, RunCreate}},
        {"set", {"set NAME.PROP VALUE", {2}, false, false, RunSet}},
        {"get", {"get NAME.PROP", {1}, false, false, RunGet}},
        {"call", {"call NAME.METHOD ARGS", {1}, true, false, RunCall}},
        {"bounds", {"bounds NAME", {1}, false, false, RunBounds}},
        {"free", {"free NAME", {1}, false, false, RunFree}},
        {"print", {"print TEXT", {}, false, true, RunPrint}},
    };
    // emplace keeps an entry already present, so a word defined here or in an earlier group is not
    // replaced by a later group.
    for (const auto& [word, command] : ScreenCommands()) table.emplace(word, command);
    for (const auto& [word, command] : KeyboardCommands()) table.emplace(word, command);
    for (const auto& [word, command] : ModalCommands()) table.emplace(word, command);
    return table;
  }();
  return commands;
}

}  // namespace kvrun
