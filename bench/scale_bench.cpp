// What a form with many windows costs to load and show: the controls are
// created, parented and shown with the form, and the message loop runs until
// everything is painted. Two scenes on a 1920 x 1080 screen:
//   Grid    controls of 38 x 18 laid out 100 to a row, side by side
//   Pile    the same controls stacked over one another, each a pixel or a
//           few off the one below, so that every window is covered by many
//
// The cells are freed with their parent rather than owned by the form, and
// the form does not scroll: what is measured is the window tree, its
// clipping and its painting, not the owner's component list or the form's
// scroll ranges.
//
// Budgets (checked by reading the figures):
//   Grid/10000   within 12x Grid/1000 (linear would be 10x)
//   Pile/10000   under 20x Grid/10000
#include <benchmark/benchmark.h>
#include <vcl/Controls.h>
#include <vcl/Forms.h>
#include <vcl/Host.h>
#include <vcl/Windows.h>

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

// A plain windowed control that paints its face, as an application's do.
class TCell : public TCustomControl {
 public:
  explicit TCell(TComponent* owner) : TCustomControl(owner) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clSilver);
    Canvas()->FillRect(ClientRect());
  }
};

enum class Layout { Grid, Pile };

void LoadAndShow(benchmark::State& state, Layout layout) {
  static bool sized = os::SetScreenSize(kScreenW, kScreenH);
  (void)sized;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto* form = new TForm(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, kScreenW, kScreenH);
    form->SetAutoScroll(false);
    for (int i = 0; i < count; ++i) {
      auto* cell = new TCell(nullptr);
      if (layout == Layout::Grid) {
        cell->SetBounds((i % 100) * 38, (i / 100) * 18, 38, 18);
      } else {
        cell->SetBounds(i % 97, (i * 7) % 89, 38, 18);
      }
      cell->SetParent(form);
    }
    form->Show();
    os::ProcessMessages();
    state.PauseTiming();
    form->Free();
    os::ProcessMessages();
    state.ResumeTiming();
  }
  state.counters["windows"] = count;
}

void Grid(benchmark::State& state) { LoadAndShow(state, Layout::Grid); }
void Pile(benchmark::State& state) { LoadAndShow(state, Layout::Pile); }

BENCHMARK(Grid)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Pile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
