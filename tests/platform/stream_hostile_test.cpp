// Hostile form files: input built to break the reader, the text format and
// the converters. Each is refused with a filer error that says what and
// where, or read as the rules say; nothing crashes, overflows or leaks (the
// sanitizer build checks).
#include "stream_fixture.h"

using namespace sttest;

namespace {

// Reads the input under an owner: it must fail with a filer error holding
// the fragment and leave the owner as it was.
void ExpectRefused(const std::string& input, const std::string& fragment) {
  TComponent owner(nullptr);
  try {
    TComponent* r = ReadFromString(input, &owner);
    ADD_FAILURE() << "read without error: " << r->ClassName();
  } catch (const EFilerError& e) {
    EXPECT_NE(e.Message().find(fragment), std::string::npos) << e.Message();
  }
  EXPECT_EQ(owner.ComponentCount(), 0);
}

}  // namespace

// An inherited entry moves an older component under a newer one; a failure
// after it frees every component the read built exactly once.
TEST(FormHostile, AFailureAfterAnInheritedMoveFreesEachComponentOnce) {
  RegisterStreamClasses();
  const std::string text =
      "object F: TStForm\n"
      "  object A: TStPanel\n"
      "  end\n"
      "  object B: TStPanel\n"
      "    inherited A: TStPanel\n"
      "    end\n"
      "  end\n"
      "  object C: TNoSuchClass\n"
      "  end\n"
      "end\n";
  Bytes b;
  b.Str("TStForm").Str("F").End();
  b.Str("TStPanel").Str("A").End().End();
  b.Str("TStPanel").Str("B").End();
  b.Raw({0xF1}).Str("TStPanel").Str("A").End().End();
  b.End();
  b.Str("TNoSuchClass").Str("C").End().End();
  b.End();
  const std::string binary = "TPF0" + b.b;
  EXPECT_EQ(Hex(TextToBinary(text)), Hex(binary));
  for (const std::string& input : {text, binary}) {
    ExpectRefused(input, "Class \"TNoSuchClass\" not found at ");
    // Into a root that stays: it keeps none of what the read built.
    TStForm root(nullptr);
    TReadOnlyMemoryStream s(input.data(), static_cast<int64_t>(input.size()));
    EXPECT_THROW(ReadFormStreamInto(&s, &root), EClassNotFound);
    EXPECT_EQ(root.ComponentCount(), 0);
    EXPECT_EQ(root.ControlCount(), 0);
  }
}
