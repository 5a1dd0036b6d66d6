#include "os/state.h"

namespace os::internal {

namespace {

LRESULT DesktopProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    ThePainter().paintDesktop();
    return 0;
  }
  return CallDefaultWindowProc(wnd, msg, wParam, lParam);
}

State* MakeState() {
  auto* s = new State;
  auto cls = std::make_shared<WindowClass>();
  cls->name = "#32769";
  cls->wc.lpszClassName = cls->name.c_str();
  cls->wc.lpfnWndProc = DesktopProc;
  cls->wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BACKGROUND + 1));
  auto desktop = std::make_unique<Window>();
  desktop->handle = reinterpret_cast<HWND>(kDesktopHandle);
  desktop->cls = cls;
  desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  desktop->window = desktop->client = ScreenRect();
  desktop->proc = DesktopProc;
  s->desktop = desktop->handle;
  s->windows.emplace(Key(desktop->handle), std::move(desktop));
  return s;
}

std::vector<WindowListener>& Listeners() {
  static auto* listeners = new std::vector<WindowListener>;
  return *listeners;
}

WNDPROC defaultWindowProc = nullptr;

Painter& PainterSlot() {
  static auto* painter = new Painter;
  return *painter;
}

}  // namespace

bool SetPainter(const Painter& painter) {
  PainterSlot() = painter;
  return true;
}

const Painter& ThePainter() { return PainterSlot(); }

bool SetDefaultWindowProc(WNDPROC proc) {
  defaultWindowProc = proc;
  return true;
}

LRESULT CallDefaultWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return defaultWindowProc ? defaultWindowProc(h, msg, wParam, lParam) : 0;
}

bool AddWindowListener(const WindowListener& listener) {
  Listeners().push_back(listener);
  return true;
}

void NotifyWindowFreed(HWND h) {
  for (const WindowListener& l : Listeners())
    if (l.freed) l.freed(h);
}

void NotifyTreeChanged() {
  for (const WindowListener& l : Listeners())
    if (l.treeChanged) l.treeChanged();
}

void NotifyReset() {
  for (const WindowListener& l : Listeners())
    if (l.reset) l.reset();
}

void NotifyShown(HWND h, bool shown, bool activate) {
  for (const WindowListener& l : Listeners())
    if (l.shown) l.shown(h, shown, activate);
}

void NotifyEnabled(HWND h, bool enabled) {
  for (const WindowListener& l : Listeners())
    if (l.enabled) l.enabled(h, enabled);
}

void NotifyDestroying(HWND h) {
  for (const WindowListener& l : Listeners())
    if (l.destroying) l.destroying(h);
}

State& S() {
  static State* state = MakeState();
  return *state;
}

namespace {

// The windows found last, by the low bits of their handles: layout and
// painting look the same few windows (a window, its parent, its ancestors)
// up again and again. An entry goes when its window leaves the table.
struct FoundWindows {
  static constexpr size_t kSlots = 64;
  uintptr_t keys[kSlots] = {};
  Window* windows[kSlots] = {};
  static size_t Slot(uintptr_t key) { return key % kSlots; }
};

FoundWindows& Found() {
  static FoundWindows found;
  return found;
}

}  // namespace

Window* Find(HWND h) {
  if (!h) return nullptr;
  const uintptr_t key = Key(h);
  FoundWindows& found = Found();
  const size_t slot = FoundWindows::Slot(key);
  if (found.keys[slot] == key) return found.windows[slot];
  auto& windows = S().windows;
  auto it = windows.find(key);
  if (it == windows.end()) return nullptr;
  found.keys[slot] = key;
  found.windows[slot] = it->second.get();
  return it->second.get();
}

void EraseWindow(HWND h) {
  const uintptr_t key = Key(h);
  FoundWindows& found = Found();
  const size_t slot = FoundWindows::Slot(key);
  if (found.keys[slot] == key) {
    found.keys[slot] = 0;
    found.windows[slot] = nullptr;
  }
  S().windows.erase(key);
}

Window* FindNonDesktop(HWND h) {
  Window* w = Find(h);
  return w && !IsDesktop(w) ? w : nullptr;
}

bool IsDesktop(const Window* w) { return w->handle == S().desktop; }

TPoint ClientOrigin(const Window* w) {
  int64_t x = 0;
  int64_t y = 0;
  for (const Window* p = w; p; p = Find(p->parent)) {
    x += p->client.Left;
    y += p->client.Top;
  }
  return TPoint{Saturate32(x), Saturate32(y)};
}

namespace {

TRect Translate(const TRect& r, const TPoint& by) {
  return TRect{Saturate32(int64_t{r.Left} + by.X), Saturate32(int64_t{r.Top} + by.Y),
               Saturate32(int64_t{r.Right} + by.X), Saturate32(int64_t{r.Bottom} + by.Y)};
}

TPoint ParentClientOrigin(const Window* w) {
  const Window* p = Find(w->parent);
  return p ? ClientOrigin(p) : TPoint{};
}

}  // namespace

TRect WindowRectOnScreen(const Window* w) { return Translate(w->window, ParentClientOrigin(w)); }

TRect ClientRectOnScreen(const Window* w) { return Translate(w->client, ParentClientOrigin(w)); }

bool IsShown(const Window* w) {
  for (const Window* p = w; p; p = Find(p->parent))
    if (!(p->style & WS_VISIBLE)) return false;
  return true;
}

namespace {

TRect Intersection(const TRect& a, const TRect& b) {
  return TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Right > a.Left && a.Bottom > a.Top && b.Right > b.Left && b.Bottom > b.Top &&
         a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Removes from rgn the window rectangles of the visible windows of list
// before `stop` (all of them when stop is null); origin is the screen
// position of their parent's client area. Only rectangles that reach the
// region's box take part, and they are subtracted together.
void SubtractWindows(Region& rgn, const std::vector<HWND>& list, HWND stop, TPoint origin) {
  const TRect box = rgn.Box();
  std::vector<TRect> over;
  for (HWND h : list) {
    if (h == stop) break;
    const Window* o = Find(h);
    if (!o || !(o->style & WS_VISIBLE)) continue;
    const TRect r = Translate(o->window, origin);
    if (Overlap(r, box)) over.push_back(r);
  }
  if (over.size() == 1) {
    rgn -= Region(over.front());
  } else if (!over.empty()) {
    rgn -= Region::Union(over);
  }
}

// The children of a parent with many of them, sorted into a grid of cells
// over its client area, so that the siblings a window may overlap are found
// among its neighbours instead of among all of them. Rectangles are in the
// parent's client coordinates, cut to its client area (nothing outside it is
// ever visible); each cell lists the z positions of the visible children
// that reach it, from the top down.
class SiblingGrid {
 public:
  // Worth building only above this many children; fewer are scanned.
  static constexpr size_t kMinChildren = 64;

  SiblingGrid(const Window* parent, const std::vector<HWND>& children) {
    const TRect area{0, 0, std::max(parent->client.Width(), 1),
                     std::max(parent->client.Height(), 1)};
    cellW_ = std::max<int32_t>((area.Right + kCells - 1) / kCells, 16);
    cellH_ = std::max<int32_t>((area.Bottom + kCells - 1) / kCells, 16);
    cols_ = (area.Right + cellW_ - 1) / cellW_;
    rows_ = (area.Bottom + cellH_ - 1) / cellH_;
    cells_.resize(static_cast<size_t>(cols_) * static_cast<size_t>(rows_));
    rects_.resize(children.size());
    seen_.assign(children.size(), 0);
    z_.reserve(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      z_.emplace(children[i], static_cast<uint32_t>(i));
      const Window* c = Find(children[i]);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      const TRect r = Intersection(c->window, area);
      if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
      rects_[i] = r;
      ForCells(r, [&](std::vector<uint32_t>& cell) { cell.push_back(static_cast<uint32_t>(i)); });
    }
  }

  // Removes from rgn (screen coordinates, origin the parent's client area on
  // screen) the visible children stacked above `child`, the nearest first,
  // until nothing is left.
  void SubtractAbove(Region& rgn, HWND child, TPoint origin) {
    const auto at = z_.find(child);
    if (at == z_.end()) return;
    const uint32_t z = at->second;
    ++query_;
    TRect box = rgn.Box();
    OffsetRect(box, -origin.X, -origin.Y);
    ForCells(box, [&](std::vector<uint32_t>& cell) {
      if (rgn.Empty()) return;
      auto it = std::lower_bound(cell.begin(), cell.end(), z);
      while (it != cell.begin() && !rgn.Empty()) {
        const uint32_t other = *--it;
        if (seen_[other] == query_) continue;
        seen_[other] = query_;
        const TRect r = Translate(rects_[other], origin);
        if (rgn.Intersects(r)) rgn -= Region(r);
      }
    });
  }

 private:
  static constexpr int32_t kCells = 64;  // at most this many columns and rows

  template <class F>
  void ForCells(const TRect& r, F f) {
    const int32_t c0 = std::clamp(r.Left / cellW_, 0, cols_ - 1);
    const int32_t c1 = std::clamp((r.Right - 1) / cellW_, 0, cols_ - 1);
    const int32_t r0 = std::clamp(r.Top / cellH_, 0, rows_ - 1);
    const int32_t r1 = std::clamp((r.Bottom - 1) / cellH_, 0, rows_ - 1);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    for (int32_t y = r0; y <= r1; ++y)
      for (int32_t x = c0; x <= c1; ++x)
        f(cells_[static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x)]);
  }

  int32_t cellW_ = 1, cellH_ = 1, cols_ = 1, rows_ = 1;
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<TRect> rects_;  // by z position; empty for hidden children
  std::unordered_map<HWND, uint32_t> z_;
  std::vector<uint32_t> seen_;  // the last query that looked at each child
  uint32_t query_ = 0;
};

// The grids built since the layout last changed, by parent.
struct SiblingGrids {
  uint64_t epoch = 0;
  std::unordered_map<HWND, std::unique_ptr<SiblingGrid>> byParent;
};

SiblingGrid& GridOf(const Window* parent) {
  static auto* grids = new SiblingGrids;
  if (grids->epoch != S().layoutEpoch) {
    grids->byParent.clear();
    grids->epoch = S().layoutEpoch;
  }
  auto& slot = grids->byParent[parent->handle];
  if (!slot) slot = std::make_unique<SiblingGrid>(parent, parent->children);
  return *slot;
}

// Removes from rgn the visible siblings stacked above the child.
void SubtractSiblingsAbove(Region& rgn, const Window* parent, HWND child, TPoint origin) {
  if (parent->children.size() < SiblingGrid::kMinChildren) {
    SubtractWindows(rgn, parent->children, child, origin);
  } else {
    GridOf(parent).SubtractAbove(rgn, child, origin);
  }
}

}  // namespace

DrawArea WindowDrawArea(const Window* w, Area area, const Region* updateClient) {
  DrawArea a;
  const TRect windowRect = WindowRectOnScreen(w);
  a.origin = area == Area::Client ? ClientOrigin(w) : TPoint{windowRect.Left, windowRect.Top};
  const bool clipChildren = (w->style & WS_CLIPCHILDREN) != 0;
  if (updateClient) {
    // Clipping to the update region first leaves only the windows over it
    // to subtract.
    Region update = *updateClient;
    const TPoint o = ClientOrigin(w);
    update.Offset(o.X, o.Y);
    update &= Region(ScreenRect());
    a.visible = VisibleRegion(w, area, clipChildren, &update);
  } else {
    a.visible = VisibleRegion(w, area, clipChildren);
  }
  return a;
}

Region VisibleRegion(const Window* w, Area area, bool clipChildren, const Region* within) {
  if (!IsShown(w)) return Region();
  // The window with its ancestors, each with the screen position of its
  // client area.
  struct Level {
    const Window* w;
    TPoint origin;
  };
  Level chain[64];
  std::vector<Level> deep;
  size_t depth = 0;
  auto push = [&](const Level& l) {
    if (depth < std::size(chain)) {
      chain[depth] = l;
    } else {
      if (deep.empty()) deep.assign(chain, chain + depth);
      deep.push_back(l);
    }
    ++depth;
  };
  for (const Window* p = w; p; p = Find(p->parent)) push(Level{p, TPoint{}});
  Level* levels = deep.empty() ? chain : deep.data();
  int64_t x = 0;
  int64_t y = 0;
  for (size_t i = depth; i-- > 0;) {
    x += levels[i].w->client.Left;
    y += levels[i].w->client.Top;
    levels[i].origin = TPoint{Saturate32(x), Saturate32(y)};
  }
  const TPoint parentOrigin = depth > 1 ? levels[1].origin : TPoint{};

  // The window's rectangle within its ancestors' client areas.
  TRect rect = Translate(area == Area::Client ? w->client : w->window, parentOrigin);
  for (size_t i = 1; i < depth; ++i) {
    const TPoint po = i + 1 < depth ? levels[i + 1].origin : TPoint{};
    rect = Intersection(rect, Translate(levels[i].w->client, po));
  }
  Region rgn(rect);
  if (within) rgn &= *within;

  // Minus the siblings stacked above, at every level.
  for (size_t i = 0; i + 1 < depth && !rgn.Empty(); ++i) {
    const Window* a = levels[i].w;
    const Window* parent = levels[i + 1].w;
    const bool clipSiblings = IsDesktop(parent) || (a->style & WS_CLIPSIBLINGS);
    if (clipSiblings) SubtractSiblingsAbove(rgn, parent, a->handle, levels[i + 1].origin);
  }
  if (clipChildren && !rgn.Empty()) SubtractWindows(rgn, w->children, nullptr, levels[0].origin);
  return rgn;
}

}  // namespace os::internal
