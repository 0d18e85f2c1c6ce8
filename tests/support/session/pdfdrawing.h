#pragma once
// What a PDF page draws, read back through pdftocairo's SVG: each glyph placed (its font, its
// origin and the box of its ink), each stroked line and each filled outline, in points from the
// page's top left.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

struct PdfPoint {
  double x = 0;
  double y = 0;
};

struct PdfBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  [[nodiscard]] double Width() const { return right - left; }
  [[nodiscard]] double Height() const { return bottom - top; }
  // 0 inside the box, else the distance to its nearest edge.
  [[nodiscard]] double DistanceTo(PdfPoint point) const;
};

struct PdfGlyph {
  std::string font;  // the font's symbol prefix in the SVG ("glyph1"); one per font
  PdfPoint origin;   // on the baseline
  PdfBox ink;
};

struct PdfLine {
  PdfPoint from;
  PdfPoint to;
};

struct PdfDrawing {
  std::vector<PdfGlyph> glyphs;
  std::vector<PdfLine> strokes;                 // every segment of every stroked path
  std::vector<std::vector<PdfPoint>> outlines;  // every closed part of every filled path
};

// What a PDF tool prints about the file: `tool` with its options, the quoted path, then
// `after` ("-" for standard output); empty when the tool cannot run.
[[nodiscard]] std::string PdfToolOutput(std::string_view tool, const std::filesystem::path& pdf,
                                        std::string_view after = {});

// The PDF files under a folder, wherever the print dialog put them.
[[nodiscard]] std::vector<std::filesystem::path> PdfFilesIn(const std::filesystem::path& folder);

// The writer has finished the file: its end-of-file mark follows the last page. A file read
// earlier may show only part of what is printed.
[[nodiscard]] bool IsWholePdf(const std::filesystem::path& pdf);

// The first page's drawing; empty when pdftocairo cannot read the file.
[[nodiscard]] PdfDrawing ReadPdfDrawing(const std::filesystem::path& pdf);

}  // namespace qv::test
