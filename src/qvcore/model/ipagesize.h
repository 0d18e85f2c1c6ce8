#pragma once
// The printed page as the score and the print commands see it: paper size and margins in page
// units (1/50 mm) and the print and page-setup dialog choices.

#include "qvcore/foundation/geometry.h"

namespace qv {

class IPageSize {
 public:
  virtual void SetPaperSize(geom::Size<int> size) = 0;
  [[nodiscard]] virtual geom::Size<int> GetPaperSize() const = 0;
  // Distances from the paper's edges.
  virtual void SetMargins(const geom::Rect<int>& margins) = 0;
  [[nodiscard]] virtual geom::Rect<int> GetMargins() const = 0;
  virtual void SetFlags(int flags) = 0;
  virtual void SetPageSetupFlags(int flags) = 0;
  virtual void SetDoPageSetup(bool doPageSetup) = 0;

 protected:
  ~IPageSize() = default;
};

}  // namespace qv
