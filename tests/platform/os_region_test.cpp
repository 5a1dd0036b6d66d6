// Regions: the banded set operations behind HRGN, update regions and clipping.
#include <gtest/gtest.h>
#include <vcl/Windows.h>

#include <string>
#include <vector>

#include "os/region.h"

namespace {

using os::internal::Region;

// Paints a region into a small character grid, for whole-set comparisons.
std::string Picture(const Region& r, int w = 8, int h = 6) {
  // Each row y becomes one line of w characters, '#' for a pixel in the region and '.' otherwise.
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out += r.Contains(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(OsRegion, SetOperationsGiveTheRightPixels) {
  const Region a(Rect(0, 0, 4, 4));
  const Region b(Rect(2, 2, 6, 5));
  struct Case {
    Region::Op op;
    const char* expected;
  };
  // a covers 0..4 on both axes and b covers 2..6 by 2..5. For Xor, rows 2 and 3 keep columns 0..1
  // from a and 4..5 from b, and drop 2..3, which both share.
  const Case cases[] = {
      {Region::Op::And, "........\n........\n..##....\n..##....\n........\n........\n"},
      {Region::Op::Or, "####....\n####....\n######..\n######..\n..####..\n........\n"},
      {Region::Op::Xor, "####....\n####....\n##..##..\n##..##..\n..####..\n........\n"},
      {Region::Op::Diff, "####....\n####....\n##......\n##......\n........\n........\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Picture(Region::Combine(a, b, c.op)), c.expected);
}

TEST(OsRegion, EqualSetsCompareEqualWhateverTheirHistory) {
  Region pieces = Region(Rect(0, 0, 2, 4)) | Region(Rect(2, 0, 4, 2)) | Region(Rect(2, 2, 4, 4));
  // Three pieces that tile the 4x4 square must end up as one rectangle, equal to the square and
  // reported as SIMPLEREGION.
  EXPECT_EQ(pieces, Region(Rect(0, 0, 4, 4)));
  EXPECT_EQ(pieces.Kind(), SIMPLEREGION);
  EXPECT_TRUE((pieces - Region(Rect(-5, -5, 10, 10))).Empty());
  EXPECT_EQ((pieces ^ pieces).Kind(), NULLREGION);
  EXPECT_EQ((pieces - Region(Rect(1, 1, 2, 2))).Kind(), COMPLEXREGION);
  // Punching out 1..2 leaves bands of rows 0..1, 1..2 and 2..4. The middle band splits into 0..1
  // and 2..4, so four rectangles remain.
  EXPECT_EQ((pieces - Region(Rect(1, 1, 2, 2))).Rects().size(), 4u);
}

TEST(OsRegion, BoxOffsetAndSaturation) {
  Region r = Region(Rect(5, 1, 6, 2)) | Region(Rect(1, 3, 2, 8));
  EXPECT_EQ(r.Box(), Rect(1, 1, 6, 8));
  r.Offset(-1, 2);
  // Shifting by -1,2 moves the box from 1..6 by 1..8 to 0..5 by 3..10. The first rectangle is now
  // 4..5 by 3..4, so 4,3 is inside and 4,4 is not.
  EXPECT_EQ(r.Box(), Rect(0, 3, 5, 10));
  EXPECT_TRUE(r.Contains(4, 3));
  EXPECT_FALSE(r.Contains(4, 4));
  EXPECT_TRUE(Region(Rect(3, 3, 3, 9)).Empty());  // no width
  Region edge(Rect(0, 0, 10, 10));
  // Here the region is emptied rather than kept as a clipped rectangle.
  edge.Offset(INT32_MAX, 0);  // pushed off the coordinate range: nothing left
  EXPECT_TRUE(edge.Empty());
}

TEST(OsRegion, HandlesCombineAndReportKinds) {
  // The corners are given reversed, and the region still becomes 0..10 on both axes.
  HRGN a = CreateRectRgn(10, 10, 0, 0);  // corners in any order
  HRGN b = CreateRectRgnIndirect(Rect(5, 5, 20, 20));
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
  TRect box;
  EXPECT_EQ(GetRgnBox(out, &box), SIMPLEREGION);
  EXPECT_EQ(box, Rect(5, 5, 10, 10));
  // 0..10 minus 5..20 leaves an L shape, which needs more than one rectangle.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), COMPLEXREGION);  // the destination may be a source
  EXPECT_TRUE(PtInRegion(a, 1, 1));
  EXPECT_FALSE(PtInRegion(a, 7, 7));
  // RGN_COPY copies b, 5..20, and leaves the second source unused. Shifting it by 100 then puts
  // 105,5 inside.
  EXPECT_EQ(CombineRgn(out, b, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(OffsetRgn(out, 100, 0));
  EXPECT_TRUE(PtInRegion(out, 105, 5));
  EXPECT_EQ(CombineRgn(out, a, b, 99), RGN_ERROR);
  for (HRGN h : {a, b, out}) EXPECT_TRUE(DeleteObject(h));
  EXPECT_FALSE(DeleteObject(a));
  // Once the handles are deleted, each call that uses one fails instead of acting on a stale
  // region.
  EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), RGN_ERROR);
  EXPECT_FALSE(PtInRegion(a, 1, 1));
}

// Random regions built from rectangles, checked pixel by pixel against the
// same operations on plain sets; equal sets must also compare equal, since
// the shortcuts and the general sweep must agree on the representation.
TEST(OsRegion, OperationsAgreeWithPlainSetsOnRandomShapes) {
  constexpr int kW = 12;
  constexpr int kH = 10;
  // A fixed seed makes all 300 rounds repeat the same shapes on every run. next(n) returns a value
  // from 0 to n-1.
  uint32_t state = 12345;
  auto next = [&](int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
  };
  auto randomRects = [&](int count) {
    std::vector<TRect> rects;
    for (int i = 0; i < count; ++i) {
      const int l = next(kW), t = next(kH);
      // The right and bottom edges range from l and t up to the grid edge, so some rectangles are
      // empty, and these exercise empty inputs.
      rects.push_back(Rect(l, t, l + next(kW - l + 1), t + next(kH - t + 1)));
    }
    return rects;
  };
  auto inAny = [](const std::vector<TRect>& rects, int x, int y) {
    for (const TRect& r : rects)
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
    return false;
  };
  for (int round = 0; round < 300; ++round) {
    const std::vector<TRect> ra = randomRects(1 + next(4));
    const std::vector<TRect> rb = randomRects(1 + next(4));
    Region a;
    for (const TRect& r : ra) a |= Region(r);
    // b is built in one Union call and checked against the same rectangles OR'd one by one.
    const Region b = Region::Union(rb);
    Region bByOr;
    for (const TRect& r : rb) bByOr |= Region(r);
    ASSERT_EQ(b, bByOr);
    for (Region::Op op : {Region::Op::And, Region::Op::Or, Region::Op::Xor, Region::Op::Diff}) {
      const Region c = Region::Combine(a, b, op);
      Region rebuilt;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool inA = inAny(ra, x, y);
          const bool inB = inAny(rb, x, y);
          const bool want = op == Region::Op::And   ? inA && inB
                            : op == Region::Op::Or  ? inA || inB
                            : op == Region::Op::Xor ? inA != inB
                                                    : inA && !inB;
          ASSERT_EQ(c.Contains(x, y), want) << "round " << round << " op " << static_cast<int>(op);
          // The expected set is rebuilt one pixel at a time. Comparing it with c tests the
          // canonical form, not just membership.
          if (want) rebuilt |= Region(Rect(x, y, x + 1, y + 1));
        }
      ASSERT_EQ(c, rebuilt) << "round " << round;
      // Intersects must agree with a full intersection being non-empty, for each rectangle of a.
      for (const TRect& r : ra) ASSERT_EQ(c.Intersects(r), !(c & Region(r)).Empty());
    }
  }
}

TEST(OsRects, ArithmeticSaturatesAndEmptyRectsAreNeutral) {
  TRect r = Rect(0, 0, 10, 10);
  // The offset saturates at INT32_MAX instead of wrapping.
  OffsetRect(r, INT32_MAX, 0);
  EXPECT_EQ(r.Right, INT32_MAX);
  TRect u;
  // The first rectangle has no width, so the union is just the second.
  EXPECT_TRUE(UnionRect(u, Rect(5, 5, 5, 9), Rect(1, 1, 2, 2)));
  EXPECT_EQ(u, Rect(1, 1, 2, 2));
  TRect i{9, 9, 9, 9};
  // Rectangles that only touch at x = 2 do not intersect, and the output, seeded with 9s, is
  // zeroed.
  EXPECT_FALSE(IntersectRect(i, Rect(0, 0, 2, 2), Rect(2, 0, 4, 2)));
  EXPECT_EQ(i, Rect(0, 0, 0, 0));
  EXPECT_TRUE(PtInRect(Rect(0, 0, 2, 2), Point(1, 1)));
  // The right edge is exclusive, so x = 2 lies outside a rectangle that ends at 2.
  EXPECT_FALSE(PtInRect(Rect(0, 0, 2, 2), Point(2, 1)));
}

}  // namespace
