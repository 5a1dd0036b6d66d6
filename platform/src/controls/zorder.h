// Moving a control within its parent's list of controls, which is kept in
// z-order: the last is on top.
#pragma once

#include <algorithm>
#include <vector>

// Moves item to the end of list (the top) or to its front (the bottom);
// false, and nothing moved, when item is not in list.
template <class T>
bool MoveToEdge(std::vector<T*>& list, T* item, bool toTop) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  if (toTop)
    list.push_back(item);
  else
    list.insert(list.begin(), item);
  return true;
}
