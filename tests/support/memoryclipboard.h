#pragma once
// A clipboard in memory: what the last Close handed over is what it holds, as the system's.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "qvcore/frame/iclipboard.h"

namespace qv::test {

class MemoryClipboard final : public IClipboard {
 public:
  bool Open() override {
    pending_ = held_;
    return true;
  }
  bool Close() override {
    held_ = std::move(pending_);
    ++closes;
    return true;
  }
  void Empty() override { pending_ = {}; }
  bool PutScore(std::vector<std::uint8_t> bytes) override {
    pending_.score = std::move(bytes);
    return true;
  }
  bool PutPicture(PagePicture picture) override {
    pending_.picture = std::move(picture);
    return true;
  }
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> GetScore() override { return held_.score; }

  int closes = 0;

 private:
  struct Content {
    std::optional<std::vector<std::uint8_t>> score;
    std::optional<PagePicture> picture;
  };
  Content held_;
  Content pending_;
};

}  // namespace qv::test
