/*
 * Implements the base persistence class, a list of untyped pointers, the string-list family,
 * component ownership with names and notifications, and a registry of classes by name.
 * TPersistent::Assign hands the copy to the source's AssignTo, which raises unless a class
 * overrides one side. TStrings builds adding, moving, exchanging and the text forms on the element
 * operations that TStringList implements over a vector of string and object pairs; during an
 * update, TStringList holds back change events and raises one when the update ends. TComponent
 * keeps its owned components in a list and a name index and forwards insert and remove
 * notifications down the ownership tree. A file-scope pointer, QuietOwner, stops that forwarding
 * below one owner while a form is being read into it.
 */
#include "vcl/Classes.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TPersistent

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TPersistent", &TObject::StaticClass());
  return info;
}

namespace {
// Never returns; a null source is shown as "nil" in the message, but dest is always dereferenced.
[[noreturn]] void AssignError(const TPersistent* source, const TPersistent* dest) {
  std::string src = source ? source->ClassName() : "nil";
  throw EConvertError("Cannot assign a " + src + " to a " + dest->ClassName());
}
}  // namespace

// The source decides how to copy itself into this object; the base AssignTo raises, so assigning
// succeeds only when one of the two classes overrides its side.
void TPersistent::Assign(TPersistent* source) {
  if (!source) AssignError(nullptr, this);
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) { AssignError(this, dest); }

std::string TPersistent::GetNamePath() {
  if (auto* c = dynamic_cast<TComponent*>(this)) return c->Name();
  return ClassName();
}

// ---------------------------------------------------------------------------
// TList

const TClassInfo& TList::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TList", &TObject::StaticClass());
  return info;
}

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(Format("List index out of bounds (%d)", {index}));
}

// Returns the new item's index, which is the count before the push.
int TList::Add(void* item) {
  FList.push_back(item);
  return Count() - 1;
}

// Unlike CheckIndex, index == Count() is allowed here and appends.
void TList::Insert(int index, void* item) {
  if (index < 0 || index > Count())
    throw EListError(Format("List index out of bounds (%d)", {index}));
  FList.insert(FList.begin() + index, item);
}

void TList::Delete(int index) {
  CheckIndex(index);
  FList.erase(FList.begin() + index);
}

// Only the first occurrence is removed; returns the index it had, or -1 if the item was absent and
// nothing changed.
int TList::Remove(void* item) {
  int i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}

int TList::IndexOf(void* item) const {
  auto it = std::find(FList.begin(), FList.end(), item);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

// newIndex is the item's final position: [A,B,C,D] with Move(1,3) erases B to give [A,C,D] and
// inserts at 3 to give [A,C,D,B]. Both indices are checked against the count before anything is
// erased.
void TList::Move(int curIndex, int newIndex) {
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (curIndex == newIndex) return;
  void* item = FList[static_cast<size_t>(curIndex)];
  FList.erase(FList.begin() + curIndex);
  FList.insert(FList.begin() + newIndex, item);
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
}

void TList::Clear() { FList.clear(); }

void* TList::Items(int index) const {
  CheckIndex(index);
  return FList[static_cast<size_t>(index)];
}

void TList::SetItems(int index, void* item) {
  CheckIndex(index);
  FList[static_cast<size_t>(index)] = item;
}

// A capacity below the count is refused; reserve only grows storage, so a smaller value above the
// count leaves it as it is.
void TList::SetCapacity(int capacity) {
  if (capacity < Count()) throw EListError(Format("List capacity out of bounds (%d)", {capacity}));
  FList.reserve(static_cast<size_t>(capacity));
}

// ---------------------------------------------------------------------------
// TStrings

const TClassInfo& TStrings::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TStrings", &TPersistent::StaticClass());
  return info;
}

// Goes through the virtual Insert, so a subclass's checks and change events apply.
int TStrings::Add(const std::string& s) {
  int i = Count();
  Insert(i, s);
  return i;
}

int TStrings::AddObject(const std::string& s, TObject* obj) {
  int i = Add(s);
  SetObjects(i, obj);
  return i;
}

void TStrings::AddStrings(const TStrings& strings) {
  // Counted first: the source may be this list, which grows meanwhile.
  int n = strings.Count();
  BeginUpdate();
  Finally done{[this] { EndUpdate(); }};
  // The Finally guard runs EndUpdate even when AddObject throws, so the update count stays
  // balanced.
  for (int i = 0; i < n; ++i) AddObject(strings.Strings(i), strings.Objects(i));
}

// Linear search with SameText; the first match wins.
int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(Strings(i), s)) return i;
  return -1;
}

// Both lines and objects are copied out before anything is written, so the second pair of writes
// does not read values the first pair changed.
void TStrings::Exchange(int index1, int index2) {
  std::string s1 = Strings(index1);
  TObject* o1 = Objects(index1);
  std::string s2 = Strings(index2);
  TObject* o2 = Objects(index2);
  SetStrings(index1, s2);
  SetObjects(index1, o2);
  SetStrings(index2, s1);
  SetObjects(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex) {
  std::string s = Strings(curIndex);
  TObject* o = Objects(curIndex);
  if (newIndex < 0 || newIndex >= Count())
    throw EStringListError(Format("List index out of bounds (%d)", {newIndex}));
  if (curIndex == newIndex) return;
  // The line goes in at its new place before it leaves the old one, so that a
  // list that refuses the insertion keeps the line.
  int insertAt = newIndex > curIndex ? newIndex + 1 : newIndex;
  // Example: [A,B,C] with Move(0,2) inserts at 3 to give [A,B,C,A], then deletes index 0 to give
  // [B,C,A]; Move(2,0) inserts at 0 to give [C,A,B,C], then deletes index 3.
  int oldAt = newIndex > curIndex ? curIndex : curIndex + 1;
  BeginUpdate();
  Finally done{[this] { EndUpdate(); }};
  Insert(insertAt, s);
  SetObjects(insertAt, o);
  Delete(oldAt);
}

// Every line, the last included, ends in CR LF; an empty list gives an empty string.
std::string TStrings::Text() const {
  std::string t;
  for (int i = 0; i < Count(); ++i) t += Strings(i) + "\r\n";
  return t;
}

// A CR, an LF or a CR LF pair each end a line, so "a\r\nb\n" gives a and b, and "a\n\nb" gives a,
// an empty line, then b. A trailing break adds no empty line.
void TStrings::SetText(const std::string& text) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find_first_of("\r\n", i);
    if (e == std::string::npos) {
      Add(text.substr(i));
      break;
    }
    Add(text.substr(i, e - i));
    i = e + 1;
    // Consumes the LF of a CR LF pair so that the pair counts as one break.
    if (text[e] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  EndUpdate();
}

// An item is quoted when it is empty or holds a space, a comma or a double quote, and inner quotes
// are doubled: the items a b, say "hi" and an empty item give "a b","say ""hi""","".
std::string TStrings::CommaText() const {
  std::string t;
  for (int i = 0; i < Count(); ++i) {
    if (i) t += ',';
    std::string s = Strings(i);
    bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
    if (!quote) {
      t += s;
      continue;
    }
    t += '"';
    for (char c : s) {
      if (c == '"') t += '"';
      t += c;
    }
    t += '"';
  }
  return t;
}

void TStrings::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TStrings*>(source)) {
    // Without this early return, Clear would empty the source before AddStrings read it.
    if (s == this) return;
    BeginUpdate();
    Clear();
    AddStrings(*s);
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

// The lines are stored as "Strings": a list of strings, written only when
// there is at least one line.
void TStrings::DefineProperties(TFiler* filer) {
  // The third argument decides whether the property is written at all. On reading, the lines are
  // added through Add, so a sorted list sorts them and applies its duplicate rule.
  filer->DefineProperty(
      "Strings",
      [this](TReader* reader) {
        reader->ReadListBegin();
        BeginUpdate();
        Finally done{[this] { EndUpdate(); }};
        Clear();
        while (!reader->EndOfList()) Add(reader->ReadString());
        reader->ReadListEnd();
      },
      [this](TWriter* writer) {
        writer->WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer->WriteString(Strings(i));
        writer->WriteListEnd();
      },
      Count() > 0);
}

// ---------------------------------------------------------------------------
// TStringList

const TClassInfo& TStringList::StaticClass() {
  static const TClassInfo info = TClassBuilder<TStringList>("TStringList").CreatablePlain();
  return info;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError(Format("List index out of bounds (%d)", {index}));
}

// Outside an update each change raises OnChange at once; inside one it only marks the list, and
// SetUpdateState raises a single event later.
void TStringList::Changed() {
  if (FUpdateCount == 0)
    OnChange(this);
  else
    FChangedInUpdate = true;
}

// Entering an update does nothing; leaving one raises OnChange once, and only if something changed
// in between.
void TStringList::SetUpdateState(bool updating) {
  if (updating || !FChangedInUpdate) return;
  FChangedInUpdate = false;
  OnChange(this);
}

std::string TStringList::Strings(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].S;
}

void TStringList::SetStrings(int index, const std::string& s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].S = s;
  Changed();
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].Obj;
}

// Attaching an object raises no change event.
void TStringList::SetObjects(int index, TObject* obj) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].Obj = obj;
}

// A sorted list decides positions itself, so lines go in through Add, which places them with Find.
void TStringList::Insert(int index, const std::string& s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  if (index < 0 || index > Count())
    throw EStringListError(Format("List index out of bounds (%d)", {index}));
  FItems.insert(FItems.begin() + index, Item{s, nullptr});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
  Changed();
}

// Clearing an empty list raises no change event.
void TStringList::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

int TStringList::Add(const std::string& s) {
  if (!FSorted) return TStrings::Add(s);
  int index;
  // Find gives the insertion point even when nothing matches: for [apple, pear], "banana" gives
  // index 1 and false.
  if (Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  FItems.insert(FItems.begin() + index, Item{s, nullptr});
  Changed();
  return index;
}

int TStringList::IndexOf(const std::string& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

// A binary search that relies on FItems being in CompareText order, which Sort and sorted Add keep
// while FSorted is set. With dupAccept the search goes on past a match to the first equal item, so
// a new duplicate goes before the existing ones; in the other modes it stops at the match it hits.
bool TStringList::Find(const std::string& s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareText(FItems[static_cast<size_t>(mid)].S, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

// A stable sort keeps items that compare equal in their earlier order; the change event is raised
// even when the order is already right.
void TStringList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const Item& a, const Item& b) { return CompareText(a.S, b.S) < 0; });
  Changed();
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // Sorting comes before the flag is set, so Find's order requirement already holds once FSorted
  // is true; clearing the flag keeps the current order.
  if (value) Sort();
  FSorted = value;
}

// ---------------------------------------------------------------------------
// TComponent

namespace {
// The owner whose insertions are being announced to it alone.
TComponent*& QuietOwner() {
  // One pointer shared by all components; InsertComponent saves it and puts it back, so nested
  // insertions restore the outer owner.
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
  // If the insertion throws, for example over a name clash, construction fails.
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
  // A component freed by its owner's DestroyComponents has already been removed, so FOwner is null
  // and no second removal or notification happens.
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() { Destroying(); }

void TComponent::Destroying() {
  // The flag also guards against a second pass when BeforeDestruction and the destructor both call
  // this.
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
  // An empty name finds nothing, even though unnamed components exist.
  if (name.empty()) return nullptr;
  auto it = FNameIndex.find(name);
  return it == FNameIndex.end() ? nullptr : it->second;
}

// Adds the component with no checks and no notifications; InsertComponent does the checks and
// announces.
void TComponent::Insert(TComponent* c) {
  FComponents.push_back(c);
  c->FOwner = this;
  if (!c->FName.empty()) FNameIndex[c->FName] = c;
}

void TComponent::Remove(TComponent* c) {
  // From the back: components leave mostly in the reverse of their arrival.
  auto rit = std::find(FComponents.rbegin(), FComponents.rend(), c);
  if (rit == FComponents.rend()) return;
  // Converts the reverse iterator into the forward iterator for the same element.
  FComponents.erase(std::next(rit).base());
  c->FOwner = nullptr;
  // The index entry is erased only if it points at this component.
  if (!c->FName.empty()) {
    auto n = FNameIndex.find(c->FName);
    if (n != FNameIndex.end() && n->second == c) FNameIndex.erase(n);
  }
}

void TComponent::InsertComponent(TComponent* component) {
  // Refused insertions leave the component with the owner it had.
  for (TComponent* o = this; o; o = o->FOwner)
    if (o == component) throw EComponentError("A component cannot own itself");
  // With an empty current name, this check raises if another component here already holds the
  // name, before anything changes.
  ValidateRename(component, "", component->FName);
  // Leaving the old owner announces opRemove through that owner's tree.
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  // While a form file is read into this owner, a new component is announced
  // to the owner alone: telling every component read so far would make
  // reading a form grow with the square of its size.
  TComponent* saved = QuietOwner();
  if (FComponentState.Contains(csLoading)) QuietOwner() = this;
  // The saved owner is put back even when a notification throws.
  Finally restore{[saved] { QuietOwner() = saved; }};
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  // The removal is announced while the component is still owned, so recipients still see it in its
  // place.
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    // Remove comes before Free so the destructor finds no owner and does not notify the siblings
    // again.
    TComponent* c = FComponents.back();
    Remove(c);
    c->Free();
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // Any free-notification link to the removed component goes on both sides.
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Only insertions are kept from the quiet owner's components; removals still go down the tree.
  if (operation == opInsert && QuietOwner() == this) return;
  // By index over the live list: a notified component may change it, and
  // nothing is reached after it left the list.
  for (size_t i = 0; i < FComponents.size(); ++i) FComponents[i]->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* component) {
  // Null and self are ignored; each side records the other at most once.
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
  // A null component skips the check, so an unowned component may take any valid name. Names are
  // compared with SameText, so a change of case alone is not checked.
  if (!component || newName.empty() || SameText(curName, newName)) return;
  TComponent* other = FindComponent(newName);
  if (other && other != component)
    throw EComponentError("A component named " + newName + " already exists");
}

void TComponent::SetName(const std::string& name) {
  // An exact comparison, so a change of case alone still goes through ChangeName and updates the
  // owner's index.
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
  // Moves the owner's index entry from the old name to the new one.
  if (FOwner) FOwner->NameIndexChanged(this, old);
}

void TComponent::NameIndexChanged(TComponent* c, const std::string& oldName) {
  if (!oldName.empty()) {
    auto n = FNameIndex.find(oldName);
    if (n != FNameIndex.end() && n->second == c) FNameIndex.erase(n);
  }
  if (!c->FName.empty()) FNameIndex[c->FName] = c;
}

// Clearing csLoading ends the quiet insertions for this owner.
void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::ReadState(TReader* reader) { reader->ReadData(this); }

void TComponent::WriteState(TWriter* writer) { writer->WriteData(this); }

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::SetDesigning(bool value) {
  if (value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  // The flag goes down to every owned component, recursively.
  for (TComponent* c : FComponents) c->SetDesigning(value);
}

void TComponent::SetComponentStateFlag(TComponentStateEnum flag, bool on) {
  if (on)
    FComponentState.Include(flag);
  else
    FComponentState.Exclude(flag);
}

// ---------------------------------------------------------------------------
// The class registry

namespace {
TTextMap<TClass>& Registry() {
  // A function-local static, created on first use.
  static TTextMap<TClass> reg;
  return reg;
}
}  // namespace

void RegisterClass(TClass cls) {
  if (!cls) throw EInvalidArgument("Cannot register a nil class");
  auto& reg = Registry();
  const std::string& key = cls->ClassName;
  auto it = reg.find(key);
  if (it != reg.end()) {
    // Registering the same class again does nothing; a different class with the same name raises.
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
  // Only the entry holding this very class goes; a different class under the same name stays.
  if (it != reg.end() && it->second == cls) reg.erase(it);
}

TClass GetClass(const std::string& name) {
  auto& reg = Registry();
  auto it = reg.find(name);
  // Returns null when the name is unknown; FindClass raises instead.
  return it == reg.end() ? nullptr : it->second;
}

TClass FindClass(const std::string& name) {
  TClass c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + name + " not found");
  return c;
}
