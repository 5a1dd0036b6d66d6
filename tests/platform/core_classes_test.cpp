// Classes: components with owners, names, state and notifications; lists;
// string lists; events; the class registry.
#include <gtest/gtest.h>
#include <vcl/Classes.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A component that records what it is told and when it dies.
class TWatcher : public TComponent {
 public:
  using TComponent::TComponent;
  // The log pointer and tag name this watcher's entries. The inherited constructor leaves FLog
  // null, which turns logging off.
  explicit TWatcher(TComponent* owner, std::vector<std::string>* log, std::string tag)
      : TComponent(owner), FLog(log), FTag(std::move(tag)) {}
  // The "freed" entry is written in the destructor, so it shows up only when the object is
  // actually destroyed.
  ~TWatcher() override {
    if (FLog) FLog->push_back(FTag + " freed");
  }
  // Keeps a reference that free notification must clear.
  TComponent* Peer = nullptr;

 protected:
  // Calls the base first. Each entry is the tag, "+" or "-", and the component's name, with "?"
  // for an empty name.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (FLog)
      FLog->push_back(FTag + (operation == opInsert ? " +" : " -") +
                      (component->Name().empty() ? "?" : component->Name()));
    // Clearing Peer on removal is what the free-notification tests check afterwards.
    if (operation == opRemove && component == Peer) Peer = nullptr;
  }

 private:
  // Null for watchers built with the inherited constructor; every log write checks it first.
  std::vector<std::string>* FLog = nullptr;
  std::string FTag;
};

// A component whose renaming can be observed and refused.
class TNamed : public TComponent {
 public:
  using TComponent::TComponent;
  // Counts only accepted renames: the increment comes after the base SetName, so a name it throws
  // on is not counted.
  int Renames = 0;
  void SetName(const std::string& name) override {
    TComponent::SetName(name);
    ++Renames;
  }
};

// c is owned by a, not by owner, so freeing owner has to reach c through a.
TEST(CoreComponent, OwnerFreesWhatItOwnsAndListsItInOrder) {
  std::vector<std::string> log;
  auto* owner = new TWatcher(nullptr, &log, "owner");
  auto* a = new TWatcher(owner, &log, "a");
  auto* b = new TWatcher(owner, &log, "b");
  auto* c = new TWatcher(a, &log, "c");
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(c->Owner(), a);
  EXPECT_THROW(owner->Components(2), EListError);
  EXPECT_THROW(owner->Components(-1), EListError);
  log.clear();
  owner->Free();
  // Each is freed once, the owned ones with their owner.
  std::vector<std::string> freed;
  // Only destruction entries are kept. Notifications go into the same log. The length check keeps
  // substr in range and leaves out an empty tag.
  for (const std::string& s : log)
    if (s.size() > 6 && s.substr(s.size() - 6) == " freed") freed.push_back(s);
  // Sorted, because the test asserts only that each was freed once, not the order.
  std::sort(freed.begin(), freed.end());
  EXPECT_EQ(freed, (std::vector<std::string>{"a freed", "b freed", "c freed", "owner freed"}));
}

TEST(CoreComponent, FreeingAnOwnedComponentTakesItOffItsOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("A");
  // Freeing takes a out of the owner's list and out of name lookup.
  a->Free();
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(owner.FindComponent("A"), nullptr);
}

TEST(CoreComponent, NamesAreIdentifiersUniqueAmongTheOwnersComponentsIgnoringCase) {
  TComponent owner(nullptr);
  auto* a = new TNamed(&owner);
  auto* b = new TNamed(&owner);
  a->SetName("Button1");
  EXPECT_EQ(owner.FindComponent("BUTTON1"), a);

  struct Bad {
    const char* Name;
    const char* Message;
  };
  // The first two fail as identifiers (a leading digit, a space). The last two are taken, because
  // names compare without case.
  const Bad bad[] = {
      {"1Button", "'1Button' is not a valid component name"},
      {"My Button", "'My Button' is not a valid component name"},
      {"Button1", "A component named Button1 already exists"},
      {"bUTTON1", "A component named bUTTON1 already exists"},
  };
  for (const Bad& x : bad) {
    SCOPED_TRACE(x.Name);
    // ADD_FAILURE is reached only if SetName did not throw.
    try {
      b->SetName(x.Name);
      ADD_FAILURE() << "no exception";
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), x.Message);
    }
    EXPECT_EQ(b->Name(), "");  // the refused name left the component as it was
  }
  // Every attempt above threw before the counter was raised.
  EXPECT_EQ(b->Renames, 0);

  // Another case of its own name is fine, and so is a name the owner no
  // longer has; the empty name is always allowed.
  a->SetName("BUTTON1");
  EXPECT_EQ(a->Name(), "BUTTON1");
  EXPECT_EQ(owner.FindComponent("button1"), a);
  a->SetName("OK");
  // Once a has become "OK", "button1" is free again, so b may take it.
  b->SetName("button1");
  EXPECT_EQ(owner.FindComponent("Button1"), b);
  EXPECT_EQ(owner.FindComponent("ok"), a);
  a->SetName("");
  b->SetName("");
  EXPECT_EQ(owner.FindComponent("ok"), nullptr);
  // Components with empty names are never found by name, even the empty one.
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  // Components of different owners may share a name.
  TComponent other(nullptr);
  // Uniqueness holds only within one owner's components.
  auto* c = new TComponent(&other);
  c->SetName("OK");
  a->SetName("OK");
  EXPECT_EQ(other.FindComponent("OK"), c);
}

TEST(CoreComponent, InsertComponentRefusesATakenNameAndLeavesTheComponentWhereItWas) {
  TComponent first(nullptr), second(nullptr);
  auto* mover = new TComponent(&first);
  mover->SetName("Edit1");
  (new TComponent(&second))->SetName("edit1");
  // "edit1" matches "Edit1" without case, so the move is refused and mover stays with first.
  EXPECT_THROW(second.InsertComponent(mover), EComponentError);
  EXPECT_EQ(mover->Owner(), &first);
  EXPECT_EQ(first.ComponentCount(), 1);
  EXPECT_EQ(first.FindComponent("Edit1"), mover);
  EXPECT_EQ(second.ComponentCount(), 1);

  // Moving to an owner where the name is free takes it off the first one.
  TComponent third(nullptr);
  third.InsertComponent(mover);
  EXPECT_EQ(mover->Owner(), &third);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(first.FindComponent("Edit1"), nullptr);
  EXPECT_EQ(third.FindComponent("EDIT1"), mover);
}

TEST(CoreComponent, AComponentCannotOwnItselfOrItsOwner) {
  TComponent top(nullptr);
  auto* mid = new TComponent(&top);
  EXPECT_THROW(mid->InsertComponent(mid), EComponentError);
  // Owning its own owner would form a cycle; both refusals leave the ownership as it was.
  EXPECT_THROW(mid->InsertComponent(&top), EComponentError);
  EXPECT_EQ(mid->Owner(), &top);
  EXPECT_EQ(top.Owner(), nullptr);
  EXPECT_EQ(mid->ComponentCount(), 0);
}

TEST(CoreComponent, StateFlagsAndLoadedClearingLoading) {
  // Made with the inherited constructor, so it logs nothing.
  TWatcher c(nullptr);
  EXPECT_TRUE(c.ComponentState().Empty());
  c.SetComponentStateFlag(csLoading, true);
  c.SetComponentStateFlag(csReading, true);
  EXPECT_TRUE(c.ComponentState().Contains(csLoading));
  EXPECT_TRUE(c.ComponentState().Contains(csReading));
  // Loaded clears csLoading only; csReading stays set.
  c.Loaded();
  EXPECT_FALSE(c.ComponentState().Contains(csLoading));
  EXPECT_TRUE(c.ComponentState().Contains(csReading));

  // Designing spreads to what the component owns and to what it takes in.
  auto* owned = new TComponent(&c);
  // Turning designing on or off reaches components already owned, and components inserted later
  // take it on too.
  c.SetDesigning(true);
  EXPECT_TRUE(owned->ComponentState().Contains(csDesigning));
  auto* later = new TComponent(&c);
  EXPECT_TRUE(later->ComponentState().Contains(csDesigning));
  c.SetDesigning(false);
  EXPECT_FALSE(owned->ComponentState().Contains(csDesigning));
}

// Sees, in its destructor, whether it was marked as being destroyed.
class TDestroyProbe : public TComponent {
 public:
  TDestroyProbe(TComponent* owner, bool* sawDestroying) : TComponent(owner), FSaw(sawDestroying) {}
  // Records, in the destructor, whether csDestroying was already set.
  ~TDestroyProbe() override { *FSaw = ComponentState().Contains(csDestroying); }

 private:
  bool* FSaw;
};

TEST(CoreComponent, FreeMarksTheOwnedTreeDestroyingFirst) {
  bool sawParent = false, sawChild = false;
  auto* parent = new TDestroyProbe(nullptr, &sawParent);
  new TDestroyProbe(parent, &sawChild);
  // The owned probe is destroyed while its owner is being torn down. Both seeing the flag shows
  // the whole owned tree was marked before any destructor ran.
  parent->Free();
  EXPECT_TRUE(sawParent);
  EXPECT_TRUE(sawChild);
}

TEST(CoreComponent, AnInsertionIsToldToTheNewComponentAndItsOwnerARemovalToAll) {
  std::vector<std::string> log;
  TWatcher owner(nullptr, &log, "owner");
  auto* sibling = new TWatcher(&owner, &log, "sibling");
  auto* deep = new TWatcher(sibling, &log, "deep");
  (void)deep;
  log.clear();
  auto* x = new TWatcher(nullptr, &log, "x");
  x->SetName("X");
  new TWatcher(x, &log, "xs");
  // Drops the entries from building x and xs, so only the insertion is checked.
  log.clear();
  // Only x and owner are told. Neither sibling, deep nor xs gets a notification.
  owner.InsertComponent(x);
  // The new component, then the owner; neither passes it on to what it owns.
  EXPECT_EQ(log, (std::vector<std::string>{"x +X", "owner +X"}));
  log.clear();
  // Created with its owner (and not yet a watcher when it is told), a
  // component is not announced to its siblings either.
  auto* y = new TWatcher(&owner, &log, "y");
  EXPECT_EQ(log, (std::vector<std::string>{"owner +?"}));
  y->Free();
  log.clear();
  // A removal is told to what owner owns, deepest first (deep, then sibling), then down x's own
  // tree (xs, then x), and owner last.
  owner.RemoveComponent(x);
  EXPECT_EQ(log, (std::vector<std::string>{"deep -X", "sibling -X", "xs -X", "x -X", "owner -X"}));
  EXPECT_EQ(x->Owner(), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  // x has no owner after the removal, so nothing else frees it.
  delete x;
}

TEST(CoreComponent, AFreedComponentIsToldToItsOwnerAndToThoseThatAsked) {
  std::vector<std::string> log;
  TWatcher owner(nullptr, &log, "owner");
  auto* sibling = new TWatcher(&owner, &log, "sibling");
  auto* holder = new TWatcher(&owner, &log, "holder");
  new TWatcher(sibling, &log, "deep");
  auto* x = new TComponent(&owner);
  x->SetName("X");
  holder->Peer = x;
  // Registers holder to be told when x is freed, though they are siblings.
  x->FreeNotification(holder);
  log.clear();
  // Only holder, which asked, and owner, the owner, are told; sibling and deep are not.
  x->Free();
  // Siblings that did not ask (and what they own) are not told.
  EXPECT_EQ(log, (std::vector<std::string>{"holder -X", "owner -X"}));
  EXPECT_EQ(holder->Peer, nullptr);
  // sibling and holder remain.
  EXPECT_EQ(owner.ComponentCount(), 2);
  EXPECT_EQ(owner.FindComponent("X"), nullptr);
  // A removal that does not free still reaches what the owner owns.
  auto* y = new TComponent(&owner);
  y->SetName("Y");
  log.clear();
  owner.RemoveComponent(y);
  EXPECT_EQ(log, (std::vector<std::string>{"deep -Y", "sibling -Y", "holder -Y", "owner -Y"}));
  // y has no owner after the removal, so it is deleted here.
  delete y;
}

TEST(CoreComponent, FreeNotificationTellsAComponentOfAnotherOwnerOnce) {
  std::vector<std::string> log;
  auto* holder = new TWatcher(nullptr, &log, "holder");
  auto* target = new TComponent(nullptr);
  target->SetName("Target");
  holder->Peer = target;
  target->FreeNotification(holder);
  // Registering the same holder twice still gives a single notification.
  target->FreeNotification(holder);  // asked twice, told once
  target->Free();
  EXPECT_EQ(log, (std::vector<std::string>{"holder -Target"}));
  EXPECT_EQ(holder->Peer, nullptr);
  // The holder dies after: nothing points back at the freed target.
  holder->Free();
}

TEST(CoreComponent, RemovedFreeNotificationIsForgottenOnBothSides) {
  std::vector<std::string> log;
  auto* a = new TWatcher(nullptr, &log, "a");
  auto* b = new TWatcher(nullptr, &log, "b");
  a->SetName("A");
  b->SetName("B");
  a->FreeNotification(b);
  // Drops the link both ways, so a's freeing does not reach b, and b's freeing does not reach back
  // to a.
  a->RemoveFreeNotification(b);
  a->Free();
  // b was not told, and freeing b must not reach back to the freed a.
  b->Free();
  // No "-A" entry: b was not told.
  EXPECT_EQ(log, (std::vector<std::string>{"a freed", "b freed"}));
}

TEST(CoreComponent, FreeNotificationBetweenAnOwnerAndAnOwnedComponent) {
  std::vector<std::string> log;
  auto* owner = new TWatcher(nullptr, &log, "owner");
  auto* owned = new TWatcher(owner, &log, "owned");
  owner->SetName("O");
  owned->SetName("P");
  // Each side of an ownership pair also asks to be told when the other is freed.
  owned->FreeNotification(owner);
  owner->FreeNotification(owned);
  owner->Free();  // under the sanitizers: no use of a freed component
  // Each destructor ran exactly once despite the mutual registration.
  EXPECT_EQ(std::count(log.begin(), log.end(), "owned freed"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "owner freed"), 1);
}

// ---------------------------------------------------------------------------
// TList

std::vector<intptr_t> Contents(const TList& l) {
  // Turns the stored pointers back into the integers they were made from.
  std::vector<intptr_t> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(reinterpret_cast<intptr_t>(l.Items(i)));
  return v;
}

// The list tests store small integers as pointers and compare them as values.
void* P(intptr_t v) { return reinterpret_cast<void*>(v); }

// Every test starts from the list 10, 20, 30.
struct CoreList : ::testing::Test {
  TList L;
  void SetUp() override {
    for (intptr_t v : {10, 20, 30}) L.Add(P(v));
  }
};

TEST_F(CoreList, OperationsKeepOrder) {
  L.Insert(0, P(5));
  L.Insert(L.Count(), P(40));  // inserting at Count appends
  EXPECT_EQ(Contents(L), (std::vector<intptr_t>{5, 10, 20, 30, 40}));
  // Move takes the item out at 0 and puts it in at 4, shifting the rest down one.
  L.Move(0, 4);
  EXPECT_EQ(Contents(L), (std::vector<intptr_t>{10, 20, 30, 40, 5}));
  // 40 leaves index 3 and lands at 1: 10, 40, 20, 30, 5.
  L.Move(3, 1);
  EXPECT_EQ(Contents(L), (std::vector<intptr_t>{10, 40, 20, 30, 5}));
  L.Exchange(0, 4);
  EXPECT_EQ(Contents(L), (std::vector<intptr_t>{5, 40, 20, 30, 10}));
  // Remove returns the index the item was at, or -1 if it was not there.
  EXPECT_EQ(L.Remove(P(20)), 2);
  EXPECT_EQ(L.Remove(P(99)), -1);
  L.Delete(0);
  EXPECT_EQ(Contents(L), (std::vector<intptr_t>{40, 30, 10}));
  EXPECT_EQ(L.IndexOf(P(10)), 2);
  EXPECT_EQ(L.IndexOf(P(99)), -1);
  L.SetItems(1, P(31));
  EXPECT_EQ(L.First(), P(40));
  EXPECT_EQ(L.Last(), P(10));
  EXPECT_EQ(L.Items(1), P(31));
}

TEST_F(CoreList, AnIndexOutsideTheListRaisesAndChangesNothing) {
  struct Case {
    const char* What;
    std::function<void(TList&)> Op;
    int Index;
  };
  // The message names the index that was out of range. For Exchange that is whichever argument is
  // bad. Insert accepts Count but not Count + 1. Move(5, 5) raises even though nothing would move.
  const Case cases[] = {
      {"Items past end", [](TList& l) { l.Items(3); }, 3},
      {"Items negative", [](TList& l) { l.Items(-1); }, -1},
      {"SetItems", [](TList& l) { l.SetItems(5, nullptr); }, 5},
      {"Insert past Count", [](TList& l) { l.Insert(4, nullptr); }, 4},
      {"Insert negative", [](TList& l) { l.Insert(-1, nullptr); }, -1},
      {"Delete", [](TList& l) { l.Delete(3); }, 3},
      {"Move from", [](TList& l) { l.Move(5, 0); }, 5},
      {"Move to", [](TList& l) { l.Move(0, 3); }, 3},
      {"Move to itself outside", [](TList& l) { l.Move(5, 5); }, 5},
      {"Exchange first", [](TList& l) { l.Exchange(-2, 0); }, -2},
      {"Exchange second", [](TList& l) { l.Exchange(0, 7); }, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      c.Op(L);
      ADD_FAILURE() << "no exception";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(c.Index) + ")");
    }
    // A failed call leaves the three items untouched.
    EXPECT_EQ(Contents(L), (std::vector<intptr_t>{10, 20, 30}));
  }
  TList empty;
  EXPECT_THROW(empty.First(), EListError);
  EXPECT_THROW(empty.Last(), EListError);
  // A capacity below the current Count of 3 is refused.
  EXPECT_THROW(L.SetCapacity(2), EListError);
}

// ---------------------------------------------------------------------------
// TStrings / TStringList

std::vector<std::string> Lines(const TStrings& s) {
  std::vector<std::string> v;
  for (int i = 0; i < s.Count(); ++i) v.push_back(s.Strings(i));
  return v;
}

TEST(CoreStringList, TextSplitsAtEveryLineEndAndJoinsWithCrLf) {
  TStringList s;
  // "\r\n", "\n" and "\r" each end a line, so "\r\n\r\n" yields one empty line.
  s.SetText("a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  // Text joins with CRLF and ends the last line with one too.
  EXPECT_EQ(s.Text(), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
  s.SetText("");
  EXPECT_EQ(s.Count(), 0);
}

TEST(CoreStringList, IndexOfFindAndSortIgnoreCase) {
  TStringList s;
  for (const char* x : {"pear", "Apple", "fig"}) s.Add(x);
  EXPECT_EQ(s.IndexOf("APPLE"), 1);
  EXPECT_EQ(s.IndexOf("plum"), -1);
  // Sorting ignores case: "Apple" comes before "fig".
  s.SetSorted(true);
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"Apple", "fig", "pear"}));
  // Add on a sorted list inserts in order and returns that place: "Banana" goes to 1.
  EXPECT_EQ(s.Add("Banana"), 1);
  // With the default duplicate rule, an equal string (ignoring case) is not added; the index of
  // the existing "fig" comes back and Count stays 4.
  EXPECT_EQ(s.Add("FIG"), 2);  // dupIgnore: the one there
  EXPECT_EQ(s.Count(), 4);
  s.SetDuplicates(dupError);
  EXPECT_THROW(s.Add("pear"), EStringListError);
  // A sorted list refuses inserts at a chosen index.
  EXPECT_THROW(s.Insert(0, "x"), EStringListError);
  int at = -1;
  // Find returns false for a missing string and sets at to where it would go: "cherry" falls
  // between "Banana" and "fig", at 2.
  EXPECT_FALSE(s.Find("cherry", at));
  EXPECT_EQ(at, 2);
  EXPECT_EQ(s.IndexOf("PEAR"), 3);
}

TEST(CoreStringList, MoveAndExchangeCarryObjectsAndABadIndexLosesNothing) {
  TStringList s;
  TObject tag1, tag2;
  s.AddObject("one", &tag1);
  s.AddObject("two", &tag2);
  s.Add("three");
  // Each object moves with its string.
  s.Move(0, 2);
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"two", "three", "one"}));
  EXPECT_EQ(s.Objects(2), &tag1);
  s.Exchange(0, 2);
  EXPECT_EQ(s.Objects(0), &tag1);
  EXPECT_EQ(s.Objects(2), &tag2);
  EXPECT_THROW(s.Move(0, 3), EStringListError);
  EXPECT_THROW(s.Move(0, -1), EStringListError);
  EXPECT_THROW(s.Exchange(0, 3), EStringListError);
  // The failed calls left the order from the exchange unchanged.
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"one", "three", "two"}));
  // A sorted list refuses the move without dropping the line.
  s.SetSorted(true);
  std::vector<std::string> before = Lines(s);
  // Even a refused move on a sorted list keeps every line.
  EXPECT_THROW(s.Move(0, 1), EStringListError);
  EXPECT_EQ(Lines(s), before);
}

TEST(CoreStringList, AddStringsOfItselfDoublesTheList) {
  TStringList s;
  s.Add("a");
  s.Add("b");
  // Only the two lines present at the start are appended, so the list doubles once.
  s.AddStrings(s);
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST(CoreStringList, OnChangeFollowsChangesAndABatchReportsOnceAtItsEnd) {
  TStringList s;
  int changes = 0;
  s.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &s);
    ++changes;
  };
  s.Add("a");
  s.SetStrings(0, "b");
  s.Delete(0);
  // Add, SetStrings and Delete each report one change.
  EXPECT_EQ(changes, 3);
  changes = 0;
  s.SetText("x\ny\nz");
  // Setting the text as a whole reports once, not once per line.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s.Count(), 3);
  changes = 0;
  TStringList other;
  other.Add("q");
  s.Assign(&other);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"q"}));
  // A batch in which nothing changed reports nothing.
  changes = 0;
  s.BeginUpdate();
  s.BeginUpdate();
  s.Add("r");
  s.EndUpdate();
  // Only the outermost EndUpdate reports a batch.
  EXPECT_EQ(changes, 0);  // still inside the outer batch
  s.EndUpdate();
  EXPECT_EQ(changes, 1);
  s.BeginUpdate();
  s.EndUpdate();
  // A batch with no change reports nothing.
  EXPECT_EQ(changes, 1);
}

TEST(CoreStringList, CommaTextQuotesWhatNeedsIt) {
  TStringList s;
  for (const char* x : {"plain", "two words", "a,b", "say \"hi\"", ""}) s.Add(x);
  // Strings with a space, a comma, a quote, or nothing at all are quoted, and inner quotes are
  // doubled.
  EXPECT_EQ(s.CommaText(), "plain,\"two words\",\"a,b\",\"say \"\"hi\"\"\",\"\"");
}

TEST(CoreStringList, AssignCopiesFromStringsAndRefusesOthers) {
  TStringList a, b;
  a.Add("x");
  b.Assign(&a);
  EXPECT_EQ(Lines(b), (std::vector<std::string>{"x"}));
  TPersistent plain;
  try {
    b.Assign(&plain);
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    // The message names the source's class and the target's class.
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TStringList");
  }
  EXPECT_THROW(b.Assign(nullptr), EConvertError);
}

// ---------------------------------------------------------------------------
// Events

class TClicker : public TComponent {
  VCL_CLASS(TClicker, TComponent)
  using TComponent::TComponent;
  // Its signature matches TNotifyEvent, so it can be bound by name.
  void ButtonClick(TObject* sender) { Clicks.push_back(sender); }
  // The extra int parameter makes it unusable as a notify handler.
  void Other(TObject*, int) {}
  std::vector<TObject*> Clicks;
};

const TClassInfo& TClicker::StaticClass() {
  // Built once, on first use, with both methods published under their names.
  static const TClassInfo info = TClassBuilder<TClicker>("TClicker")
                                     .Method("ButtonClick", &TClicker::ButtonClick)
                                     .Method("Other", &TClicker::Other);
  return info;
}

TEST(CoreEvents, ACallableOrANamedPublishedMethod) {
  TNotifyEvent e;
  EXPECT_FALSE(e.Assigned());
  e(nullptr);  // firing an unassigned event does nothing

  int calls = 0;
  e = [&](TObject*) { ++calls; };
  e(nullptr);
  EXPECT_EQ(calls, 1);
  // An event built from a callable carries no method reference.
  EXPECT_FALSE(e.Method().Assigned());  // a callable names no method

  TClicker form(nullptr);
  // The lookup ignores case but returns the declared spelling.
  const TMethodInfo* mi = form.ClassType()->FindMethod("buttonclick");
  ASSERT_NE(mi, nullptr);
  EXPECT_EQ(mi->Name, "ButtonClick");
  TNotifyEvent bound = TNotifyEvent::FromMethod(TMethod{&form, mi});
  TObject sender;
  bound(&sender);
  EXPECT_EQ(form.Clicks, (std::vector<TObject*>{&sender}));
  EXPECT_EQ(bound.Method().Data, &form);
  // The method reference holds the instance and the method info it was bound from.
  EXPECT_EQ(bound.Method().Code, mi);
  // The copy an event property hands out still names the method.
  TNotifyEvent copy = bound;
  EXPECT_EQ(copy.Method(), bound.Method());
  // Copies are values: clearing the original leaves the copy bound.
  bound = nullptr;
  EXPECT_FALSE(bound.Assigned());
  copy(&sender);
  EXPECT_EQ(form.Clicks.size(), 2u);
  e = copy;
  // Assigning an empty std::function leaves the event unassigned.
  copy = std::function<void(TObject*)>();  // an empty callable is no handler
  EXPECT_FALSE(copy.Assigned());
  // e was copied before copy was cleared, so it still names the method.
  EXPECT_EQ(e.Method().Code, mi);

  EXPECT_EQ(form.ClassType()->FindMethod("Missing"), nullptr);
  EXPECT_FALSE(TNotifyEvent::FromMethod(TMethod{}).Assigned());
  const TMethodInfo* other = form.ClassType()->FindMethod("Other");
  // Binding a method whose signature does not match a notify event raises.
  EXPECT_THROW(TNotifyEvent::FromMethod(TMethod{&form, other}), EInvalidCast);
}

// ---------------------------------------------------------------------------
// The class registry

class TRegA : public TComponent {
  VCL_CLASS(TRegA, TComponent)
  using TComponent::TComponent;
};
const TClassInfo& TRegA::StaticClass() {
  // Registered under "TCoreRegistered", not under its C++ name.
  static const TClassInfo info = TClassBuilder<TRegA>("TCoreRegistered").Creatable();
  return info;
}
// Another class under the same name.
class TRegB : public TComponent {
  VCL_CLASS(TRegB, TComponent)
  using TComponent::TComponent;
};
const TClassInfo& TRegB::StaticClass() {
  // Deliberately shares TRegA's registered name, to test the clash.
  static const TClassInfo info = TClassBuilder<TRegB>("TCoreRegistered").Creatable();
  return info;
}

TEST(CoreRegistry, FindGetAndRegisterAgain) {
  // Before registration, GetClass returns null and FindClass throws.
  EXPECT_EQ(GetClass("TCoreRegistered"), nullptr);
  try {
    FindClass("TCoreRegistered");
    ADD_FAILURE() << "no exception";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TCoreRegistered not found");
  }
  RegisterClasses({&TRegA::StaticClass(), &TStringList::StaticClass()});
  EXPECT_EQ(FindClass("TCoreRegistered"), &TRegA::StaticClass());
  // Class lookup ignores case.
  EXPECT_EQ(GetClass("tcoreregistered"), &TRegA::StaticClass());
  RegisterClass(&TRegA::StaticClass());  // again: accepted, nothing changes
  EXPECT_EQ(FindClass("TCoreRegistered"), &TRegA::StaticClass());
  try {
    // A different class under a taken name is refused, and the first registration stays.
    RegisterClass(&TRegB::StaticClass());
    ADD_FAILURE() << "no exception";
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message(), "A class named TCoreRegistered already exists");
  }
  EXPECT_EQ(FindClass("TCoreRegistered"), &TRegA::StaticClass());

  // The factory makes a component of the registered class with its owner.
  TComponent owner(nullptr);
  // The factory builds the registered class with the owner it is given, so owner frees it.
  TComponent* made = FindClass("TCoreRegistered")->Factory(&owner);
  EXPECT_EQ(made->ClassType(), &TRegA::StaticClass());
  EXPECT_EQ(made->Owner(), &owner);

  // Unregistering a class that is not the one registered under that name has no effect.
  UnRegisterClass(&TRegB::StaticClass());  // not the one registered: no effect
  EXPECT_EQ(GetClass("TCoreRegistered"), &TRegA::StaticClass());
  UnRegisterClass(&TRegA::StaticClass());
  EXPECT_EQ(GetClass("TCoreRegistered"), nullptr);
  EXPECT_THROW(RegisterClass(nullptr), EInvalidArgument);
}

}  // namespace

TEST(CoreNames, TextMapsMatchNamesIgnoringAsciiCaseOnly) {
  TTextMap<int> m;
  m.emplace("Font_Color", 1);
  m.emplace("Caption", 2);
  struct Case {
    const char* key;
    // 0 is safe for "absent" because the stored values are 1 to 3.
    int found;  // 0: absent
  } cases[] = {{"font_color", 1},
               {"FONT_COLOR", 1},
               {"CaPtIoN", 2},
               // bytes that fold together for hashing only
               {"Font\x7f"
                "Color",
                0},
               {"Capti\x4f"
                "n",
                2},
               {"Capti\x6f"
                "N",
                2},
               {"Capti@n", 0},
               {"Caption ", 0},
               {"", 0}};
  for (const Case& c : cases) {
    // The lookup takes a string_view without building a std::string.
    auto it = m.find(std::string_view(c.key));
    // Only ASCII letter case is ignored: keys that differ in any other byte, or by a trailing
    // space, are absent, and so is the empty key.
    EXPECT_EQ(it == m.end() ? 0 : it->second, c.found) << c.key;
  }
  // Any spelling of an existing key updates that entry instead of adding one, so the size stays 2.
  m["CAPTION"] = 3;  // the same key, whatever its spelling
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m.find(std::string_view("caption"))->second, 3);
}
