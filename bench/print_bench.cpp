// Printing through the print command, as the File menu's Print runs it: the largest file of
// the MIDI test set opened in the real main window, then every page printed to a PDF file
// through GTK's printing (the print dialog left out). Reports pages per second.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/print_bench [--runs N] [--keep PDF] [FILE]

#include <fmt/core.h>
#include <wx/app.h>
#include <wx/init.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "gui/frame/qvframewindow.h"
#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/foldermanager.h"
#include "support/pdfpages.h"
#include "support/queuedispatcher.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Answers for both the folder lookups and the user dialogs. Every folder lies under one root, so
// deleting that root clears them all, and both file dialogs return nothing at once, so no run
// waits for a person.
class TempPlatform final : public qv::io::IOSSpecific, public qv::IUserInteraction {
 public:
  explicit TempPlatform(fs::path root) : root_(std::move(root)) {}
  fs::path GetLocalAppDataFolder() override { return root_ / "config"; }
  fs::path GetUserMusicFolder() override { return root_ / "Music"; }
  fs::path GetExecutablePath() override { return root_ / "bin" / "quavermint"; }
  void ShowMessage(const std::string&) override {}
  std::optional<fs::path> SaveFileDialog(const std::string&, const fs::path&,
                                         const qv::io::FileFilterList&) override {
    return std::nullopt;
  }
  std::optional<fs::path> OpenFileDialog(const std::string&, const fs::path&,
                                         const qv::io::FileFilterList&) override {
    return std::nullopt;
  }

 private:
  fs::path root_;
};

// The largest piece of the MIDI test set (the one the import benchmark reads); the set's
// larger files by bytes are empty tracks made to test readers.
fs::path LargestTestFile() {
  const fs::path path = qv::test::TestDataDir() / "midi" / "tonejs-midi" / "bartok" /
                        "concerto_for_orchestra_1.mid";
  // An empty path stands for a missing test set; main turns it into a message and exit code 1.
  return fs::exists(path) ? path : fs::path{};
}

int PrintAndReport(const fs::path& file, int runs, const std::optional<fs::path>& keep) {
  const fs::path home = fs::temp_directory_path() / qv::FileUtils::RandomTempName();
  fs::create_directories(home);
  const fs::path config = home / "Quavermint.toml";
  // The stream is a temporary, closed at the end of this statement, so the settings are on disk
  // before Init is given their path.
  std::ofstream{config} << "[Directories]\nConfigFiles = \"" << qv::test::SourceDir().string()
                        << "/support\"\n[Configure]\nVersionNumberOfLastRun = \"4.0.192.0\"\n";
  // The objects from here to the dispatcher are handed on by pointer, so they are declared in this
  // scope and outlive the frame and the context, which are ended by hand below.
  qv::Notifier notifier;
  qv::test::RecordingMessageBox messageBox;
  TempPlatform platform{home};
  qv::io::FolderManager folders{&platform, &platform, platform.GetExecutablePath()};
  auto context = std::make_unique<qv::QVContext>();
  qv::test::QueueDispatcher dispatcher;
  const qv::StartupServices services{&notifier, nullptr, &messageBox, &folders, {}, {}};
  context->Init(config, services, std::nullopt, 0, qv::LoggingOptions{"off", "off", false, ""});
  auto* frame = new qv::QVFrameWindow(context.get(), context->GetRulerConstructor(), &dispatcher,
                                      file, Clock::now());
  frame->SetupWindow();
  frame->Show();
  // Handles the events waiting after Show, so that work is not counted in the first run.
  wxTheApp->Yield(true);
  const fs::path pdf = home / "score.pdf";
  // Set once for all runs: each prints to the same path, so the copy made for --keep comes from
  // the last one.
  frame->GetClipboardLayer()->GetDialogs().SetPrintFile(pdf);
  double best = 0;
  int pages = 0;
  for (int run = 0; run < runs; ++run) {
    const auto started = Clock::now();
    // The clock stops as soon as Run returns and the pages are counted from the finished PDF
    // afterwards, so counting costs the figure nothing.
    frame->GetCommandLayer()->GetCommands().Run(24337);
    const std::chrono::duration<double> took = Clock::now() - started;
    pages = qv::test::PdfPageCount(pdf);
    // For example, 40 pages in 2.5 s give 16 pages per second.
    const double rate = pages / took.count();
    best = std::max(best, rate);
    fmt::print("run {}: {} pages in {:.2f} s, {:.1f} pages/s\n", run + 1, pages, took.count(),
               rate);
  }
  fmt::print("{}: {} pages, best {:.1f} pages per second\n", file.filename().string(), pages, best);
  // Must come before the temporary home, which holds the PDF, is removed.
  if (keep) fs::copy_file(pdf, *keep, fs::copy_options::overwrite_existing);
  frame->Destroy();
  // wxWidgets puts off deleting a top-level window after Destroy; yielding lets that happen while
  // the context the frame points to still exists.
  wxTheApp->Yield(true);
  context.reset();
  std::error_code ignored;
  // With an error code passed, a failed removal does not throw and leaves the result as it is.
  fs::remove_all(home, ignored);
  return pages > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times printing to PDF through the print command"};
  int runs = 3;
  std::optional<fs::path> keep;
  fs::path file;
  app.add_option("--runs", runs, "prints of the file");
  app.add_option("--keep", keep, "a copy of the PDF printed");
  app.add_option("file", file, "the score or MIDI file (default: the largest test MIDI file)");
  CLI11_PARSE(app, argc, argv);
  if (file.empty()) file = LargestTestFile();
  if (file.empty()) {
    std::cerr << "no file to print\n";
    return 1;
  }
  // The last argument, 0, keeps a value the caller has already set. It has to be in place before
  // GTK starts.
  setenv("GSETTINGS_BACKEND", "memory", 0);
  // The toolkit gets the program name alone, so it never sees the options CLI11 has parsed.
  char* toolkitArgv[] = {argv[0], nullptr};
  int toolkitArgc = 1;
  // wxWidgets takes ownership of the application object. Its main loop is never run here: events
  // are handled in the Yield calls.
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(toolkitArgc, toolkitArgv) || !wxTheApp->CallOnInit()) {
    std::cerr << "no X display: run under xvfb-run\n";
    return 1;
  }
  const int result = PrintAndReport(file, runs, keep);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
