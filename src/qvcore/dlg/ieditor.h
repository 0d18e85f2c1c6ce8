#pragma once
// The editor of one kind of music object: opens the object's property dialog and, on OK,
// writes the values back as one undo step. Made by EditorFactory for one Edit call.

#include <memory>

namespace qv {
class MusicObjectImpl;
}  // namespace qv

namespace qv::dlg {

class IEditor {
 public:
  virtual ~IEditor() = default;
  // True when the dialog ended with OK and the changes were applied.
  virtual bool Edit(const std::shared_ptr<MusicObjectImpl>& object) = 0;
};

}  // namespace qv::dlg
