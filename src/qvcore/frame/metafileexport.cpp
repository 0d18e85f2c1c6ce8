/*
 * Draws the current page twice, as a 600 dpi SVG and as a 150 dpi PNG, then writes the SVG to a
 * file or hands both to the clipboard. The command handler picks the target from the
 * configuration, and both routes go through DrawPicture, which borrows the shared control flags
 * and puts them back on every way out. The pictures are written by path, so each passes through a
 * scratch file that is read back into memory and removed. Drawing also uses the display list the
 * screen shares, so a repaint has to follow.
 */
#include "qvcore/frame/metafileexport.h"

#include <fmt/format.h>

#include <cerrno>
#include <fstream>
#include <gsl/util>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/log.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "platform/shell/shellfolders.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/frame/busycursor.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Serves both as the bit to test and as the default, so a missing "MetaFile.SizeMethod" means the
// paper's size.
constexpr int kSizeFromPaper = 2;
// A paper width of 10500 units divided by 50 gives 210 mm.
constexpr int kUnitsPerMillimetre = 50;
constexpr int kSvgDpi = 600;
constexpr int kPngDpi = 150;
constexpr std::uint32_t kOk = 0;
constexpr double kMillimetresPerInch = 25.4;

// Adding 0.5 before the cast rounds to the nearest pixel: 210 mm at 600 dpi is 4960.6 and gives
// 4961, and at 150 dpi it is 1240.2 and gives 1240.
geom::Size<int> PixelsFor(geom::Size<int> millimetres, int dpi) {
  const auto pixels = [dpi](int mm) {
    return static_cast<int>(mm * dpi / kMillimetresPerInch + 0.5);
  };
  return {pixels(millimetres.width), pixels(millimetres.height)};
}

Expected<std::vector<std::uint8_t>> ReadAll(const fs::path& path) {
  // Cleared so that the message below cannot report an error left by some earlier call.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The text is taken before OpenFailureKind runs, since further calls on the file could
    // overwrite errno.
    const std::string cause = std::error_code(errno, std::system_category()).message();
    return std::unexpected(Error::Make(FileUtils::OpenFailureKind(path),
                                       fmt::format("cannot read {}: {}", path.string(), cause)));
  }
  // Stream buffer iterators copy the bytes as they are, without skipping white space. An empty
  // file gives an empty vector, not an error.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A file the file layer made in the user's scratch folder for a library to write by its path,
// removed when the scope ends.
class ScratchFile {
 public:
  static Expected<ScratchFile> Make(IQVContext& context, std::string_view extension) {
    auto path = FileUtils::CreateScratchFile(io::FoldersOf(context).GetScratchFolder(), extension);
    if (!path) return std::unexpected(path.error());
    return ScratchFile(std::move(*path));
  }
  // The source is left with an empty path, which its destructor takes as nothing to remove. A
  // plain move would leave the path unspecified, and the moved-from object could delete the file
  // still in use.
  ScratchFile(ScratchFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  ScratchFile& operator=(ScratchFile&&) = delete;
  ~ScratchFile() {
    if (path_.empty()) return;
    // The overload with an error code is used because a destructor must not throw; a file that
    // cannot be removed is left behind silently.
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  [[nodiscard]] const fs::path& Path() const { return path_; }

 private:
  explicit ScratchFile(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

// Cairo's drawing calls return no status: the first error stays on the surface, so one check after
// the drawing covers all of it.
Expected<void> SurfaceStatus(const gdi::Surface& surface) {
  const cairo_status_t status = cairo_surface_status(cairo_get_target(surface.Cairo()));
  if (status == CAIRO_STATUS_SUCCESS) return {};
  return std::unexpected(gdi::Surface::StatusError(status, "drawing the picture"));
}

}  // namespace

MetafileExport::MetafileExport(EditCommandServices services, gsl::not_null<IClipboard*> clipboard)
    : services_(std::move(services)), clipboard_(clipboard) {}

void MetafileExport::Register(CommandRouter& router) {
  // The handler keeps this object's address, so the object must live as long as the router can
  // call it.
  router.SetHandler(cmd::WriteMetaFile, [this](int) { CMWriteMetaFile(); });
}

fs::path MetafileExport::DefaultFileName() const {
  fs::path folder = platform::ShellFolders::DocumentsFolder();
  // Asked for only when there is no documents folder. If this is empty too, the empty result makes
  // CMWriteMetaFile show an error instead of writing somewhere unexpected.
  if (folder.empty()) folder = io::FoldersOf(*services_.context).GetDataRootFolder();
  return folder.empty() ? fs::path{} : folder / "qv.svg";
}

geom::Size<int> MetafileExport::PictureMillimetres() const {
  IQVContext& context = *services_.context;
  const auto config = context.GetConfig();
  // Only the one bit is tested, so 2 and 3 both take the paper's size, while 0 and 1 take the two
  // keys. The division drops fractions of a millimetre.
  if ((config->GetInt32("MetaFile.SizeMethod", kSizeFromPaper) & kSizeFromPaper) != 0) {
    const geom::Size<int> paper = context.GetPageSize().GetPaperSize();
    return {paper.width / kUnitsPerMillimetre, paper.height / kUnitsPerMillimetre};
  }
  return {config->GetInt32("MetaFile.XSize", 210), config->GetInt32("MetaFile.YSize", 297)};
}

Expected<PagePicture> MetafileExport::DrawPicture() {
  IQVContext& context = *services_.context;
  IPageWindow* window = context.GetPageWindow();
  if (window == nullptr)
    return std::unexpected(Error::Make(ErrorKind::WrongState, "no page to draw"));
  const geom::Size<int> size = PictureMillimetres();
  // The page window maps the metafile kind through the control flags: for this drawing they
  // give the size the keys ask for.
  ControlFlags& flags = context.GetControlFlags();
  struct Kept {
    int method = 0;
    int width = 0;
    int height = 0;
  };
  const Kept kept{flags.nMetaFileSizeMethod, flags.nMetaFilePageSizeXMM,
                  flags.nMetaFilePageSizeYMM};
  // Runs on each return below, failures included, so the page window never keeps the picture's
  // size for its later drawing.
  const auto restore = gsl::finally([&flags, kept] {
    flags.nMetaFileSizeMethod = kept.method;
    flags.nMetaFilePageSizeXMM = kept.width;
    flags.nMetaFilePageSizeYMM = kept.height;
  });
  // Even a picture of the paper's size goes in as plain millimetres, since PictureMillimetres has
  // already settled which size applies.
  flags.nMetaFileSizeMethod = 0;
  flags.nMetaFilePageSizeXMM = size.width;
  flags.nMetaFilePageSizeYMM = size.height;
  // An abort request left by an earlier print would otherwise still stand during this drawing.
  context.SetAbortPrint(false);
  // The order matters: white first, or it would cover the page, then the mapping, then the page
  // and its objects through that mapping. The device context ends with the call, before the
  // surface is finished or written.
  const auto draw = [&](gdi::Surface& surface) {
    surface.PaintWhite();
    gdi::DeviceContext dc(surface);
    window->SetWorld(dc);
    window->DoPage(dc);
    context.GetDisplayList().ShowObjects(dc);
  };
  PagePicture picture{{}, {}, size};
  // Declared outside the block below so that the file outlives the surface writing to it; the
  // block's end destroys the surface before the file is read.
  const auto svgFile = ScratchFile::Make(context, ".svg");
  if (!svgFile) return std::unexpected(svgFile.error());
  {
    auto svg = gdi::Surface::MakeSvg(svgFile->Path(), PixelsFor(size, kSvgDpi), kSvgDpi);
    if (!svg) return std::unexpected(svg.error());
    draw(**svg);
    (*svg)->Finish();
    // Checked after Finish, which writes out what is still pending, so that a failed write is seen
    // as well as a failed drawing.
    if (auto status = SurfaceStatus(**svg); !status) return std::unexpected(status.error());
  }
  auto svgBytes = ReadAll(svgFile->Path());
  if (!svgBytes) return std::unexpected(svgBytes.error());
  picture.svg = std::move(*svgBytes);

  auto image =
      gdi::Surface::MakeImage(PixelsFor(size, kPngDpi), kPngDpi, gdi::Surface::Kind::Metafile);
  if (!image) return std::unexpected(image.error());
  draw(**image);
  const auto pngFile = ScratchFile::Make(context, ".png");
  if (!pngFile) return std::unexpected(pngFile.error());
  if (auto written = (*image)->WritePng(pngFile->Path()); !written) {
    return std::unexpected(written.error());
  }
  auto pngBytes = ReadAll(pngFile->Path());
  if (!pngBytes) return std::unexpected(pngBytes.error());
  picture.png = std::move(*pngBytes);
  return picture;
}

// The target is replaced only once the drawing has succeeded, so a failure there leaves an
// existing file as it was. DrawPicture makes the PNG too, so an error in that half also stops the
// file.
Expected<void> MetafileExport::WriteFile(const fs::path& path) {
  auto picture = DrawPicture();
  if (!picture) return std::unexpected(picture.error());
  return FileUtils::ReplaceFileWith(path, picture->svg, ".svg");
}

void MetafileExport::CMWriteMetaFile() {
  IQVContext& context = *services_.context;
  BusyCursor busy(services_.showBusy);
  const auto config = context.GetConfig();
  if (config->GetBool("MetaFile.WriteToFile", false)) {
    const fs::path path = config->GetString("MetaFile.FileName", DefaultFileName().string());
    if (path.empty()) {
      ShowError("No folder of the user's own to write the page to: set MetaFile.FileName.",
                "Writing Meta File");
    } else if (auto written = WriteFile(path); !written) {
      QV_LOG_ERROR("could not write the page to {}: {}", path.string(),
                   written.error().description);
      ShowError(written.error().description, "Writing Meta File");
    }
  } else if (!clipboard_->Open()) {
    ShowError("Writing Meta File", "Error opening clipboard");
  } else {
    clipboard_->Empty();
    DoWMF();
    if (!clipboard_->Close())
      ShowError("Writing Meta File To Clipboard", "Error closing clipboard");
  }
  // Reached on each route, including after an error has been shown.
  BringScreenBack();
}

void MetafileExport::DoWMF() {
  auto picture = DrawPicture();
  if (!picture) {
    QV_LOG_ERROR("could not draw the page: {}", picture.error().description);
    ShowError(picture.error().description, std::string(constants::kProductName));
    return;
  }
  if (!clipboard_->PutPicture(std::move(*picture))) {
    ShowError("Writing Meta File", "Error putting data in clipboard");
  }
  // Needed for callers that come here directly; after CMWriteMetaFile it merely marks the same
  // things twice.
  BringScreenBack();
}

// The export left the display list built for the picture: the screen always gets its page
// back, whatever "MetaFile.RecalcPage" says.
void MetafileExport::BringScreenBack() {
  IQVContext& context = *services_.context;
  // Marked before the repaint is asked for, so that the repaint finds the list due for rebuilding.
  context.GetDisplayList().SetNeedsRebuild(true);
  if (IPageWindow* window = context.GetPageWindow()) window->Invalidate(false);
}

void MetafileExport::ShowError(const std::string& text, const std::string& caption) {
  services_.messageBox->Show(services_.owner, text, caption, kOk);
}

}  // namespace qv
