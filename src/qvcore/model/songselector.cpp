/*
 * Walks a song's lists either to build a whole new selection or to let objects test themselves
 * against criteria. Both methods go through ForEachListedObject, which fixes the order of the
 * lists and passes on only elements that are music objects.
 */
#include "qvcore/model/songselector.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "common/log.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/selectcriteria.h"

namespace qv {

namespace {

using NamedList = std::pair<std::string_view, const OrderedObjectList*>;

// The pairs point at the song's own lists, so they are good only while the song lives. The names
// serve the log message.
std::array<NamedList, 4> OrderedLists(const ISong& song) {
  return {NamedList{"notelist", &song.GetNoteList()},
          NamedList{"extraslist", &song.GetExtrasList()},
          NamedList{"keySiglist", &song.GetKeySigList()},
          NamedList{"globalslist", &song.GetGlobalsList()}};
}

// Calls step with each music object of the ordered lists; logs and skips any other element.
template <typename Step>
void ForEachListedObject(const ISong& song, Step step) {
  for (const auto& [name, list] : OrderedLists(song)) {
    for (const auto& [key, element] : *list) {
      if (auto object = std::dynamic_pointer_cast<MusicObjectImpl>(element)) {
        step(object);
      } else {
        QV_LOG_INFO("error casting object of {} to MusicObjectImpl in {}", element->GetTypeName(),
                    name);
      }
    }
  }
}

}  // namespace

void SongSelector::SelectAll(ISong& song) {
  SelectedObjects objects;
  ForEachListedObject(
      song, [&](const std::shared_ptr<MusicObjectImpl>& object) { objects.push_back(object); });
  // Texts are not among the ordered lists, so they are added separately and come last.
  for (const auto& text : song.GetTextList()) objects.push_back(text);
  // The new selection is complete before it is handed over, so the old one stays in place during
  // the walk.
  song.GetSelectList().Swap(objects);
}

void SongSelector::SelectSpecial(ISong& song, const SelectCriteria& criteria) {
  ForEachListedObject(song, [&](const std::shared_ptr<MusicObjectImpl>& object) {
    object->SelectSpecial(criteria);
  });
}

}  // namespace qv
