/*
 * Builds drawing surfaces over images, PDF and SVG files or a borrowed Cairo context, and keeps
 * their held-back paint in step with direct access. The factories check size and resolution first;
 * those that create a Cairo surface then go through one step that checks it and makes its context.
 * From there user space is device pixels, whatever unit the target has. Painting white, writing a
 * PNG, finishing and handing out the context for direct use all flush the held-back paint first,
 * so that it lands in its proper order.
 */
#include "platform/gdi/surface.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fmt/format.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace qv::gdi {

namespace {

constexpr double kPointsPerInch = 72.0;

ErrorKind CairoFailureKind(cairo_status_t status) {
  switch (status) {
    case CAIRO_STATUS_WRITE_ERROR:
    case CAIRO_STATUS_READ_ERROR:
      return ErrorKind::Io;
    case CAIRO_STATUS_FILE_NOT_FOUND:
      return ErrorKind::NotFound;
    // Running out of memory is reported like a size Cairo refuses, as out of range.
    case CAIRO_STATUS_NO_MEMORY:
    case CAIRO_STATUS_INVALID_SIZE:
      return ErrorKind::OutOfRange;
    default:
      return ErrorKind::Other;
  }
}

// `systemError` is the number the system gave while Cairo made the surface (opening its file).
Expected<void> CheckSurface(cairo_surface_t* surface, int systemError = 0) {
  if (surface == nullptr) return std::unexpected(Error::Make(ErrorKind::WrongState, "no surface"));
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    return std::unexpected(Surface::StatusError(status, "surface", systemError));
  return {};
}

bool ValidSize(geom::Size<int> pixels, int dpi) {
  return pixels.width > 0 && pixels.height > 0 && dpi > 0;
}

}  // namespace

Surface::Surface(CairoSurfacePtr surface, CairoPtr context, Kind kind, int dpi,
                 geom::Size<int> pixels, double scale)
    : surface_(std::move(surface)),
      context_(std::move(context)),
      kind_(kind),
      dpi_(dpi),
      pixels_(pixels),
      scale_(scale) {
  cairo_get_matrix(context_.get(), &base_);
  // The scale is applied before the matrix the context came with, so held-back paint uses the same
  // space that ResetTransform sets up.
  cairo_matrix_t deviceSpace = base_;
  cairo_matrix_scale(&deviceSpace, scale_, scale_);
  pending_ = std::make_unique<PendingPaint>(context_.get(), deviceSpace);
  ResetTransform();
}

// Held-back paint needs the context, which is still alive here since members are released after
// this body.
Surface::~Surface() { pending_->Flush(); }

cairo_t* Surface::Cairo() const {
  pending_->Flush();
  return context_.get();
}

Error Surface::StatusError(cairo_status_t status, std::string_view what, int systemError) {
  std::string text = fmt::format("{}: {}", what, cairo_status_to_string(status));
  // The system's number is added for write errors only, and zero means that the system gave none.
  if (status == CAIRO_STATUS_WRITE_ERROR && systemError != 0)
    text += fmt::format(" ({})", std::error_code(systemError, std::system_category()).message());
  return Error::Plain(CairoFailureKind(status), std::move(text));
}

Expected<std::unique_ptr<Surface>> Surface::Wrap(CairoSurfacePtr surface, Kind kind, int dpi,
                                                 geom::Size<int> pixels, double scale,
                                                 int systemError) {
  if (auto ok = CheckSurface(surface.get(), systemError); !ok) return std::unexpected(ok.error());
  CairoPtr context(cairo_create(surface.get()));
  if (const cairo_status_t status = cairo_status(context.get()); status != CAIRO_STATUS_SUCCESS) {
    return std::unexpected(StatusError(status, "cannot make a Cairo context"));
  }
  return std::unique_ptr<Surface>(
      new Surface(std::move(surface), std::move(context), kind, dpi, pixels, scale));
}

Expected<std::unique_ptr<Surface>> Surface::MakeImage(geom::Size<int> pixels, int dpi, Kind kind) {
  if (!ValidSize(pixels, dpi))
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, "invalid image size"));
  CairoSurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height));
  auto made = Wrap(std::move(surface), kind, dpi, pixels, 1.0);
  if (made) {
    cairo_t* cr = (*made)->Cairo();
    // A new RGB24 image is all zeros, which is black, so the white has to be painted.
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
  }
  return made;
}

Expected<std::unique_ptr<Surface>> Surface::MakePdf(const std::filesystem::path& path,
                                                    geom::Size<int> pixels, int dpi) {
  if (!ValidSize(pixels, dpi))
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, "invalid page size"));
  // Cairo sizes PDF pages in points: at 600 dpi the scale is 0.12, so 4800 by 6600 pixels make a
  // page of 576 by 792 points.
  const double scale = kPointsPerInch / dpi;
  // Cleared so that a number left by some earlier call is not reported as the reason this file
  // could not be opened.
  errno = 0;
  CairoSurfacePtr surface(
      cairo_pdf_surface_create(path.c_str(), pixels.width * scale, pixels.height * scale));
  return Wrap(std::move(surface), Kind::Printer, dpi, pixels, scale, errno);
}

Expected<std::unique_ptr<Surface>> Surface::MakeSvg(const std::filesystem::path& path,
                                                    geom::Size<int> pixels, int dpi) {
  if (!ValidSize(pixels, dpi))
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, "invalid picture size"));
  const double scale = kPointsPerInch / dpi;
  errno = 0;
  CairoSurfacePtr surface(
      cairo_svg_surface_create(path.c_str(), pixels.width * scale, pixels.height * scale));
  return Wrap(std::move(surface), Kind::Metafile, dpi, pixels, scale, errno);
}

Expected<std::unique_ptr<Surface>> Surface::FromContext(cairo_t* context, geom::Size<int> pixels,
                                                        int dpi, Kind kind) {
  if (context == nullptr || !ValidSize(pixels, dpi)) {
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, "invalid window context"));
  }
  // cairo_get_target lends its surface without a reference, so one is taken here for the owning
  // pointer to release; the context below gets its own in the same way.
  CairoSurfacePtr surface(cairo_surface_reference(cairo_get_target(context)));
  if (auto ok = CheckSurface(surface.get()); !ok) return std::unexpected(ok.error());
  return std::unique_ptr<Surface>(
      new Surface(std::move(surface), CairoPtr(cairo_reference(context)), kind, dpi, pixels, 1.0));
}

// Starts again from the matrix the context was handed over with, so a window's own offset or scale
// survives while later changes are dropped. On a 600 dpi PDF page, x = 600 then lands at 72
// points.
void Surface::ResetTransform() const {
  cairo_set_matrix(context_.get(), &base_);
  cairo_scale(context_.get(), scale_, scale_);
}

void Surface::PaintWhite() const {
  // Paint held back from before must go under the white; flushed later, it would show on top of
  // it.
  pending_->Flush();
  cairo_t* cr = context_.get();
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

Expected<void> Surface::WritePng(const std::filesystem::path& path) const {
  if (cairo_surface_get_type(surface_.get()) != CAIRO_SURFACE_TYPE_IMAGE) {
    return std::unexpected(
        Error::Make(ErrorKind::Unsupported, "only an image can be written as PNG"));
  }
  pending_->Flush();
  // Cairo may hold drawing of its own too, so both levels are flushed, ours first, before the
  // pixels are read.
  cairo_surface_flush(surface_.get());
  errno = 0;
  const cairo_status_t status = cairo_surface_write_to_png(surface_.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    return std::unexpected(StatusError(status, "writing " + path.string(), errno));
  return {};
}

void Surface::Finish() {
  // Must come before the finish, after which the surface accepts no more drawing and the held-back
  // paint would be lost from the file.
  pending_->Flush();
  cairo_surface_finish(surface_.get());
}

}  // namespace qv::gdi
