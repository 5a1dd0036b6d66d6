// The cursor type information: the names of the standard cursors, through
// which a Cursor property reads and writes in form files and by name.
#include "vcl/Controls.h"

namespace {

struct CursorName {
  int32_t Value;
  const char* Name;
};

// Lookups scan this table from the start, so CursorToIdent gives the first name listed for a
// value, and GetCursorValues yields the names in exactly this order.
const CursorName kCursorNames[] = {
    {crDefault, "crDefault"},
    {crNone, "crNone"},
    {crArrow, "crArrow"},
    {crCross, "crCross"},
    {crIBeam, "crIBeam"},
    {crSize, "crSize"},
    {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},
    {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},
};

}  // namespace

void GetCursorValues(const std::function<void(const std::string&)>& proc) {
  for (const CursorName& c : kCursorNames) proc(c.Name);
}

// A value with no entry returns false and leaves ident as it was; the caller must then handle the
// cursor by number.
bool CursorToIdent(int32_t cursor, std::string& ident) {
  for (const CursorName& c : kCursorNames)
    if (c.Value == cursor) {
      ident = c.Name;
      return true;
    }
  return false;
}

// When no name matches, cursor is left unchanged and false is returned.
bool IdentToCursor(const std::string& ident, int32_t& cursor) {
  for (const CursorName& c : kCursorNames)
    if (SameText(ident, c.Name)) {
      cursor = c.Value;
      return true;
    }
  return false;
}

// Built once, on the first call, as a signed 16-bit integer type spanning -32768 to 32767,
// converting through the two name functions above.
PTypeInfo TTypeOf<TCursor>::Info() {
  static const PTypeInfo info =
      MakeIntTypeInfo("TCursor", otSWord, -32768, 32767, CursorToIdent, IdentToCursor);
  return info;
}
