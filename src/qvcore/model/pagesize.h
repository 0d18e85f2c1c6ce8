#pragma once
// The paper size, margins and print-dialog choices the context keeps for printing and for
// laying out pages. Page units are 1/50 mm.

#include <memory>
#include <string>

#include "qvcore/model/ipagesize.h"

namespace qv {

class PageSize final : public IPageSize {
 public:
  // Everything 0 and off until the score or the page-setup command sets it.
  [[nodiscard]] static std::shared_ptr<PageSize> Create();

  void SetPaperSize(geom::Size<int> size) override { paperSize_ = size; }
  [[nodiscard]] geom::Size<int> GetPaperSize() const override { return paperSize_; }
  void SetMargins(const geom::Rect<int>& margins) override { margins_ = margins; }
  [[nodiscard]] geom::Rect<int> GetMargins() const override { return margins_; }
  void SetFlags(int flags) override { flags_ = flags; }
  void SetPageSetupFlags(int flags) override { pageSetupFlags_ = flags; }
  void SetDoPageSetup(bool doPageSetup) override { doPageSetup_ = doPageSetup; }

  [[nodiscard]] int GetFlags() const { return flags_; }
  [[nodiscard]] int GetPageSetupFlags() const { return pageSetupFlags_; }
  [[nodiscard]] bool GetDoPageSetup() const { return doPageSetup_; }

  // "paperSizeAsUnitMM (w, h) MmrginsAsUnitMM (l, t, r, b)" for the context's state dump.
  [[nodiscard]] std::string ToString() const;

 private:
  geom::Size<int> paperSize_;
  geom::Rect<int> margins_;
  int flags_ = 0;
  int pageSetupFlags_ = 0;
  bool doPageSetup_ = false;
};

}  // namespace qv
