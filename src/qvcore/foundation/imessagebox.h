#pragma once
// Shows a modal message box for the headless core; the window layer installs the real one and
// tests a recording fake.

#include <cstdint>
#include <string>

namespace qv {

class IQVBaseWindow;

// Style words of IMessageBox::Show used in more than one place.
inline constexpr std::uint32_t kOkOnly = 0;
inline constexpr std::uint32_t kOkWithErrorIcon = 0x10;
inline constexpr std::uint32_t kOkWithInformationIcon = 0x40;
inline constexpr std::uint32_t kOkWithWarningIcon = 0x30;

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;

  // Shows text under caption, owned by owner (may be null). The style word chooses buttons
  // (low four bits: 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No) and icon (0x10 error,
  // 0x20 question, 0x30 warning, 0x40 information). Answers the button pressed:
  // 1 OK, 2 Cancel, 6 Yes, 7 No. Window thread only.
  virtual int Show(IQVBaseWindow* owner, const std::string& text, const std::string& caption,
                   std::uint32_t styleWord) = 0;
};

}  // namespace qv
