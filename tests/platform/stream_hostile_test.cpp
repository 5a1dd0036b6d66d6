// Hostile form files: input built to break the reader, the text format and
// the converters. Each is refused with a filer error that says what and
// where, or read as the rules say; nothing crashes, overflows or leaks (the
// sanitizer build checks).
#include "classes/formfile_internal.h"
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
  // The same move in a stream that ends in the middle of the inherited
  // entry: a nameless root, a child named P, a nameless child that takes P.
  Bytes cut;
  cut.Str("TStForm").Str("").End();
  cut.Str("TStPanel").Str("P").End().End();
  cut.Str("TStPanel").Str("").End().Raw({0xF1}).Str("").Str("P");
  ExpectRefused("TPF0" + cut.b, "Unexpected end of stream");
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

namespace {

// A form of `levels` nested components: a TStForm holding panels in panels.
std::string NestedForm(int levels) {
  std::string text = "object Root: TStForm\n";
  for (int i = 1; i < levels; ++i) text += "object P" + std::to_string(i) + ": TStPanel\n";
  for (int i = 0; i < levels; ++i) text += "end\n";
  return text;
}

// A root whose property holds lists in lists, `levels` deep in all.
std::string NestedValue(int levels) {
  return "object A: TStAll\n  Lines.Strings = " +
         std::string(static_cast<size_t>(levels - 1), '(') + "1" +
         std::string(static_cast<size_t>(levels - 1), ')') + "\nend\n";
}

// The message of every refusal, or "" when all four steps went through.
std::vector<std::string> RefusalsOf(const std::string& text, bool read) {
  std::vector<std::string> out;
  auto attempt = [&](auto&& step) {
    try {
      step();
      out.push_back("");
    } catch (const EFilerError& e) {
      out.push_back(e.Message());
    }
  };
  std::string binary;
  attempt([&] { binary = TextToBinary(text); });
  if (binary.empty()) return out;
  attempt([&] { TextToBinary(BinaryToText(binary)); });
  if (!read) return out;
  attempt([&] {
    TComponent* root = ReadFromString(text);
    Finally done{[&] { delete root; }};
    // Saved in either format, it reads back to the same bytes.
    std::string saved = WriteToString(root);
    for (TStreamOriginalFormat format : {sofBinary, sofText}) {
      TComponent* again = ReadFromString(WriteToString(root, format));
      Finally free{[&] { delete again; }};
      EXPECT_TRUE(WriteToString(again) == saved);
    }
  });
  attempt([&] { delete ReadFromString(binary); });
  return out;
}

}  // namespace

// One nesting limit for the reader, the writer and both conversions: a form
// at the limit loads, saves and converts both ways; one level more is
// refused by each with the same message.
TEST(FormHostile, OneNestingLimitEverywhere) {
  RegisterStreamClasses();
  const std::string components = "Components nested too deeply: at most 128 levels expected";
  const std::string values = "Values nested too deeply: at most 128 levels expected";
  EXPECT_EQ(RefusalsOf(NestedForm(128), true), (std::vector<std::string>{"", "", "", ""}));
  // Over the limit: the text parser refuses it; the binary stream of it is
  // refused by the reader and by binary to text.
  std::vector<std::string> over = RefusalsOf(NestedForm(129), true);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_NE(over[0].find(components + " at line 129"), std::string::npos) << over[0];
  std::string deep = "TPF0";
  deep += Bytes().Str("TStForm").Str("Root").End().b;
  for (int i = 1; i < 129; ++i)
    deep += Bytes().Str("TStPanel").Str("P" + std::to_string(i)).End().b;
  deep += std::string(129, '\0');
  for (const std::string& message : {[&] {
                                       try {
                                         delete ReadFromString(deep);
                                       } catch (const EFilerError& e) {
                                         return e.Message();
                                       }
                                       return std::string("read");
                                     }(),
                                     [&] {
                                       try {
                                         BinaryToText(deep);
                                       } catch (const EFilerError& e) {
                                         return e.Message();
                                       }
                                       return std::string("converted");
                                     }()})
    EXPECT_NE(message.find(components + " at offset "), std::string::npos) << message;

  // Built in code, a form one level deeper is not saved.
  {
    TStForm root(nullptr);
    TWinControl* parent = &root;
    for (int i = 1; i < 129; ++i) {
      auto* p = new TStPanel(&root);
      p->SetParent(parent);
      parent = p;
    }
    try {
      WriteToString(&root);
      ADD_FAILURE() << "written";
    } catch (const EWriteError& e) {
      EXPECT_EQ(e.Message(), components);
    }
  }

  // Values: lists in lists, converted both ways up to the limit.
  EXPECT_EQ(RefusalsOf(NestedValue(128), false), (std::vector<std::string>{"", ""}));
  std::vector<std::string> overValue = RefusalsOf(NestedValue(129), false);
  ASSERT_EQ(overValue.size(), 1u);
  EXPECT_NE(overValue[0].find(values + " at line 2"), std::string::npos) << overValue[0];
}

namespace {

// A stream that keeps nothing: it counts the bytes written and the largest
// single write.
class TCountingStream : public TStream {
 public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t count) override {
    Total += count;
    Largest = std::max(Largest, count);
    ++Writes;
    return count;
  }
  int64_t Seek(int64_t, uint16_t) override { return Total; }
  int64_t Total = 0;
  int64_t Largest = 0;
  int Writes = 0;
};

}  // namespace

// Binary to text writes the deep indentation of nested values as it goes,
// through a buffer of a fixed size: memory follows the nesting, not the
// size of the text, which is hundreds of times that of the stream.
TEST(FormHostile, BinaryToTextStreamsItsOutput) {
  const int depth = 120, values = 4000;
  Bytes b;
  b.Str("TStAll").Str("A").Str("Lines.Strings");
  for (int i = 0; i < depth; ++i) b.Raw({1});
  for (int i = 0; i < values; ++i) b.Raw({2, 1});
  for (int i = 0; i < depth; ++i) b.End();
  b.End().End();
  const std::string binary = "TPF0" + b.b;
  TReadOnlyMemoryStream in(binary.data(), static_cast<int64_t>(binary.size()));
  TCountingStream out;
  ObjectBinaryToText(&in, &out);
  // Each value on a line of its own, indented two spaces a level.
  EXPECT_GT(out.Total, static_cast<int64_t>(values) * (2 * depth + 4));
  EXPECT_GT(out.Total, 100 * static_cast<int64_t>(binary.size()));
  EXPECT_LE(out.Largest, int64_t{formfile::kTextBufferSize});
  EXPECT_GE(out.Writes, static_cast<int>(out.Total / formfile::kTextBufferSize));
  // The same text as written into memory, which reads back to the same bytes.
  std::string text = BinaryToText(binary);
  EXPECT_EQ(static_cast<int64_t>(text.size()), out.Total);
  EXPECT_TRUE(TextToBinary(text) == binary);
}

// A value whose text is longer than the output buffer, written after a
// little text so that it starts inside the buffer, reaches the stream whole
// and in order, in writes no larger than the buffer.
TEST(FormHostile, BinaryToTextWritesAValueLongerThanItsBuffer) {
  for (size_t length : {formfile::kTextBufferSize - 40, formfile::kTextBufferSize * 5 / 2}) {
    SCOPED_TRACE(length);
    std::string value(length, ' ');
    for (size_t i = 0; i < length; ++i) value[i] = static_cast<char>('a' + i % 26);
    Bytes b;
    b.Str("TStAll").Str("A").Str("Caption").Raw({0x0C});
    for (int i = 0; i < 4; ++i) b.Raw({static_cast<int>((length >> (8 * i)) & 0xFF)});
    b.Data(value).I8("Tag", 7).End().End();
    const std::string binary = "TPF0" + b.b;
    TReadOnlyMemoryStream in(binary.data(), static_cast<int64_t>(binary.size()));
    TCountingStream out;
    ObjectBinaryToText(&in, &out);
    const std::string text = BinaryToText(binary);
    EXPECT_EQ(text, "object A: TStAll\n  Caption = '" + value + "'\n  Tag = 7\nend\n");
    EXPECT_EQ(out.Total, static_cast<int64_t>(text.size()));
    EXPECT_LE(out.Largest, int64_t{formfile::kTextBufferSize});
    EXPECT_TRUE(TextToBinary(text) == binary);
  }
}

// Bytes after the end of a binary form are refused by binary to text, as
// text after the final end is by text to binary, naming where they start.
TEST(FormHostile, BytesAfterTheFormAreRefusedByBothConversions) {
  const std::string form = "TPF0" + Bytes().Str("TStAll").Str("A").End().End().b;
  EXPECT_EQ(TextToBinary(BinaryToText(form)), form);
  for (const std::string& tail : {std::string("\0", 1), std::string("TPF0"), std::string("xyz")}) {
    SCOPED_TRACE(Hex(tail));
    try {
      BinaryToText(form + tail);
      ADD_FAILURE() << "converted";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "The end of the stream expected, " + std::to_string(tail.size()) +
                                 " more byte" + (tail.size() == 1 ? "" : "s") +
                                 " found at offset " + std::to_string(form.size()));
    }
  }
  EXPECT_THROW(TextToBinary("object A: TStAll\nend\nx"), EParserError);
}

// A text form may start with the UTF-8 byte-order mark: it is skipped.
TEST(FormHostile, ATextFormMayStartWithAByteOrderMark) {
  RegisterStreamClasses();
  const std::string text = "object A: TStAll\n  Count = 7\nend\n";
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(Hex(TextToBinary(bom + text)), Hex(TextToBinary(text)));
  TComponent* a = ReadFromString(bom + text);
  EXPECT_EQ(static_cast<TStAll*>(a)->Count(), 7);
  delete a;
  // Only at the start: errors still name the line.
  ExpectRefused(bom + "object A: TStAll\n  Count = 1\n  Bogus = 2\nend\n", "at line 3");
  EXPECT_THROW(TextToBinary(text.substr(0, 17) + bom + text.substr(17)), EParserError);
}

// Control bytes of a stream reach no error message raw: they are written as
// in the form-file notation, #27.
TEST(FormHostile, ControlBytesInErrorsAreEscaped) {
  RegisterStreamClasses();
  const std::string esc = "\x1B[2J";
  auto all = [](const std::string& props) {
    return "TPF0" + Bytes().Str("TStAll").Str("A").Data(props).End().End().b;
  };
  struct Case {
    const char* name;
    std::string input;
    std::string fragment;
  };
  const Case cases[] = {
      {"class", "TPF0" + Bytes().Str("T" + esc).Str("A").End().End().b,
       "Class \"T#27[2J\" not found at offset 4"},
      {"property", all(Bytes().Str("C" + esc).Raw({2, 1}).b),
       "Error reading A.C#27[2J: Unknown property: \"C#27[2J\" in class TStAll"},
      {"enumerator", all(Bytes().Ident("Kind", "sk" + esc).b),
       "\"sk#27[2J\" is not a value of TStKind"},
      {"component name",
       "TPF0" + Bytes()
                    .Str("TStForm")
                    .Str("Root")
                    .End()
                    .Str("TStAll")
                    .Str("A" + esc)
                    .End()
                    .End()
                    .End()
                    .b,
       "Error reading component A#27[2J: "},
      {"text", "object A: TStAll\n  Count = " + esc + "\nend\n", "byte #27 found at line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComponent owner(nullptr);
    try {
      delete ReadFromString(c.input, &owner);
      ADD_FAILURE() << "read";
    } catch (const EFilerError& e) {
      EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.Message();
      EXPECT_EQ(e.Message().find('\x1B'), std::string::npos);
    }
  }
  // Binary to text names what the text cannot hold the same way.
  try {
    BinaryToText(all(Bytes().Str("C" + esc).Raw({2, 1}).b));
    ADD_FAILURE() << "converted";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Invalid property name \"C#27[2J\""), std::string::npos)
        << e.Message();
  }
}

// A subrange property (0..100 in a byte) gets from a form file what its
// setter gets from access by name: any value its storage holds, in either
// format; what the byte cannot hold is refused by both.
TEST(FormHostile, ASubrangeValueIsReadAsAccessByNameSetsIt) {
  RegisterStreamClasses();
  PPropInfo percent = TStAll::StaticClass().FindProp("Percent");
  for (const char* value : {"0", "100", "101", "255", "$FF"}) {
    SCOPED_TRACE(value);
    TStAll byName(nullptr);
    SetPropFromText(&byName, percent, value);
    const std::string text = std::string("object A: TStAll\n  Percent = ") + value + "\nend\n";
    for (const std::string& input : {text, TextToBinary(text)}) {
      TComponent* a = ReadFromString(input);
      EXPECT_EQ(static_cast<TStAll*>(a)->Percent(), byName.Percent());
      delete a;
    }
  }
  for (const char* value : {"256", "-1", "$100"}) {
    SCOPED_TRACE(value);
    TStAll byName(nullptr);
    EXPECT_ANY_THROW(SetPropFromText(&byName, percent, value));
    ExpectRefused(std::string("object A: TStAll\n  Percent = ") + value + "\nend\n",
                  "does not fit TStPercent at line 2");
  }
}
