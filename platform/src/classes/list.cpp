// TList: a list of untyped pointers with bounds-checked access.
#include <algorithm>

#include "vcl/Classes.h"

const TClassInfo& TList::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TList", &TObject::StaticClass());
  return info;
}

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(Format("List index out of bounds (%d)", {index}));
}

// Returns the new item's index, which is the last one.
int TList::Add(void* item) {
  FList.push_back(item);
  return Count() - 1;
}

// Unlike CheckIndex, this accepts index == Count(), which appends.
void TList::Insert(int index, void* item) {
  if (index < 0 || index > Count())
    throw EListError(Format("List index out of bounds (%d)", {index}));
  FList.insert(FList.begin() + index, item);
}

void TList::Delete(int index) {
  CheckIndex(index);
  FList.erase(FList.begin() + index);
}

// Only the first occurrence of a repeated pointer goes. Returns its former index, or -1 when the
// pointer is absent.
int TList::Remove(void* item) {
  int i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}

int TList::IndexOf(void* item) const {
  auto it = std::find(FList.begin(), FList.end(), item);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

// newIndex is the position in the final list. [a,b,c] with Move(0,2): erasing gives [b,c], then
// inserting at 2 gives [b,c,a].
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

// A capacity below Count() is refused. std::vector::reserve never shrinks storage, so a smaller
// valid capacity changes nothing.
void TList::SetCapacity(int capacity) {
  if (capacity < Count()) throw EListError(Format("List capacity out of bounds (%d)", {capacity}));
  FList.reserve(static_cast<size_t>(capacity));
}
