/*
 * Asks the context for the current song on each call, so the answers follow that song and not the
 * list given at construction. Restarting swaps the song's list in, while the test for an opening
 * key signature scans that list by itself.
 */
#include "qvcore/model/keysigfinder.h"

#include <algorithm>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

KeySigFinder::KeySigFinder(gsl::not_null<IQVContext*> context, std::shared_ptr<IPersistable> object,
                           gsl::not_null<const OrderedObjectList*> keySigList, bool flag)
    : BaseFinder(context, keySigList, flag), object_(std::move(object)) {}

void KeySigFinder::Restart() {
  if (const auto song = Context()->GetSong()) SetList(&song->GetKeySigList());
}

bool KeySigFinder::HasInitialKeySig() const {
  const auto song = Context()->GetSong();
  if (!song) return false;
  const auto& list = song->GetKeySigList();
  return std::ranges::any_of(list, [](const auto& element) {
    // An element that is no music object casts to null and is passed over.
    const auto* object = dynamic_cast<const MusicObjectImpl*>(element.second.get());
    return object != nullptr && object->GetTick() == 0 &&
           object->GetObjectType() == static_cast<int>(ObjectType::KeySig);
  });
}

}  // namespace qv
