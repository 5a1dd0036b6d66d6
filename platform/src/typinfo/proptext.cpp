// Property values in the text notation of form files: a property's value
// written as a text form writes it, and a property set from such text. The
// text is read by the form files' own lexer, so a value reads here as it
// reads in a text form.
#include <cstdio>

#include "classes/textnotation.h"
#include "typinfo/typinfo_internal.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace {

// The name under which an object is referred to from another's property.
std::string ReferenceName(const TObject* o) {
  if (const auto* c = dynamic_cast<const TComponent*>(o)) return c->Name();
  return "";
}

[[noreturn]] void BadValue(PPropInfo prop, const std::string& text) {
  throw EPropertyConvertError("Invalid value for property " + prop->Name + ": " + text);
}

}  // namespace

std::string PropValueToText(const TObject* obj, PPropInfo prop) {
  PTypeInfo t = prop->PropType;
  switch (t->Kind) {
    case tkInteger: {
      int64_t v = prop->GetOrd(obj);
      std::string ident;
      if (t->IntToIdent && t->IntToIdent(static_cast<int32_t>(v), ident)) return ident;
      return std::to_string(v);
    }
    case tkChar: {
      return QuoteFormString(std::string(1, static_cast<char>(prop->GetOrd(obj))));
    }
    case tkEnumeration:
      return GetEnumName(t, prop->GetOrd(obj));
    case tkSet:
      return SetToString(t, static_cast<uint32_t>(prop->GetOrd(obj)), true);
    case tkString:
    case tkLString:
    case tkWString:
      return QuoteFormString(prop->GetStr(obj));
    case tkFloat: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", prop->GetFloat(obj));
      return buf;
    }
    case tkClass: {
      TObject* o = prop->GetObj(obj);
      if (!o) return "nil";
      std::string n = ReferenceName(o);
      return n.empty() ? "(" + o->ClassName() + ")" : n;
    }
    case tkMethod: {
      TMethod m = prop->GetMethod(obj);
      return m.Code ? m.Code->Name : "nil";
    }
    default:
      return "";
  }
}

namespace {

// A property value read from its text: an ordinal, a string, a float, or
// nil for a method or an object.
struct TextValue {
  int64_t Ord = 0;
  std::string Str;
  double Float = 0;
};

// An integer of an ordinal type. It must fit the property's storage: a form
// file that says 300 for a Byte is wrong, not 44.
bool OrdinalValue(formtext::TLexer& lex, PTypeInfo type, int64_t& value) {
  if (!lex.AtNumber()) return false;
  formtext::TNumber n = lex.Number();
  if (n.Kind != formtext::TNumber::Integer) return false;
  int64_t v = n.Int;
  // $hex of up to eight digits gives the 32 bits of the value; a type
  // without negative values reads them unsigned: $FFFFFFFF is 4294967295
  // for a Cardinal.
  if (n.Hex32 && type->MinValue >= 0) {
    v = static_cast<int64_t>(n.Raw);
    if (n.Negative) v = -v;
  }
  if (!typinfo::FitsStorage(type->OrdType, v)) return false;
  value = v;
  return true;
}

// A string of bytes: a #n above 255 (a wide character) is refused.
bool ByteString(formtext::TLexer& lex, std::string& out) {
  if (!lex.AtString()) return false;
  formtext::TString s = lex.String();
  if (s.Wide) return false;
  out = std::move(s.Bytes);
  return true;
}

bool ValueFromLexer(formtext::TLexer& lex, PPropInfo prop, const std::string& text,
                    TextValue& out) {
  PTypeInfo t = prop->PropType;
  switch (t->Kind) {
    case tkInteger: {
      int32_t ident;
      if (t->IdentToInt && t->IdentToInt(text, ident)) {
        out.Ord = ident;
        lex.P = text.size();  // the whole text is the identifier
        return true;
      }
      return OrdinalValue(lex, t, out.Ord);
    }
    case tkChar:
      if (!ByteString(lex, out.Str) || out.Str.size() != 1) return false;
      out.Ord = static_cast<unsigned char>(out.Str[0]);
      return true;
    case tkEnumeration:
      out.Ord = GetEnumValue(t, lex.Ident("an identifier"));
      return out.Ord >= 0;
    case tkSet: {
      lex.Expect('[', "'['");
      uint32_t bits = 0;
      lex.Blanks();
      if (lex.Peek() != ']') {
        for (;;) {
          int v = GetEnumValue(t->CompType, lex.Ident("a set member"));
          if (v < 0 || v >= 32) return false;
          bits |= uint32_t{1} << v;
          lex.Blanks();
          if (lex.Peek() == ']') break;
          lex.Expect(',', "',' or ']'");
        }
      }
      ++lex.P;
      out.Ord = bits;
      return true;
    }
    case tkString:
    case tkLString:
    case tkWString:
      return ByteString(lex, out.Str);
    case tkFloat: {
      if (!lex.AtNumber()) return false;
      formtext::TNumber n = lex.Number();
      switch (n.Kind) {
        case formtext::TNumber::Integer:
          out.Float = static_cast<double>(n.Int);
          break;
        case formtext::TNumber::Currency:
          out.Float = static_cast<double>(n.Int) / 10000;
          break;
        default:
          out.Float = static_cast<double>(n.Float);
      }
      return true;
    }
    case tkMethod:
      return SameText(lex.Ident("nil"), "nil");
    case tkClass:
      return SameText(lex.Ident("nil"), "nil") && prop->SetObj;
    default:
      return false;
  }
}

// The whole text must be one value of the property's type.
bool ParsePropText(PPropInfo prop, const std::string& text, TextValue& out) {
  formtext::TLexer lex(text);
  try {
    lex.Blanks();
    if (!ValueFromLexer(lex, prop, text, out)) return false;
    lex.Blanks();
    return lex.AtEnd();
  } catch (const EParserError&) {
    return false;
  }
}

}  // namespace

bool IsPropText(PPropInfo prop, const std::string& text) {
  TextValue v;
  return ParsePropText(prop, Trim(text), v);
}

void SetPropFromText(TObject* obj, PPropInfo prop, const std::string& rawText) {
  const std::string text = Trim(rawText);
  if (!prop->HasSetter) typinfo::RaiseReadOnly(prop);
  TextValue v;
  if (!ParsePropText(prop, text, v)) BadValue(prop, text);
  switch (prop->PropType->Kind) {
    case tkString:
    case tkLString:
    case tkWString:
      SetStrProp(obj, prop, v.Str);
      return;
    case tkFloat:
      prop->SetFloat(obj, v.Float);
      return;
    case tkMethod:
      prop->SetMethod(obj, TMethod{});
      return;
    case tkClass:
      prop->SetObj(obj, nullptr);
      return;
    default:
      SetOrdProp(obj, prop, v.Ord);
  }
}
