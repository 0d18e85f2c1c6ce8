#pragma once
// An editor of the objects a selection holds, all at once.

namespace qv {
class ISelectList;
}  // namespace qv

namespace qv::dlg {

class ICollectionEditor {
 public:
  virtual ~ICollectionEditor() = default;
  // True when the user confirmed and the changes were applied.
  virtual bool Edit(ISelectList& selection) = 0;
};

}  // namespace qv::dlg
