// The split's geometry as a pure function of its inputs: pane rectangles
// and bar rectangles over pane counts, orientations, frame widths, the
// kvsVer1Compat limit and extreme values. Client 100 x 80 throughout.
#include "geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

// The ends of the 32-bit range; rows using them expect sums such as PositionX 47 plus bar width
// kMax to stop at kMax rather than wrap, and 0 plus kMin to give kMin.
constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;
// The empty rectangle a row expects for a bar that is not placed, such as the vertical bar when
// two panes are stacked.
const TRect kNone{};

// The varying inputs of one row; they are copied into a TkvsGeometryInput whose client is fixed by
// the loop.
struct Input {
  int32_t Panes;
  TkvsOrientation Orientation;
  int32_t FrameWidth, BarWidth, PositionX, PositionY;
  bool Ver1Compat;
};

// One expected result; a row with seven panes expects no placed panes, yet still expects both
// bars.
struct Row {
  Input In;
  std::vector<TRect> Panes;  // the placed panes, in pane order
  // Bars span the full client, frame included, and are shifted by the frame width: frame 2,
  // PositionX 47 and bar 6 give VBar {49, 0, 55, 80}, while the panes beside it end at 47 and
  // begin at 53.
  TRect VBar, HBar;
};

// Builds the trace text that names a failing row, such as "2 panes, kvsVert, frame 0, bar 6, at
// (47, 30)", with ", kvsVer1Compat" appended when that flag is set.
std::string Describe(const Input& in) {
  return std::to_string(in.Panes) + " panes, " +
         GetEnumName(TTypeOf<TkvsOrientation>::Info(), in.Orientation) + ", frame " +
         std::to_string(in.FrameWidth) + ", bar " + std::to_string(in.BarWidth) + ", at (" +
         std::to_string(in.PositionX) + ", " + std::to_string(in.PositionY) + ")" +
         (in.Ver1Compat ? ", kvsVer1Compat" : "");
}

}  // namespace

// All rows run in one test; a failure reports its row through the trace. Without kvsVer1Compat,
// PositionX 150 past the client limits the first pane's right edge to 96; with it, the edge stays
// at 150.
TEST(SplitGeometry, Table) {
  // clang-format off
  const Row rows[] = {
      // {{panes, orientation, frame, bar, X, Y, compat}, {pane rectangles}, vbar, hbar}
      {{0, kvsVert, 0, 6, 47, 30, false},
       {},
       {47, 0, 53, 80}, {0, 30, 100, 36}},
      {{1, kvsVert, 2, 6, 47, 30, false},
       {{2, 2, 98, 78}},
       kNone, kNone},
      {{2, kvsVert, 0, 6, 47, 30, false},
       {{0, 0, 47, 80}, {53, 0, 100, 80}},
       {47, 0, 53, 80}, kNone},
      {{2, kvsHorz, 0, 6, 47, 30, false},
       {{0, 0, 100, 30}, {0, 36, 100, 80}},
       kNone, {0, 30, 100, 36}},
      {{2, kvsLeft, 2, 6, 47, 30, false},
       {{2, 2, 47, 78}, {53, 2, 98, 78}},
       {49, 0, 55, 80}, kNone},
      {{2, kvsTop, 2, 6, 47, 30, false},
       {{2, 2, 98, 30}, {2, 36, 98, 78}},
       kNone, {0, 32, 100, 38}},
      {{3, kvsVert, 2, 6, 47, 30, false},
       {{2, 2, 47, 78}, {53, 2, 98, 30}, {53, 36, 98, 78}},
       {49, 0, 55, 80}, {47, 32, 100, 38}},
      {{3, kvsHorz, 2, 6, 47, 30, false},
       {{2, 2, 47, 30}, {53, 2, 98, 30}, {2, 36, 98, 78}},
       {49, 0, 55, 38}, {0, 32, 100, 38}},
      {{3, kvsLeft, 1, 6, 47, 30, false},
       {{1, 1, 47, 79}, {53, 1, 99, 30}, {53, 36, 99, 79}},
       {48, 0, 54, 80}, {47, 31, 100, 37}},
      {{3, kvsTop, 2, 6, 47, 30, false},
       {{2, 2, 98, 30}, {53, 36, 98, 78}, {2, 36, 47, 78}},
       {49, 30, 55, 80}, {0, 32, 100, 38}},
      {{3, kvsRight, 2, 6, 47, 30, false},
       {{2, 2, 47, 30}, {53, 2, 98, 78}, {2, 36, 47, 78}},
       {49, 0, 55, 80}, {0, 32, 55, 38}},
      {{3, kvsBottom, 1, 6, 47, 30, false},
       {{1, 1, 47, 30}, {53, 1, 99, 30}, {1, 36, 99, 79}},
       {48, 0, 54, 37}, {0, 31, 100, 37}},
      {{4, kvsVert, 0, 6, 47, 30, false},
       {{0, 0, 47, 30}, {53, 0, 100, 30}, {53, 36, 100, 80}, {0, 36, 47, 80}},
       {47, 0, 53, 80}, {0, 30, 100, 36}},
      {{4, kvsTop, 2, 6, 47, 30, false},
       {{2, 2, 47, 30}, {53, 2, 98, 30}, {53, 36, 98, 78}, {2, 36, 47, 78}},
       {49, 0, 55, 80}, {0, 32, 100, 38}},
      {{5, kvsVert, 2, 6, 47, 30, false},
       {{2, 2, 47, 30}, {53, 2, 98, 30}, {53, 36, 98, 78}, {2, 36, 47, 78}},
       {49, 0, 55, 80}, {0, 32, 100, 38}},
      {{7, kvsVert, 2, 6, 47, 30, false},
       {},
       {49, 0, 55, 80}, {0, 32, 100, 38}},
      {{2, kvsVert, 2, 6, 150, 30, false},
       {{2, 2, 96, 78}, {156, 2, 98, 78}},
       {152, 0, 158, 80}, kNone},
      {{2, kvsVert, 2, 6, 150, 30, true},
       {{2, 2, 150, 78}, {156, 2, 98, 78}},
       {152, 0, 158, 80}, kNone},
      {{3, kvsHorz, 2, 6, 150, 200, false},
       {{2, 2, 96, 76}, {156, 2, 98, 76}, {2, 206, 98, 78}},
       {152, 0, 158, 208}, {0, 202, 100, 208}},
      {{3, kvsHorz, 2, 6, 150, 200, true},
       {{2, 2, 150, 200}, {156, 2, 98, 200}, {2, 206, 98, 78}},
       {152, 0, 158, 208}, {0, 202, 100, 208}},
      {{4, kvsVert, 2, 6, 150, 200, false},
       {{2, 2, 150, 200}, {156, 2, 98, 200}, {156, 206, 98, 78}, {2, 206, 150, 78}},
       {152, 0, 158, 80}, {0, 202, 100, 208}},
      {{3, kvsVert, 0, 0, 0, 0, false},
       {{0, 0, 0, 80}, {0, 0, 100, 0}, {0, 0, 100, 80}},
       {0, 0, 0, 80}, {0, 0, 100, 0}},
      {{2, kvsVert, 2, kMax, 47, 30, false},
       {{2, 2, 47, 78}, {kMax, 2, 98, 78}},
       {49, 0, kMax, 80}, kNone},
      {{3, kvsHorz, 2, kMax, 47, 30, false},
       {{2, 2, 47, 30}, {kMax, 2, 98, 30}, {2, kMax, 98, 78}},
       {49, 0, kMax, kMax}, {0, 32, 100, kMax}},
      {{3, kvsRight, 2, kMax, kMax, kMax, false},
       {{2, 2, 96, 76}, {kMax, 2, 98, 78}, {2, kMax, 96, 78}},
       {kMax, 0, kMax, 80}, {0, kMax, kMax, kMax}},
      {{4, kvsVert, 2, kMax, kMax, kMax, true},
       {{2, 2, kMax, kMax}, {kMax, 2, 98, kMax}, {kMax, kMax, 98, 78}, {2, kMax, kMax, 78}},
       {kMax, 0, kMax, 80}, {0, kMax, 100, kMax}},
      {{3, kvsTop, 2, kMin, kMax, kMax, false},
       {{2, 2, 98, 76}, {-1, -1, 98, 78}, {2, -1, 96, 78}},
       {kMax, kMax, -1, 80}, {0, kMax, 100, -1}},
      {{2, kvsHorz, 1, kMin, 0, 0, true},
       {{1, 1, 99, 0}, {1, kMin, 99, 79}},
       kNone, {0, 1, 100, kMin + 1}},
  };
  // clang-format on
  for (const Row& row : rows) {
    // Without this trace, every row's failure would carry the same location.
    SCOPED_TRACE(Describe(row.In));
    TkvsGeometryInput in;
    // The same client for every row; the frame insets the panes from it, so frame 2 gives a single
    // pane {2, 2, 98, 78}.
    in.Client = TRect{0, 0, 100, 80};
    in.FrameWidth = row.In.FrameWidth;
    in.BarWidth = row.In.BarWidth;
    in.PositionX = row.In.PositionX;
    in.PositionY = row.In.PositionY;
    in.Orientation = row.In.Orientation;
    in.PaneCount = row.In.Panes;
    in.Ver1Compat = row.In.Ver1Compat;
    // The result depends only on this input, with no window or control involved.
    const TkvsGeometry g = SplitGeometry(in);
    // Only the first PlacedCount rectangles are compared, so an empty expected list checks that
    // nothing was placed, and five panes check that only four are placed.
    EXPECT_EQ(std::vector<TRect>(g.Panes, g.Panes + g.PlacedCount), row.Panes);
    EXPECT_EQ(g.VBar, row.VBar);
    EXPECT_EQ(g.HBar, row.HBar);
  }
}
