// The paint queue: see paint_queue.h for what it keeps and its invariant.
#include "os/paint_queue.h"

#include <algorithm>
#include <unordered_map>

namespace os::internal {

namespace {

// The positions of children in their parents' lists, looked up once per
// parent while the windows to paint are being sorted.
class ChildPositions {
 public:
  // The window's index among its parent's children; false when it is not
  // among them.
  bool Of(const Window* parent, HWND child, uint32_t* index) {
    auto& map = byParent_[parent->handle];
    if (map.empty())
      for (size_t i = 0; i < parent->children.size(); ++i)
        map.emplace(parent->children[i], static_cast<uint32_t>(i));
    const auto it = map.find(child);
    if (it == map.end()) return false;
    *index = it->second;
    return true;
  }

 private:
  std::unordered_map<HWND, std::unordered_map<HWND, uint32_t>> byParent_;
};

// The path of child indices from the desktop down to the window: ordering
// these paths lexicographically puts parents before their children and
// siblings from the top of the z-order down. False when the window is not
// in the tree.
bool PaintOrderKey(const Window* w, ChildPositions& positions, std::vector<uint32_t>* key) {
  key->clear();
  while (w && !IsDesktop(w)) {
    const Window* p = Find(w->parent);
    if (!p) return false;
    uint32_t index = 0;
    if (!positions.Of(p, w->handle, &index)) return false;
    key->push_back(index);
    w = p;
  }
  if (!w) return false;
  std::reverse(key->begin(), key->end());
  return true;
}

// A window that goes away has no frame left to paint (its entry in the list
// is dropped when next met); a changed tree needs sorting again.
[[maybe_unused]] const bool kListening = AddWindowListener(
    WindowListener{[](HWND h) {
                     if (Window* w = Find(h)) ThePaintQueue().SetFramePending(w, false);
                   },
                   [] { ThePaintQueue().TreeChanged(); }, [] { ThePaintQueue().Clear(); }});

}  // namespace

PaintQueue& ThePaintQueue() {
  static auto* queue = new PaintQueue;
  return *queue;
}

void PaintQueue::Add(Window* w) {
  if (w->listedToPaint || IsDesktop(w)) return;
  w->listedToPaint = true;
  windows_.push_back(w->handle);
  sorted_ = false;
}

void PaintQueue::SetFramePending(Window* w, bool pending) {
  if (w->framePending == pending) return;
  w->framePending = pending;
  framesPending_ += pending ? 1 : -1;
}

void PaintQueue::Clear() {
  windows_.clear();
  sorted_ = true;
}

// Puts the windows that may need painting in paint order, the next one last,
// dropping those with nothing left to paint. Windows outside the tree go to
// the front, where the search does not reach.
void PaintQueue::Sort() {
  struct Entry {
    std::vector<uint32_t> key;
    HWND h;
  };
  std::vector<Entry> entries;
  std::vector<HWND> detached;
  ChildPositions positions;
  entries.reserve(windows_.size());
  for (HWND h : windows_) {
    Window* w = Find(h);
    if (!w) continue;
    if (w->update.Empty()) {
      w->listedToPaint = false;
      continue;
    }
    Entry e{{}, h};
    if (PaintOrderKey(w, positions, &e.key)) {
      entries.push_back(std::move(e));
    } else {
      detached.push_back(h);
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return b.key < a.key; });
  windows_ = std::move(detached);
  detached_ = windows_.size();
  for (const Entry& e : entries) windows_.push_back(e.h);
  sorted_ = true;
}

HWND PaintQueue::Next(HWND filter) {
  if (windows_.empty()) return nullptr;
  if (!sorted_) Sort();
  for (size_t i = windows_.size(); i-- > detached_;) {
    const HWND h = windows_[i];
    Window* w = Find(h);
    if (!w || w->update.Empty()) {
      if (w) w->listedToPaint = false;
      windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (MatchesWindowFilter(h, filter) && IsShown(w)) return h;
  }
  return nullptr;
}

}  // namespace os::internal
