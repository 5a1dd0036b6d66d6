// The bar position model: positions in pixels and in percent of the usable
// extent, kept consistent in either direction.
//
// The arithmetic is that of 32-bit integers (product before division,
// division truncating toward zero) carried out in 64 bits, so that a
// position × 100 or an extent × percentage beyond 32 bits gives the exact
// quotient instead of an overflow; a result that must be stored in 32 bits
// and lies beyond them is saturated.
#include <algorithm>
#include <cstdint>

#include "geometry.h"
#include "ziVivire.h"

namespace {

int64_t Extent(int32_t size, int32_t frame, int32_t bar) {
  return static_cast<int64_t>(size) - 2 * static_cast<int64_t>(frame) - bar;
}

TPercent PercentOf(int32_t position, int64_t extent) {
  if (extent == 0) return 0;
  return static_cast<TPercent>(Limit(static_cast<int64_t>(position) * 100 / extent, 0, 100));
}

int32_t PositionOf(TPercent percent, int64_t extent) {
  return Saturate32(Limit(extent * percent / 100, 0, extent));
}

}  // namespace

TPoint TkvCustomSplit::GetMaxPosition() const {
  return TPoint{Saturate32(Extent(FWidth, FFrameWidth, FBarWidth)),
                Saturate32(Extent(FHeight, FFrameWidth, FBarWidth))};
}

void TkvCustomSplit::SetPositionX(int32_t value) {
  if (!SetField(FPositionX, value)) return;
  PositionChange();
}

void TkvCustomSplit::SetPositionY(int32_t value) {
  if (!SetField(FPositionY, value)) return;
  PositionChange();
}

void TkvCustomSplit::SetPercentX(TPercent value) {
  if (!SetField(FPercentX, value)) return;
  PercentChange();
}

void TkvCustomSplit::SetPercentY(TPercent value) {
  if (!SetField(FPercentY, value)) return;
  PercentChange();
}

void TkvCustomSplit::SetPosition(const TPoint& value) {
  FPositionX = value.X;
  FPositionY = value.Y;
  PositionChange();
}

// Positions lead, percentages follow.
void TkvCustomSplit::PositionChange() {
  int64_t ex = Extent(FWidth, FFrameWidth, FBarWidth);
  int64_t ey = Extent(FHeight, FFrameWidth, FBarWidth);
  if (FOptions.Contains(kvsVer1Compat)) {
    FPositionX = Saturate32(Limit(FPositionX, 0, ex));
    FPositionY = Saturate32(Limit(FPositionY, 0, ey));
  } else {
    FPositionX = std::max(FPositionX, 0);
    FPositionY = std::max(FPositionY, 0);
  }
  FPercentX = PercentOf(FPositionX, ex);
  FPercentY = PercentOf(FPositionY, ey);
  AfterPositionUpdate();
}

// Percentages lead, positions follow.
void TkvCustomSplit::PercentChange() {
  FPositionX = PositionOf(FPercentX, Extent(FWidth, FFrameWidth, FBarWidth));
  FPositionY = PositionOf(FPercentY, Extent(FHeight, FFrameWidth, FBarWidth));
  AfterPositionUpdate();
}

void TkvCustomSplit::AfterPositionUpdate() {
  if (FComponentState.Contains(csLoading)) return;
  Realign();
  Repaint();
  Resize();
}
