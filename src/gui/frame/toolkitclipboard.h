#pragma once
// The system clipboard through the toolkit: the score travels as the bytes of a score file
// under "application/x-qvw", the page picture as "image/svg+xml" and "image/png". What is put
// between Open and Close is handed over at Close, all formats at once. Window thread only.

#include <memory>

#include "qvcore/frame/iclipboard.h"

class wxDataObjectComposite;

namespace qv::gui {

class ToolkitClipboard final : public IClipboard {
 public:
  ToolkitClipboard();
  ~ToolkitClipboard() override;
  ToolkitClipboard(const ToolkitClipboard&) = delete;
  ToolkitClipboard& operator=(const ToolkitClipboard&) = delete;

  [[nodiscard]] bool Open() override;
  bool Close() override;
  void Empty() override;
  bool PutScore(std::vector<std::uint8_t> bytes) override;
  bool PutPicture(PagePicture picture) override;
  [[nodiscard]] ScoreBytes GetScore() override;

 private:
  wxDataObjectComposite& Pending();

  std::unique_ptr<wxDataObjectComposite> pending_;
};

}  // namespace qv::gui
