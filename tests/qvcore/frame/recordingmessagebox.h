#pragma once
// A message box that records what it was asked to show and answers as told.

#include <cstdint>
#include <string>
#include <vector>

#include "qvcore/foundation/imessagebox.h"

namespace qv::test {

class RecordingMessageBox final : public IMessageBox {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    std::uint32_t style;
  };
  std::vector<Shown> shown;
  int answer = 1;

  int Show(IQVBaseWindow*, const std::string& text, const std::string& caption,
           std::uint32_t style) override {
    shown.push_back({text, caption, style});
    return answer;
  }
};

}  // namespace qv::test
