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

// Integers at the edges of 64 bits: a negative hexadecimal number is its
// magnitude negated, read without overflow; what fits 64 bits reaches the
// property's check, which names the property and the line.
TEST(FormHostile, IntegersAtTheEdgesOf64BitsAreReadWithoutOverflow) {
  RegisterStreamClasses();
  struct Case {
    const char* value;
    const char* fragment;
  };
  const Case cases[] = {
      {"-$8000000000000000",
       "Error reading A.Tag: Invalid value for property: -9223372036854775808 does not fit "
       "Integer at line 3"},
      {"-9223372036854775808", "-9223372036854775808 does not fit Integer at line 3"},
      {"$7FFFFFFFFFFFFFFF", "9223372036854775807 does not fit Integer at line 3"},
      {"-$8000000000000001", "an integer in 64 bits expected"},
      {"-$FFFFFFFFFFFFFFFF", "an integer in 64 bits expected"},
      {"9223372036854775808", "an integer in 64 bits expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ExpectRefused(std::string("object Root: TStForm\n  object A: TStAll\n    Tag = ") + c.value +
                      "\n  end\nend\n",
                  c.fragment);
  }
  // Within range the value is exact, in the binary stream too.
  EXPECT_EQ(Hex(TextToBinary("object A: TStAll\n  Tag = -$8000000000000000\nend\n")),
            Hex("TPF0" + Bytes()
                             .Str("TStAll")
                             .Str("A")
                             .Str("Tag")
                             .Raw({0x13, 0, 0, 0, 0, 0, 0, 0, 0x80})
                             .End()
                             .End()
                             .b));
}
