/*
 * Keeps a region as bands of rows, each listing its span edges in one shared array, and builds
 * every result by appending a band's edges to that array and then calling Close. Close drops bands
 * with no spans and merges a band into the one above when they touch and hold the same edges, so
 * bands stay sorted, disjoint and non-empty. Queries find bands by binary search. Combine sweeps
 * both operands' bands row by row, and within each stretch of rows CombineSpans sweeps their
 * edges. Union instead sweeps the distinct top and bottom edges of its rectangles.
 */
#include "os/region.h"

#include <algorithm>
#include <limits>

namespace os::internal {

namespace {

// Clamps a 64-bit sum into the int32 range, e.g. INT32_MAX + 5 gives INT32_MAX.
int32_t Saturate32(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(v, lo, hi));
}

bool Apply(Region::Op op, bool a, bool b) {
  switch (op) {
    case Region::Op::And:
      return a && b;
    case Region::Op::Or:
      return a || b;
    case Region::Op::Xor:
      return a != b;
    case Region::Op::Diff:
      return a && !b;
  }
  // Reached only for a value outside the four enumerators.
  return false;
}

// Sweeps the edges of two span lists and appends to out the positions where
// the combined membership changes.
void CombineSpans(const int32_t* a, const int32_t* aEnd, const int32_t* b, const int32_t* bEnd,
                  Region::Op op, std::vector<int32_t>& out) {
  // Edges alternate between starting and ending a span, so each edge toggles its operand's
  // membership. All edges at one x are consumed before the result is judged. Or of [0,5) and [5,9)
  // therefore emits 0 and 9 but nothing at 5.
  bool inA = false;
  bool inB = false;
  bool in = false;
  while (a != aEnd || b != bEnd) {
    // An operand absent from the stretch arrives as two null pointers, which compare equal and so
    // are never read.
    int32_t x = std::numeric_limits<int32_t>::max();
    if (a != aEnd) x = *a;
    if (b != bEnd) x = std::min(x, *b);
    while (a != aEnd && *a == x) {
      inA = !inA;
      ++a;
    }
    while (b != bEnd && *b == x) {
      inB = !inB;
      ++b;
    }
    const bool now = Apply(op, inA, inB);
    if (now != in) {
      out.push_back(x);
      in = now;
    }
  }
}

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

bool Disjoint(const TRect& a, const TRect& b) {
  return a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
}

}  // namespace

Region::Region(const TRect& r) {
  // An empty or inverted rectangle leaves both vectors empty, which is the empty region.
  if (r.Right > r.Left && r.Bottom > r.Top) {
    xs_ = {r.Left, r.Right};
    bands_.push_back(Band{r.Top, r.Bottom, 0, 2});
  }
}

TRect Region::Box() const {
  if (bands_.empty()) return TRect{};
  // Top comes from the first band and bottom from the last, since bands are sorted. Left and right
  // must be scanned because each band has its own width. Last(b)[-1] is a band's final edge.
  TRect box{*First(bands_.front()), bands_.front().top, Last(bands_.front())[-1],
            bands_.back().bottom};
  for (const Band& b : bands_) {
    box.Left = std::min(box.Left, *First(b));
    box.Right = std::max(box.Right, Last(b)[-1]);
  }
  return box;
}

bool Region::Contains(int32_t x, int32_t y) const {
  // Finds the first band whose bottom lies below y. y is inside that band only if it is not above
  // the band's top.
  auto band = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int32_t v, const Band& b) { return v < b.bottom; });
  if (band == bands_.end() || y < band->top) return false;
  // Counts the edges at or left of x, and an odd count means inside a span. With edges {2,5,8,10},
  // x=5 counts 2 and is outside, since right edges are exclusive. x=8 counts 3 and is inside.
  const auto edges = std::upper_bound(First(*band), Last(*band), x) - First(*band);
  return edges % 2 == 1;
}

bool Region::Intersects(const TRect& r) const {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
  for (const Band& b : bands_) {
    // Bands are sorted by top, so ones above r are skipped and the loop stops at the first band
    // below r.
    if (b.bottom <= r.Top) continue;
    if (b.top >= r.Bottom) break;
    for (const int32_t* x = First(b); x != Last(b); x += 2)
      if (x[0] < r.Right && x[1] > r.Left) return true;
  }
  return false;
}

int Region::Kind() const {
  if (bands_.empty()) return NULLREGION;
  if (SingleRect()) return SIMPLEREGION;
  return COMPLEXREGION;
}

std::vector<TRect> Region::Rects() const {
  std::vector<TRect> out;
  for (const Band& b : bands_)
    for (const int32_t* x = First(b); x != Last(b); x += 2)
      out.push_back(TRect{x[0], b.top, x[1], b.bottom});
  return out;
}

void Region::Offset(int32_t dx, int32_t dy) {
  // The vectors are moved out and rebuilt because saturation can squeeze spans or bands to
  // nothing. Close then drops or merges them as usual.
  const std::vector<Band> oldBands = std::move(bands_);
  const std::vector<int32_t> oldXs = std::move(xs_);
  bands_.clear();
  xs_.clear();
  bands_.reserve(oldBands.size());
  xs_.reserve(oldXs.size());
  for (const Band& b : oldBands) {
    const auto begin = static_cast<uint32_t>(xs_.size());
    for (uint32_t i = b.begin; i + 1 < b.end; i += 2) {
      const int32_t x0 = Saturate32(int64_t{oldXs[i]} + dx);
      const int32_t x1 = Saturate32(int64_t{oldXs[i + 1]} + dx);
      if (x1 <= x0) continue;  // squeezed away at the edge of the coordinate range
      // Spans clamped against the range limit can end up touching or overlapping, so they are
      // merged instead of appended.
      if (xs_.size() > begin && xs_.back() >= x0) {
        xs_.back() = std::max(xs_.back(), x1);
      } else {
        xs_.push_back(x0);
        xs_.push_back(x1);
      }
    }
    Close(Saturate32(int64_t{b.top} + dy), Saturate32(int64_t{b.bottom} + dy), begin);
  }
}

void Region::Close(int32_t top, int32_t bottom, uint32_t begin) {
  const auto end = static_cast<uint32_t>(xs_.size());
  // Truncating xs_ back to begin discards the edges just appended. This relies on the band's edges
  // being the tail of xs_ and on bands being closed from top to bottom.
  if (end == begin || bottom <= top) {
    xs_.resize(begin);
    return;
  }
  if (!bands_.empty()) {
    Band& prev = bands_.back();
    if (prev.bottom == top && prev.end - prev.begin == end - begin &&
        std::equal(xs_.begin() + prev.begin, xs_.begin() + prev.end, xs_.begin() + begin)) {
      prev.bottom = bottom;
      xs_.resize(begin);
      return;
    }
  }
  bands_.push_back(Band{top, bottom, begin, end});
}

Region Region::Combine(const Region& a, const Region& b, Op op) {
  // The cases an empty operand, disjoint boxes or a covering rectangle
  // decide without a sweep; they give the very result the sweep would.
  switch (op) {
    case Op::And:
      if (a.Empty() || b.Empty()) return Region();
      break;
    case Op::Or:
    case Op::Xor:
      if (a.Empty()) return b;
      if (b.Empty()) return a;
      break;
    case Op::Diff:
      if (a.Empty() || b.Empty()) return a;
      break;
  }
  if (op == Op::And || op == Op::Diff) {
    const TRect boxA = a.Box();
    const TRect boxB = b.Box();
    // With disjoint boxes, And is empty and Diff leaves a unchanged.
    if (Disjoint(boxA, boxB)) return op == Op::And ? Region() : a;
    if (b.SingleRect() && Inside(boxA, boxB)) return op == Op::And ? a : Region();
    // Only And is symmetric, so the mirrored covering test is done for And alone.
    if (op == Op::And && a.SingleRect() && Inside(boxB, boxA)) return b;
  }

  // Sweep down both band lists; each stretch of rows between consecutive
  // band edges of either operand gets the combination of the spans there.
  Region out;
  out.bands_.reserve(a.bands_.size() + b.bands_.size());
  out.xs_.reserve(a.xs_.size() + b.xs_.size());
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const size_t na = a.bands_.size();
  const size_t nb = b.bands_.size();
  size_t ia = 0;
  size_t ib = 0;
  // Both fronts exist because the early returns removed every empty operand. y is the first row
  // not yet swept.
  int32_t y = std::min(a.bands_.front().top, b.bands_.front().top);
  for (;;) {
    while (ia < na && a.bands_[ia].bottom <= y) ++ia;
    while (ib < nb && b.bands_[ib].bottom <= y) ++ib;
    if (ia == na && ib == nb) break;
    const bool inA = ia < na && a.bands_[ia].top <= y;
    const bool inB = ib < nb && b.bands_[ib].top <= y;
    if (!inA && !inB) {
      // Neither operand covers y, so the sweep jumps to the nearer next band top.
      y = std::min(ia < na ? a.bands_[ia].top : kMax, ib < nb ? b.bands_[ib].top : kMax);
      continue;
    }
    int32_t next = kMax;
    // next is the nearest boundary of either operand: the bottom of a band covering y, or the top
    // of one still ahead. Membership is constant over [y, next). For a band [0,10) in a and [5,15)
    // in b, the stretches are [0,5) with a only, [5,10) with both and [10,15) with b only.
    if (ia < na) next = std::min(next, inA ? a.bands_[ia].bottom : a.bands_[ia].top);
    if (ib < nb) next = std::min(next, inB ? b.bands_[ib].bottom : b.bands_[ib].top);
    const auto begin = static_cast<uint32_t>(out.xs_.size());
    const int32_t* a0 = inA ? a.First(a.bands_[ia]) : nullptr;
    const int32_t* a1 = inA ? a.Last(a.bands_[ia]) : nullptr;
    const int32_t* b0 = inB ? b.First(b.bands_[ib]) : nullptr;
    const int32_t* b1 = inB ? b.Last(b.bands_[ib]) : nullptr;
    CombineSpans(a0, a1, b0, b1, op, out.xs_);
    // Stretches whose combination has no spans, such as And where one operand is absent, are
    // dropped here.
    out.Close(y, next, begin);
    y = next;
  }
  return out;
}

Region Region::Union(const std::vector<TRect>& rects) {
  std::vector<int32_t> ys;
  ys.reserve(2 * rects.size());
  for (const TRect& r : rects) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
    ys.push_back(r.Top);
    ys.push_back(r.Bottom);
  }
  // Sorting and deduplicating the tops and bottoms gives stretches of rows that no rectangle edge
  // crosses.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const int32_t y0 = ys[k];
    spans.clear();
    for (const TRect& r : rects)
      if (r.Right > r.Left && r.Top <= y0 && r.Bottom > y0) spans.emplace_back(r.Left, r.Right);
    std::sort(spans.begin(), spans.end());
    const auto begin = static_cast<uint32_t>(out.xs_.size());
    for (const auto& [x0, x1] : spans) {
      // Spans sorted by left are merged when they overlap or touch, e.g. [0,5), [5,8) and [7,12)
      // become [0,12).
      if (out.xs_.size() > begin && x0 <= out.xs_.back()) {
        out.xs_.back() = std::max(out.xs_.back(), x1);
      } else {
        out.xs_.push_back(x0);
        out.xs_.push_back(x1);
      }
    }
    // Stretches covered by no rectangle have no spans and are dropped. Neighbouring stretches with
    // equal spans merge into one band.
    out.Close(y0, ys[k + 1], begin);
  }
  return out;
}

}  // namespace os::internal
