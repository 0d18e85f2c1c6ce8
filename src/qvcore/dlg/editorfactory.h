#pragma once
// Makes the editor of an object type: time signatures, tempo changes, MIDI events, channel
// pressure, pitch wheel, system exclusive, tuplets, repeat regions and their continuations,
// custom spaces and multi-bar rests. The caller owns the editor for one Edit.
//
//   EditorFactory factory(&dialogs, &context, &notifier);
//   if (auto editor = factory.Create(object->GetObjectType())) changed = editor->Edit(object);

#include <gsl/pointers>
#include <memory>

#include "qvcore/dlg/ieditor.h"

namespace qv {
class INotifier;
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class IEditorDialogs;

class EditorFactory {
 public:
  // Nothing is owned.
  EditorFactory(gsl::not_null<IEditorDialogs*> dialogs, gsl::not_null<IQVContext*> context,
                gsl::not_null<INotifier*> notifier);

  // Empty for a type without an editor.
  [[nodiscard]] std::unique_ptr<IEditor> Create(int objectType) const;

 private:
  gsl::not_null<IEditorDialogs*> dialogs_;
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
};

}  // namespace qv::dlg
