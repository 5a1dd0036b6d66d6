// What a form with many windows costs to load and show, as an application
// loads one: the form is read from its form stream (written once, before the
// timing), shown, and the message loop runs until everything is painted.
// The cells are owned by the form, as a form file makes them, and the form
// keeps its default AutoScroll. Freeing the form is not timed.
//
// Two scenes on a 1920 x 1080 screen:
//   Grid    cells of 38 x 18 laid out 100 to a row, side by side
//   Pile    the same cells stacked over one another, each a pixel or a few
//           off the one below, so that every window is covered by many
//
// Budgets (checked by reading the figures):
//   Grid/10000   within 12x Grid/1000 (linear would be 10x)
//   Pile/10000   under 20x Grid/10000
#include <benchmark/benchmark.h>
#include <vcl/Controls.h>
#include <vcl/Forms.h>
#include <vcl/Host.h>
#include <vcl/Windows.h>

#include <string>

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

// A plain windowed control that paints its face, as an application's do.
class TCell : public TCustomControl {
  VCL_CLASS(TCell, TCustomControl)
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clSilver);
    Canvas()->FillRect(ClientRect());
  }
};

}  // namespace

const TClassInfo& TCell::StaticClass() {
  static const TClassInfo info = TClassBuilder<TCell>("TCell").Creatable();
  return info;
}

namespace {

enum class Layout { Grid, Pile };

// The form as a form file holds it: named cells, owned by the form.
std::string FormStream(Layout layout, int count) {
  auto* form = new TForm(nullptr);
  form->SetName("ScaleForm");
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, kScreenW, kScreenH);
  for (int i = 0; i < count; ++i) {
    auto* cell = new TCell(form);
    cell->SetName("Cell" + std::to_string(i + 1));
    if (layout == Layout::Grid) {
      cell->SetBounds((i % 100) * 38, (i / 100) * 18, 38, 18);
    } else {
      cell->SetBounds(i % 97, (i * 7) % 89, 38, 18);
    }
    cell->SetParent(form);
  }
  TMemoryStream s;
  WriteFormStream(&s, form, sofBinary);
  form->Free();
  return s.DataString();
}

void LoadAndShow(benchmark::State& state, Layout layout) {
  static bool ready = [] {
    os::SetScreenSize(kScreenW, kScreenH);
    RegisterClasses({&TForm::StaticClass(), &TCell::StaticClass()});
    return true;
  }();
  (void)ready;
  const int count = static_cast<int>(state.range(0));
  const std::string bytes = FormStream(layout, count);
  for (auto _ : state) {
    TReadOnlyMemoryStream s(bytes.data(), static_cast<int64_t>(bytes.size()));
    auto* form = static_cast<TForm*>(ReadFormStream(&s, nullptr));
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
BENCHMARK(Pile)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
