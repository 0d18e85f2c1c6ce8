#pragma once
// The finder over the key-signature list that the recording set-up makes for a run.

#include <memory>

#include "qvcore/model/basefinder.h"

namespace qv {

class IPersistable;

class KeySigFinder final : public BaseFinder {
 public:
  KeySigFinder(gsl::not_null<IQVContext*> context, std::shared_ptr<IPersistable> object,
               gsl::not_null<const OrderedObjectList*> keySigList, bool flag);

  // Walks the current song's key-signature list from its start; nothing without a song.
  void Restart() override;
  // Any key signature at tick 0 in the current song counts, whatever its key.
  [[nodiscard]] bool HasInitialKeySig() const override;

  [[nodiscard]] const std::shared_ptr<IPersistable>& GetObject() const { return object_; }

 private:
  std::shared_ptr<IPersistable> object_;
};

}  // namespace qv
