#pragma once
// The toolkit's printing: the GTK print dialog over a parent window, then each chosen page
// handed to the document on the printer's Cairo context. Window thread only.

#include <cairo.h>

#include <filesystem>
#include <string>

class wxWindow;

namespace qv::ui {

// What the print dialog asks of the document being printed.
class IPrintable {
 public:
  struct PageRange {
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 0;  // 0: no preselected range
    int toPage = 0;
  };

  virtual ~IPrintable() = default;
  [[nodiscard]] virtual PageRange GetPageRange() = 0;
  [[nodiscard]] virtual bool HasPage(int page) = 0;
  // Draws the page on a context whose user space is the printer's pixels, `dpi` to the inch,
  // `width` by `height` of them on the paper.
  virtual void PrintPage(int page, cairo_t* cairo, int width, int height, int dpi) = 0;
};

// Shows the print dialog and prints the pages chosen there: false when the dialog was
// cancelled or printing failed.
bool RunPrintJob(wxWindow* parent, const std::string& title, IPrintable& printable);
// Prints every page to a PDF file through GTK's printing without the dialog, on the default
// paper: false when printing failed.
bool PrintToFile(wxWindow* parent, const std::string& title, IPrintable& printable,
                 const std::filesystem::path& pdf);

}  // namespace qv::ui
