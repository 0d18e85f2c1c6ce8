#pragma once
// The refusals of a stave or track title: empty, or the title of another stave or track.

#include <functional>
#include <optional>
#include <string>

#include "qvcore/dlg/form.h"

namespace qv::dlg {

// Answers whether a title belongs to another stave (or track) than the one being edited.
using TitleTaken = std::function<bool(const std::string& title)>;

// The message of text number (334 "stave %s already exists", 343 "track %s already exists")
// with the title in place of the %s.
[[nodiscard]] std::string TitleTakenMessage(int textNumber, const std::string& title);

// The close check of a title edit: emptyMessage refuses an empty title unless it is empty
// itself; a taken title is refused with text number takenText.
[[nodiscard]] std::optional<Refusal> CheckTitle(const std::string& title, int id,
                                                const std::string& emptyMessage, int takenText,
                                                const TitleTaken& taken);

}  // namespace qv::dlg
