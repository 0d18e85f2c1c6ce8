/*
 * Has pdftocairo turn the first page into SVG text, then picks the drawing out of it by plain
 * string searches, without an XML parser. Glyph shapes are gathered first from the definitions,
 * since the page body places them by reference; the body is then scanned once for placed glyphs
 * and once for paths. The remaining functions stand apart from this: they run a command-line tool
 * on a PDF, find PDFs in a folder and tell whether one has been written to its end.
 */
#include "support/session/pdfdrawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace qv::test {
namespace {

// The value of name="..." in one tag, empty when absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  // The leading space keeps a short name from matching the end of a longer one: d would otherwise
  // be found inside id="...".
  const std::string key = " " + std::string(name) + "=\"";
  const auto start = tag.find(key);
  if (start == std::string_view::npos) return {};
  const auto from = start + key.size();
  const auto end = tag.find('"', from);
  return end == std::string_view::npos ? std::string_view{} : tag.substr(from, end - from);
}

// The copy gives strtod the terminating zero that a view lacks. Empty text, as from an absent
// attribute, yields 0.
double Number(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }

// The subpaths of an SVG path's data as cairo writes it: absolute M, L, C and Z. A curve
// segment keeps its control points when `withControls`.
std::vector<std::vector<PdfPoint>> Subpaths(std::string_view data, bool withControls) {
  std::vector<std::vector<PdfPoint>> parts;
  std::vector<double> numbers;
  char command = 0;
  // A command's numbers follow its letter, so they are handled when the next letter or the end of
  // the data arrives. M opens a new part; L and C extend the latest one.
  const auto flush = [&] {
    if (command == 'M' && numbers.size() >= 2) parts.push_back({{numbers[0], numbers[1]}});
    if ((command == 'L' || command == 'C') && numbers.size() >= 2 && !parts.empty()) {
      // Without control points the last pair alone is kept: C 1 2 3 4 5 6 adds just the point (5,
      // 6).
      const std::size_t first = command == 'C' && !withControls ? numbers.size() - 2 : 0;
      for (std::size_t i = first; i + 1 < numbers.size(); i += 2)
        parts.back().push_back({numbers[i], numbers[i + 1]});
    }
    numbers.clear();
  };
  std::size_t at = 0;
  while (at < data.size()) {
    const char c = data[at];
    if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
      flush();
      command = c;
      ++at;
    } else if (c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c)) != 0) {
      std::size_t end = at + 1;
      while (end < data.size() && (std::isdigit(static_cast<unsigned char>(data[end])) != 0 ||
                                   data[end] == '.' || data[end] == 'e'))
        ++end;
      numbers.push_back(Number(data.substr(at, end - at)));
      at = end;
    } else {
      ++at;
    }
  }
  // The last command has no letter after it to trigger this.
  flush();
  return parts;
}

// Empty when there are no points at all, which differs from a box of zero size around a single
// point.
std::optional<PdfBox> BoxOf(const std::vector<std::vector<PdfPoint>>& parts) {
  std::optional<PdfBox> box;
  for (const auto& part : parts) {
    for (const PdfPoint& p : part) {
      box = box ? PdfBox{std::min(box->left, p.x), std::min(box->top, p.y),
                         std::max(box->right, p.x), std::max(box->bottom, p.y)}
                : PdfBox{p.x, p.y, p.x, p.y};
    }
  }
  return box;
}

// Each tag that starts with `open` from `from` on, handed over whole.
template <typename Fn>
void ForEachTag(std::string_view svg, std::string_view open, std::size_t from, Fn fn) {
  // The tag is passed without its closing bracket, together with that bracket's position, from
  // which the caller can search on into the element's content.
  for (auto at = svg.find(open, from); at != std::string_view::npos; at = svg.find(open, at + 1)) {
    const auto end = svg.find('>', at);
    if (end == std::string_view::npos) return;
    fn(svg.substr(at, end - at), end);
  }
}

}  // namespace

double PdfBox::DistanceTo(PdfPoint point) const {
  // At most one of the two differences is positive, and 0 wins between the edges. For a box from 0
  // to 10 both ways, the point (13, 14) gives 3 and 4, so a distance of 5.
  const double dx = std::max({left - point.x, 0.0, point.x - right});
  const double dy = std::max({top - point.y, 0.0, point.y - bottom});
  return std::hypot(dx, dy);
}

PdfDrawing ReadPdfDrawing(const std::filesystem::path& pdf) {
  const std::string svg = PdfToolOutput("pdftocairo -svg -f 1 -l 1", pdf, "-");
  PdfDrawing drawing;
  // Also covers a tool that failed, as its output is then empty.
  const auto body = svg.find("</defs>");
  if (body == std::string::npos) return drawing;
  // A glyph's outline: the path that follows its symbol tag.
  std::map<std::string, std::optional<PdfBox>, std::less<>> symbols;
  ForEachTag(svg, "<symbol ", 0, [&](std::string_view tag, std::size_t end) {
    if (end > body) return;
    const auto path = svg.find("<path ", end);
    const auto close = svg.find("</symbol>", end);
    // A symbol without a path of its own is left out; otherwise it would take the outline of a
    // later symbol.
    if (path == std::string::npos || path > close) return;
    const std::string_view pathTag(svg.data() + path, svg.find('>', path) - path);
    // A Bézier curve stays within the hull of its control points, so counting them makes the box
    // enclose the whole curve, though it may reach somewhat beyond it.
    symbols[std::string(Attribute(tag, "id"))] = BoxOf(Subpaths(Attribute(pathTag, "d"), true));
  });
  ForEachTag(svg, "<use ", body, [&](std::string_view tag, std::size_t) {
    std::string_view id = Attribute(tag, "xlink:href");
    // The reference #glyph1-3 becomes the key glyph1-3, whose part before the hyphen, glyph1, is
    // stored as the font.
    if (!id.empty() && id.front() == '#') id.remove_prefix(1);
    const auto symbol = symbols.find(id);
    // Glyphs without an outline, such as a blank, leave no entry in the drawing.
    if (symbol == symbols.end() || !symbol->second) return;
    const PdfPoint origin{Number(Attribute(tag, "x")), Number(Attribute(tag, "y"))};
    const PdfBox& shape = *symbol->second;
    // The symbol's outline is relative to the glyph's origin, so the origin is added to each edge.
    drawing.glyphs.push_back({std::string(id.substr(0, id.find('-'))),
                              origin,
                              {origin.x + shape.left, origin.y + shape.top, origin.x + shape.right,
                               origin.y + shape.bottom}});
  });
  // Starting after the definitions keeps the glyphs' own outlines from being counted as page
  // paths. Curves are reduced to their end points here, so a curved segment becomes a straight
  // chord.
  ForEachTag(svg, "<path ", body, [&](std::string_view tag, std::size_t) {
    const std::string_view style = Attribute(tag, "style");
    const auto parts = Subpaths(Attribute(tag, "d"), false);
    // White fills are left out along with unfilled paths.
    if (style.find("fill:none") == std::string_view::npos &&
        style.find("fill:rgb(100%,100%,100%)") == std::string_view::npos) {
      for (const auto& part : parts) {
        // Fewer than three points enclose no area.
        if (part.size() > 2) drawing.outlines.push_back(part);
      }
    }
    // Tested apart from the fill, as one path may be both filled and stroked and then appears in
    // both lists.
    if (style.find("stroke:rgb") != std::string_view::npos) {
      for (const auto& part : parts) {
        for (std::size_t i = 1; i < part.size(); ++i)
          drawing.strokes.push_back({part[i - 1], part[i]});
      }
    }
  });
  return drawing;
}

std::string PdfToolOutput(std::string_view tool, const std::filesystem::path& pdf,
                          std::string_view after) {
  const std::string command =
      std::string(tool) + " '" + pdf.string() + "' " + std::string(after) + " 2>/dev/null";
  // The deleter closes the pipe on every way out and waits for the tool to end; it is not called
  // when popen returned null.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  if (!pipe) return output;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) output.append(buffer, read);
  return output;
}

std::vector<std::filesystem::path> PdfFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // The extension is compared by case, so a name ending in .PDF is not found.
    if (entry.is_regular_file() && entry.path().extension() == ".pdf")
      found.push_back(entry.path());
  }
  return found;
}

bool IsWholePdf(const std::filesystem::path& pdf) {
  constexpr std::streamoff kTail = 32;
  std::ifstream file(pdf, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  // A file of 1000 bytes is read from 968 on; one shorter than the tail is read from its start
  // instead of seeking to a negative place.
  file.seekg(std::max<std::streamoff>(0, size - kTail));
  const std::string tail{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return tail.find("%%EOF") != std::string::npos;
}

}  // namespace qv::test
