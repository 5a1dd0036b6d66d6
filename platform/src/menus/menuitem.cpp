// TMenuItem and TPopupMenu: the tree of items, its streaming below the menu
// in form files, and opening a pop-up menu (the menu window is in
// popupwindow.cpp).
#include <algorithm>
#include <cctype>

#include "menus/popupwindow.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

const TClassInfo& TMenuItem::StaticClass() {
  using T = TMenuItem;
  static const TClassInfo info = TClassBuilder<T>("TMenuItem")
                                     .Creatable()
                                     .Prop("Caption", &T::Caption, &T::SetCaption)
                                     .Prop("Checked", &T::Checked, &T::SetChecked, ::Default{false})
                                     .Prop("Default", &T::Default, &T::SetDefault, ::Default{false})
                                     .Prop("Enabled", &T::Enabled, &T::SetEnabled, ::Default{true})
                                     .Prop("Visible", &T::Visible, &T::SetVisible, ::Default{true})
                                     .Prop("OnClick", &T::GetOnClick, &T::SetOnClick);
  return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // The open menu window drops this item from its entries and its chosen item, and closes if the
  // item is shown, before the item is torn down.
  menus::ItemGoing(this);
  if (FParent) FParent->Remove(this);
  // Children are freed last first; each child's FParent is cleared before Free, so its own
  // destructor does not call Remove on this item.
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    FItems.pop_back();
    item->FParent = nullptr;
    item->Free();
  }
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(Format("Menu index out of bounds (%d)", {index}));
  return FItems[static_cast<size_t>(index)];
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  // An item has at most one parent; moving it needs Remove or Delete first.
  if (item->FParent) throw EMenuError("Menu item " + item->Name() + " is inserted twice");
  // Walks up from this item: if the new item is this or any ancestor, inserting it would make a
  // cycle.
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == item) throw EMenuError("Menu item " + item->Name() + " cannot go below itself");
  // An index equal to Count appends.
  if (index < 0 || index > Count())
    throw EListError(Format("Menu index out of bounds (%d)", {index}));
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
}

void TMenuItem::Delete(int index) {
  // Items checks the range; the item is unlinked, not freed.
  TMenuItem* item = Items(index);
  FItems.erase(FItems.begin() + index);
  item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* item) {
  const int i = IndexOf(item);
  if (i < 0) throw EMenuError("Menu item " + (item ? item->Name() : std::string()) + " not found");
  Delete(i);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TPopupMenu* TMenuItem::GetParentMenu() const {
  // Only a menu's root item has FMenu set, so an item outside a popup menu answers null.
  const TMenuItem* top = this;
  while (top->FParent) top = top->FParent;
  return top->FMenu;
}

void TMenuItem::Click() { OnClick(this); }

TComponent* TMenuItem::GetParentComponent() const {
  // Items right below a menu's root report the menu as parent component, deeper ones their parent
  // item, and the root item null.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* value) {
  TMenuItem* parent = dynamic_cast<TMenuItem*>(value);
  // A popup menu stands for its root item; the same parent again leaves the item where it is.
  if (auto* menu = dynamic_cast<TPopupMenu*>(value)) parent = menu->Items();
  if (!parent || parent == FParent) return;
  if (FParent) FParent->Remove(this);
  parent->Add(this);
}

void TMenuItem::ReadState(TReader* reader) {
  // An item read below a menu or an item goes to the end of its items.
  if (reader->Parent()) SetParentComponent(reader->Parent());
  TComponent::ReadState(reader);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent*) {
  for (TMenuItem* item : FItems) proc(item);
}

// ---------------------------------------------------------------------------

const TClassInfo& TPopupMenu::StaticClass() {
  using T = TPopupMenu;
  static const TClassInfo info =
      TClassBuilder<T>("TPopupMenu")
          .Creatable()
          .Prop("AutoPopup", &T::AutoPopup, &T::SetAutoPopup, Default{true})
          .Prop("OnPopup", &T::GetOnPopup, &T::SetOnPopup);
  return info;
}

// The root item has no owner; the FMenu link lets items find the menu, and the destructor's delete
// frees the whole item tree.
TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr)) {
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
  // Closes the open menu window if it shows this menu, before the items go.
  menus::MenuGoing(this);
  // Unregisters the free notification, so the component does not notify a freed menu.
  SetPopupComponent(nullptr);
  delete FItems;
}

void TPopupMenu::SetPopupComponent(TComponent* v) {
  if (FPopupComponent == v) return;
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = v;
  if (v) v->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // A popup component that is being freed is forgotten.
  if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::GetChildren(const TGetChildProc& proc, TComponent* root) {
  FItems->GetChildren(proc, root);
}

void TPopupMenu::Popup(int32_t x, int32_t y) {
  // One pop-up at a time: ActivePopupMenu answers a menu only while a tracker is open and not
  // closed.
  if (ActivePopupMenu()) throw EInvalidOperation("A menu is already open");
  DoPopup();
  // The menu may be freed while it is open: from here on only the chosen
  // item (which the menu window forgets when it goes) is used.
  TMenuItem* chosen = menus::TrackPopup(this, TPoint{x, y});
  // Null when the menu closed without a choice, had no visible items, or the chosen item was
  // freed.
  if (!chosen) return;
  try {
    // An Exception from the click goes to the application's handler, not to the caller of Popup.
    chosen->Click();
  } catch (Exception& e) {
    Application->HandleException(e);
  }
}

// ---------------------------------------------------------------------------

char GetHotkey(const std::string& caption) {
  // "Save &As" gives 'A'; in "R&&D &Go" the "&&" is skipped and 'G' is answered; a trailing '&' or
  // none gives 0.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1];
    ++i;  // "&&" is a plain '&'
  }
  return 0;
}

std::string StripHotkey(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // "&File" becomes "File" and "R&&D" becomes "R&D"; a trailing '&' is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}
