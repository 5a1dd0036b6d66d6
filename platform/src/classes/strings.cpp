// TStrings, lists of lines with objects, and TStringList, the one that
// keeps them itself (sorted or not).
#include <algorithm>

#include "vcl/Classes.h"

const TClassInfo& TStrings::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TStrings", &TPersistent::StaticClass());
  return info;
}

// Inserting at Count() appends, so the count read before the insertion is the new line's index. A
// sorted TStringList overrides Add and does not come through here.
int TStrings::Add(const std::string& s) {
  int i = Count();
  Insert(i, s);
  return i;
}

// The object goes to whatever index Add returns. In a sorted TStringList that is the line's sorted
// position. Under dupIgnore it is an existing equal line, whose object is then replaced.
int TStrings::AddObject(const std::string& s, TObject* obj) {
  int i = Add(s);
  SetObjects(i, obj);
  return i;
}

void TStrings::AddStrings(const TStrings& strings) {
  // Counted first: the source may be this list, which grows meanwhile.
  int n = strings.Count();
  BeginUpdate();
  // EndUpdate runs even when an AddObject throws, for example on a duplicate in a sorted list
  // under dupError.
  Finally done{[this] { EndUpdate(); }};
  for (int i = 0; i < n; ++i) AddObject(strings.Strings(i), strings.Objects(i));
}

// This is a linear, case-insensitive search through SameText. It returns the first match, or -1
// when nothing matches or the list is empty.
int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(Strings(i), s)) return i;
  return -1;
}

// Both lines and their objects are read before anything is written, so neither pair is lost. On a
// sorted TStringList the first SetStrings throws before any line changes.
void TStrings::Exchange(int index1, int index2) {
  std::string s1 = Strings(index1);
  TObject* o1 = Objects(index1);
  std::string s2 = Strings(index2);
  TObject* o2 = Objects(index2);
  SetStrings(index1, s2);
  SetObjects(index1, o2);
  SetStrings(index2, s1);
  SetObjects(index2, o1);
}

// Strings(curIndex) checks curIndex before newIndex is checked. Example with five lines: Move(1,3)
// inserts at 4 and then deletes 1, so the copy shifts to 3. Move(3,1) inserts at 1 and then
// deletes 4, where the old line has shifted.
void TStrings::Move(int curIndex, int newIndex) {
  std::string s = Strings(curIndex);
  TObject* o = Objects(curIndex);
  if (newIndex < 0 || newIndex >= Count())
    throw EStringListError(Format("List index out of bounds (%d)", {newIndex}));
  if (curIndex == newIndex) return;
  // The line goes in at its new place before it leaves the old one, so that a
  // list that refuses the insertion keeps the line.
  int insertAt = newIndex > curIndex ? newIndex + 1 : newIndex;
  int oldAt = newIndex > curIndex ? curIndex : curIndex + 1;
  BeginUpdate();
  Finally done{[this] { EndUpdate(); }};
  Insert(insertAt, s);
  SetObjects(insertAt, o);
  Delete(oldAt);
}

std::string TStrings::Text() const {
  std::string t;
  // Every line, the last one included, ends with CR LF, so an empty list gives an empty string.
  for (int i = 0; i < Count(); ++i) t += Strings(i) + "\r\n";
  return t;
}

// A CR, an LF or a CR LF pair each end one line. A break at the very end adds no empty line. For
// example, "a\n\nb" gives "a", "" and "b".
void TStrings::SetText(const std::string& text) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find_first_of("\r\n", i);
    if (e == std::string::npos) {
      Add(text.substr(i));
      break;
    }
    Add(text.substr(i, e - i));
    i = e + 1;
    // In "a\r\nb" the break is found at 1, so i becomes 2; the LF there is skipped, and the next
    // line starts at 3.
    if (text[e] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  std::string t;
  for (int i = 0; i < Count(); ++i) {
    if (i) t += ',';
    std::string s = Strings(i);
    // A line is quoted when it is empty or holds a space, a comma or a double quote, and quotes
    // inside it are doubled. For example, say "x" becomes "say ""x""".
    bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
    if (!quote) {
      t += s;
      continue;
    }
    t += '"';
    for (char c : s) {
      if (c == '"') t += '"';
      t += c;
    }
    t += '"';
  }
  return t;
}

void TStrings::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TStrings*>(source)) {
    // Without this early return, Clear would empty the source before AddStrings reads it.
    if (s == this) return;
    BeginUpdate();
    Clear();
    AddStrings(*s);
    EndUpdate();
    return;
  }
  // Sources that are not a TStrings are handed to TPersistent::Assign.
  TPersistent::Assign(source);
}

// The lines are stored as "Strings": a list of strings, written only when
// there is at least one line.
void TStrings::DefineProperties(TFiler* filer) {
  // The last argument, Count() > 0, tells the filer whether there is anything to write. Objects
  // are not stored, only the strings, in index order.
  filer->DefineProperty(
      "Strings",
      [this](TReader* reader) {
        reader->ReadListBegin();
        BeginUpdate();
        // EndUpdate still runs if reading fails partway. In that case the list keeps the lines
        // read so far.
        Finally done{[this] { EndUpdate(); }};
        Clear();
        while (!reader->EndOfList()) Add(reader->ReadString());
        reader->ReadListEnd();
      },
      [this](TWriter* writer) {
        writer->WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer->WriteString(Strings(i));
        writer->WriteListEnd();
      },
      Count() > 0);
}

// ---------------------------------------------------------------------------
// TStringList

const TClassInfo& TStringList::StaticClass() {
  static const TClassInfo info = TClassBuilder<TStringList>("TStringList").CreatablePlain();
  return info;
}

// Valid indexes run from 0 to Count()-1, so any index of an empty list fails. The message names
// the bad index.
void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError(Format("List index out of bounds (%d)", {index}));
}

// Inside an update the change is only recorded. SetUpdateState then reports it once.
void TStringList::Changed() {
  if (FUpdateCount == 0)
    OnChange(this);
  else
    FChangedInUpdate = true;
}

void TStringList::SetUpdateState(bool updating) {
  // When updating ends, one OnChange stands for all changes recorded meanwhile, and none fires if
  // there were none. The flag is cleared before the handler runs.
  if (updating || !FChangedInUpdate) return;
  FChangedInUpdate = false;
  OnChange(this);
}

std::string TStringList::Strings(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].S;
}

void TStringList::SetStrings(int index, const std::string& s) {
  // Replacing a string could break the sorted order, so a sorted list refuses.
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].S = s;
  Changed();
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].Obj;
}

// Changing an object fires no OnChange. It is also allowed on sorted lists.
void TStringList::SetObjects(int index, TObject* obj) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].Obj = obj;
}

void TStringList::Insert(int index, const std::string& s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  // Unlike CheckIndex, this allows index == Count(), which appends.
  if (index < 0 || index > Count())
    throw EStringListError(Format("List index out of bounds (%d)", {index}));
  FItems.insert(FItems.begin() + index, Item{s, nullptr});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // An empty list stays quiet: no change is reported.
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

int TStringList::Add(const std::string& s) {
  // A sorted list places the line itself, because Insert refuses on a sorted list. Find supplies
  // the position. Under dupAccept an equal line is inserted before the equal ones already there.
  if (!FSorted) return TStrings::Add(s);
  int index;
  if (Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  FItems.insert(FItems.begin() + index, Item{s, nullptr});
  Changed();
  return index;
}

int TStringList::IndexOf(const std::string& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

// This is a binary search with case-insensitive CompareText, and lo ends at the first item not
// below s. Example: in [a, b, c], "bb" goes to mid 1 ("b" < "bb", so lo=2), then mid 2 ("c" >
// "bb", so hi=1), and index is 2. Under dupAccept, [a, b, b, c] with "b" ends at 1, the first "b".
bool TStringList::Find(const std::string& s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareText(FItems[static_cast<size_t>(mid)].S, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // When duplicates are not accepted, setting lo to mid while hi becomes mid-1 stops the
        // loop at the equal item.
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

void TStringList::Sort() {
  // The stable sort keeps equal-comparing lines in their current order. Objects travel with their
  // strings inside Item.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const Item& a, const Item& b) { return CompareText(a.S, b.S) < 0; });
  Changed();
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // The list is sorted before the flag is set, which fires Changed. Turning sorting off leaves the
  // order as it is.
  if (value) Sort();
  FSorted = value;
}
