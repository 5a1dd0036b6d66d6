// Component editors: the base class and the default editor.
#include <iterator>
#include <memory>

#include "vcl/DsgnIntf.h"

TComponentEditor::TComponentEditor(TComponent* component, TFormDesigner* designer)
    : FComponent(component), FDesigner(designer) {}

TComponentEditor::~TComponentEditor() = default;

VCL_COMPONENT_EDITOR_CLASS(TComponentEditor)

void TComponentEditor::Edit() {
  // The base editor reports no verbs, so this does nothing until a derived editor supplies verbs;
  // then a plain Edit runs the first one.
  if (GetVerbCount() > 0) ExecuteVerb(0);
}

void TComponentEditor::ExecuteVerb(int) {}

std::string TComponentEditor::GetVerb(int) { return ""; }

int TComponentEditor::GetVerbCount() { return 0; }

void TComponentEditor::Copy() {}

VCL_COMPONENT_EDITOR_CLASS(TDefaultEditor)

void TDefaultEditor::Edit() {
  // The component's default event, by preference.
  static const char* const kDefaultEvents[] = {"OnCreate", "OnChange", "OnClick"};
  std::unique_ptr<TPropertyEditor> chosen;
  // rank starts at 3, meaning no match yet. Each editor is checked only against names ranked
  // better than the current choice, so an "OnClick" editor is replaced by a later "OnChange" or
  // "OnCreate" one, but a second editor with the same name keeps the first.
  size_t rank = std::size(kDefaultEvents);
  GetComponentProperties({Component()}, tkMethods, Designer(),
                         [&](std::unique_ptr<TPropertyEditor> editor) {
                           for (size_t i = 0; i < rank; ++i)
                             if (SameText(editor->GetName(), kDefaultEvents[i])) {
                               rank = i;
                               // The chosen editor is moved out and kept; every editor not chosen
                               // is destroyed when the callback returns.
                               chosen = std::move(editor);
                               return;
                             }
                         });
  // When no method property has one of the three names, nothing is opened.
  if (chosen) chosen->Edit();
}
