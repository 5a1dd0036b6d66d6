// Menus: menu items and pop-up menus. A pop-up menu opens as a real window
// of the window system: a top-most WS_POPUP window sized to its items and
// painted through WM_PAINT, which holds the mouse capture and takes the
// keyboard while it is open.
//
// How a pop-up menu runs. Popup(X, Y) runs OnPopup, opens the menu window at
// the screen point and then tracks the menu in a loop of its own, returning
// only once the menu has closed. Each turn of that loop takes one message
// through Application->ProcessMessage; when nothing is queued it calls
// Application->Idle() (the application's OnIdle), and waits for a message
// only when the idle handling says it is done. The menu closes when:
//   - an enabled item is clicked (button released over it), or Enter is
//     pressed on the highlighted item, or the item's accelerator letter (the
//     one after `&` in its caption) is typed: the item is chosen;
//   - Escape is pressed, a button is pressed outside the menu window, the
//     menu loses the capture (WM_CANCELMODE, another window capturing) or
//     its window is destroyed: nothing is chosen;
//   - the application terminates (WM_QUIT): nothing is chosen.
// The chosen item's Click (its OnClick) runs after the menu window is gone,
// just before Popup returns; an exception it raises goes to
// Application->HandleException. If nothing is queued, no timer is set and the
// idle handling has nothing to do, nothing could ever close the menu: it is
// closed and Popup raises EInvalidOperation.
//
// Driving an open menu from a host (a script host or a test): install an
// OnIdle handler (or keep the one a modal loop uses). While the menu is
// open, the handler sees it through ActivePopupMenu() and ActiveMenuItems()
// (each item's caption and screen rectangle) and acts through the ordinary
// input path: os::Click at the centre of an item's rectangle chooses it,
// os::KeyDown / os::KeyUp of VK_UP, VK_DOWN, VK_RETURN, VK_ESCAPE or a letter
// go to the menu (whichever window they are posted to), and a click elsewhere
// closes it. After each action the loop checks whether the menu closed
// before it calls the handler again. The menu is painted before the handler
// first runs, so a host that prints a menu as it opens does so in its idle
// handler when ActivePopupMenu() answers a menu it has not printed yet.
#pragma once

#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Windows.h"

VCL_BEGIN_API

class TPopupMenu;

// One entry of a menu. A caption of "-" makes a separator; `&` before a
// letter makes it the accelerator (drawn underlined), "&&" stands for `&`.
// An item frees the items below it; freeing an item takes it out of its
// parent.
class TMenuItem : public TComponent {
  VCL_CLASS(TMenuItem, TComponent)
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string& v) { FCaption = v; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool v) { FChecked = v; }
  // The default item of a menu is drawn in bold.
  bool Default() const { return FDefault; }
  void SetDefault(bool v) { FDefault = v; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v) { FEnabled = v; }
  // A hidden item takes no room in the menu.
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  bool IsSeparator() const { return FCaption == "-"; }

  // The items below this one. Items(i) and Delete raise EListError for an
  // index out of range; Insert takes 0..Count and raises EMenuError for an
  // item that already has a parent (or for this item itself or one above
  // it). Delete and Remove take the item out without freeing it.
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const;
  void Add(TMenuItem* item) { Insert(Count(), item); }
  void Insert(int index, TMenuItem* item);
  void Delete(int index);
  void Remove(TMenuItem* item);
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Parent() const { return FParent; }
  // The pop-up menu whose Items this item is, or is below; nullptr when none.
  TPopupMenu* GetParentMenu() const;

  // Runs OnClick.
  virtual void Click();

  TNotifyEvent OnClick;
  const TNotifyEvent& GetOnClick() const { return OnClick; }
  void SetOnClick(const TNotifyEvent& e) { OnClick = e; }

  // Streaming: an item is written below its parent item or menu.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void ReadState(TReader* reader) override;

 private:
  friend class TPopupMenu;
  std::string FCaption;
  bool FChecked = false;
  bool FDefault = false;
  bool FEnabled = true;
  bool FVisible = true;
  TMenuItem* FParent = nullptr;
  TPopupMenu* FMenu = nullptr;  // set on the root item of a menu
  std::vector<TMenuItem*> FItems;
};

VCL_EXCEPTION(EMenuError, Exception)

// A menu that opens at a screen point (see the top of this header).
class TPopupMenu : public TComponent {
  VCL_CLASS(TPopupMenu, TComponent)
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // The menu's items hang below this root item, which the menu owns.
  TMenuItem* Items() const { return FItems; }
  // Whether a right-click on a control that uses the menu opens it.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool v) { FAutoPopup = v; }
  // The component the menu was opened for (the host sets it before Popup);
  // it goes back to nullptr when that component is freed.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* v);

  // Runs OnPopup, then opens the menu with its top-left corner at the screen
  // point, kept on the screen: a menu that would cross the right (bottom)
  // edge opens to the left of (above) the point instead, and is then
  // shifted to lie within the screen. Returns once the menu has closed,
  // after the chosen item's Click. A menu with no visible item does not
  // open. EInvalidOperation while another menu is open.
  virtual void Popup(int32_t x, int32_t y);

  TNotifyEvent OnPopup;
  const TNotifyEvent& GetOnPopup() const { return OnPopup; }
  void SetOnPopup(const TNotifyEvent& e) { OnPopup = e; }

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

 protected:
  virtual void DoPopup() { OnPopup(this); }
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TMenuItem* FItems;
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
};

// The letter after a single `&` in a caption (as written), or 0.
char GetHotkey(const std::string& caption);
// The caption without its `&` markers ("&&" becomes "&").
std::string StripHotkey(const std::string& caption);

// Observation aids for hosts and tests. The menu that is open now (nullptr
// when none), its window, and its items in order as they are shown: the
// item, its caption as written and its rectangle on the screen.
struct TMenuItemPlace {
  TMenuItem* Item;
  std::string Caption;
  TRect ScreenRect;
};
TPopupMenu* ActivePopupMenu();
HWND ActiveMenuWindow();
std::vector<TMenuItemPlace> ActiveMenuItems();

VCL_END_API
