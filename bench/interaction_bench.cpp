// What a user's mouse costs: drag steps with the tracking strip and live,
// the cursor over a bar, and one synchronized scroll pass. A 1920 × 1080
// screen and a four-pane split whose panes hold 50 child controls each.
//
// Budgets (checked by reading the figures; see the README):
//   DragStepStrip          within 3x DragStepStripBaseline (the strip's
//                          pixels inverted twice by a plain loop)
//   DragStepLive           under 1 ms median
//   DragStepLiveText       under 0.6 ms median (the panes hold labels and
//                          buttons: text drawing is timed too)
//   LayoutOnlyText         under 5 us median (the same step with the
//                          split's painting off: layout and window moves)
//   SetCursorOverBar,
//   SyncScrollPass         no budget; SyncScrollPass reports allocations
//                          per pass (allocs_per_pass), which must be 0.
#include <benchmark/benchmark.h>
#include <vcl/Host.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "vcl/StdCtrls.h"
#include "ziVivire.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts the allocations of the whole program, to show that a scroll pass
// makes none. (GCC takes the malloc/free pair inside replaced operators for
// a mismatch.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

// A control that paints itself, as an application's controls do.
class TBox : public TCustomControl {
 public:
  explicit TBox(TComponent* owner) : TCustomControl(owner) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clSilver);
    Canvas()->FillRect(ClientRect());
  }
};

// The split with the drag operations reachable from the benchmark.
class TBenchSplit : public TruVezuz {
 public:
  explicit TBenchSplit(TComponent* owner) : TruVezuz(owner) {}
  using TkvCustomSplit::MouseDown;
  using TkvCustomSplit::MouseMove;
  using TkvCustomSplit::MouseUp;
  using TkvCustomSplit::PaintBar;
};

struct Scene {
  TForm* form = nullptr;
  TBenchSplit* split = nullptr;
  TkvScrollPane* panes[4] = {};

  Scene() {
    static bool sized = os::SetScreenSize(kScreenW, kScreenH);
    (void)sized;
    form = new TForm(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, kScreenW, kScreenH);
    form->Show();
    split = new TBenchSplit(form);
    split->SetBounds(0, 0, kScreenW, kScreenH);
    split->SetParent(form);
    split->SetStyle(kvsWin95);
    for (auto*& p : panes) {
      p = new TkvScrollPane(form);
      p->SetParent(split);
      split->AddPane(p);
      for (int i = 0; i < 50; ++i) {
        auto* b = new TBox(form);
        b->SetBounds(10 + (i % 10) * 90, 10 + (i / 10) * 60, 80, 50);
        b->SetParent(p);
      }
    }
    split->SetPosition(TPoint{900, 500});
    split->Realign();
    os::ProcessMessages();
  }
  ~Scene() {
    form->Free();
    os::ProcessMessages();
  }
};

// The baseline: the vertical strip's pixels inverted twice with a plain loop
// over a 32-bit buffer of the screen's size.
void DragStepStripBaseline(benchmark::State& state) {
  std::vector<uint32_t> screen(static_cast<size_t>(kScreenW) * kScreenH, 0x00C0C0C0);
  const int left = 948, width = 6;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int y = 0; y < kScreenH; ++y) {
        uint32_t* row = screen.data() + static_cast<size_t>(y) * kScreenW + left;
        for (int x = 0; x < width; ++x) row[x] ^= 0x00FFFFFF;
      }
      // Each pass is done in full: the two inversions must not cancel out.
      benchmark::DoNotOptimize(screen.data());
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(DragStepStripBaseline);

// One drag step with the tracking strip: the strip erased at the old point
// and drawn at the new one (two PaintBar calls).
void DragStepStrip(benchmark::State& state) {
  Scene scene;
  TBenchSplit* s = scene.split;
  s->MouseDown(mbLeft, TShiftState{ssLeft}, 904, 10);  // on the vertical bar
  for (auto _ : state) {
    s->PaintBar();
    s->PaintBar();
  }
  s->MouseUp(mbLeft, TShiftState{}, 904, 10);
}
BENCHMARK(DragStepStrip);

// Holds the vertical bar with AutoUpdate and moves it back and forth by
// `step` pixels, running the message loop after each move.
void LiveSteps(benchmark::State& state, TBenchSplit* s, int step) {
  s->SetAutoUpdate(true);
  s->MouseDown(mbLeft, TShiftState{ssLeft}, 904, 10);
  int x = 904;
  for (auto _ : state) {
    x = x == 904 ? 904 + step : 904;
    s->MouseMove(TShiftState{ssLeft}, x, 10);
    os::ProcessMessages();
  }
  s->MouseUp(mbLeft, TShiftState{}, x, 10);
}

// One drag step with AutoUpdate: the bar follows the mouse, the panes are
// laid out again and what changed is repainted.
void DragStepLive(benchmark::State& state) {
  Scene scene;
  LiveSteps(state, scene.split, 8);
}
BENCHMARK(DragStepLive)->Unit(benchmark::kMicrosecond);

// A WM_SETCURSOR over the vertical bar, with the WM_NCHITTEST that precedes
// it on the system's path.
void SetCursorOverBar(benchmark::State& state) {
  Scene scene;
  HWND wnd = scene.split->Handle();
  const TPoint p = scene.split->ClientToScreen(TPoint{904, 300});
  for (auto _ : state) {
    SendMessage(wnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(p.X), static_cast<WORD>(p.Y)));
    SendMessage(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(WM_MOUSEMOVE)));
  }
}
BENCHMARK(SetCursorOverBar);

// One synchronized scroll pass over the split's children: a scroll message
// to one pane sets the position of the others. The panes' content fits, so
// the positions stay and the figure is the pass itself.
void SyncScrollPass(benchmark::State& state) {
  Scene scene;
  scene.split->SetSyncScroll(true);
  HWND wnd = scene.panes[0]->Handle();
  long passes = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    SendMessage(wnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    ++passes;
  }
  state.counters["allocs_per_pass"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(passes);
}
BENCHMARK(SyncScrollPass);

// The scene users compare with: a four-pane split on a form filling the
// screen, each pane holding 25 labels and 25 buttons in a 10 x 5 grid,
// labels in the even columns and buttons in the odd ones.
struct TextScene {
  TForm* form = nullptr;
  TBenchSplit* split = nullptr;

  TextScene() {
    static bool sized = os::SetScreenSize(kScreenW, kScreenH);
    (void)sized;
    form = new TForm(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, kScreenW, kScreenH);
    form->Show();
    split = new TBenchSplit(form);
    split->SetBounds(0, 0, kScreenW, kScreenH);
    split->SetParent(form);
    split->SetStyle(kvsWin95);
    for (int p = 1; p <= 4; ++p) {
      auto* pane = new TkvScrollPane(form);
      pane->SetParent(split);
      split->AddPane(pane);
      int labels = 0;
      int buttons = 0;
      for (int cell = 0; cell < 50; ++cell) {
        const int x = 10 + (cell % 10) * 90;
        const int y = 10 + (cell / 10) * 60;
        if (cell % 2 == 0) {
          auto* l = new TLabel(form);
          l->SetBounds(x, y + 4, 80, 17);
          l->SetCaption("Label " + std::to_string(p) + "." + std::to_string(++labels));
          l->SetParent(pane);
        } else {
          auto* b = new TButton(form);
          b->SetBounds(x, y, 80, 25);
          b->SetCaption("Button " + std::to_string(p) + "." + std::to_string(++buttons));
          b->SetParent(pane);
        }
      }
    }
    split->SetPosition(TPoint{900, 500});
    split->Realign();
    os::ProcessMessages();
  }
  ~TextScene() {
    form->Free();
    os::ProcessMessages();
  }
};

// One 3-pixel move of the vertical bar with AutoUpdate, then the message
// loop until the screen is up to date.
void DragStepLiveText(benchmark::State& state) {
  TextScene scene;
  LiveSteps(state, scene.split, 3);
}
BENCHMARK(DragStepLiveText)->Unit(benchmark::kMicrosecond);

// The same move with the split's redrawing switched off: only the layout
// and the window moves are left.
void LayoutOnlyText(benchmark::State& state) {
  TextScene scene;
  TBenchSplit* s = scene.split;
  SendMessage(s->Handle(), WM_SETREDRAW, FALSE, 0);
  LiveSteps(state, s, 3);
  SendMessage(s->Handle(), WM_SETREDRAW, TRUE, 0);
}
BENCHMARK(LayoutOnlyText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
