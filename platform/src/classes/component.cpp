// TComponent: owners and the components they own, names, state and
// notifications.
#include <algorithm>

#include "vcl/Classes.h"

namespace {
// The owner to which an insertion or a removal is being announced alone.
TComponent*& QuietOwner() {
  static TComponent* owner = nullptr;
  return owner;
}
}  // namespace

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TComponent>("TComponent")
          .Prop("Tag", &TComponent::Tag, &TComponent::SetTag, Default{0});
  return info;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Tell whoever asked that this component is going away.
  while (!FFreeNotifies.empty()) {
    TComponent* c = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = c->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    c->Notification(this, opRemove);
  }
  DestroyComponents();
  // The owner alone learns that this component is gone: telling each of its
  // other components would make freeing a form grow with the square of its
  // size. A component that keeps a reference asks with FreeNotification.
  if (FOwner) {
    FOwner->Announce(this, opRemove, true);
    FOwner->Remove(this);
  }
}

void TComponent::BeforeDestruction() { Destroying(); }

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(Format("List index out of bounds (%d)", {index}));
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& l = FOwner->FComponents;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  auto it = FNameIndex.find(name);
  return it == FNameIndex.end() ? nullptr : it->second;
}

void TComponent::Insert(TComponent* c) {
  FComponents.push_back(c);
  c->FOwner = this;
  if (!c->FName.empty()) FNameIndex[c->FName] = c;
}

void TComponent::Remove(TComponent* c) {
  // From the back: components leave mostly in the reverse of their arrival.
  auto rit = std::find(FComponents.rbegin(), FComponents.rend(), c);
  if (rit == FComponents.rend()) return;
  FComponents.erase(std::next(rit).base());
  c->FOwner = nullptr;
  if (!c->FName.empty()) {
    auto n = FNameIndex.find(c->FName);
    if (n != FNameIndex.end() && n->second == c) FNameIndex.erase(n);
  }
}

void TComponent::InsertComponent(TComponent* component) {
  // Refused insertions leave the component with the owner it had.
  for (TComponent* o = this; o; o = o->FOwner)
    if (o == component) throw EComponentError("A component cannot own itself");
  ValidateRename(component, "", component->FName);
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  // A new component is announced to itself and to its owner, not to the
  // owner's other components: telling each of them would make building or
  // reading a form grow with the square of its size.
  component->Announce(component, opInsert, true);
  Announce(component, opInsert, true);
}

void TComponent::RemoveComponent(TComponent* component) {
  Announce(component, opRemove, false);
  Remove(component);
}

void TComponent::Announce(TComponent* component, TOperation operation, bool ownerAlone) {
  TComponent* saved = QuietOwner();
  if (ownerAlone)
    QuietOwner() = this;
  else if (saved == this)
    QuietOwner() = nullptr;
  Finally restore{[saved] { QuietOwner() = saved; }};
  Notification(component, operation);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    Remove(c);
    c->Free();
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  if (QuietOwner() == this) return;
  // By index over the live list: a notified component may change it, and
  // nothing is reached after it left the list.
  for (size_t i = 0; i < FComponents.size(); ++i)
    FComponents[i]->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
    FFreeNotifies.push_back(component);
  if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) ==
      component->FFreeNotifies.end())
    component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  // The link is kept on both sides; both go, or a freed component would stay
  // in the other's list.
  if (!component) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component),
                      FFreeNotifies.end());
  auto& theirs = component->FFreeNotifies;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::ValidateRename(TComponent* component, const std::string& curName,
                                const std::string& newName) {
  if (!component || newName.empty() || SameText(curName, newName)) return;
  TComponent* other = FindComponent(newName);
  if (other && other != component)
    throw EComponentError("A component named " + newName + " already exists");
}

void TComponent::SetName(const std::string& name) {
  if (FName == name) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError("'" + name + "' is not a valid component name");
  if (FOwner)
    FOwner->ValidateRename(this, FName, name);
  else
    ValidateRename(nullptr, FName, name);
  ChangeName(name);
}

void TComponent::ChangeName(const std::string& newName) {
  std::string old = FName;
  FName = newName;
  if (FOwner) FOwner->NameIndexChanged(this, old);
}

void TComponent::NameIndexChanged(TComponent* c, const std::string& oldName) {
  if (!oldName.empty()) {
    auto n = FNameIndex.find(oldName);
    if (n != FNameIndex.end() && n->second == c) FNameIndex.erase(n);
  }
  if (!c->FName.empty()) FNameIndex[c->FName] = c;
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::ReadState(TReader* reader) { reader->ReadData(this); }

void TComponent::WriteState(TWriter* writer) { writer->WriteData(this); }

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::SetDesigning(bool value) {
  if (value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  for (TComponent* c : FComponents) c->SetDesigning(value);
}

void TComponent::SetComponentStateFlag(TComponentStateEnum flag, bool on) {
  if (on)
    FComponentState.Include(flag);
  else
    FComponentState.Exclude(flag);
}
