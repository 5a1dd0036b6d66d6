// TPersistent: objects that can be assigned to one another and store
// properties besides their published ones.
#include "vcl/Classes.h"

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TPersistent", &TObject::StaticClass());
  return info;
}

namespace {
[[noreturn]] void AssignError(const TPersistent* source, const TPersistent* dest) {
  std::string src = source ? source->ClassName() : "nil";
  throw EConvertError("Cannot assign a " + src + " to a " + dest->ClassName());
}
}  // namespace

void TPersistent::Assign(TPersistent* source) {
  if (!source) AssignError(nullptr, this);
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) { AssignError(this, dest); }

std::string TPersistent::GetNamePath() {
  if (auto* c = dynamic_cast<TComponent*>(this)) return c->Name();
  return ClassName();
}
