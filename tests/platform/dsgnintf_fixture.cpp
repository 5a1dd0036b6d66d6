/*
 * Builds the published-property tables of the two test components, together with two type records
 * that narrow an integer to a range and a string to a length. Each table is built once and kept in
 * a function-local static. Percent and Short give their type explicitly instead of using the type
 * of their getters.
 */
#include "dsgnintf_fixture.h"

namespace dsgntest {

// An unsigned byte limited to 0 through 100, which is why "101" is refused for Percent.
PTypeInfo DsgnPercentType() {
  static const PTypeInfo info = MakeIntTypeInfo("TDsgnPercent", otUByte, 0, 100);
  return info;
}

// A string limited to 8 characters, which gives Short its edit limit of 8 and its cut-off text.
PTypeInfo DsgnShortType() {
  static const PTypeInfo info = MakeShortStringTypeInfo("TDsgnShort", 8);
  return info;
}

// Version is published through a getter alone, so the inspector leaves it out of the rows.
const TClassInfo& TDsgnSample::StaticClass() {
  using T = TDsgnSample;
  static const TClassInfo info =
      TClassBuilder<T>("TDsgnSample")
          .Creatable()
          .Prop("Count", &T::Count, &T::SetCount)
          .Prop("Percent", &T::Percent, &T::SetPercent, TypeIs{DsgnPercentType()})
          .Prop("Letter", &T::Letter, &T::SetLetter)
          .Prop("Kind", &T::Kind, &T::SetKind)
          .Prop("Flag", &T::Flag, &T::SetFlag)
          .Prop("Kinds", &T::Kinds, &T::SetKinds)
          .Prop("Ratio", &T::Ratio, &T::SetRatio)
          .Prop("Caption", &T::Caption, &T::SetCaption)
          .Prop("Short", &T::Short, &T::SetShort, TypeIs{DsgnShortType()})
          .Prop("Font", &T::Font, &T::SetFont)
          .Prop("Buddy", &T::Buddy, &T::SetBuddy)
          .Prop("Shade", &T::Shade, &T::SetShade)
          .Prop("Pointer", &T::Pointer, &T::SetPointer)
          .Prop("OnPing", &T::GetOnPing, &T::SetOnPing)
          .ReadOnlyProp("Version", &T::Version);
  return info;
}

// Flag's getter and setter here take int32_t, so its type differs from the sample's bool Flag.
const TClassInfo& TDsgnOther::StaticClass() {
  using T = TDsgnOther;
  static const TClassInfo info = TClassBuilder<T>("TDsgnOther")
                                     .Creatable()
                                     .Prop("Count", &T::Count, &T::SetCount)
                                     .Prop("Caption", &T::Caption, &T::SetCaption)
                                     .Prop("Kind", &T::Kind, &T::SetKind)
                                     .Prop("Flag", &T::Flag, &T::SetFlag);
  return info;
}

}  // namespace dsgntest
