#pragma once
// The print job the toolkit's printer runs: the page range for the print dialog, and each
// page laid out for the printer and drawn exactly as the page window builds it. The pages are
// counted once per job, however often the toolkit asks. While the job lives the page table
// holds the printer's layout; the destructor lays the screen's pages out again and shows the
// page that was current before. The song does not change while the job lives, so what the
// layout reads from the whole stave list is worked out once for the job. Window thread only.

#include <gsl/pointers>
#include <optional>

#include "qvcore/foundation/geometry.h"
#include "qvcore/model/staveplan.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class IQVContext;

class Printout {
 public:
  struct DialogInfo {
    int minPage = 1;
    int maxPage = 0;
    int selFromPage = 0;
    int selToPage = 0;
  };

  // A new job clears an abort left by an earlier one.
  explicit Printout(gsl::not_null<IQVContext*> context);
  Printout(const Printout&) = delete;
  Printout& operator=(const Printout&) = delete;
  ~Printout();

  // Half the paper size of the context's page-size record, in its units.
  [[nodiscard]] geom::Size<int> GetPageSize() const;
  // Pages 1 to the page count.
  [[nodiscard]] DialogInfo GetDialogInfo();
  // False once the print is aborted.
  [[nodiscard]] bool HasPage(int page);
  // The larger of the printer's page holding the song's last tick (with the pages of the
  // other page-high stave groups of those bars) and the highest page a page text is put on.
  // Counted once per job, on the first call: the song does not change while it prints.
  [[nodiscard]] int CountPages();
  // After CountPages: true when the music runs past the page limit, so its pages after the
  // limit are not printed.
  [[nodiscard]] bool RunsPastPageLimit() const { return pastPageLimit_; }
  // Lays the page out for the printer, has the page window map the context and build the
  // page, then draws the whole display list. Nothing once the print is aborted.
  void PrintPage(int page, gdi::DeviceContext& dc);

 private:
  void ShowSavedPage();
  [[nodiscard]] int LastPageOfMusic();
  [[nodiscard]] int LastPageOfTexts() const;

  IQVContext* context_;
  int savedPage_;
  std::optional<int> pageCount_;
  bool pastPageLimit_ = false;
  StavePlan::JobScope staves_;
};

}  // namespace qv
