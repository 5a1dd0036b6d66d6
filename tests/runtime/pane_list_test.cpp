// The scroll pane and the split's pane list: attaching and detaching, the
// visible-pane rule, reordering with its failures, and the life of panes
// and splits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"

using namespace splittest;

namespace {

using Panes = std::vector<TkvScrollPane*>;

// Runs the operation, which must raise EListError with this message.
template <class F>
void ExpectListError(F&& operation, const std::string& message) {
  // A normal return adds a nonfatal failure. An exception of another type is not caught here; it
  // leaves the test through gtest, which reports it.
  try {
    operation();
    ADD_FAILURE() << "no EListError";
  } catch (const EListError& e) {
    // The whole message is compared, so the index it names, such as (3) or (-1), is checked too.
    EXPECT_EQ(e.Message(), message);
  }
}

// Counts the destruction of every component it watches, through the
// platform's free notifications.
class FreeCounter : public TComponent {
 public:
  // The counter has no owner, so deleting the form does not free it. The tests keep it on the
  // stack, where it outlives the components it watches.
  FreeCounter() : TComponent(nullptr) {}
  void Watch(TComponent* c) {
    // Registers the counter so that the component's destruction calls Notification below with
    // opRemove.
    c->FreeNotification(this);
    watched.push_back(c);
  }
  // The number of free notifications each watched component gave.
  std::vector<int> Counts() const {
    std::vector<int> out;
    for (TComponent* c : watched)
      out.push_back(static_cast<int>(std::count(freed.begin(), freed.end(), c)));
    return out;
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    // The base call comes first so TComponent still does its own handling. Only removals are
    // recorded, and the stored pointers are only compared, never dereferenced.
    TComponent::Notification(component, operation);
    if (operation == opRemove) freed.push_back(component);
  }

 private:
  std::vector<TComponent*> watched;
  std::vector<TComponent*> freed;
};

}  // namespace

TEST_F(SplitTest, NewPaneIsDetached) {
  auto* p = new TkvScrollPane(form);
  // Owned by the form but in no split's list, a pane reports no split and index -1.
  EXPECT_EQ(p->Split(), nullptr);
  EXPECT_EQ(p->PaneIndex(), -1);
  EXPECT_EQ(p->BorderStyle(), bsNone);
  EXPECT_EQ(p->Color(), clWindow);
  EXPECT_EQ(p->PaneAlign(), 0);
  // A detached pane has no list to move within, so its index stays -1.
  p->SetPaneIndex(0);  // nothing to move
  EXPECT_EQ(p->PaneIndex(), -1);
}

TEST(PaneProps, PublishedSet) {
  const TClassInfo& c = TkvScrollPane::StaticClass();
  // Read from the class's published property info, without an instance.
  PPropInfo index = c.FindProp("PaneIndex");
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->StoredNever);
  PPropInfo align = c.FindProp("Align");
  ASSERT_NE(align, nullptr);
  EXPECT_FALSE(align->HasSetter);
  EXPECT_EQ(c.FindProp("BorderStyle")->Default, bsNone);
  EXPECT_EQ(c.FindProp("Visible")->Default, 1);
  EXPECT_EQ(c.FindProp("AboutReg")->PropType->MaxLength, 1);
}

TEST_F(SplitTest, AddPaneAppendsAndRepaintsWithoutRealigning) {
  auto* s = NewSplit();
  auto panes = NewPanes(s, 2);
  EXPECT_EQ(List(s), panes);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(panes[i]->Split(), s);
    EXPECT_EQ(panes[i]->PaneIndex(), i);
    EXPECT_EQ(panes[i]->Parent(), s);
  }
  os::ProcessMessages();
  // Pending paints are flushed first, so a later rise in the count comes from AddPane.
  const int paints = os::PaintCount(s->Handle());
  const TRect first = panes[0]->BoundsRect();
  auto* third = new TkvScrollPane(form);
  third->SetParent(s);
  // A width and height of 5 from (1,1) give the rect (1,1,6,6) checked below.
  third->SetBounds(1, 1, 5, 5);
  s->AddPane(third);
  EXPECT_EQ(s->PaneCount(), 3);
  // AddPane does not realign. The first pane keeps its rect and the third keeps the bounds it was
  // given, yet a repaint is still requested.
  EXPECT_EQ(panes[0]->BoundsRect(), first);
  EXPECT_EQ(third->BoundsRect(), Rect(1, 1, 6, 6));
  os::ProcessMessages();
  EXPECT_GT(os::PaintCount(s->Handle()), paints);
}

TEST_F(SplitTest, PanesOutOfRangeRaise) {
  auto* s = NewSplit();
  NewPanes(s, 3);
  // Three panes have places 0..2, and the message names the index that was asked for.
  ExpectListError([&] { s->Panes(3); }, "List index out of bounds (3)");
  ExpectListError([&] { s->Panes(-1); }, "List index out of bounds (-1)");
}

TEST_F(SplitTest, EmptySplit) {
  auto* s = NewSplit();
  EXPECT_EQ(s->PaneCount(), 0);
  EXPECT_EQ(s->VisiblePaneCount(), 0);
  // Without kvsHideInvisible an out-of-range place raises as Panes does; with it, the same call
  // returns nullptr.
  ExpectListError([&] { s->VisiblePanes(0); }, "List index out of bounds (0)");
  s->SetOptions({kvsHideInvisible});
  EXPECT_EQ(s->VisiblePanes(0), nullptr);
}

TEST_F(SplitTest, VisiblePaneRule) {
  struct Case {
    const char* name;
    bool designing;
    TkvsOptions options;
    std::vector<bool> shown;  // Visible of A, B, C
    int32_t count;
    // Example: at run time with hiding and only B hidden, places are 0 → A, 1 → C, 2 → nil.
    // Without hiding, or in the designer, Visible is ignored and every pane keeps its list place.
    std::vector<int> places;  // list index of each visible place; -1 for nil
  };
  const Case cases[] = {
      {"run time, hiding", false, {kvsHideInvisible}, {true, false, true}, 2, {0, 2, -1}},
      {"run time, no hiding", false, {}, {true, false, true}, 3, {0, 1, 2}},
      {"designer, hiding", true, {kvsHideInvisible}, {true, false, true}, 3, {0, 1, 2}},
      {"all hidden", false, {kvsHideInvisible}, {false, false, false}, 0, {-1}},
      {"last shown", false, {kvsHideInvisible, kvsVer1Compat}, {false, false, true}, 1, {2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = NewSplit();
    Panes panes = NewPanes(s, 3);
    s->SetDesigning(c.designing);
    s->SetOptions(c.options);
    for (int i = 0; i < 3; ++i) panes[i]->SetVisible(c.shown[i]);
    EXPECT_EQ(s->VisiblePaneCount(), c.count);
    for (size_t k = 0; k < c.places.size(); ++k)
      EXPECT_EQ(s->VisiblePanes(static_cast<int32_t>(k)),
                c.places[k] < 0 ? nullptr : panes[c.places[k]])
          << "place " << k;
    // Checked only where hiding applies at run time: that is the case in which an out-of-range
    // place gives nullptr rather than raising, as the empty split shows.
    if (s->Options().Contains(kvsHideInvisible) && !c.designing) {
      EXPECT_EQ(s->VisiblePanes(-1), nullptr);
    }
    // Each case builds and frees its own split, so no panes from an earlier case stay on the form.
    delete s;
  }
}

// Reordering on [A, B, C]; every operation realigns unless it names the
// pane's current place.
TEST_F(SplitTest, ReorderingTable) {
  struct Case {
    const char* name;
    void (*operation)(TkvCustomSplit* s, const Panes& p);
    // Original indices in their resulting order. Rotate moves the last pane to the front, so
    // [A,B,C] becomes [C,A,B], {2,0,1}. A PaneIndex past the end (9) puts the pane last, and a
    // negative one (-5) puts it first.
    std::vector<int> order;
    // False only for a PaneIndex write naming the pane's own place. Swap(1,1) still realigns, and
    // so does writing 7 to C, even though it is clamped to C's own place 2.
    bool realigns;
  };
  const Case cases[] = {
      {"Rotate", [](TkvCustomSplit* s, const Panes&) { s->Rotate(); }, {2, 0, 1}, true},
      {"Swap(0, 2)", [](TkvCustomSplit* s, const Panes&) { s->Swap(0, 2); }, {2, 1, 0}, true},
      {"Swap(2, 1)", [](TkvCustomSplit* s, const Panes&) { s->Swap(2, 1); }, {0, 2, 1}, true},
      {"Swap(1, 1)", [](TkvCustomSplit* s, const Panes&) { s->Swap(1, 1); }, {0, 1, 2}, true},
      {"A.PaneIndex := 9",
       [](TkvCustomSplit*, const Panes& p) { p[0]->SetPaneIndex(9); },
       {1, 2, 0},
       true},
      {"C.PaneIndex := -5",
       [](TkvCustomSplit*, const Panes& p) { p[2]->SetPaneIndex(-5); },
       {2, 0, 1},
       true},
      {"A.PaneIndex := 1",
       [](TkvCustomSplit*, const Panes& p) { p[0]->SetPaneIndex(1); },
       {1, 0, 2},
       true},
      {"C.PaneIndex := 0",
       [](TkvCustomSplit*, const Panes& p) { p[2]->SetPaneIndex(0); },
       {2, 0, 1},
       true},
      {"C.PaneIndex := 7 (clamped to its place)",
       [](TkvCustomSplit*, const Panes& p) { p[2]->SetPaneIndex(7); },
       {0, 1, 2},
       true},
      {"B.PaneIndex := 1 (its place)",
       [](TkvCustomSplit*, const Panes& p) { p[1]->SetPaneIndex(1); },
       {0, 1, 2},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = NewSplit();
    Panes panes = NewPanes(s, 3);
    // The fixture's Realigns runs the operation; its result is compared with the case's flag.
    EXPECT_EQ(Realigns(s, [&] { c.operation(s, panes); }), c.realigns);
    Panes expected;
    for (int i : c.order) expected.push_back(panes[i]);
    EXPECT_EQ(List(s), expected);
    // Every pane's PaneIndex matches its new place, so all the panes are renumbered, not only the
    // one that moved.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(expected[i]->PaneIndex(), i);
    // AlignLevel back at 0 means alignment is enabled again after the operation.
    EXPECT_EQ(s->AlignLevel(), 0);
    delete s;
  }
}

TEST_F(SplitTest, RotateOfOnePaneRealigns) {
  auto* s = NewSplit();
  auto* p = NewPanes(s, 1)[0];
  // Moved behind the split's back, the pane comes back only with a realign.
  SetWindowPos(p->Handle(), nullptr, 5, 5, 20, 20, SWP_NOZORDER | SWP_NOACTIVATE);
  // Placed by the platform directly: a left-top of (5,5) and a size of 20 give (5,5,25,25).
  ASSERT_EQ(p->BoundsRect(), Rect(5, 5, 25, 25));
  // The single-pane list stays as it is, yet Rotate realigns and the pane is put back inside the
  // frame.
  s->Rotate();
  EXPECT_EQ(p->BoundsRect(), Rect(2, 2, 98, 98));
  EXPECT_EQ(List(s), Panes{p});
}

// A failed reordering leaves the list as it was, alignment enabled again,
// and no realign.
TEST_F(SplitTest, FailedReorderingChangesNothing) {
  struct Case {
    const char* name;
    void (*operation)(TkvCustomSplit* s);
    const char* message;
  };
  // Whichever argument is out of range, first or second, is the one named; Swap(-1, 1) names -1.
  const Case cases[] = {
      {"Swap(0, 3)", [](TkvCustomSplit* s) { s->Swap(0, 3); }, "List index out of bounds (3)"},
      {"Swap(3, 0)", [](TkvCustomSplit* s) { s->Swap(3, 0); }, "List index out of bounds (3)"},
      {"Swap(-1, 1)", [](TkvCustomSplit* s) { s->Swap(-1, 1); }, "List index out of bounds (-1)"},
      {"Swap(1, 5)", [](TkvCustomSplit* s) { s->Swap(1, 5); }, "List index out of bounds (5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = NewSplit();
    Panes panes = NewPanes(s, 3);
    // ExpectListError catches the exception inside, so Realigns sees a normal return and reports
    // no realign.
    EXPECT_FALSE(Realigns(s, [&] { ExpectListError([&] { c.operation(s); }, c.message); }));
    EXPECT_EQ(List(s), panes);
    EXPECT_EQ(s->AlignLevel(), 0);
    // Alignment works again.
    s->Realign();
    EXPECT_TRUE(LaidOutForBarWidth(s));
    delete s;
  }
}

TEST_F(SplitTest, RotateOfEmptyListRaises) {
  auto* s = NewSplit();
  // An empty list raises with -1 named and stays empty.
  ExpectListError([&] { s->Rotate(); }, "List index out of bounds (-1)");
  EXPECT_EQ(s->PaneCount(), 0);
  EXPECT_EQ(s->AlignLevel(), 0);
  // Alignment works again: a pane added now is placed.
  auto* p = NewPane(s);
  s->Realign();
  EXPECT_EQ(p->BoundsRect(), Rect(2, 2, 98, 98));
}

// Hiding or showing an attached pane realigns its split, in the designer too.
TEST_F(SplitTest, PaneVisibilityChangeRealigns) {
  auto* s = NewSplit();
  Panes panes = NewPanes(s, 3);
  s->SetOptions({kvsHideInvisible});
  // With hiding, B's place is given up: A and C take the two sides of the bar, which lies at
  // 50..56.
  panes[1]->Hide();
  EXPECT_EQ(panes[0]->BoundsRect(), Rect(2, 2, 50, 98));
  EXPECT_EQ(panes[2]->BoundsRect(), Rect(56, 2, 98, 98));
  panes[1]->Show();
  // Shown again, B takes the upper half of the right side, (56,2)-(98,50).
  EXPECT_EQ(panes[1]->BoundsRect(), Rect(56, 2, 98, 50));

  s->SetDesigning(true);
  EXPECT_TRUE(Realigns(s, [&] { panes[2]->Hide(); }));
  // The designer ignores hiding, so all three panes still count as visible, yet each change of
  // Visible realigns.
  EXPECT_EQ(s->VisiblePaneCount(), 3);
  EXPECT_TRUE(Realigns(s, [&] { panes[2]->Show(); }));
}

TEST_F(SplitTest, DestroyedPaneLeavesTheList) {
  auto* s = NewSplit();
  Panes panes = NewPanes(s, 3);
  os::ProcessMessages();
  const int paints = os::PaintCount(s->Handle());
  // Deleting the pane takes it out of the list. C moves to index 1, and a repaint is requested.
  delete panes[1];
  EXPECT_EQ(List(s), (Panes{panes[0], panes[2]}));
  EXPECT_EQ(panes[2]->PaneIndex(), 1);
  os::ProcessMessages();
  EXPECT_GT(os::PaintCount(s->Handle()), paints);
  s->Realign();
  // After a realign, C alone takes the right side of the bar.
  EXPECT_EQ(panes[2]->BoundsRect(), Rect(56, 2, 98, 98));
}

// The split's child panes go with it (the platform frees a control's
// children), and none of them reaches the released list.
TEST_F(SplitTest, DestroyingTheSplitWithAttachedPanes) {
  auto* s = NewSplit();
  NewPanes(s, 3);
  auto* other = NewSplit();
  Panes kept = NewPanes(other, 1);
  // Six components: two splits and four panes.
  ASSERT_EQ(form->ComponentCount(), 6);
  delete s;
  // Deleting s freed its three panes with it, leaving only the other split and its pane.
  EXPECT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(List(other), kept);
  delete kept[0];
  // Deleting the kept pane still takes it out of the other split's list.
  EXPECT_EQ(other->PaneCount(), 0);
}

// Every split and pane goes once, and its window with it.
TEST_F(SplitTest, DestroyingTheFormWithSplitsAndPanes) {
  auto* s = NewSplit();
  Panes panes = NewPanes(s, 4);
  auto* q = NewSplit<TkvQuadSplit>();
  for (auto* p : NewPanes(q, 2)) panes.push_back(p);
  auto* loose = new TkvScrollPane(form);  // owned by the form, on no split
  loose->SetParent(form);
  panes.push_back(loose);
  os::ProcessMessages();
  FreeCounter counter;
  std::vector<HWND> windows;
  // Both splits and all seven panes are watched, nine components in all. Their window handles are
  // taken while they still exist.
  for (TWinControl* c : std::vector<TWinControl*>{s, q}) {
    counter.Watch(c);
    windows.push_back(c->Handle());
  }
  for (TkvScrollPane* p : panes) {
    counter.Watch(p);
    windows.push_back(p->Handle());
  }
  // Deleting the form frees every component it owns. form is cleared so the fixture's pointer does
  // not dangle.
  delete form;
  form = nullptr;
  // Exactly one free notification for each of the nine: none is skipped or repeated.
  EXPECT_EQ(counter.Counts(), std::vector<int>(9, 1));
  // Every recorded handle fails IsWindow, so each window was destroyed along with its control.
  for (HWND w : windows) EXPECT_FALSE(IsWindow(w));
}

// Panes created before their split go with the split all the same, once.
TEST_F(SplitTest, DestroyingTheFormFreesPanesCreatedBeforeTheSplit) {
  // Created before the split, these panes come earlier than the split in the form's component
  // list.
  auto* a = new TkvScrollPane(form);
  auto* b = new TkvScrollPane(form);
  auto* s = NewSplit();
  for (auto* p : {a, b}) {
    p->SetParent(s);
    // Reparented first and then added, the same order the other tests use.
    s->AddPane(p);
  }
  s->Realign();
  FreeCounter counter;
  for (TComponent* c : std::vector<TComponent*>{a, b, s}) counter.Watch(c);
  delete form;
  form = nullptr;
  // Each of the three is notified once, whatever the creation order.
  EXPECT_EQ(counter.Counts(), (std::vector<int>{1, 1, 1}));
}

TEST_F(SplitTest, SecondAddPaneOfTheSamePaneIsIgnored) {
  auto* s = NewSplit();
  Panes panes = NewPanes(s, 2);
  // The pane is already listed, so the list and its index stay unchanged.
  s->AddPane(panes[0]);
  EXPECT_EQ(List(s), panes);
  EXPECT_EQ(panes[0]->PaneIndex(), 0);
  delete panes[0];
  // Listed only once, the pane leaves a single entry behind when deleted.
  EXPECT_EQ(List(s), Panes{panes[1]});
}

TEST_F(SplitTest, AddPaneOfAPaneOfAnotherSplitMovesIt) {
  auto* s1 = NewSplit();
  auto* s2 = NewSplit();
  Panes one = NewPanes(s1, 2);
  Panes two = NewPanes(s2, 1);
  // Reparented first, as the component editor does.
  one[0]->SetParent(s2);
  // Adding the pane to s2 takes it out of s1's list and appends it to s2's list at index 1.
  s2->AddPane(one[0]);
  EXPECT_EQ(List(s1), Panes{one[1]});
  EXPECT_EQ(List(s2), (Panes{two[0], one[0]}));
  EXPECT_EQ(one[0]->Split(), s2);
  EXPECT_EQ(one[0]->PaneIndex(), 1);
  // Attached without reparenting: still listed once, in one split.
  s1->AddPane(two[0]);
  EXPECT_EQ(List(s1), (Panes{one[1], two[0]}));
  EXPECT_EQ(List(s2), Panes{one[0]});
  EXPECT_EQ(two[0]->Split(), s1);
  // Deleting the pane updates s1, where it is listed, and leaves s2 untouched.
  delete two[0];
  EXPECT_EQ(List(s1), Panes{one[1]});
  EXPECT_EQ(List(s2), Panes{one[0]});
}

TEST_F(SplitTest, RemovePaneDetaches) {
  auto* s = NewSplit();
  Panes panes = NewPanes(s, 3);
  const TRect middle = panes[1]->BoundsRect();
  // RemovePane takes the pane off the list only; its parent stays the split.
  s->RemovePane(panes[1]);
  EXPECT_EQ(panes[1]->Split(), nullptr);
  EXPECT_EQ(panes[1]->PaneIndex(), -1);
  EXPECT_EQ(panes[1]->Parent(), s);  // still a child control
  EXPECT_EQ(List(s), (Panes{panes[0], panes[2]}));
  // No longer placed.
  s->Realign();
  // A realign no longer places the removed pane: it keeps its old rect while C takes the right
  // side.
  EXPECT_EQ(panes[1]->BoundsRect(), middle);
  EXPECT_EQ(panes[2]->BoundsRect(), Rect(56, 2, 98, 98));
  // Removing it again changes nothing.
  s->RemovePane(panes[1]);
  EXPECT_EQ(s->PaneCount(), 2);
}

TEST_F(SplitTest, RemovePaneBySplitItIsNotAttachedTo) {
  auto* s1 = NewSplit();
  auto* s2 = NewSplit();
  Panes one = NewPanes(s1, 1);
  Panes two = NewPanes(s2, 1);
  // A split that does not list the pane ignores the request, and the pane stays with s1.
  s2->RemovePane(one[0]);
  EXPECT_EQ(one[0]->Split(), s1);
  EXPECT_EQ(List(s1), one);
  EXPECT_EQ(List(s2), two);
  delete one[0];
  // The pane's deletion still reaches the list of the split it belongs to.
  EXPECT_EQ(s1->PaneCount(), 0);
}

TEST_F(SplitTest, PaneReparentedAwayIsDetached) {
  auto* s = NewSplit();
  Panes panes = NewPanes(s, 2);
  // Reparenting to the form is enough to detach the pane; no RemovePane call is needed.
  panes[0]->SetParent(form);
  EXPECT_EQ(panes[0]->Split(), nullptr);
  EXPECT_EQ(List(s), Panes{panes[1]});
  // The remaining pane has the split to itself.
  s->Realign();
  EXPECT_EQ(panes[1]->BoundsRect(), Rect(2, 2, 98, 98));
  // The split is freed first. panes[0] is no longer its child, so it is deleted on its own.
  delete s;
  delete panes[0];
}
