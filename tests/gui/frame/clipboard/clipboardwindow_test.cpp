// The clipboard, picture, printing and auto-layout commands in the real frame over a started
// context, as the program runs them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/frame/qvframewindow.h"
#include "gui/frame/toolkitclipboard.h"
#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/frame/autolayoutcommand.h"
#include "qvcore/frame/clipboardcommands.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/song.h"
#include "qvcore/model/songselector.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/outputdevicetype.h"
#include "support/generatedmidi.h"
#include "support/modalanswers.h"
#include "support/pdfpages.h"
#include "support/runningframe.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Environment variable that marks a process as the pasting side of the two-program test. Its value
// is the path of the file where that process writes its note count.
constexpr const char* kChildResult = "QV_CLIPBOARD_PASTE_RESULT";

// A format-0 MIDI file in 4/4: a C major scale in crotchets (480 ticks), `times` over.
void WriteScales(const fs::path& path, int times) {
  // The track is built in memory first, because its length has to be written ahead of its bytes.
  // One pass of the loop adds eight notes, so 40 passes give 320.
  std::string track = {0x00, '\xff', 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};
  for (int i = 0; i < times; ++i) {
    for (const int key : {60, 62, 64, 65, 67, 69, 71, 72}) {
      track += {0x00, '\x90', static_cast<char>(key), 0x64};
      // The delta 83 60 is a variable-length number: 3 * 128 + 96 = 480, one crotchet. The next
      // note starts with delta 0, so the notes follow each other without gaps.
      track += {'\x83', 0x60, '\x80', static_cast<char>(key), 0x40};
    }
  }
  track += {0x00, '\xff', 0x2f, 0x00};
  // Taken after the end-of-track event is added, since the chunk length covers that too.
  const auto size = static_cast<std::uint32_t>(track.size());
  std::ofstream out{path, std::ios::binary};
  // The length 14 is needed because the header holds zero bytes; without it the string would stop
  // after "MThd". The track length follows with its high byte first, as MIDI files require.
  out << std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xe0", 14) << "MTrk"
      << static_cast<char>(size >> 24) << static_cast<char>(size >> 16)
      << static_cast<char>(size >> 8) << static_cast<char>(size) << track;
}

// Picks the notes out of the song's list, which may hold other objects, and orders them by tick.
// Notes on the same tick come in no fixed order. The shared pointers keep the objects alive if the
// song drops them later.
std::vector<std::shared_ptr<MusicObjectImpl>> Notes(const ISong& song) {
  std::vector<std::shared_ptr<MusicObjectImpl>> notes;
  for (const auto& [key, element] : song.GetNoteList()) {
    auto object = std::dynamic_pointer_cast<MusicObjectImpl>(element);
    if (object && object->GetObjectType() == static_cast<int>(ObjectType::Note)) {
      notes.push_back(object);
    }
  }
  std::ranges::sort(notes, {}, [](const auto& note) { return note->GetTick(); });
  return notes;
}

// Ascending, so front() is the earliest note and back() the start of the latest one.
std::vector<Tick> NoteTicks(const ISong& song) {
  std::vector<Tick> ticks;
  for (const auto& note : Notes(song)) ticks.push_back(note->GetTick());
  return ticks;
}

// A clipboard that cannot be opened, lacks the format or fails to deliver gives an empty result,
// so callers test for empty alone. The bytes are copied out before the data object goes, and the
// locker closes the clipboard on each way out.
std::vector<std::uint8_t> ClipboardBytes(const char* format) {
  const wxClipboardLocker locker;
  if (!locker || !wxTheClipboard->IsSupported(wxDataFormat(format))) return {};
  wxCustomDataObject data{wxDataFormat(format)};
  if (!wxTheClipboard->GetData(data)) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data.GetData());
  return {bytes, bytes + data.GetSize()};
}

// The SVG root's width and height in millimetres (Cairo writes points).
std::pair<double, double> SvgMillimetres(const std::string& svg) {
  const std::regex size(R"re(<svg[^>]*width="([0-9.]+)(pt)?"[^>]*height="([0-9.]+)(pt)?")re");
  std::smatch match;
  // Text without a matching root gives 0 by 0, which fails the size checks instead of throwing.
  if (!std::regex_search(svg, match, size)) return {0, 0};
  // A point is 1/72 inch and an inch 25.4 mm, so a width of 595.28 points comes to 210 mm.
  constexpr double kMillimetresPerPoint = 25.4 / 72;
  return {std::stod(match[1]) * kMillimetresPerPoint, std::stod(match[3]) * kMillimetresPerPoint};
}

// Width and height from a PNG's header.
std::pair<int, int> PngPixels(const std::vector<std::uint8_t>& png) {
  // The signature, chunk length and chunk type take 16 bytes, then come width and height with four
  // bytes each, so anything under 24 bytes cannot hold both.
  if (png.size() < 24) return {0, 0};
  // PNG stores its numbers with the high byte first.
  const auto word = [&png](std::size_t at) {
    return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
  };
  return {word(16), word(20)};
}

// Stands in for the dialogs of the clipboard and auto-layout commands. It shows nothing, notes
// what it was asked to open, and lets the tests read that afterwards.
class RecordingDialogs final : public ClipboardCommands::IDialogs,
                               public AutoLayoutCommand::IDialogs {
 public:
  // The progress box writes into the owner's list, so its texts can still be read after the
  // command has destroyed the box. The owner must outlive it.
  class Box final : public IProcessDlg {
   public:
    explicit Box(std::vector<std::string>& texts) : texts_(texts) {}
    void SetText(const std::string& text) override { texts_.push_back(text); }
    void PostProgress(std::intptr_t, std::intptr_t) override {}
    // Passing true makes this return quietly when a yield is already running, instead of raising
    // an assertion.
    void PumpMessages() override { wxTheApp->Yield(true); }

   private:
    std::vector<std::string>& texts_;
  };

  bool RunReplicate(records::ReplicateArgs&) override { return false; }
  // Accepts without changing the filters, so what follows depends on the command alone.
  bool RunPasteSpecial(const std::vector<std::string>&, FilterList&, FilterList::Type set,
                       const std::string& caption) override {
    sets.push_back(set);
    captions.push_back(caption);
    return true;
  }
  void ShowCopyingBox(const std::string&) override {}
  void HideCopyingBox() override {}
  bool RunAutoLayout(records::AutoLayoutArgs& args) override {
    resolutions = args.resolutions.strings;
    // Switches beaming on, so that the test can look for its progress text and for the stored
    // setting.
    args.AutoBeam = true;
    return true;
  }
  std::unique_ptr<IProcessDlg> OpenProgressBox() override { return std::make_unique<Box>(texts); }

  std::vector<FilterList::Type> sets;
  std::vector<std::string> captions;
  std::vector<std::string> resolutions;
  std::vector<std::string> texts;
};

// Runs commands in a real frame and reads the results from the song, the undo history and the
// clipboard. The tests call Start before the helpers, which reach through the context and the
// frame.
class ClipboardWindowTest : public test::RunningFrameTest {
 protected:
  IConfig& Config() { return *context->GetConfig(); }
  ISong& Song() { return *context->GetSong(); }
  bool Run(int command) { return frame->GetCommandLayer()->GetCommands().Run(command); }
  gui::ClipboardCommandLayer& Layer() { return *frame->GetClipboardLayer(); }
  // Writes the marker into the edit state directly, without going through the page window.
  void SetMarker(Tick tick) { context->GetEditState().markerPosition.tick = tick; }
  Tick Crotchet() { return context->GetCrotchetDuration(); }
  // Bars count from 0. In 4/4, BarStart(1) is four crotchets in, where the fifth note of the scale
  // stands.
  Tick BarStart(Bar bar) {
    return bl::TimeSigUtils::TickForBar(Song().GetGlobalsList(), bar, Crotchet(), 4, 4);
  }
  // Replaces the selection with up to count notes, taken in tick order from index from. A range
  // past the last note is cut short.
  void SelectNotes(std::size_t from, std::size_t count) {
    Song().GetSelectList().DeselectAll();
    const auto notes = Notes(Song());
    for (std::size_t i = from; i < from + count && i < notes.size(); ++i) {
      Song().GetSelectList().Add(notes[i]);
    }
  }
  // The earliest tick stored on the clipboard, as a fresh song reads it at tick 0.
  std::optional<Tick> FirstStoredTick() {
    // The clipboard holds the program's own score format, so the file reader can load it into a
    // separate song and the open one stays as it is.
    const std::vector<std::uint8_t> bytes = ClipboardBytes(gui::kClipboardFormatName);
    QV2FileReader reader(context.get(), "Quavermint Solo");
    IUndoManager* undo = context->GetUndoManager();
    // Loading must not add steps to the shared undo history, which the fixture's song uses as
    // well. It is switched on again before the result is examined, so a failed read does not leave
    // it off.
    undo->Enable(false);
    const io::ReadResult read = reader.LoadBytes(
        bytes,
        [this, undo]() -> std::shared_ptr<ISong> {
          return MakeSong(context.get(), &notifier, undo, Config(), Crotchet());
        },
        0, 0, false, nullptr);
    undo->Enable(true);
    if (!read.Succeeded()) return std::nullopt;
    return read.song->GetFirstObjectTick();
  }
  IUndo& Undo() { return context->GetUndoManager()->GetUndo(); }

  // Written while the fixture is built, which works because folder belongs to the base class and
  // is ready by then.
  fs::path midiFile = [this] {
    const fs::path path = folder.path / "scale.mid";
    WriteScales(path, 1);
    return path;
  }();
  // Collects the texts of modal messages for the whole test; an empty list is how a test sees that
  // nothing was reported.
  test::ModalAnswers answers;
};

TEST_F(ClipboardWindowTest, CopyThenPasteAtTheMarkerIsOneUndoStep) {
  Start(midiFile);
  ASSERT_EQ(Notes(Song()).size(), 8U);
  SelectNotes(0, 8);
  Run(cmd::Copy);
  EXPECT_FALSE(ClipboardBytes(gui::kClipboardFormatName).empty());
  EXPECT_TRUE(frame->GetCommandLayer()->GetHost().ClipboardHoldsScore());
  // The marker placed on the page as the pointer tool places it.
  const Tick at = BarStart(1);
  frame->GetPageWindow().SetMarkerPosBP(at, 72, Song().GetStaves().front(), true);
  Run(cmd::Paste);
  const std::vector<Tick> ticks = NoteTicks(Song());
  ASSERT_EQ(ticks.size(), 16U);
  // Bar 1 already had the scale's fifth note, and the first pasted note lands on the same tick,
  // hence two.
  EXPECT_EQ(std::ranges::count(ticks, at), 2);
  EXPECT_EQ(ticks.back(), at + 7 * Crotchet());
  EXPECT_EQ(Undo().GetUndoName(), "Paste");
  // One Undo has to take away all eight pasted notes, and one Redo has to bring them back.
  Run(cmd::Undo);
  EXPECT_EQ(Notes(Song()).size(), 8U);
  Run(cmd::Redo);
  EXPECT_EQ(Notes(Song()).size(), 16U);
  // The clipboard keeps its data: a second paste adds the same notes again.
  SetMarker(BarStart(6));
  Run(cmd::Paste);
  EXPECT_EQ(Notes(Song()).size(), 24U);
}

// Adds nothing to the fixture; it gives the stave limit test a suite name of its own to run by.
class ClipboardStaveLimitTest : public ClipboardWindowTest {};

// A score file numbers 256 staves: a copy across more is refused with the reason, the
// clipboard keeping what it held, where it used to store them all and paste back 256.
TEST_F(ClipboardStaveLimitTest, ACopyAcrossMoreStavesThanAFileNumbersIsRefused) {
  const fs::path many = folder.path / "many.mid";
  // One track more than the limit. Each stave carries one note, so the number of selected notes
  // sets how many staves a copy touches.
  const std::vector<std::uint8_t> bytes = test::ManyTrackFile(257);
  std::ofstream(many, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  Start(many);
  ASSERT_EQ(Song().GetStaves().size(), 257U);
  // Exactly at the limit, this copy must succeed without a message. Its bytes are then the
  // reference for what the refused copy has to leave in place.
  SelectNotes(0, 256);
  Run(cmd::Copy);
  const std::vector<std::uint8_t> held = ClipboardBytes(gui::kClipboardFormatName);
  ASSERT_FALSE(held.empty());
  EXPECT_TRUE(answers.texts.empty());
  SelectNotes(0, 257);
  Run(cmd::Copy);
  ASSERT_EQ(answers.texts.size(), 1U);
  EXPECT_EQ(answers.texts[0],
            "Nothing was copied: the copy spans 257 staves and a score file holds at most 256.");
  EXPECT_EQ(ClipboardBytes(gui::kClipboardFormatName), held);
  // Cut meets the same refusal and adds a second message, and the notes must stay in the song.
  Run(cmd::Cut);
  EXPECT_EQ(answers.texts.size(), 2U);
  EXPECT_EQ(Notes(Song()).size(), 257U) << "nothing is cut that was not copied";
}

// The stored tick is the first selected note minus the base. The selection starts at crotchet 2,
// so a marker at 1 gives 2 - 1 = 1, and the selection's own start gives 0. A marker at 5 lies
// behind the first note and the selection start is used again. In the first row the setting
// overrides a marker that would otherwise count.
TEST_F(ClipboardWindowTest, TheCopysBaseTickIsTheSelectionStartOrTheMarker) {
  Start(midiFile);
  struct Case {
    const char* name;
    int lowestSelectedBeat;
    Tick marker;    // crotchets
    Tick expected;  // crotchets
  };
  // The selection starts on the third crotchet.
  for (const Case& row : {Case{"selection start", 1, 1, 0}, Case{"marker", 0, 1, 1},
                          Case{"marker after the selection", 0, 5, 0}}) {
    SCOPED_TRACE(row.name);
    Config().SetInt32("Modes.CopyUsingLowestSelectedBeat", row.lowestSelectedBeat);
    SetMarker(row.marker * Crotchet());
    SelectNotes(2, 6);
    Run(cmd::Copy);
    EXPECT_EQ(FirstStoredTick(), row.expected * Crotchet());
  }
}

// Cutting takes the first four notes, so the earliest one left is at crotchet 4. Pasting at 0 must
// bring a note back to tick 0 and the count back to eight.
TEST_F(ClipboardWindowTest, CutUndoesAsClear) {
  Start(midiFile);
  SelectNotes(0, 4);
  Run(cmd::Cut);
  EXPECT_EQ(Notes(Song()).size(), 4U);
  EXPECT_EQ(Undo().GetUndoName(), "Clear");
  SetMarker(0);
  Run(cmd::Paste);
  EXPECT_EQ(NoteTicks(Song()).front(), 0);
  EXPECT_EQ(Notes(Song()).size(), 8U);
}

TEST_F(ClipboardWindowTest, PasteSpecialUsesItsSetAndTheFilterCommandsOnlyEditTheSets) {
  Start(midiFile);
  RecordingDialogs dialogs;
  gui::ToolkitClipboard clipboard;
  auto& layer = Layer();
  // A command object of the test's own, so that it can be given the recording dialogs. It works on
  // the frame's context, so its edits show up in the same song and undo history.
  ClipboardCommands commands(
      {context.get(), &notifier, &messageBox,
       &frame->GetCommandLayer()->GetCommands().GetDisplayUpdates(), nullptr, nullptr, nullptr},
      &dialogs, &clipboard, &layer.GetMetafileExport(),
      &frame->GetCommandLayer()
           ->GetCommands()
           .GetEditCommands()
           .GetTransformCommands()
           .GetRegionCommands(),
      nullptr);
  SelectNotes(0, 2);
  commands.CMCopy();
  SetMarker(BarStart(3));
  commands.CMPasteSpecial();
  commands.CMMidiFilters();
  commands.CMFileSaveAsSpecial();
  EXPECT_EQ(dialogs.sets, (std::vector{FilterList::Type::PasteSpecial, FilterList::Type::Default,
                                       FilterList::Type::FileOut}));
  EXPECT_EQ(dialogs.captions,
            (std::vector<std::string>{"Paste Special", "Set Filters", "Save As Special"}));
  // Eight notes plus the two pasted. The two filter commands ran after the paste and must have
  // added neither notes nor an undo step.
  EXPECT_EQ(Notes(Song()).size(), 10U);
  EXPECT_EQ(Undo().GetUndoName(), "Paste");
}

TEST_F(ClipboardWindowTest, ReplicateThreeTimesIsOneUndoStep) {
  Start(midiFile);
  SelectNotes(0, 4);
  Run(cmd::Copy);
  const Tick from = BarStart(2);
  SetMarker(from);
  // Three copies of a four-note bar go to bars 2, 3 and 4, past the two bars of the scale. That
  // makes 8 + 3 * 4 = 20 notes, with one on each of those bar starts.
  Layer().GetClipboardCommands().Replicate(1, 0, 3);
  const std::vector<Tick> ticks = NoteTicks(Song());
  ASSERT_EQ(ticks.size(), 20U);
  for (const Bar bar : {2, 3, 4}) {
    EXPECT_EQ(std::ranges::count(ticks, BarStart(bar)), 1) << bar;
  }
  // The last copy's fourth note starts three crotchets into bar 4.
  EXPECT_EQ(ticks.back(), BarStart(4) + 3 * Crotchet());
  EXPECT_EQ(Undo().GetUndoName(), "Replicate");
  Run(cmd::Undo);
  EXPECT_EQ(Notes(Song()).size(), 8U);
  EXPECT_NE(Undo().GetUndoName(), "Replicate");
}

TEST_F(ClipboardWindowTest, CtrlWWritesTheWholePageAsAnSvgFile) {
  const fs::path svg = folder.path / "page.svg";
  Start(midiFile, "[MetaFile]\nWriteToFile = true\nFileName = \"" + svg.string() + "\"\n");
  // Cleared first, so that the check at the end proves the command itself asked for the rebuild.
  context->GetDisplayList().SetNeedsRebuild(false);
  Run(cmd::WriteMetaFile);
  ASSERT_TRUE(fs::exists(svg));
  std::stringstream text;
  text << std::ifstream(svg).rdbuf();
  const auto [width, height] = SvgMillimetres(text.str());
  // The page is A4, 210 by 297 mm; the tolerance allows for the rounding of the points in the
  // file.
  EXPECT_NEAR(width, 210, 0.1);
  EXPECT_NEAR(height, 297, 0.1);
  // Staves and notes are drawn as paths, the title as glyphs.
  EXPECT_GT(std::ranges::count(text.str(), '<'), 50);
  EXPECT_TRUE(context->GetDisplayList().NeedsRebuild());
  EXPECT_TRUE(answers.texts.empty());
}

TEST_F(ClipboardWindowTest, AnSvgThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  // The folder "missing" is never created, so the write has to fail, and the command must not
  // create the folder to make it work.
  const fs::path svg = folder.path / "missing" / "page.svg";
  Start(midiFile, "[MetaFile]\nWriteToFile = true\nFileName = \"" + svg.string() + "\"\n");
  Run(cmd::WriteMetaFile);
  EXPECT_FALSE(fs::exists(svg));
  EXPECT_FALSE(fs::exists(svg.parent_path()));
  ASSERT_EQ(answers.texts.size(), 1U);
  EXPECT_EQ(answers.texts[0], "cannot create a file in " + svg.parent_path().string() +
                                  ": No such file or directory");
}

TEST_F(ClipboardWindowTest, ThePagePictureOnTheClipboardTakesTheConfiguredSize) {
  struct Case {
    const char* name;
    const char* toml;
    double width;
    double height;
  };
  Start(midiFile);
  // The row with the paper's size has to come first: the settings written for the second row stay
  // in the same configuration.
  for (const Case& row : {Case{"the paper's", "", 210, 297}, Case{"given", "", 100, 50}}) {
    SCOPED_TRACE(row.name);
    if (row.width == 100) {
      Config().SetInt32("MetaFile.SizeMethod", 0);
      Config().SetInt32("MetaFile.XSize", 100);
      Config().SetInt32("MetaFile.YSize", 50);
    }
    Run(cmd::WriteMetaFile);
    const std::vector<std::uint8_t> svg = ClipboardBytes("image/svg+xml");
    const auto [width, height] = SvgMillimetres(std::string(svg.begin(), svg.end()));
    EXPECT_NEAR(width, row.width, 0.1);
    EXPECT_NEAR(height, row.height, 0.1);
    const auto [pixelsWide, pixelsHigh] = PngPixels(ClipboardBytes("image/png"));
    // The picture has 150 pixels to the inch: 210 / 25.4 * 150 is about 1240 pixels, and 100 mm
    // comes to about 591. One pixel either way is allowed for rounding.
    EXPECT_NEAR(pixelsWide, row.width / 25.4 * 150, 1);
    EXPECT_NEAR(pixelsHigh, row.height / 25.4 * 150, 1);
  }
}

using PictureScratchFiles = ClipboardWindowTest;

// Cairo writes the picture by its path: into a folder of the user's alone, never the shared
// temporary folder, and nothing of it stays.
TEST_F(PictureScratchFiles, ThePictureIsDrawnInTheUsersOwnFolderAndLeavesNothingThere) {
  Start(midiFile);
  Run(cmd::WriteMetaFile);
  EXPECT_FALSE(ClipboardBytes("image/svg+xml").empty());
  EXPECT_FALSE(ClipboardBytes("image/png").empty());
  EXPECT_TRUE(answers.texts.empty());
  const fs::path scratch = context->GetFolderManager().GetScratchFolder();
  ASSERT_FALSE(scratch.empty());
  ASSERT_TRUE(fs::is_directory(scratch));
  // Read, write and search for the owner and nothing for group or others; an extra bit would fail
  // as well as a missing one.
  EXPECT_EQ(fs::status(scratch).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(scratch));
}

TEST_F(ClipboardWindowTest, AutoLayoutShowsItsStepsAndLeavesOneUndoStep) {
  Start(midiFile);
  RecordingDialogs dialogs;
  FrameCommands& frameCommands = frame->GetCommandLayer()->GetCommands();
  std::vector<bool> running;
  AutoLayoutCommand command(
      {context.get(), &notifier, &messageBox, &frameCommands.GetDisplayUpdates(), nullptr, nullptr,
       nullptr},
      &dialogs,
      [&](bool on) {
        // Notes the change and passes it on to the frame, so the frame is still told that an
        // operation is running.
        running.push_back(on);
        frameCommands.SetOperationRunning(on);
      },
      nullptr);
  SongSelector::SelectAll(Song());
  // Kept so that the test can tell whether a single Undo returns to the step before the layout.
  const std::string before = Undo().GetUndoName();
  const std::size_t notes = Notes(Song()).size();
  command.CMAutoLayout();
  ASSERT_FALSE(dialogs.texts.empty());
  EXPECT_EQ(dialogs.texts.front(), "Initialising...");
  EXPECT_NE(std::ranges::find(dialogs.texts, "Beaming notes..."), dialogs.texts.end());
  EXPECT_FALSE(dialogs.resolutions.empty());
  // Switched on once and off once, so the frame is not left marked as busy.
  EXPECT_EQ(running, (std::vector{true, false}));
  EXPECT_EQ(Undo().GetUndoName(), "Auto Layout");
  EXPECT_TRUE(Config().GetBool("Dialogs.AutoLayout.AutoBeam", false));
  EXPECT_TRUE(context->GetDisplayList().NeedsRebuild());
  Run(cmd::Undo);
  EXPECT_EQ(Undo().GetUndoName(), before);
  EXPECT_EQ(Notes(Song()).size(), notes);
}

TEST_F(ClipboardWindowTest, PrintingToAFileGivesThePagesOnScreenEvenAfterACancelledCopy) {
  const fs::path longer = folder.path / "long.mid";
  // Forty scales of two bars make 80 bars, enough for more than one page; the assertion below
  // makes sure of it, as a single page would prove little.
  WriteScales(longer, 40);
  Start(longer);
  // The last tick before the end of the song, so the page found for it is the last one with music.
  const Tick last = Song().GetEndOfSongTick() - 1;
  const int onScreen =
      context->GetPageDetails().LastPageForTick(graphics::OutputDeviceType::Display, last);
  ASSERT_GT(onScreen, 1);
  const fs::path pdf = folder.path / "score.pdf";
  Layer().GetDialogs().SetPrintFile(pdf);
  // Cancel in the "Copying to Clipboard" box aborts that output only.
  Layer().GetPrintCommands().WMAbortPrint();
  // The abort set just before must not carry over: the file needs all its pages and the flag must
  // be clear afterwards.
  Run(cmd::Print);
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(test::PdfPageCount(pdf), onScreen);
  EXPECT_FALSE(context->GetAbortPrint());
}

TEST_F(ClipboardWindowTest, ASecondProgramPastesWhatTheFirstCopied) {
  // Keeps the pasting process from starting a further one, should it be run without the filter.
  if (std::getenv(kChildResult) != nullptr) GTEST_SKIP() << "the pasting side runs this";
  Start(midiFile);
  SelectNotes(0, 5);
  Run(cmd::Copy);
  const fs::path result = folder.path / "pasted.txt";
  // The child receives this environment in place of the parent's, so it starts as a full copy; the
  // child still needs settings such as the display.
  wxExecuteEnv environment;
  wxGetEnvMap(&environment.env);
  environment.env[kChildResult] = wxString::FromUTF8(result.string());
  // On Linux this link names the running executable, so the second program is the same test
  // binary, limited by the filter to the pasting test.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=ClipboardWindowTest.PasteSideOfASecondProgram";
  const char* argv[] = {self.c_str(), filter.c_str(), nullptr};
  bool ended = false;
  wxProcess process;
  // Handling this event also keeps wxProcess from deleting itself when the child ends, which
  // matters because the object is on the stack.
  process.Bind(wxEVT_END_PROCESS, [&ended](wxProcessEvent&) { ended = true; });
  ASSERT_GT(wxExecute(argv, wxEXEC_ASYNC, &process, &environment), 0);
  // The first program serves the clipboard while the second one reads it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  // The events must keep running here, or the child's request for the clipboard would go
  // unanswered. The deadline turns a child that never ends into a failure instead of a hang.
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(ended);
  std::ifstream in(result);
  // If the child wrote no number, the value read is not 5 and the check fails.
  int pasted = -1;
  in >> pasted;
  EXPECT_EQ(pasted, 5);
}

// The other half of the test above. In an ordinary run the variable is not set and this is
// skipped; in the child it pastes into a newly started frame and reports the count through the
// file.
TEST_F(ClipboardWindowTest, PasteSideOfASecondProgram) {
  const char* result = std::getenv(kChildResult);
  if (result == nullptr) GTEST_SKIP() << "run by the copying side";
  Start();
  SetMarker(0);
  Run(cmd::Paste);
  std::ofstream(result) << Notes(Song()).size();
}

}  // namespace
}  // namespace qv
