// The text parser: a form in the text notation turned into the binary
// form-file stream (ObjectTextToBinary). Tokens come from the notation's
// lexer; this file knows the layout of objects, properties and values.
#include <algorithm>

#include "classes/formfile_internal.h"
#include "classes/textnotation.h"
#include "vcl/Classes.h"

using formfile::kMaxDepth;

namespace {

// The lexer is inherited privately, so P, Line, Blanks and the token readers are used directly.
// Everything is written through W, and Map, when given, links output offsets to source lines.
class TextToBinary : private formtext::TLexer {
 public:
  TextToBinary(const std::string& text, TWriter& w, formfile::TLineMap* map)
      : TLexer(text), W(w), Map(map) {}

  void Run() {
    // A UTF-8 byte-order mark before the text is skipped.
    if (T.compare(0, 3, "\xEF\xBB\xBF") == 0) P = 3;
    Blanks();
    W.WriteSignature();
    Object(0);
    Blanks();
    while (P < T.size() && (T[P] == '\0' || T[P] == '\x1A')) ++P;
    if (P < T.size()) Error("the end of the text");
  }

 private:
  void Mark() {
    // Each object and property records the writer's offset together with the source line it
    // started on.
    if (Map) Map->emplace_back(W.Position(), Line);
  }

  bool AtObject() { return AtKeyword("object") || AtKeyword("inherited") || AtKeyword("inline"); }

  void Object(int depth) {
    if (depth >= kMaxDepth) Fail(formfile::TooDeep("Components"));
    Mark();
    TFilerFlags flags;
    if (AtKeyword("inherited")) {
      // AtKeyword has already skipped blanks and left P before the keyword, so P advances by the
      // keyword's length.
      P += 9;
      flags.Include(ffInherited);
    } else if (AtKeyword("inline")) {
      P += 6;
      flags.Include(ffInline);
    } else if (AtKeyword("object")) {
      P += 6;
    } else {
      Error("'object', 'inherited' or 'inline'");
    }
    std::string first = Ident("a component name or class name");
    std::string name, cls;
    Blanks();
    // With "Name: Class" both parts are read. With a single word, that word is the class and the
    // name stays empty.
    if (Peek() == ':') {
      ++P;
      name = first;
      cls = Ident("a class name");
    } else {
      cls = first;
    }
    Blanks();
    int32_t pos = 0;
    if (Peek() == '[') {
      ++P;
      Blanks();
      int64_t v = Integer();
      if (v < INT32_MIN || v > INT32_MAX) Error("a child position in 32 bits");
      pos = static_cast<int32_t>(v);
      // A "[n]" after the class sets ffChildPos and stores n, which must fit in 32 bits.
      flags.Include(ffChildPos);
      Expect(']', "']'");
    }
    if (name.size() > 255 || cls.size() > 255) Error("a name of at most 255 characters");
    // The order written is prefix, class, name, properties, list end, children, list end.
    W.WritePrefix(flags, pos);
    W.WriteStr(cls);
    W.WriteStr(name);
    for (;;) {
      Blanks();
      if (AtKeyword("end") || AtObject()) break;
      Property(depth);
    }
    W.WriteListEnd();
    // Once a child object appears, only further children or 'end' are accepted, so properties must
    // come first.
    while (!AtKeyword("end")) {
      if (!AtObject()) Error("'end' or a child object");
      Object(depth + 1);
    }
    P += 3;
    W.WriteListEnd();
  }

  void Property(int depth) {
    Mark();
    // A dotted name such as Font.Color reads as one identifier.
    std::string name = Ident("a property name, a child object or 'end'");
    if (name.size() > 255) Error("a property name of at most 255 characters");
    W.WriteStr(name);
    Expect('=', "'='");
    Value(depth);
  }

  void Number() {
    formtext::TNumber n = TLexer::Number();
    switch (n.Kind) {
      case formtext::TNumber::Integer:
        W.WriteInteger(n.Int);
        return;
      case formtext::TNumber::Extended:
        W.WriteFloat(n.Float);
        return;
      case formtext::TNumber::Single:
        // A Single is narrowed to float and a Date to double. Currency keeps its exact
        // ten-thousandths.
        W.WriteSingle(static_cast<float>(n.Float));
        return;
      case formtext::TNumber::Currency:
        W.WriteCurrency(n.Int);
        return;
      case formtext::TNumber::Date:
        W.WriteDate(static_cast<double>(n.Float));
        return;
    }
  }

  // One string: quoted parts and #n characters, joined across '+'. A #n above
  // 255 makes the whole string wide.
  void String() {
    formtext::TString s = TLexer::String();
    if (s.Wide)
      W.WriteWideString(s.Units);
    else
      W.WriteString(s.Bytes);
  }

  void Set() {
    ++P;
    W.WriteValue(vaSet);
    Blanks();
    // "[]" writes only the terminating empty string. After a ',' another member must follow, so
    // "[a,]" fails.
    if (Peek() != ']') {
      for (;;) {
        std::string m = Ident("a set member");
        if (m.size() > 255) Error("a set member of at most 255 characters");
        W.WriteStr(m);
        Blanks();
        if (Peek() == ']') break;
        Expect(',', "',' or ']'");
      }
    }
    ++P;
    W.WriteStr("");
  }

  void List(int depth) {
    ++P;
    W.WriteListBegin();
    for (;;) {
      Blanks();
      if (Peek() == ')') break;
      // Peek returns '\0' at the end of the text, so this check gives the error "')' expected"
      // rather than a missing value.
      if (P >= T.size()) Error("')'");
      Value(depth + 1);
    }
    ++P;
    W.WriteListEnd();
  }

  void Binary() {
    ++P;
    std::string data;
    int hi = -1;
    for (;;) {
      // Blanks are skipped between any two digits, so binary data may span lines. Digits are
      // paired high then low.
      Blanks();
      char h = Peek();
      if (h == '}') break;
      int d = h >= '0' && h <= '9'
                  ? h - '0'
                  : ((h | 0x20) >= 'a' && (h | 0x20) <= 'f' ? (h | 0x20) - 'a' + 10 : -1);
      if (d < 0) Error("a hexadecimal digit or '}'");
      ++P;
      if (hi < 0) {
        hi = d;
      } else {
        data += static_cast<char>(hi * 16 + d);
        hi = -1;
      }
    }
    if (hi >= 0) Error("an even number of hexadecimal digits");
    ++P;
    W.WriteValue(vaBinary);
    uint8_t lb[4];
    // The length goes before the data as four little-endian bytes. For example, "{0A FF}" writes
    // 02 00 00 00, then 0A FF.
    for (int i = 0; i < 4; ++i) lb[i] = static_cast<uint8_t>(data.size() >> (8 * i));
    W.Write(lb, 4);
    W.Write(data.data(), static_cast<int64_t>(data.size()));
  }

  void Collection(int depth) {
    ++P;
    W.WriteValue(vaCollection);
    for (;;) {
      Blanks();
      if (Peek() == '>') break;
      // Each item is 'item', an optional "[n]" written as an integer, properties, then 'end'. The
      // whole collection ends at '>'.
      if (!AtKeyword("item")) Error("'item' or '>'");
      P += 4;
      Blanks();
      if (Peek() == '[') {
        ++P;
        Blanks();
        W.WriteInteger(Integer());
        Expect(']', "']'");
      }
      W.WriteListBegin();
      while (!AtKeyword("end")) Property(depth + 1);
      P += 3;
      W.WriteListEnd();
    }
    ++P;
    W.WriteListEnd();
  }

  void Identifier() {
    std::string id = Ident("a value");
    // True, False and nil match in any letter case. Any other identifier is written as its text.
    if (SameText(id, "True")) {
      W.WriteValue(vaTrue);
    } else if (SameText(id, "False")) {
      W.WriteValue(vaFalse);
    } else if (SameText(id, "nil")) {
      W.WriteValue(vaNil);
    } else {
      if (id.size() > 255) Error("an identifier of at most 255 characters");
      W.WriteValue(vaIdent);
      W.WriteStr(id);
    }
  }

  void Value(int depth) {
    // The depth check bounds recursion through nested lists and collections.
    if (depth >= kMaxDepth) Fail(formfile::TooDeep("Values"));
    Blanks();
    char c = Peek();
    // Numbers are tested before identifiers, so a standalone INF or NAN is a number, while "INFO"
    // still reads as an identifier.
    if (AtString())
      String();
    else if (AtNumber())
      Number();
    else if (c == '[')
      Set();
    else if (c == '(')
      List(depth);
    else if (c == '{')
      Binary();
    else if (c == '<')
      Collection(depth);
    else if (IsIdentStart(c))
      Identifier();
    else
      Error("a value");
  }

  TWriter& W;
  formfile::TLineMap* Map;
};

std::string ReadRest(TStream* input) {
  int64_t pos = input->Position();
  int64_t size = input->Size();
  // The text runs from the stream's position to its end. A position past the end gives an empty
  // text, which then fails where the object keyword is expected.
  std::string text(static_cast<size_t>(std::max<int64_t>(size - pos, 0)), '\0');
  if (!text.empty()) input->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
  return text;
}

}  // namespace

void formfile::TextToBinaryMapped(TStream* input, TStream* output, TLineMap* map) {
  std::string text = ReadRest(input);
  // The writer buffers output in 64 KiB. FlushBuffer after Run pushes what remains to the stream.
  TWriter w(output, 65536);
  TextToBinary(text, w, map).Run();
  w.FlushBuffer();
}

void ObjectTextToBinary(TStream* input, TStream* output) {
  // No line map is requested here.
  formfile::TextToBinaryMapped(input, output, nullptr);
}
