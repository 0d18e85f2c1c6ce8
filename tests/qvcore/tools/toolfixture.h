#pragma once
// The editing tools on the real two-page song laid out by the real ruler constructor: a page
// window without a window that records what the tools ask of it, a frame whose editors answer
// as scripted, a message box that records and answers, and the song's state (every object's
// properties) to compare before and after undo and redo.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/stavepitch.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/ipagewindow.h"
#include "qvcore/records/iqvbasewindow.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/itoolwindow.h"
#include "qvcore/view/musictoolfactory.h"
#include "support/systempagessong.h"

namespace qv::test {

// Drawing calls do nothing; marker, capture, zoom, cursor and popup calls leave a trace in the
// public fields. The std::function hooks are optional and are skipped while empty.
class RecordingToolWindow final : public IPageWindow, public IToolWindow {
 public:
  // IPageWindow
  void Invalidate(bool) override {}
  void SetWorld(gdi::DeviceContext&) override {}
  void DoPage(gdi::DeviceContext&) override {}
  void ShowWaitCursor(bool) override {}
  void BuildMusicFonts() override {}
  void DrawHorizontalGuide(gdi::DeviceContext&, int) override {}
  void DrawVerticalGuide(gdi::DeviceContext&, int) override {}
  void DrawSymbol(gdi::DeviceContext&, SymbolIndex, const geom::Point<int>&) override {}
  void InvalidateLogicalRect(const geom::Rect<int>&) override {}
  void DrawHandle(gdi::DeviceContext&, const geom::Point<int>&) override {}
  void HighlightHandle(const geom::Point<int>&) override {}
  void UnHighlightHandle(const geom::Point<int>&) override {}
  void ShowHandles(gdi::DeviceContext&) override {}
  // Each byte counts 60 wide and the height is 100 whatever the font, so "la" measures 120 by 100
  // on any machine.
  [[nodiscard]] geom::Size<int> GetTextExtent(gdi::DeviceContext&, const IFont&,
                                              const std::string& text) override {
    return {static_cast<int>(text.size()) * 60, 100};
  }

  // IToolWindow
  [[nodiscard]] PageWindowState& GetState() override { return state; }
  // Does nothing while a marker is shown: the old point stays and the hook is not run. To move the
  // marker, hide it first.
  void ShowMarker(geom::Point<int> point) override {
    if (state.marker.shown) return;
    state.marker.point = point;
    state.marker.shown = true;
    if (onMarkerShown) onMarkerShown(point);
  }
  void HideMarker() override { state.marker.shown = false; }
  // The hide is what makes the move work, since ShowMarker ignores a new point while the marker is
  // up.
  void MoveMarkerTo(geom::Point<int> point) override {
    HideMarker();
    ShowMarker(point);
  }
  // The position is updated before the marker is shown, so an onMarkerShown hook already sees the
  // new markerPos. Without placeMarker just the drawn point changes.
  void SetMarkerAtPoint(geom::Point<int> point, const std::shared_ptr<Stave>& stave) override {
    markerClicks.push_back(point);
    if (placeMarker) state.markerPos = placeMarker(point, stave);
    HideMarker();
    ShowMarker(point);
  }
  // Records the step but leaves markerPos alone; stepping right is the direction that has a hook.
  void MoveMarkerLeft() override { markerSteps.push_back(-1); }
  void MoveMarkerRight() override {
    markerSteps.push_back(1);
    if (stepRight) stepRight();
  }
  void InvalidateOffsetRect(geom::Point<int>, const geom::Rect<int>&) override {}
  // A balance, not a total: it is back at zero when each capture has been matched by a release.
  void SetCapture() override { ++captures; }
  void ReleaseCapture() override { --captures; }
  void ZoomIn(int amount) override { zoomIns.push_back(amount); }
  void ZoomWindow(const geom::Rect<int>& rect) override { zoomWindows.push_back(rect); }
  void UpdateWindow() override {}
  // An empty function takes the preview away, so tests read userCursor as a bool to see whether
  // one is up. Clearing counts as a change too.
  void SetUserCursor(UserCursorDrawing drawing) override {
    userCursor = std::move(drawing);
    ++userCursorChanges;
  }
  void ShowPopupMenu(geom::Point<int>, const std::vector<PopupMenuItem>& items) override {
    popups.push_back(items);
  }

  // Handed out by reference, so what a test sets here is what the tool reads on its next call, and
  // the other way round.
  PageWindowState state;
  std::function<void(geom::Point<int>)> onMarkerShown;
  std::function<CursorLocation(geom::Point<int>, const std::shared_ptr<Stave>&)> placeMarker;
  std::function<void()> stepRight;
  std::vector<geom::Point<int>> markerClicks;
  std::vector<int> markerSteps;
  int captures = 0;
  std::vector<int> zoomIns;
  std::vector<geom::Rect<int>> zoomWindows;
  UserCursorDrawing userCursor;
  int userCursorChanges = 0;
  std::vector<std::vector<PopupMenuItem>> popups;
};

// Editors answer from a script (OK when it runs out); warnings are recorded and answered yes
// while they are switched on.
class ScriptedFrame final : public IQVBaseWindow, public IObjectEditors {
 public:
  bool EditStave(const std::shared_ptr<Stave>&) override { return false; }
  bool EditStaveTitles(const std::shared_ptr<Stave>&) override { return false; }
  // The onEdit hook runs before the script is read, so it can change the object and even queue the
  // answer to this very call. With answers holding a single false, the first call returns false
  // and the second true.
  std::optional<bool> EditObject(const std::shared_ptr<MusicObjectImpl>& object) override {
    edited.push_back(object);
    if (onEdit) onEdit(object);
    if (answers.empty()) return true;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  int EditKeySig(const std::shared_ptr<KeySig>&) override { return 0; }
  bool EditClef(const std::shared_ptr<Clef>&) override { return false; }
  void EditOrnament(const std::shared_ptr<Ornament>&) override {}
  void PostCommand(int command) override { commands.push_back(command); }
  // A warning that is switched off counts as agreed to and leaves no record, so an empty warnings
  // list does not prove that the tool never asked. The setter is not called, so a warning is never
  // switched off from here.
  bool ShowWarning(const std::string& text, CanDisableWarning, const WarningGetter& isOn,
                   const WarningSetter&) override {
    if (!isOn()) return true;
    warnings.push_back(text);
    return warningAnswer;
  }

  std::deque<std::optional<bool>> answers;
  std::function<void(const std::shared_ptr<MusicObjectImpl>&)> onEdit;  // runs as the editor
  std::vector<std::shared_ptr<MusicObjectImpl>> edited;
  std::vector<int> commands;
  std::vector<std::string> warnings;
  bool warningAnswer = true;
};

// Keeps the message text and returns 1 whatever buttons were asked for.
class RecordingBox final : public IMessageBox {
 public:
  int Show(IQVBaseWindow*, const std::string& text, const std::string&, std::uint32_t) override {
    texts.push_back(text);
    return 1;
  }
  std::vector<std::string> texts;
};

// Every object of the song's lists as its property list, in list order.
using SongState = std::vector<std::map<std::string, std::string>>;

// Base of the tool tests: owns the fakes, the track and the drawing surface, and adds the helpers
// that place, snap, build and compare.
class ToolTest : public SystemPages {
 protected:
  // The context gets plain addresses of this fixture's members, so tools must not outlive it. The
  // one frame object serves both as frame window and as object editors.
  ToolTest() : strings(&box), properties(&context, &notifier) {
    context.pageWindow = &window;
    context.frameWindow = &frame;
    context.objectEditors = &frame;
    context.resourceStrings = &strings;
    context.currentToolProperties = &properties;
    context.config = sharedConfig;
    context.snap = static_cast<int>(Snap::On);
    track = MakeTrack(&context, song, &notifier, &undoManager, "Melody", 0, 0, "", 0xff000000, 0x90,
                      100, ObjectAttributes{}, 0);
    song->AddToList(track);
    song->SetCurrentTrack(track);
    // Sends a tool's warnings to the scripted frame, so warningAnswer decides what the tool is
    // told and frame.warnings shows what was asked.
    warn = [this](const std::string& text, IQVBaseWindow::CanDisableWarning choice,
                  const std::function<bool()>& isOn, std::function<void(bool)> setOn) {
      return frame.ShowWarning(text, choice, isOn, setOn);
    };
  }

  void SetUp() override {
    SystemPages::SetUp();
    surface = gdi::Surface::MakeImage({935, 1210}, 96, Device::Display).value();
    dc = std::make_unique<gdi::DeviceContext>(*surface);
    // In GDI the extents count only in the scalable modes, and an isotropic mapping wants the
    // window extent before the viewport extent. Here 1270 logical units make 110 pixels, so the
    // 935 by 1210 image spans 10795 by 13970 units.
    dc->SetMapMode(gdi::MM_ISOTROPIC);
    dc->SetWindowExt({1270, 1270});
    dc->SetViewportExt({110, 110});
    Rebuild();
    // Comes last, so that steps recorded while the song was set up cannot be taken for the tool's
    // own by NoUndo, UndoName or ExpectOneStep.
    song->ClearUndoHistory();
  }

  // The page as the paint builds it after an edit.
  void Rebuild() {
    pages.GotoPage(Device::Display, 1);
    BuildPage(Device::Display, 1, 0);
  }

  // What the page window does on a mouse move: the snapped position becomes the mouse's.
  void MouseAt(geom::Point<int> point) {
    // Snaps to division and triplet marks, with snapping on whatever context.snap says. The stave
    // of the previous mouse position is passed in; lock() gives null when there is none yet or it
    // is gone.
    const auto snapped =
        layout.GetAdjustedPosition(Device::Display, context.lineGap, Snap::On,
                                   std::array{RuleMarkType::Division, RuleMarkType::Triplet},
                                   window.state.mousePos.stave.lock(), point);
    AssignIfChanged(window.state.mousePos, snapped.location);
  }
  // The marker snaps as the page window snaps it, and steps right by a crotchet.
  void MarkerAsInTheWindow() {
    // Differs from MouseAt in snapping to all mark types and in forcing the result onto the stave
    // that was passed in.
    window.placeMarker = [this](geom::Point<int> point, const std::shared_ptr<Stave>& stave) {
      return layout
          .GetAdjustedPosition(Device::Display, context.lineGap, Snap::On, AllRuleMarkTypes, stave,
                               point)
          .location.WithStave(stave);
    };
    // Adds 240 ticks and keeps the rest of the position, so 240 becomes 480. There is no check for
    // the end of the song; a test that needs one replaces this hook.
    window.stepRight = [this] {
      window.state.markerPos = window.state.markerPos.WithTick(window.state.markerPos.tick + 240);
    };
  }

  std::shared_ptr<IMusicTool> Make(int id) {
    auto tool = MakeMusicTool(id, &context, &notifier, warn);
    tool->CreateCursor();
    return tool;
  }

  // The page point of a stave position at a tick on the first page.
  geom::Point<int> PointAt(const std::shared_ptr<Stave>& stave, Tick tick, int stavePosition) {
    // A missing ruler is reported with EXPECT and a default point, because ASSERT cannot be used
    // in a function that returns a value.
    const auto ruler = layout.GetRulerFromTick(tick);
    EXPECT_NE(ruler, nullptr);
    if (!ruler) return {};
    // GetXOfTick is given no ruler, so the right one has to be selected first. It stays selected
    // after the return.
    layout.SelectRuler(ruler);
    // A tick without an x gives 0 here and no failure, so a click that lands far left may mean
    // that the tick was not found.
    const int x = layout.GetXOfTick(tick, RuleMarkType::Division, Snap::Off).value_or(0);
    return {x, layout.GetYFromStavePosition(*ruler, StavePitch(stave, stavePosition))};
  }

  // Goes on the upper stave unless another is given, and always on the fixture's track. The page
  // is not rebuilt here, so call Rebuild before AnchorOf.
  std::shared_ptr<Note> AddNote(Tick tick, int pitch, Tick duration = 240,
                                const std::shared_ptr<Stave>& stave = nullptr) {
    NoteFields fields;
    fields.track = track;
    fields.stave = stave ? stave : upper;
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = duration;
    auto note = MakeNote(&context, song, &notifier, &undoManager, fields);
    song->AddToList(note);
    return note;
  }
  // The anchor of an object's main display object on the page.
  geom::Point<int> AnchorOf(const std::shared_ptr<MusicObjectImpl>& object) {
    // One object can own several display objects, so both the owner and the display type have to
    // match; the first match wins. A miss fails the test but still returns a default point.
    for (const auto& display : list.GetObjects()) {
      if (display->GetObject() == object && display->GetDisplayType() == Kind::Note)
        return display->GetPosition();
    }
    ADD_FAILURE() << "not on the page";
    return {};
  }

  // The note list also holds other objects, such as rests placed as ornaments, so the cast filters
  // them out.
  std::vector<std::shared_ptr<Note>> Notes() const {
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& [key, object] : song->GetNoteList()) {
      if (auto note = std::dynamic_pointer_cast<Note>(object)) notes.push_back(note);
    }
    return notes;
  }

  // The properties are copied as strings, so a state taken earlier does not change with the song.
  // Comparison depends on order: the same objects in another list order count as a different
  // state.
  SongState State() const {
    SongState state;
    for (const auto* list : {&song->GetNoteList(), &song->GetExtrasList(), &song->GetKeySigList(),
                             &song->GetGlobalsList()}) {
      for (const auto& [key, object] : *list) state.push_back(object->GetProperties());
    }
    for (const auto& object : song->GetTextList()) state.push_back(object->GetProperties());
    return state;
  }
  [[nodiscard]] bool NoUndo() const { return undoManager.GetUndo().IsUndoEmpty(); }
  [[nodiscard]] std::string UndoName() const { return undoManager.GetUndo().GetUndoName(); }

  // One undo step (the history was empty before) named so; undo gives the state before, redo the
  // state after. The step ends as a user action does, keeping what the notes sound.
  void ExpectOneStep(const SongState& before, const std::string& name) {
    // Has to run before the after state is taken, so that whatever it settles is part of what the
    // redo is compared with. On return the song is in the redone state, with the edit in place.
    song->KeepSounds();
    const SongState after = State();
    EXPECT_NE(after, before) << "nothing changed";
    EXPECT_EQ(UndoName(), name);
    song->Undo();
    EXPECT_EQ(State(), before) << "undone";
    EXPECT_TRUE(NoUndo()) << "more than one step";
    song->Redo();
    EXPECT_EQ(State(), after) << "redone";
  }

  // Members are built in this order and destroyed in reverse: box comes before strings, which is
  // given its address, and surface before dc, which is made from it and so goes first.
  std::shared_ptr<Config> sharedConfig = std::make_shared<Config>(&notifier);
  RecordingBox box;
  ResourceStrings strings;
  RecordingToolWindow window;
  ScriptedFrame frame;
  CurrentToolProperties properties;
  std::shared_ptr<Track> track;
  ShowWarningFunction warn;
  std::unique_ptr<gdi::Surface> surface;
  std::unique_ptr<gdi::DeviceContext> dc;
};

}  // namespace qv::test
