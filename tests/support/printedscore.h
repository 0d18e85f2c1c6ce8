#pragma once
// A score or MIDI file read, laid out for the printer and drawn page by page, as the program
// does it: a real context started without windows on a configuration in a temporary folder,
// the file kinds' readers, the page details over the ruler constructor, the display list and
// the PDF surface of the drawing layer (one PDF page per page, optionally a PNG per page).

#include <cairo.h>
#include <fmt/core.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/log.h"
#include "common/logger.h"
#include "drawing/basedevicecontext.h"
#include "drawing/windowscanvas.h"
#include "notifier/notifier.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "platform/gdi/surface.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/context/stavesizefit.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/font.h"
#include "qvcore/display/pagebuild.h"
#include "qvcore/display/pagetextmeasure.h"
#include "qvcore/display/printout.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/io/filefactory.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/iuserinteraction.h"
#include "qvcore/io/platformservices.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/layout/beamsystems.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/rulerconstructor.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/song.h"
#include "qvcore/model/songselector.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/records/autolayoutargs.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/symbols/ornament.h"
#include "support/headlesspagewindow.h"
#include "support/pictureink.h"

namespace qv::test {

class PrintedScore {
 public:
  using Device = graphics::OutputDeviceType;
  using Clock = std::chrono::steady_clock;

  struct Figures {
    int pages = 0;
    std::uint64_t notes = 0;
    std::uint64_t notesPrinted = 0;  // notes drawn on at least one page
    std::uint64_t notesHeld = 0;     // notes the song holds when printed
    bool pastPageLimit = false;      // the song runs past the last page the limit allows
    double readMs = 0;
    double autoLayoutMs = 0;
    double layoutMs = 0;
    double drawMs = 0;
  };

  // Page sizes are in the layout's units, 1270 to the inch.
  static constexpr int kUnitsPerInch = 1270;
  static constexpr geom::Size<int> kLetter{10795, 13970};
  static constexpr int kMargin = 635;
  static constexpr int kPdfDpi = 600;
  static constexpr int kPngDpi = 110;

  static constexpr int kDefaultPageLimit = 999;

  // maxPages: the page limit ("Limits.MaxNoOfPages") of the print job.
  explicit PrintedScore(int maxPages = kDefaultPageLimit)
      : platform_(root_.path),
        folders_(&platform_, &platform_, root_.path / "quavermint"),
        window_(&context_, &notifier_, &rulers_, PageTextMeasure()) {
    const auto configFile = root_.path / "Quavermint.toml";
    std::ofstream{configFile} << "[Limits]\nMaxNoOfPages = " << maxPages << "\n";
    // Read-only: the context never saves (and syncs) a configuration the job throws away.
    std::filesystem::permissions(configFile, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    context_.InitConfiguration(&notifier_, folders_, configFile);
    // Start-up logs at the configured level; no log file is set up here.
    spdlog::set_level(
        logger::LevelFromName(context_.GetConfig()->GetString("Logging.Level", "error")));
    context_.MakeOwnedObjects();
    context_.LoadDisplaySettings();
    context_.LoadLimits();
    context_.LoadDefaultFonts();
    context_.SetDisplayList(std::make_unique<DisplayList>(&context_, &notifier_));
    context_.MakePageDetailsAndLayout(&rulers_, [] { return PageTextMeasure(); });
    context_.SetupNewDocument();
    context_.SetPageWindow(&window_);
    context_.GetPageSize().SetPaperSize(kLetter);
    context_.GetPageSize().SetMargins({kMargin, kMargin, kMargin, kMargin});
  }
  PrintedScore(const PrintedScore&) = delete;
  PrintedScore& operator=(const PrintedScore&) = delete;

  // Reads the file with the reader of its kind; the reason when the reader refuses it.
  std::optional<std::string> Read(const std::filesystem::path& path) {
    const auto started = Clock::now();
    const bool score = io::FileTypeFromExtension(path) != io::kMidiFile;
    const auto reader = io::MakeFileReader(score, &context_, "Quavermint Solo");
    auto factory = [this]() -> std::shared_ptr<ISong> { return NewSong(); };
    // As the file commands load: nothing read is recorded for undo.
    context_.GetUndoManager()->Enable(false);
    const io::ReadResult read = reader->LoadFile(path, factory, 0, 0, false, nullptr);
    importReport_ = reader->GetImportReport();
    context_.GetUndoManager()->Enable(true);
    figures_.readMs = MsSince(started);
    if (!read.Succeeded()) {
      return fmt::format("the {} reader refused the file: {}", score ? "score" : "MIDI",
                         read.error ? read.error->description : "no song");
    }
    // As the file commands open a MIDI file: staves small enough for a system to fit a page.
    if (!score) FitStaveSizeToPage(context_, *read.song);
    Open(read.song);
    figures_.notes = read.counts.contains("Note") ? read.counts.at("Note") : 0;
    return std::nullopt;
  }

  // An empty song of the context, to be filled and then opened.
  std::shared_ptr<ISong> NewSong() {
    return MakeSong(&context_, &notifier_, context_.GetUndoManager(), *context_.GetConfig(),
                    context_.GetCrotchetDuration());
  }

  // The song becomes the context's as a file read does.
  void Open(const std::shared_ptr<ISong>& song) {
    song->SetCurrentTrack(bl::TrackListUtils::First(song->GetTracks()));
    context_.SetSong(song);
    context_.GetPageDetails().InvalidateFrom(0);
    bl::BeamSystems::LayOutAndKeepAllOnOneSystem(context_);
    // As the file commands do after an open: note heads sized by the line gap.
    context_.SetHeadWidth(static_cast<int>(context_.GetLineGap() * 1.3));
  }

  // The auto layout job over the whole song with the options its dialog starts with, as the
  // Auto Layout command runs it after OK: new rests go into the song, a refused beam is logged.
  void AutoLayout() {
    const auto started = Clock::now();
    const auto song = context_.GetSong();
    SongSelector::SelectAll(*song);
    const records::AutoLayoutArgs defaults;
    const auto meter = bl::TimeSigUtils::DefaultMeter(&context_);
    const bool doubleDotted = context_.GetDisplaySettings().allowDoubleDottedNotes == 1;
    auto addRest = [this, song](const std::shared_ptr<Track>& track,
                                const std::shared_ptr<Stave>& stave, Tick tick, NotePitch pitch,
                                SymbolIndex code) {
      auto rest = MakeOrnament(&context_, song, &notifier_, context_.GetUndoManager(), track, stave,
                               tick, pitch.step, code);
      song->AddToList(rest);
      return rest;
    };
    auto refuseBeam = [](int kind) {
      QV_LOG_WARN("auto layout: beam refused ({})", kind);
      return false;
    };
    MakeAutoLayout(song, context_.GetCrotchetDuration(), meter.numerator, meter.denominator,
                   context_.GetNoteDurationNames(), &defaults, doubleDotted, addRest, refuseBeam)
        ->Execute();
    bl::BeamSystems::LayOutAndKeepAllOnOneSystem(context_);
    song->GetSelectList().DeselectAll();
    context_.GetPageDetails().InvalidateFrom(0);
    figures_.autoLayoutMs = MsSince(started);
  }

  // The print job's page count; 0 when nothing can be laid out.
  int CountPages() {
    const auto started = Clock::now();
    printout_.emplace(&context_);
    figures_.pages = std::max(printout_->CountPages(), 0);
    const auto song = context_.GetSong();
    const Tick last = song ? std::max<Tick>(song->GetEndOfSongTick() - 1, 0) : 0;
    figures_.pastPageLimit = context_.GetPageDetails().LastPageForTick(Device::Printer, last) < 0;
    figures_.layoutMs = MsSince(started);
    return figures_.pages;
  }

  // Draws every counted page into the PDF, and to "page-N.png" files in pngDir when given.
  void Print(const std::filesystem::path& pdf, const std::optional<std::filesystem::path>& pngDir) {
    const auto started = Clock::now();
    auto surface = Expect(gdi::Surface::MakePdf(pdf, PaperPixels(kPdfDpi), kPdfDpi));
    DrawCountedPages([&](int page) {
      {
        gdi::DeviceContext dc(*surface);
        printout_->PrintPage(page, dc);
      }
      cairo_show_page(surface->Cairo());
      if (pngDir) WritePng(*pngDir / ("page-" + std::to_string(page) + ".png"));
    });
    surface->Finish();
    figures_.drawMs = MsSince(started);
  }

  // Every counted page drawn onto an image at dpi instead of a PDF, the notes printed counted:
  // what reaches a page, found quicker than by Print.
  void PrintOnImages(int dpi) {
    const auto started = Clock::now();
    DrawCountedPages([&](int page) { PrintPageImage(page, dpi); });
    figures_.drawMs = MsSince(started);
  }

  // One counted page drawn onto a white image at dpi as the printer draws it; with holdBack
  // false every shape is painted as it comes instead of in runs.
  std::unique_ptr<gdi::Surface> PrintPageImage(int page, int dpi, bool holdBack = true) {
    auto image = Expect(gdi::Surface::MakeImage(PaperPixels(dpi), dpi, Device::Printer));
    image->Pending().SetHoldBack(holdBack);
    {
      gdi::DeviceContext dc(*image);
      printout_->PrintPage(page, dc);
    }
    return image;
  }

  // A counted page's display objects built as the printer builds them, nothing drawn: the
  // display list then holds the page.
  void BuildCountedPage(int page) {
    context_.GetPageDetails().GotoPage(Device::Printer, page);
    context_.SetCurrentPage(page);
    const PageRange range = context_.GetPageDetails().GetPage(page);
    BuildPage(context_, notifier_, rulers_, Device::Printer, range.startTick, PageTextMeasure());
  }

  // Page 1 drawn as the printer draws it, without counting the pages first: what opening a
  // file shows before anything else is asked of it.
  std::unique_ptr<gdi::Surface> PrintFirstPage(int dpi) {
    printout_.emplace(&context_);
    return PrintPageImage(1, dpi);
  }

  // The pixels one part of the page last drawn inks at dpi when it is drawn alone, where the
  // page draws it; looked for within `reach` page units of the part's box.
  Ink InkOfPart(IDisplayable& part, int dpi, int reach) {
    auto image = Expect(gdi::Surface::MakeImage(PaperPixels(dpi), dpi, Device::Printer));
    {
      gdi::DeviceContext dc(*image);
      window_.SetWorld(dc);
      graphics::win::BaseDeviceContext saver(&dc);
      saver.SetBkMode(gdi::TRANSPARENT);
      saver.SetTextAlign(gdi::TA_BASELINE, Device::Printer);
      graphics::win::WindowsCanvas canvas(dc);
      part.DrawObject(canvas);
    }
    const auto box = part.GetRect();
    auto pixel = [dpi](int units) { return units * dpi / kUnitsPerInch; };
    return InkIn(*image, {pixel(std::min(box.left, box.right) - reach),
                          pixel(std::min(box.top, box.bottom) - reach),
                          pixel(std::max(box.left, box.right) + reach) + 1,
                          pixel(std::max(box.top, box.bottom) + reach) + 1});
  }

  [[nodiscard]] const Figures& GetFigures() const { return figures_; }
  // What the last file read held that could not be kept, as the user is told it.
  [[nodiscard]] const std::vector<std::string>& ImportReport() const { return importReport_; }
  [[nodiscard]] QVContext& Context() { return context_; }

 private:
  // Removed after the context is gone.
  struct TempFolder {
    TempFolder() : path(std::filesystem::temp_directory_path() / FileUtils::RandomTempName()) {
      std::filesystem::create_directories(path);
    }
    ~TempFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
  };

  // Folders inside the temporary folder; no dialog is ever answered.
  class TempPlatform final : public io::IOSSpecific, public IUserInteraction {
   public:
    explicit TempPlatform(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path GetLocalAppDataFolder() override { return root_; }
    std::filesystem::path GetUserMusicFolder() override { return root_; }
    std::filesystem::path GetExecutablePath() override { return root_ / "quavermint"; }
    void ShowMessage(const std::string&) override {}
    std::optional<std::filesystem::path> SaveFileDialog(const std::string&,
                                                        const std::filesystem::path&,
                                                        const io::FileFilterList&) override {
      return std::nullopt;
    }
    std::optional<std::filesystem::path> OpenFileDialog(const std::string&,
                                                        const std::filesystem::path&,
                                                        const io::FileFilterList&) override {
      return std::nullopt;
    }

   private:
    std::filesystem::path root_;
  };

  template <typename T>
  static T Expect(Expected<T> value) {
    if (!value) throw std::runtime_error(value.error().description);
    return std::move(*value);
  }
  static double MsSince(Clock::time_point started) {
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  }

  geom::Size<int> PaperPixels(int dpi) {
    const auto paper = context_.GetPageSize().GetPaperSize();
    return {paper.width * dpi / kUnitsPerInch, paper.height * dpi / kUnitsPerInch};
  }

  // Draws every counted page with drawPage and counts the notes drawn on some page.
  void DrawCountedPages(const std::function<void(int page)>& drawPage) {
    std::unordered_set<const MusicObjectImpl*> printed;
    for (int page = 1; page <= figures_.pages && printout_->HasPage(page); ++page) {
      drawPage(page);
      CollectNotes(printed);
    }
    figures_.notesPrinted = printed.size();
    figures_.notesHeld = NotesHeld();
  }

  // The notes of the song's note list.
  std::uint64_t NotesHeld() const {
    const auto song = context_.GetSong();
    if (!song) return 0;
    return static_cast<std::uint64_t>(
        std::ranges::count_if(song->GetNoteList(), [](const auto& entry) {
          return entry.second->GetObjectClass() == static_cast<int>(ObjectClass::Note);
        }));
  }

  // The notes among the display objects of the page just printed.
  void CollectNotes(std::unordered_set<const MusicObjectImpl*>& notes) {
    const auto* list = dynamic_cast<const DisplayList*>(&context_.GetDisplayList());
    if (list == nullptr) return;
    for (const auto& shown : list->GetObjects()) {
      const auto object = shown->GetObject();
      if (object && static_cast<const IPersistable&>(*object).GetObjectClass() ==
                        static_cast<int>(ObjectClass::Note)) {
        notes.insert(object.get());
      }
    }
  }

  void WritePng(const std::filesystem::path& path) {
    auto image = Expect(gdi::Surface::MakeImage(PaperPixels(kPngDpi), kPngDpi, Device::Printer));
    {
      gdi::DeviceContext dc(*image);
      window_.SetWorld(dc);
      context_.GetDisplayList().ShowObjects(dc);
    }
    const auto written = image->WritePng(path);
    if (!written) throw std::runtime_error(written.error().description);
  }

  TempFolder root_;
  TempPlatform platform_;
  Notifier notifier_;
  io::FolderManager folders_;
  RulerConstructor rulers_;
  QVContext context_;
  HeadlessPageWindow window_;
  std::optional<Printout> printout_;
  Figures figures_;
  std::vector<std::string> importReport_;
};

}  // namespace qv::test
