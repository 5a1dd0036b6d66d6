// Forms: scrolling containers, scroll boxes, forms, the application and the
// screen.
#pragma once

#include <string>

#include "vcl/Controls.h"

VCL_BEGIN_API

class TScrollingWinControl;

VCL_ENUM(TScrollBarKind, sbHorizontal, sbVertical)
VCL_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
// The border style of controls: the first two of the form border styles.
using TBorderStyle = TFormBorderStyle;
PTypeInfo BorderStyleTypeInfo();

// One scroll bar of a scrolling control: its range (the content's extent)
// and position (how far the content is scrolled).
class TControlScrollBar : public TPersistent {
  VCL_CLASS(TControlScrollBar, TPersistent)
  TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind);
  void Assign(TPersistent* source) override;

  TScrollBarKind Kind() const { return FKind; }
  int32_t Increment() const { return FIncrement; }
  void SetIncrement(int32_t v) { FIncrement = v; }
  uint16_t Margin() const { return FMargin; }
  void SetMargin(uint16_t v);
  // Moves the content to the position, kept within 0 .. the part of the
  // range that the client area does not show; the bar follows.
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t v);
  int32_t Range() const { return FRange; }
  void SetRange(int32_t v);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool v) { FTracking = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // The position shown by the bar.
  int32_t ScrollPos() const { return FVisible ? FPosition : 0; }
  bool IsRangeStored() const;

  // The client extent along the bar, and how far the content can scroll.
  int32_t ControlSize() const;
  int32_t CalcRange() const;
  // Handles a WM_HSCROLL or WM_VSCROLL for the control. A step past the
  // 32-bit limits saturates before the position is kept within the range.
  void ScrollMessage(TMessage& message);

 private:
  friend class TScrollingWinControl;
  void DoSetRange(int32_t v);
  void Update();

  TScrollingWinControl* FControl;
  TScrollBarKind FKind;
  int32_t FIncrement = 8;
  uint16_t FMargin = 0;
  int32_t FPosition = 0;
  int32_t FRange = 0;
  bool FTracking = false;
  bool FVisible = true;
};

class TScrollingWinControl : public TWinControl {
  VCL_CLASS(TScrollingWinControl, TWinControl)
  explicit TScrollingWinControl(TComponent* owner);
  ~TScrollingWinControl() override;

  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
  void SetHorzScrollBar(TControlScrollBar* v) { FHorzScrollBar->Assign(v); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar; }
  void SetVertScrollBar(TControlScrollBar* v) { FVertScrollBar->Assign(v); }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool v);
  // Moves the content (the child controls) by the given distances; a place
  // beyond 32 bits saturates to INT32_MIN or INT32_MAX.
  void ScrollBy(int32_t dx, int32_t dy);
  // Sizes the ranges to the children (with AutoScroll) and shows, hides
  // and sets the window's scroll bars.
  void UpdateScrollBars();
  void Loaded() override;

 protected:
  void CreateWnd() override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Dispatch(TMessage& message) override;
  void WMHScroll(TMessage& message);
  void WMVScroll(TMessage& message);
  void WMSize(TMessage& message);
  // Measures the children again and sizes both ranges to them.
  void CalcAutoRange();

 private:
  // The children's extent along each bar (without the bar's margin): the far
  // edge of the children placed from the near side, and the total size of
  // those aligned to the far side, as measured at the positions the bars had
  // then. It stays valid until a child is moved, resized, shown, hidden or
  // aligned; a child added or removed is added or taken out.
  struct TChildExtent {
    int64_t Right = 0;
    int64_t RightAligned = 0;
    int64_t Bottom = 0;
    int64_t BottomAligned = 0;
    int32_t HorzPosition = 0;
    int32_t VertPosition = 0;
    bool Valid = false;
  };
  bool ChildExtentValid() const;
  bool ChildExtentFollowed() const;
  void MeasureChildren();
  void AddToExtent(TControl* control);
  bool TakeFromExtent(TControl* control);
  void ChildListChanged(TControl* control, bool inserted);
  void ChildChanged(TControl* control, bool inserted);
  int32_t AutoRange(const TControlScrollBar* bar) const;
  void ApplyAutoRange();

  TControlScrollBar* FHorzScrollBar;
  TControlScrollBar* FVertScrollBar;
  bool FAutoScroll = true;
  bool FUpdatingScrollBars = false;
  int FAutoRangeCount = 0;
  // Set when a resize realigned the pane without moving any child.
  bool FResizeKeptChildren = false;
  // Set when a removed child was taken out of the extent, for the
  // arrangement that follows the removal.
  bool FRemovalTaken = false;
  // The child being inserted until its share joins the extent.
  TControl* FInsertedChild = nullptr;
  TChildExtent FChildExtent;
  friend class TControlScrollBar;
};

class TScrollBox : public TScrollingWinControl {
  VCL_CLASS(TScrollBox, TScrollingWinControl)
  explicit TScrollBox(TComponent* owner);

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;

 private:
  TBorderStyle FBorderStyle = bsSingle;
};

// ---------------------------------------------------------------------------

// The form designer as a form sees it.
class TDesigner {
 public:
  virtual ~TDesigner() = default;
  virtual void Modified() = 0;
  virtual bool IsDesignMsg(TControl* sender, TMessage& message) = 0;
  virtual void Notification(TComponent* component, TOperation operation) = 0;
};

VCL_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
VCL_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter)
VCL_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
VCL_SET(TBorderIcons, TBorderIcon)
// What closing a form does: nothing, hide it, free it, or minimize it.
VCL_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)
VCL_ENUM(TFormStateEnum, fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated)
VCL_SET(TFormState, TFormStateEnum)
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

// Posted by Release: the form frees itself when it takes the message.
constexpr UINT CM_RELEASE = CM_BASE + 33;

class TCustomForm : public TScrollingWinControl {
  VCL_CLASS(TCustomForm, TScrollingWinControl)
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  TDesigner* Designer() const { return FDesigner; }
  void SetDesigner(TDesigner* d) { FDesigner = d; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons v);
  // fsStayOnTop keeps the form above every window that is not top-most.
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle v);
  // poScreenCenter centres the form on the screen each time it is shown.
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition v) { FPosition = v; }
  // The resolution the form was designed at, and the height of its font's
  // text; form files store both. The screen is 96 pixels per inch and forms
  // are not scaled when read.
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t v) { FPixelsPerInch = v; }
  int32_t TextHeight() const;
  TFormState FormState() const { return FFormState; }

  // Closes the form. A modal form's loop ends with mrCancel. Otherwise
  // CloseQuery decides whether it may close, OnClose chooses what closing
  // does (caHide by default): caNone keeps it, caHide hides it, caFree frees
  // it once the messages queued before are handled (Release), caMinimize
  // keeps it as it is (the window system has no minimized state).
  void Close();
  // OnCloseQuery's answer (true when unassigned).
  virtual bool CloseQuery();
  // Frees the form from the message loop, once its own handlers are done.
  void Release();
  // Shows the form and runs a message loop until its ModalResult is set
  // (or the application terminates: mrCancel); the other top-level windows
  // are disabled meanwhile. The form is hidden when the loop ends. Raises
  // EInvalidOperation for a form that is visible, disabled or already modal,
  // and when no message, timer or idle work could ever end the loop.
  virtual TModalResult ShowModal();
  // Setting a non-zero result ends the form's modal loop.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  void BeforeDestruction() override;

  // The control that has the focus while the form is active, and gets it
  // when the form is activated; it follows the focus. Setting it focuses
  // the control when the form is active; a control that cannot take the
  // focus, or is not on this form, raises EInvalidOperation.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // The window with the focus is this control's (or the form's own):
  // CM_EXIT to the controls it leaves, CM_ENTER to those it enters, then
  // CM_FOCUSCHANGED to all the form's controls.
  bool SetFocusedControl(TWinControl* control) override;
  void FocusControl(TWinControl* control) override;
  void Notification(TComponent* component, TOperation operation) override;

  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnResize;
  TNotifyEvent OnPaint;
  const TCloseEvent& GetOnClose() const { return OnClose; }
  void SetOnClose(const TCloseEvent& e) { OnClose = e; }
  const TCloseQueryEvent& GetOnCloseQuery() const { return OnCloseQuery; }
  void SetOnCloseQuery(const TCloseQueryEvent& e) { OnCloseQuery = e; }
  const TNotifyEvent& GetOnCreate() const { return OnCreate; }
  void SetOnCreate(const TNotifyEvent& e) { OnCreate = e; }
  const TNotifyEvent& GetOnDestroy() const { return OnDestroy; }
  void SetOnDestroy(const TNotifyEvent& e) { OnDestroy = e; }
  const TNotifyEvent& GetOnShow() const { return OnShow; }
  void SetOnShow(const TNotifyEvent& e) { OnShow = e; }
  const TNotifyEvent& GetOnHide() const { return OnHide; }
  void SetOnHide(const TNotifyEvent& e) { OnHide = e; }
  const TNotifyEvent& GetOnResize() const { return OnResize; }
  void SetOnResize(const TNotifyEvent& e) { OnResize = e; }
  const TNotifyEvent& GetOnPaint() const { return OnPaint; }
  void SetOnPaint(const TNotifyEvent& e) { OnPaint = e; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  bool IsDesignMsg(TControl* sender, TMessage& message) override;
  bool ShowsWithoutParent() const override { return true; }
  void DefineProperties(TFiler* filer) override;
  // The modal loop's check after each turn: a non-zero ModalResult closes
  // the form, unless CloseQuery or OnClose keep it (ModalResult back to 0).
  void CloseModal();
  void DoClose(TCloseAction& action);

 private:
  void DoDestroy();

  TDesigner* FDesigner = nullptr;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  TModalResult FModalResult = mrNone;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  void SetActiveField(TWinControl* control);
  // WM_ACTIVATE and CM_DIALOGKEY; false for any other message.
  bool DispatchFocus(TMessage& m);
  void WMActivate(TMessage& m);
  void CMDialogKey(TMessage& m);
  TFormState FFormState;
  int32_t FPixelsPerInch = 96;
  int32_t FTextHeight = 0;  // as read from a form file; 0: measured from the font
  bool FDestroyed = false;  // OnDestroy ran
};

class TForm : public TCustomForm {
  VCL_CLASS(TForm, TCustomForm)
  explicit TForm(TComponent* owner);
};

// Form resources: a form's layout stored as an RCDATA resource named by its
// class in upper case ("TABOUTFORM"), in either form-file format.
//
// Modules whose resources hold forms; the last registered is searched first.
void RegisterFormResourceModule(HMODULE module);
// Reads the resource `name` of the module into an existing root; false when
// the module has no such resource.
bool ReadFormResource(HMODULE module, const std::string& name, TComponent* instance);
// Reads into the instance the form resource of each class from the one just
// below rootAncestor down to the instance's own class, ancestors first;
// false when none of them has one.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);
// What constructing a form ends with, once its own constructor has run: the
// resource of a TForm descendant is read (EResNotFound when it has none),
// then OnCreate runs. A plain TForm has no resource to read.
void InitFormResource(TCustomForm* form);
// Constructs a form of class F and initializes it from its resource; the
// form is freed again when that fails.
template <class F>
F* CreateForm(TComponent* owner) {
  F* form = new F(owner);
  try {
    InitFormResource(form);
  } catch (...) {
    delete form;
    throw;
  }
  return form;
}

// The form that a control is on, or nullptr.
TCustomForm* GetParentForm(TControl* control);

// ---------------------------------------------------------------------------

// The screen: its size and the cursors the application uses.
class TScreen : public TComponent {
  VCL_CLASS(TScreen, TComponent)
  explicit TScreen(TComponent* owner);
  ~TScreen() override;

  // The cursor handle of a cursor index: the platform's standard shapes
  // (crDefault, crArrow, crHSplit...) and those the application added.
  HCURSOR Cursors(int index) const;
  void SetCursors(int index, HCURSOR handle);
  // A cursor shown over every control while it is not crDefault.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v);
  int32_t Width() const;
  int32_t Height() const;

 private:
  struct Impl;
  Impl* FImpl;
  TCursor FCursor = crDefault;
};

extern TScreen* Screen;

using TExceptionEvent = TEvent<TObject*, Exception&>;
// Done: true (the default) lets the loop wait for the next message; false
// calls the handler again first.
using TIdleEvent = TEvent<TObject*, bool&>;

// The application: the owner of the program's forms (they are freed with it,
// and at program exit), its message loop and its exception handling.
class TApplication : public TComponent {
  VCL_CLASS(TApplication, TComponent)
  explicit TApplication(TComponent* owner);

  // An exception that a message handler raised: OnException when assigned,
  // else ShowException.
  void HandleException(Exception& e);
  void ShowException(Exception& e);
  // Handles every message waiting, then returns.
  void ProcessMessages();
  // Takes one message from the queue and dispatches it; WM_QUIT sets
  // Terminated. False when nothing was waiting.
  bool ProcessMessage(MSG& msg);
  // One turn of the loop: a message, else the idle handling and then the
  // wait for the next message (Idle answers whether the wait is due).
  void HandleMessage();
  bool Idle();
  // Terminate posts WM_QUIT; once the loop takes it, Terminated is true and
  // modal loops end with mrCancel.
  void Terminate();
  bool Terminated() const { return FTerminated; }
  std::string Title() const { return FTitle; }
  void SetTitle(const std::string& v) { FTitle = v; }

  TExceptionEvent OnException;
  TIdleEvent OnIdle;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::string FTitle = "Application";
  bool FTerminated = false;
};

extern TApplication* Application;

VCL_END_API
