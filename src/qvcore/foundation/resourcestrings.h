#pragma once
// The program's numbered user-facing texts (undo operation names, dialog titles, reader and
// writer errors, message-box captions) and the message boxes that take their texts from them.

#include <cstdint>
#include <gsl/pointers>
#include <string>
#include <string_view>

#include "qvcore/foundation/imessagebox.h"

namespace qv {

class ResourceStrings {
 public:
  // The caption of every message box: "Quavermint Solo".
  static constexpr int kMessageBoxCaption = 453;

  // Boxes are shown through messageBox, which is not owned.
  explicit ResourceStrings(gsl::not_null<IMessageBox*> messageBox) : messageBox_(messageBox) {}

  // The text with that number; the empty text for a number without one.
  [[nodiscard]] static std::string GetString(int number);

  // A box with the given text under the caption text captionNumber; answers the button pressed.
  int MessageBoxText(IQVBaseWindow* owner, std::string_view text, int captionNumber,
                     std::uint32_t styleWord) const;
  // A box whose text and caption both come from the table.
  int MessageBoxIds(IQVBaseWindow* owner, int textNumber, int captionNumber,
                    std::uint32_t styleWord) const;
  // As MessageBoxText, for callers holding a C string; a null text shows an empty box.
  int MessageBoxCaption(IQVBaseWindow* owner, const char* text, int captionNumber,
                        std::uint32_t styleWord) const;

 private:
  gsl::not_null<IMessageBox*> messageBox_;
};

}  // namespace qv
