#pragma once
// Clipboards for tests: one in memory, where what the last Close handed over is what it holds,
// as the system's; one that no command can open.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "qvcore/frame/iclipboard.h"

namespace qv::test {

class MemoryClipboard final : public IClipboard {
 public:
  bool Open() override {
    pending_.reset();
    return true;
  }
  bool Close() override {
    if (pending_) held_ = std::move(*pending_);
    pending_.reset();
    ++closes;
    return true;
  }
  void Empty() override { pending_.emplace(); }
  bool PutScore(std::vector<std::uint8_t> bytes) override {
    Changing().score = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return true;
  }
  bool PutPicture(PagePicture picture) override {
    Changing().picture = std::move(picture);
    return true;
  }
  [[nodiscard]] ScoreBytes GetScore() override { return held_.score; }
  [[nodiscard]] bool HoldsScore() const { return held_.score != nullptr; }
  [[nodiscard]] std::size_t ScoreSize() const { return held_.score ? held_.score->size() : 0; }

  int closes = 0;

 private:
  struct Content {
    ScoreBytes score;
    std::optional<PagePicture> picture;
  };
  // What Close hands over: what was held, with the changes since Open.
  Content& Changing() {
    if (!pending_) pending_ = held_;
    return *pending_;
  }

  Content held_;
  std::optional<Content> pending_;
};

class UnavailableClipboard final : public IClipboard {
 public:
  bool Open() override { return false; }
  bool Close() override { return false; }
  void Empty() override {}
  bool PutScore(std::vector<std::uint8_t>) override { return false; }
  bool PutPicture(PagePicture) override { return false; }
  ScoreBytes GetScore() override { return nullptr; }
};

}  // namespace qv::test
