// The class registry: the classes that form files can name, by name
// ignoring case.
#include "vcl/Classes.h"

namespace {

TTextMap<TClass>& Registry();

// A module going away takes the classes whose information it holds with it:
// a class left registered would point into unloaded code.
void DropModuleClasses(HINSTANCE__* module) {
  if (!module) return;
  std::erase_if(Registry(),
                [module](const auto& entry) { return FindHInstance(entry.second) == module; });
}

TTextMap<TClass>& Registry() {
  static TTextMap<TClass> reg;
  static const bool watching = (AddModuleUnloadProc(&DropModuleClasses), true);
  (void)watching;
  return reg;
}

}  // namespace

void RegisterClass(TClass cls) {
  if (!cls) throw EInvalidArgument("Cannot register a nil class");
  auto& reg = Registry();
  const std::string& key = cls->ClassName;
  auto it = reg.find(key);
  if (it != reg.end()) {
    if (it->second == cls) return;
    throw EFilerError("A class named " + cls->ClassName + " already exists");
  }
  reg.emplace(key, cls);
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
  auto& reg = Registry();
  auto it = reg.find(cls->ClassName);
  if (it != reg.end() && it->second == cls) reg.erase(it);
}

TClass GetClass(const std::string& name) {
  auto& reg = Registry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second;
}

TClass FindClass(const std::string& name) {
  TClass c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + name + " not found");
  return c;
}
