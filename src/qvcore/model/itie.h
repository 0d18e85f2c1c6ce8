#pragma once
// A connector that joins a start object to an end object with a curve or bracket: the shared
// view of ties, slurs and tuplets. It holds its ends weakly; the ends hold it through their
// left and right links.

#include <memory>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class ITie : public MusicObjectImpl {
 public:
  using MusicObjectImpl::MusicObjectImpl;

  // The start and end objects; null when gone.
  [[nodiscard]] virtual std::shared_ptr<ITieable> GetTieFrom() const = 0;
  [[nodiscard]] virtual std::shared_ptr<ITieable> GetTieTo() const = 0;
  // Replace an end: nothing when the link already holds the object; else snapshot, store,
  // announce. Note timing rewires chains through these.
  virtual void SetTieFrom(std::shared_ptr<ITieable> object) = 0;
  virtual void SetTieTo(std::shared_ptr<ITieable> object) = 0;
  // 0 below the notes, 1 above; the setter follows the setter pattern.
  virtual void SetOrientation(int orientation) = 0;
};

}  // namespace qv
