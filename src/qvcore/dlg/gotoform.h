#pragma once
// The Go To dialog: a page or bar number typed as "p" or "b" and digits, the two radios kept
// in step with the typed letter; digits typed alone name what the radios have chosen. OK takes
// an empty text or a letter with at least one digit.

#include <string>

#include "qvcore/dlg/form.h"
#include "qvcore/records/gotoargs.h"

namespace qv::dlg {

class GotoForm final : public Form {
 public:
  static constexpr int kPage = 3091;
  static constexpr int kBar = 3093;
  static constexpr int kText = 3094;

  struct Parsed {
    bool isPage = true;
    std::string number;
    bool operator==(const Parsed&) const = default;
  };

  explicit GotoForm(records::GotoArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

  // A typed text as page or bar and its number text: "b" or "B" first names a bar; a digit
  // first (or an empty text) keeps the whole text and names a page when `pageChosen`; any
  // other first character names a page and is dropped.
  [[nodiscard]] static Parsed Parse(const std::string& text, bool pageChosen);
  // The text shown for a number text as a page or a bar: led by "p" or "b".
  [[nodiscard]] static std::string Format(const std::string& text, bool isPage);

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  void RadiosFromText();

  records::GotoArgs& args_;
};

}  // namespace qv::dlg
