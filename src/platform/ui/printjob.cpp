#include "platform/ui/printjob.h"

#include <wx/dc.h>
#include <wx/print.h>

#include "common/log.h"

namespace qv::ui {
namespace {

// Hands the toolkit's page requests to the document.
class PrintJob final : public wxPrintout {
 public:
  PrintJob(const std::string& title, IPrintable& printable)
      : wxPrintout(wxString::FromUTF8(title)), printable_(printable) {}

  void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
    const IPrintable::PageRange range = printable_.GetPageRange();
    *minPage = range.minPage;
    *maxPage = range.maxPage;
    *fromPage = range.fromPage > 0 ? range.fromPage : range.minPage;
    *toPage = range.toPage > 0 ? range.toPage : range.maxPage;
  }
  bool HasPage(int page) override { return printable_.HasPage(page); }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    auto* cairo = dc == nullptr ? nullptr : static_cast<cairo_t*>(dc->GetImpl()->GetCairoContext());
    if (cairo == nullptr) {
      QV_LOG_ERROR("the printer gave page {} no drawing context", page);
      return false;
    }
    int width = 0;
    int height = 0;
    GetPageSizePixels(&width, &height);
    int dpiX = 0;
    int dpiY = 0;
    GetPPIPrinter(&dpiX, &dpiY);
    cairo_save(cairo);
    printable_.PrintPage(page, cairo, width, height, dpiX);
    cairo_restore(cairo);
    return true;
  }

 private:
  IPrintable& printable_;
};

}  // namespace

bool RunPrintJob(wxWindow* parent, const std::string& title, IPrintable& printable) {
  wxPrinter printer;
  PrintJob job(title, printable);
  if (printer.Print(parent, &job, true)) return true;
  if (wxPrinter::GetLastError() == wxPRINTER_ERROR) QV_LOG_ERROR("printing failed");
  return false;
}

}  // namespace qv::ui
