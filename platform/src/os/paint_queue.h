// The paint queue: which windows have something to paint, in which order
// they get WM_PAINT, and how many frames wait for WM_NCPAINT.
//
// Invariant: every window whose update region is not empty is listed, and
// its listedToPaint flag is set exactly while it is listed (a listed window
// may have been validated since; it is dropped when next met). While the
// list is sorted and no children list has changed since, it holds the
// windows outside the tree first (the search does not reach them), then the
// others in reverse paint order (parents before children, siblings from the
// top of the z-order down), so that the next window is the last one. The
// count of pending frames is the number of windows whose framePending is
// set. Only the queue writes listedToPaint, framePending and its own lists.
#pragma once

#include <cstddef>
#include <vector>

#include "os/state.h"

namespace os::internal {

class PaintQueue {
 public:
  // The window's update region became non-empty.
  void Add(Window* w);
  // The first shown window with something to paint that the filter takes
  // (as PeekMessage's window filter), or null.
  HWND Next(HWND filter);
  // A children list changed (insertion, removal, restacking): the paint
  // order must be worked out again.
  void TreeChanged() { sorted_ = false; }
  // Sets or clears the window's pending frame.
  void SetFramePending(Window* w, bool pending);
  bool AnyFramePending() const { return framesPending_ != 0; }
  // Forgets the listed windows (the window system is being reset).
  void Clear();

 private:
  void Sort();

  std::vector<HWND> windows_;
  bool sorted_ = true;
  size_t detached_ = 0;  // the first entries of a sorted list are not in the tree
  int framesPending_ = 0;
};

// The one paint queue, made on first use and never destroyed.
PaintQueue& ThePaintQueue();

}  // namespace os::internal
