/*
 * Prints a document along two paths that share the same page-drawing interface. With the dialog,
 * the toolkit's printer asks the job object for the page range and then for single pages; for a
 * PDF, a GTK print operation calls a draw handler instead. On both paths the document draws on a
 * Cairo context whose state is saved before the page and restored after it.
 */
#include "platform/ui/printjob.h"

#include <gtk/gtk.h>
#include <wx/dc.h>
#include <wx/print.h>

#include <algorithm>
#include <memory>

#include "common/log.h"

namespace qv::ui {
namespace {

// Hands the toolkit's page requests to the document.
class PrintJob final : public wxPrintout {
 public:
  PrintJob(const std::string& title, IPrintable& printable)
      : wxPrintout(wxString::FromUTF8(title)), printable_(printable) {}

  // A bound of 0 or less means no preselection and takes the document's own limit: pages 1 to 5
  // with from and to both 0 preselect 1 to 5.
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
    // The context belongs to the device context and is only borrowed here, so it is not destroyed.
    auto* cairo = dc == nullptr ? nullptr : static_cast<cairo_t*>(dc->GetImpl()->GetCairoContext());
    if (cairo == nullptr) {
      QV_LOG_ERROR("the printer gave page {} no drawing context", page);
      // False tells the toolkit to cancel the rest of the job.
      return false;
    }
    int width = 0;
    int height = 0;
    GetPageSizePixels(&width, &height);
    int dpiX = 0;
    int dpiY = 0;
    GetPPIPrinter(&dpiX, &dpiY);
    // The document may change scale, clip or colour; the restore undoes that before the toolkit
    // uses the context again.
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
  // Print answers false for a cancelled dialog as well as for a failure, so the last error decides
  // whether anything is logged.
  if (printer.Print(parent, &job, true)) return true;
  if (wxPrinter::GetLastError() == wxPRINTER_ERROR) QV_LOG_ERROR("printing failed");
  return false;
}

bool PrintToFile(wxWindow* /*parent*/, const std::string& title, IPrintable& printable,
                 const std::filesystem::path& pdf) {
  // Carries the document to the draw handler, which captures nothing and gets this through its
  // data pointer. The page count is at least 1, as GTK needs a positive number.
  struct Job {
    IPrintable& printable;
    int pages;
  } job{printable, std::max(printable.GetPageRange().maxPage, 1)};
  std::unique_ptr<GtkPrintOperation, decltype(&g_object_unref)> operation(gtk_print_operation_new(),
                                                                          g_object_unref);
  gtk_print_operation_set_job_name(operation.get(), title.c_str());
  gtk_print_operation_set_export_filename(operation.get(), pdf.c_str());
  // The full page puts the origin at the paper's corner and makes the width and height cover the
  // margins too.
  gtk_print_operation_set_use_full_page(operation.get(), TRUE);
  gtk_print_operation_set_n_pages(operation.get(), job.pages);
  const auto drawPage =
      +[](GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer data) {
        auto& running = *static_cast<Job*>(data);
        // GTK counts pages from 0 and the document from 1, so a maximum of 3 gives indexes 0 to 2
        // for pages 1 to 3. A page the document lacks is left blank.
        if (!running.printable.HasPage(page + 1)) return;
        cairo_t* cairo = gtk_print_context_get_cairo_context(context);
        cairo_save(cairo);
        running.printable.PrintPage(page + 1, cairo,
                                    static_cast<int>(gtk_print_context_get_width(context)),
                                    static_cast<int>(gtk_print_context_get_height(context)),
                                    static_cast<int>(gtk_print_context_get_dpi_x(context)));
        cairo_restore(cairo);
      };
  g_signal_connect(operation.get(), "draw-page", G_CALLBACK(drawPage), &job);
  GError* error = nullptr;
  // Without asynchronous running allowed, this returns only when the export is done, so the job on
  // the stack outlives every draw call.
  const GtkPrintOperationResult result =
      gtk_print_operation_run(operation.get(), GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
    QV_LOG_ERROR("printing to {} failed: {}", pdf.string(), error ? error->message : "");
    // The error is allocated by GTK and owned by the caller, so it is freed after its message is
    // logged.
    if (error) g_error_free(error);
    return false;
  }
  return true;
}

}  // namespace qv::ui
