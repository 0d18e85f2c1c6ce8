/*
 * Builds the refusals for a title, testing for an empty one first and a taken one second.
 */
#include "qvcore/dlg/titlemessages.h"

#include "qvcore/foundation/resourcestrings.h"

namespace qv::dlg {

std::string TitleTakenMessage(int textNumber, const std::string& title) {
  std::string message = ResourceStrings::GetString(textNumber);
  // Replaces the first %s; a text without one is returned as it is.
  if (const auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, title);
  return message;
}

std::optional<Refusal> CheckTitle(const std::string& title, int id, const std::string& emptyMessage,
                                  int takenText, const TitleTaken& taken) {
  if (title.empty() && !emptyMessage.empty()) return Refusal{{emptyMessage}, true, id};
  // An unset taken function skips this test.
  if (taken && taken(title)) return Refusal{{TitleTakenMessage(takenText, title)}, true, id};
  return std::nullopt;
}

}  // namespace qv::dlg
