// The stave and track palettes' buttons in the running main window: Delete removes the chosen
// stave, Merge and Delete act on the chosen track, Edit opens Edit Track; each edit is one
// undo step that undo takes back whole.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "gui/dlg/formdialog.h"
#include "gui/frame/framecommandlayer.h"
#include "gui/palettes/listpalettewindow.h"
#include "gui/palettes/workwindow.h"
#include "gui/view/pagewindow.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/palettes/listpalettecontroller.h"
#include "support/generatedmidi.h"
#include "support/runningframe.h"
#include "support/scripteddialogs.h"

namespace qv::test {
namespace {

constexpr int kStaveDelete = 2421;
constexpr int kTrackEdit = 2502;
constexpr int kTrackMerge = 2503;
constexpr int kTrackDelete = 2504;
constexpr int kChosenTrack = 3230;  // Select Track's list
constexpr int kTrackTitle = 3530;   // Edit Track's title
constexpr int kUndo = cmd::Undo;

// RunningFrameTest supplies the frame, context and notifier; this class adds the steps of a user
// at a list palette. A test shows the palette, chooses a line, presses a button by its id, then
// compares the song, the list's lines and the name of the topmost undo step.
class ListPaletteButtons : public RunningFrameTest {
 protected:
  void SetUp() override {
    Start(MidiFile("quavers.mid", QuaverFile(64)));  // four tracks of quavers
    // The tests index tracks 0 to 2, so fewer than three would make TrackAt throw. A fatal failure
    // here keeps the test body from running.
    ASSERT_GE(Song().GetTracks().size(), 3u);
  }

  ISong& Song() { return *context->GetSong(); }
  std::string UndoName() { return context->GetUndoManager()->GetUndo().GetUndoName(); }
  // Edit > Undo.
  void Undo() {
    // A failed ASSERT in a helper returns from the helper alone: the test goes on, so its later
    // checks fail as well. The same holds for Choose and Press.
    ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(kUndo));
    Settle(2);
  }

  // Shows the palette before handing it out, and lets the toolkit settle so that its list can be
  // read. The cast is to a reference: a kind whose window is no ListPaletteWindow throws
  // std::bad_cast instead of giving null.
  ListPaletteWindow& Palette(PaletteKind kind) {
    frame->GetWorkWindow()->Show(kind, true);
    Settle(2);
    return dynamic_cast<ListPaletteWindow&>(*frame->GetWorkWindow()->GetPalette(kind));
  }
  // Chooses the line as a click on it does.
  void Choose(ListPaletteWindow& palette, const std::string& line) {
    // The search is case-sensitive and stops at the first match. Where two lines read the same,
    // only ChooseAt can reach the second.
    const int index = palette.List()->FindString(wxString::FromUTF8(line), true);
    ASSERT_NE(index, wxNOT_FOUND) << line;
    ChooseAt(palette, index);
  }
  void ChooseAt(ListPaletteWindow& palette, int index) {
    wxListBox* list = palette.List();
    // SetSelection moves the highlight without sending an event, so the palette would not hear of
    // the choice. The event built below tells it, carrying the same index in its int.
    list->SetSelection(index);
    wxCommandEvent chosen(wxEVT_LISTBOX, list->GetId());
    chosen.SetEventObject(list);
    chosen.SetInt(index);
    list->ProcessWindowEvent(chosen);
  }
  // Presses the palette's button of that id.
  void Press(ListPaletteWindow& palette, int id) {
    auto* button = dynamic_cast<wxButton*>(palette.FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // The handler runs inside this call, including a dialog it may open. A test that expects a
    // dialog or message must therefore have its ScriptedDialogs in place before it calls Press.
    button->ProcessWindowEvent(click);
    Settle(2);
  }
  std::vector<std::string> Lines(ListPaletteWindow& palette) {
    std::vector<std::string> lines;
    for (const wxString& line : palette.List()->GetStrings()) lines.push_back(line.utf8_string());
    return lines;
  }
  // Notes on each track, by name.
  std::map<std::string, int> NotesByTrack() {
    // Counts only notes that belong to a track. A track without notes gets no entry, so count()
    // gives 0 for it and at() throws. Tracks of one name share an entry, so tests that tell tracks
    // apart by this map need distinct names.
    std::map<std::string, int> counts;
    for (const auto& [key, object] : Song().GetNoteList()) {
      const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
      if (music && music->IsNote() && music->GetTrack()) ++counts[music->GetTrack()->GetName()];
    }
    return counts;
  }
  std::shared_ptr<Track> TrackAt(std::size_t i) { return Song().GetTracks().at(i); }
};

TEST_F(ListPaletteButtons, StaveDeleteRemovesTheChosenStaveAsOneStep) {
  ListPaletteWindow& staves = Palette(PaletteKind::Stave);
  const std::size_t count = Song().GetStaves().size();
  ASSERT_GE(count, 2u);
  // Holding the pointer keeps the stave alive after the delete, so the song can be searched for
  // this very object and not for one that looks like it.
  const auto doomed = Song().GetStaves().back();
  const std::string line = StaveLine(*doomed);
  // The whole list is kept, not just its length: undo must bring the line back in its old place.
  const auto before = Lines(staves);
  Choose(staves, line);
  Press(staves, kStaveDelete);
  EXPECT_EQ(Song().GetStaves().size(), count - 1);
  EXPECT_EQ(std::ranges::count(Song().GetStaves(), doomed), 0);
  EXPECT_EQ(std::ranges::count(Lines(staves), line), 0) << "the list follows the song";
  EXPECT_EQ(UndoName(), "Delete Stave");
  Undo();
  EXPECT_EQ(Song().GetStaves().size(), count);
  EXPECT_EQ(Lines(staves), before);
}

TEST_F(ListPaletteButtons, TrackMergeMovesTheNotesToTheChosenTrackAsOneStep) {
  ListPaletteWindow& tracks = Palette(PaletteKind::Track);
  const auto merged = TrackAt(1);
  const std::string into = TrackAt(0)->GetName();
  const auto notes = NotesByTrack();
  // Without notes to move, the sums below would prove nothing. A missing entry throws here, which
  // fails the test too.
  ASSERT_GT(notes.at(merged->GetName()), 0);
  // Stands in for the user when the dialog opens during Press. If the list control is missing, the
  // dialog is cancelled, so the test goes on to fail at its checks instead of waiting for input.
  ScriptedDialogs answers([&](wxDialog& shown) {
    auto& dialog = dynamic_cast<gui::FormDialog&>(shown);
    auto* chosen = dynamic_cast<wxChoice*>(dialog.Control(kChosenTrack));
    if (chosen == nullptr) return wxID_CANCEL;
    chosen->SetStringSelection(wxString::FromUTF8(into));
    return dialog.Accept() ? wxID_OK : wxID_CANCEL;
  });
  Choose(tracks, TrackLine(*merged));
  Press(tracks, kTrackMerge);
  EXPECT_EQ(answers.dialogsRun, 1);
  EXPECT_EQ(std::ranges::count(Song().GetTracks(), merged), 0);
  const auto after = NotesByTrack();
  EXPECT_EQ(after.count(merged->GetName()), 0u);
  // No note may be lost or counted twice: with 10 notes in the target and 12 in the merged track,
  // the target must end with 22.
  EXPECT_EQ(after.at(into), notes.at(into) + notes.at(merged->GetName()));
  EXPECT_EQ(std::ranges::count(Lines(tracks), TrackLine(*merged)), 0);
  EXPECT_EQ(UndoName(), "Merge Track");
  Undo();
  // One undo has to restore both tracks' counts. If the merge were recorded as several steps, a
  // single undo would leave the map different.
  EXPECT_EQ(NotesByTrack(), notes);
}

TEST_F(ListPaletteButtons, TrackDeleteRemovesTheTrackAndItsNotesAsOneStep) {
  ListPaletteWindow& tracks = Palette(PaletteKind::Track);
  const auto doomed = TrackAt(2);
  // Taken before the delete and compared after undo, so a track that came back without its notes
  // would be noticed.
  const auto notes = NotesByTrack();
  const std::size_t count = Song().GetTracks().size();
  Choose(tracks, TrackLine(*doomed));
  Press(tracks, kTrackDelete);
  EXPECT_EQ(Song().GetTracks().size(), count - 1);
  EXPECT_EQ(NotesByTrack().count(doomed->GetName()), 0u);
  EXPECT_EQ(std::ranges::count(Lines(tracks), TrackLine(*doomed)), 0);
  EXPECT_EQ(UndoName(), "Delete Track");
  Undo();
  EXPECT_EQ(Song().GetTracks().size(), count);
  EXPECT_EQ(NotesByTrack(), notes);
}

// A delete that fails after it has changed the song: one box, and the song as it was.
TEST_F(ListPaletteButtons, AFailingDeleteShowsOneMessageAndLeavesTheSongAsItWas) {
  // The notifier id subscribed to below; its announcement is the point at which the delete is made
  // to fail.
  constexpr int kTrackListChanged = 1;
  ListPaletteWindow& tracks = Palette(PaletteKind::Track);
  const auto doomed = TrackAt(2);
  const auto notes = NotesByTrack();
  const std::size_t count = Song().GetTracks().size();
  // The name of the topmost undo step before the attempt. The failed delete must leave the same
  // name there, not a "Delete Track" step.
  const std::string undoName = UndoName();
  ScriptedDialogs answers([](wxDialog&) { return wxID_CANCEL; });
  bool failed = false;  // once: undo announces the list again
  // std::exchange returns the old flag while setting it: the first announcement sees false and
  // throws, later ones see true and pass. Throwing each time would also break the undo that
  // restores the song.
  const auto failure = notifier.Subscribe(kTrackListChanged, INotifier::IdFunction([&failed] {
                                            if (!std::exchange(failed, true))
                                              throw std::runtime_error("disk on fire");
                                          }));
  Choose(tracks, TrackLine(*doomed));
  Press(tracks, kTrackDelete);
  // Comparing whole vectors demands exactly one message with this text, so a second box fails the
  // test as surely as none.
  EXPECT_EQ(answers.messages, std::vector<std::string>{"Delete in Tracks failed: disk on fire"});
  EXPECT_EQ(Song().GetTracks().size(), count);
  // The same track object must be back, exactly once; an equal count alone would also accept a
  // replacement.
  EXPECT_EQ(std::ranges::count(Song().GetTracks(), doomed), 1);
  EXPECT_EQ(NotesByTrack(), notes);
  EXPECT_EQ(UndoName(), undoName);
}

TEST_F(ListPaletteButtons, EditOpensEditTrackOnTheChosenTrack) {
  ListPaletteWindow& tracks = Palette(PaletteKind::Track);
  const auto edited = TrackAt(1);
  // A copy of the name, because the dialog changes the track that the pointer refers to.
  const std::string name = edited->GetName();
  std::string shownTitle;
  ScriptedDialogs answers([&](wxDialog& shown) {
    auto& dialog = dynamic_cast<gui::FormDialog&>(shown);
    auto* title = dynamic_cast<wxTextCtrl*>(dialog.Control(kTrackTitle));
    if (title == nullptr) return wxID_CANCEL;
    shownTitle = title->GetValue().utf8_string();
    // ChangeValue sets the text without sending a text event, so the new title reaches the track
    // only through Accept.
    title->ChangeValue("Bass");
    return dialog.Accept() ? wxID_OK : wxID_CANCEL;
  });
  Choose(tracks, TrackLine(*edited));
  Press(tracks, kTrackEdit);
  // Fatal, since without a dialog shownTitle stays empty and the checks after it mean nothing.
  ASSERT_EQ(answers.dialogsRun, 1);
  EXPECT_EQ(shownTitle, name);
  EXPECT_EQ(edited->GetName(), "Bass");
  EXPECT_EQ(UndoName(), "Edit Track");
  EXPECT_TRUE(answers.messages.empty());
  Undo();
  EXPECT_EQ(edited->GetName(), name);
}

// Real files often name two tracks alike: each line stands for its own track.
TEST_F(ListPaletteButtons, TracksOfOneNameAreChosenAndShownAsThemselves) {
  const auto first = TrackAt(0);
  const auto second = TrackAt(1);
  // Both names are set before the palette is shown and its lines are read, so the list already
  // holds the two equal lines.
  first->SetName("Piano");
  second->SetName("Piano");
  ListPaletteWindow& tracks = Palette(PaletteKind::Track);
  const auto lines = Lines(tracks);
  const auto firstLine = std::ranges::find(lines, TrackLine(*first));
  ASSERT_NE(firstLine, lines.end());
  ASSERT_EQ(std::ranges::count(lines, *firstLine), 2);
  // The find stops at the first of the equal lines. The two tracks are neighbours in the song, so
  // the second is expected one line down: index 0 for the first gives 1 for the second.
  const int index = static_cast<int>(firstLine - lines.begin());
  ChooseAt(tracks, index + 1);
  EXPECT_EQ(Song().GetCurrentTrack().lock(), second);
  ChooseAt(tracks, index);
  EXPECT_EQ(Song().GetCurrentTrack().lock(), first);
  // The other direction: the song's current track changes and the list must follow. Looking the
  // line up by its text would highlight the first "Piano" instead.
  Song().SetCurrentTrack(second);
  Settle(2);
  EXPECT_EQ(tracks.List()->GetSelection(), index + 1);
}

using StaveListChoice = ListPaletteButtons;

// The alias gives these tests a suite name of their own while they share the fixture and its song.
TEST_F(StaveListChoice, ChoosingAStavePutsTheInsertionMarkerOnItAtTheSameTick) {
  ASSERT_GE(Song().GetStaves().size(), 2u);
  const auto first = Song().GetStaves().at(0);
  const auto second = Song().GetStaves().at(1);
  PageWindow& page = frame->GetPageWindow();
  // The marker starts on the first stave at tick 480, so the checks can tell a change of stave
  // from a change of tick.
  page.SetMarkerPosBP(480, 35, first, true);
  ListPaletteWindow& staves = Palette(PaletteKind::Stave);
  Choose(staves, StaveLine(*second));
  Settle(2);
  const CursorLocation& marker = page.GetState().markerPos;
  EXPECT_EQ(marker.stave.lock(), second);
  EXPECT_EQ(marker.tick, 480);
}

using ListPaletteMinimumSize = ListPaletteButtons;

TEST_F(ListPaletteMinimumSize, ShrinkingFromTheBottomRightCornerStopsAt150By120) {
  ListPaletteWindow& tracks = Palette(PaletteKind::Track);
  const wxRect before = tracks.GetScreenRect();
  // The palette reads the pointer's screen position; the buttons reach it as events.
  wxUIActionSimulator pointer;
  // One step of the drag: the real pointer moves first and settles, because the palette reads its
  // position while handling the event. The client position is worked out anew at each step, since
  // the palette may have been resized in between.
  const auto dragStep = [&](const wxPoint& screen, wxEventType type) {
    pointer.MouseMove(screen);
    Settle();
    EXPECT_EQ(wxGetMousePosition(), screen);
    wxMouseEvent event(type);
    event.SetPosition(tracks.ScreenToClient(screen));
    event.SetEventObject(&tracks);
    tracks.ProcessWindowEvent(event);
  };
  dragStep({before.GetRight() - 1, before.GetBottom() - 1}, wxEVT_LEFT_DOWN);
  // Dragging from one pixel inside the bottom right corner to here asks for a size of about 12 by
  // 12, well under the minimum in both directions.
  const wxPoint nearTopLeft(before.GetLeft() + 10, before.GetTop() + 10);
  dragStep(nearTopLeft, wxEVT_MOTION);
  dragStep(nearTopLeft, wxEVT_LEFT_UP);
  Settle();
  EXPECT_EQ(tracks.GetSize(), wxSize(150, 120));
  EXPECT_EQ(tracks.GetScreenPosition(), before.GetPosition()) << "the top left stays";
}

using PaletteFonts = ListPaletteButtons;

TEST_F(PaletteFonts, ListsAndTheirButtonsWriteInCellsSixteenPixelsHigh) {
  for (const PaletteKind kind : {PaletteKind::Track, PaletteKind::Stave, PaletteKind::Symbol}) {
    ListPaletteWindow& palette = Palette(kind);
    EXPECT_EQ(palette.List()->GetCharHeight(), 16) << RecordOf(kind).configName;
  }
  // The track palette's Edit button stands for the buttons; the loop above measures only the
  // lists.
  auto* edit = dynamic_cast<wxButton*>(Palette(PaletteKind::Track).FindWindow(kTrackEdit));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetCharHeight(), 16);
}

using PaletteFirstShow = ListPaletteButtons;

// Palettes are sibling windows the toolkit cannot stack: a newly shown one must not go under,
// or over, one already shown.
TEST_F(PaletteFirstShow, TheStavesPaletteOpensBesideTheTracksPaletteWithItsStaves) {
  ListPaletteWindow& tracks = Palette(PaletteKind::Track);
  ListPaletteWindow& staves = Palette(PaletteKind::Stave);
  // Both rectangles are relative to the shared parent, so they can be compared directly. Edges
  // that merely touch do not count as intersecting.
  EXPECT_FALSE(tracks.GetRect().Intersects(staves.GetRect()));
  EXPECT_EQ(Lines(staves).size(), Song().GetStaves().size());
  EXPECT_EQ(Lines(tracks).size(), Song().GetTracks().size());
}

}  // namespace
}  // namespace qv::test
