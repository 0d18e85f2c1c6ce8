// The GTK print dialog answered as a user would: "Print to File" writes the two-page song to a
// PDF through the print job; a cancelled dialog prints nothing.

#include "platform/ui/printjob.h"

#include <gtest/gtest.h>
#include <gtk/gtkunixprint.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "platform/ui/dialogresponder.h"
#include "qvcore/display/printout.h"
#include "support/pdfpages.h"
#include "support/printsystempages.h"

namespace qv::test {
namespace {

// Twenty seconds in microseconds. GTK fills its printer list while the dialog is already open, so
// the file printer may turn up late.
constexpr gint64 kFilePrinterWaitUs = 20'000'000;

// The print job's view of the song's printout.
class PrintableSong final : public ui::IPrintable {
 public:
  // Keeps only a reference, so the printout must outlive this object.
  explicit PrintableSong(Printout& printout) : printout_(printout) {}

  PageRange GetPageRange() override {
    const Printout::DialogInfo info = printout_.GetDialogInfo();
    return {info.minPage, info.maxPage, info.selFromPage, info.selToPage};
  }
  bool HasPage(int page) override { return printout_.HasPage(page); }
  void PrintPage(int page, cairo_t* cairo, int width, int height, int dpi) override {
    auto surface = gdi::Surface::FromContext(cairo, {width, height}, dpi, Device::Printer).value();
    gdi::DeviceContext dc(*surface);
    printout_.PrintPage(page, dc);
    // Counted after the page is drawn, so a page that throws is not counted.
    ++printed;
  }

  int printed = 0;

 private:
  Printout& printout_;
};

// Chooses GTK's file printer with a PDF at the path.
void ChooseFilePrinter(GtkDialog* dialog, const std::filesystem::path& pdf) {
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  // The output setting takes a URI, not a path. The string is allocated by GLib and can be freed
  // once the settings have copied it.
  gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  g_free(uri);
  gtk_print_unix_dialog_set_settings(GTK_PRINT_UNIX_DIALOG(dialog), settings);
  // Drops only this function's own reference; the dialog has taken what it needs.
  g_object_unref(settings);
}

// Nothing is selected until the printer list has loaded. While this is false the responder applies
// the settings again about once a second, so a printer that appears late still gets chosen.
bool FilePrinterChosen(GtkDialog* dialog) {
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
  return printer != nullptr && gtk_printer_is_virtual(printer);
}

using PrintJobTest = PrintSystemPages;

TEST_F(PrintJobTest, PrintToFileWritesBothPagesOfTheSong) {
  const auto pdf = folder / "song.pdf";
  Printout printout(&context);
  PrintableSong song(printout);
  DialogResponder responder(
      GTK_RESPONSE_OK, [&](GtkDialog* dialog) { ChooseFilePrinter(dialog, pdf); },
      FilePrinterChosen);
  // If no file printer appears the dialog is cancelled, so RunPrintJob returns and the assertion
  // below names the reason instead of the test hanging.
  responder.GiveUpAfter(kFilePrinterWaitUs, GTK_RESPONSE_CANCEL);
  const bool printed = ui::RunPrintJob(nullptr, "Quavermint Solo", song);
  ASSERT_FALSE(responder.GaveUp()) << "the dialog offered no file printer";
  EXPECT_TRUE(printed);
  EXPECT_EQ(responder.Answered(), 1);
  EXPECT_EQ(song.printed, 2);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PdfPageCount(pdf), 2);
  // Set QV_KEEP_PRINT to a file path to keep a copy of the PDF for looking at; a file already
  // there is replaced.
  if (const char* keep = std::getenv("QV_KEEP_PRINT")) {
    std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_F(PrintJobTest, ACancelledDialogPrintsNothing) {
  Printout printout(&context);
  PrintableSong song(printout);
  // There is nothing to prepare or wait for, so the dialog is cancelled as soon as the first delay
  // has passed.
  DialogResponder responder(GTK_RESPONSE_CANCEL);
  EXPECT_FALSE(ui::RunPrintJob(nullptr, "Quavermint Solo", song));
  EXPECT_EQ(responder.Answered(), 1);
  EXPECT_EQ(song.printed, 0);
}

}  // namespace
}  // namespace qv::test
