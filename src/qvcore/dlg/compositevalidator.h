#pragma once
// Several validators over one field. Every part is asked each time, without stopping early;
// mode all (0) needs every part to accept, any other mode one part. The report gathers the
// messages of the refusing parts that offer theirs, joined with " and\n" (all) or " or\n"
// (any), after the own boxes of the refusing parts that do not.

#include <memory>
#include <vector>

#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class CompositeValidator final : public Validator {
 public:
  static constexpr int kAll = 0;
  static constexpr int kAny = 1;

  CompositeValidator(std::vector<std::shared_ptr<Validator>> validators, int mode);

  [[nodiscard]] bool IsValidInput(std::string_view text, bool suppressFill) override;
  [[nodiscard]] std::vector<std::string> ErrorReport() const override;

 protected:
  [[nodiscard]] bool IsValid(std::string_view text) override;

 private:
  struct Entry {
    bool lastResult = false;
    std::shared_ptr<Validator> validator;
  };
  template <typename Ask>
  [[nodiscard]] bool AskAll(Ask ask);

  std::vector<Entry> entries_;
  int mode_;
};

}  // namespace qv::dlg
