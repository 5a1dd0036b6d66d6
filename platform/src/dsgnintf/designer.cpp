// The designer's answers that every host gives the same way: unique names,
// the form's components by name, and the form's event handlers.
#include <string>

#include "vcl/DsgnIntf.h"
#include "vcl/SysUtils.h"

// Tries baseName1, baseName2 and so on, and returns the first name that is neither the root's own
// name (ignoring case) nor found by FindComponent. With Button1 and Button2 taken, "Button" gives
// "Button3". With a null root every name is free, so "Button1" comes back.
std::string UniqueComponentName(const TComponent* root, const std::string& baseName) {
  auto taken = [root](const std::string& name) {
    return root && (SameText(root->Name(), name) || root->FindComponent(name));
  };
  for (int64_t n = 1;; ++n) {
    std::string name = baseName + std::to_string(n);
    if (!taken(name)) return name;
  }
}

TFormDesigner::TFormDesigner() = default;
TFormDesigner::~TFormDesigner() = default;

std::string TFormDesigner::UniqueName(const std::string& baseName) {
  return UniqueComponentName(Form(), baseName);
}

TComponent* TFormDesigner::GetComponent(const std::string& name) {
  TCustomForm* form = Form();
  if (!form || name.empty()) return nullptr;
  // The form counts as one of its own components here, so its name resolves to the form itself.
  if (SameText(form->Name(), name)) return form;
  return form->FindComponent(name);
}

std::string TFormDesigner::GetComponentName(TComponent* component) {
  return component ? component->Name() : std::string();
}

void TFormDesigner::GetComponentNames(TClass cls, const TGetStrProc& proc) {
  TCustomForm* form = Form();
  if (!form) return;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* c = form->Components(i);
    // Unnamed components are skipped, and a null class lets every named one through, in the form's
    // component order.
    if (!c->Name().empty() && (!cls || c->InheritsFrom(cls))) proc(c->Name());
  }
}

// Looks first among the form class's compiled methods, then among those this designer made
// earlier, and only then adds a new entry. The unique_ptr keeps each entry at a fixed address
// while FMethods grows.
TMethod TFormDesigner::CreateMethod(const std::string& name) {
  TCustomForm* form = Form();
  if (!form) throw EInvalidOperation("No form to hold the method " + name);
  if (!IsValidIdent(name)) throw EPropertyError("'" + name + "' is not a valid method name");
  if (const TMethodInfo* m = form->ClassType()->FindMethod(name)) return TMethod{form, m};
  for (const auto& m : FMethods)
    if (SameText(m->Name, name)) return TMethod{form, m.get()};
  auto made = std::make_unique<TMethodInfo>();
  made->Name = name;
  FMethods.push_back(std::move(made));
  return TMethod{form, FMethods.back().get()};
}

std::string TFormDesigner::GetMethodName(const TMethod& method) {
  return method.Code ? method.Code->Name : std::string();
}

bool TFormDesigner::MethodExists(const std::string& name) {
  bool found = false;
  // Every name is still visited; once found is true it stays true.
  GetMethods([&](const std::string& m) { found = found || SameText(m, name); });
  return found;
}

void TFormDesigner::GetMethods(const TGetStrProc& proc) {
  std::vector<std::string> seen;
  // Names that differ only in case are passed once, and the first seen wins. Order is the form's
  // class, then its ancestors, then the designer-made methods.
  auto once = [&](const std::string& name) {
    for (const std::string& s : seen)
      if (SameText(s, name)) return;
    seen.push_back(name);
    proc(name);
  };
  if (TCustomForm* form = Form())
    for (TClass c = form->ClassType(); c; c = c->Parent)
      for (const TMethodInfo& m : c->Methods) once(m.Name);
  for (const auto& m : FMethods) once(m->Name);
}
