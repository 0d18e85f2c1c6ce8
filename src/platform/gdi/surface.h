#pragma once
// What a device context draws on: a Cairo context whose user space is device pixels, with the
// kind of output device (display, printer, metafile) and its pixels per inch. Made over an
// image (tests, PNG), a PDF file (printing), an SVG file (the metafile kind), or a Cairo
// context a window's paint hands out.

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/gdi/ownedhandles.h"
#include "platform/gdi/pendingpaint.h"
#include "qvcore/foundation/error.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv::gdi {

class Surface {
 public:
  using Kind = graphics::OutputDeviceType;

  // A white image of the size in pixels.
  [[nodiscard]] static Expected<std::unique_ptr<Surface>> MakeImage(geom::Size<int> pixels, int dpi,
                                                                    Kind kind = Kind::Display);
  // A printer page written to a PDF file; the size is in device pixels at dpi.
  [[nodiscard]] static Expected<std::unique_ptr<Surface>> MakePdf(const std::filesystem::path& path,
                                                                  geom::Size<int> pixels, int dpi);
  // The metafile kind, written to an SVG file; the size is in device pixels at dpi.
  [[nodiscard]] static Expected<std::unique_ptr<Surface>> MakeSvg(const std::filesystem::path& path,
                                                                  geom::Size<int> pixels, int dpi);
  // Over a Cairo context someone else owns (a window's paint); it gains a reference.
  [[nodiscard]] static Expected<std::unique_ptr<Surface>> FromContext(cairo_t* context,
                                                                      geom::Size<int> pixels,
                                                                      int dpi, Kind kind);

  // A failure Cairo reported, with its kind and Cairo's words after `what`; the system's
  // words follow when a file could not be written and the system gave a number.
  [[nodiscard]] static Error StatusError(cairo_status_t status, std::string_view what,
                                         int systemError = 0);

  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();

  // The context for drawing on it or reading its target directly: the paint device contexts
  // still hold back is painted first.
  [[nodiscard]] cairo_t* Cairo() const;
  // For the device contexts: the context as it is, and the paint they hold back on it.
  [[nodiscard]] cairo_t* DrawingContext() const { return context_.get(); }
  [[nodiscard]] PendingPaint& Pending() const { return *pending_; }
  [[nodiscard]] Kind DeviceKind() const { return kind_; }
  [[nodiscard]] int Dpi() const { return dpi_; }
  [[nodiscard]] geom::Size<int> PixelSize() const { return pixels_; }
  // Puts the Cairo context back to device-pixel user space.
  void ResetTransform() const;
  // Covers the target within the clip in white, as blank paper.
  void PaintWhite() const;

  // Image surfaces only.
  [[nodiscard]] Expected<void> WritePng(const std::filesystem::path& path) const;
  // Finishes a file surface: the file is complete afterwards. Drawing then does nothing.
  void Finish();

 private:
  Surface(CairoSurfacePtr surface, CairoPtr context, Kind kind, int dpi, geom::Size<int> pixels,
          double scale);
  // `systemError`: the number the system gave while Cairo made the surface.
  [[nodiscard]] static Expected<std::unique_ptr<Surface>> Wrap(CairoSurfacePtr surface, Kind kind,
                                                               int dpi, geom::Size<int> pixels,
                                                               double scale, int systemError = 0);

  CairoSurfacePtr surface_;
  CairoPtr context_;
  Kind kind_;
  int dpi_;
  geom::Size<int> pixels_;
  double scale_;           // Cairo user units per device pixel on the target (points for files)
  cairo_matrix_t base_{};  // the context's matrix when it was handed over
  std::unique_ptr<PendingPaint> pending_;
};

}  // namespace qv::gdi
