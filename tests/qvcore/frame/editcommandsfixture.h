/*
 * Provides the base fixture for tests that run editing commands by id and then compare the song.
 * The constructor fills the context, builds a song with two tracks and two staves, empties the
 * undo list and creates the command layer last, on top of these parts. A test adds notes, selects
 * them, scripts the dialogs and calls Run; the dialogs change the arguments and answer, and the
 * command works on the song. Snapshot, ExpectSame and ExpectOneUndoStep then judge the result. The
 * parts hold raw pointers to one another, so the order of the members and of the teardown matters.
 */
#pragma once
// The editing commands over a real song with real notes: a fake context with the real
// configuration store, undo manager and string table, the frame's command layer with a fake
// host and a scripted dialog runner, and a snapshot of every object's property list to check
// that undo and redo give back exactly what was there.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/fakeframehost.h"
#include "qvcore/frame/fakeplaywindowmodel.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/accidentargs.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/records/choosetrackargs.h"
#include "qvcore/records/clefargs.h"
#include "qvcore/records/compressargs.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/editnoteargs.h"
#include "qvcore/records/editselecteddlgargs.h"
#include "qvcore/records/edittrackargs.h"
#include "qvcore/records/keysigargs.h"
#include "qvcore/records/lyricargs.h"
#include "qvcore/records/markerargs.h"
#include "qvcore/records/ornamentargs.h"
#include "qvcore/records/quantiseargs.h"
#include "qvcore/records/regionargs.h"
#include "qvcore/records/selectargs.h"
#include "qvcore/records/selectedlyricsargs.h"
#include "qvcore/records/shiftargs.h"
#include "qvcore/records/stavetitleargs.h"
#include "qvcore/records/tabargs.h"
#include "qvcore/records/textargs.h"
#include "qvcore/records/transposeargs.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvbasewindow.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/norulers.h"
#include "support/queuedispatcher.h"
#include "support/recordingnotifier.h"
#include "support/writtensong.h"

namespace qv::test {

// Answers every dialog from what the test scripted, and records what each was shown.
class ScriptedEditDialogs : public IEditDialogs, public ObjectEditCommands::IDialogs {
 public:
  // Keeps a copy before the script changes anything, so shownSelect is what the command offered,
  // not what it got back. This dialog and the next three bypass Answer and are not counted in
  // dialogsRun.
  bool RunSelect(records::SelectArgs& args) override {
    shownSelect = args;
    if (editSelect) editSelect(args);
    return answer;
  }
  bool RunEditSelected(records::EditSelectedDlgArgs& args, int keyType) override {
    shownEditSelected = args;
    // RunEditNote writes the same field, so it holds the key type of whichever of the two dialogs
    // ran last.
    shownKeyType = keyType;
    if (editEditSelected) editEditSelected(args);
    return answer;
  }
  bool RunEditSelectedLyrics(records::SelectedLyricsArgs& args) override {
    ++lyricDialogs;
    if (editLyrics) editLyrics(args);
    return answer;
  }
  bool RunChooseTrack(records::ChooseTrackArgs& args) override {
    shownTracks = args.tracks.strings;
    // The selection is written even when the answer is a cancel, so a command that ignores the
    // cancel would act on chosenTrack.
    args.tracks.selection = chosenTrack;
    return answer;
  }
  bool RunQuantise(records::QuantiseArgs& args) override { return Answer(args, editQuantise); }
  bool RunShift(records::ShiftArgs& args) override { return Answer(args, editShift); }
  bool RunCompress(records::CompressArgs& args, const records::CompressCheck& check) override {
    // The check is kept, not run, so a test can call it with arguments of its own. It stays
    // callable after the dialog has returned, but whatever it refers to must still exist then.
    compressCheck = check;
    return Answer(args, editCompress);
  }
  // As the dialog does, OK is refused while the check says why; the user then cancels.
  bool RunTranspose(records::TransposeArgs& args, int keyIndex,
                    const records::TransposeCheck& check) override {
    shownKeyIndex = keyIndex;
    transposeCheck = check;
    shownTranspose = args;
    // A cancelled dialog returns before the check, so it adds nothing to refusals.
    if (!Answer(args, editTranspose)) return false;
    // The check sees the arguments as the script left them. If it returns a text, that text is
    // recorded and the dialog counts as cancelled, even though answer is true.
    const auto refused = check ? check(args) : std::nullopt;
    if (refused) refusals.push_back(*refused);
    return !refused;
  }
  // Inserting and deleting a region share editRegion, so a script set for one also acts on the
  // other until it is replaced.
  bool RunInsertRegion(records::InsertArgs& args) override { return Answer(args, editRegion); }
  bool RunDeleteRegion(records::DeleteArgs& args) override { return Answer(args, editRegion); }
  bool RunClef(records::ClefArgs& args) override { return Answer(args, editClef); }
  bool RunEditStave(records::AddStaveArgs& args, const std::shared_ptr<Stave>&) override {
    // Copied before the script runs, so a test can check the values the dialog was opened with.
    shownStave = args;
    return Answer(args, editStave);
  }
  bool RunEditNote(records::EditNoteArgs& args, int keyType, bool linked, bool beamed) override {
    shownKeyType = keyType;
    shownLinked = linked;
    shownBeamed = beamed;
    shownNote = args;
    return Answer(args, editNote);
  }
  bool RunAccidental(records::AccidentArgs& args) override { return Answer(args, editAccidental); }
  bool RunKeySig(records::KeySigArgs& args) override { return Answer(args, editKeySig); }
  bool RunLyric(records::LyricArgs& args, LogFont& font) override {
    // The font script runs before the one for the arguments, and also when the dialog is going to
    // be cancelled. The text dialog uses the same editFont.
    if (editFont) editFont(font);
    return Answer(args, editLyric);
  }
  bool RunMarker(records::MarkerArgs& args) override { return Answer(args, editMarker); }
  bool RunOrnament(records::OrnamentArgs& args, const std::string& caption) override {
    shownCaption = caption;
    return Answer(args, editOrnament);
  }
  bool RunTab(records::TabArgs& args) override { return Answer(args, editTab); }
  bool RunText(records::TextArgs& args, LogFont& font) override {
    if (editFont) editFont(font);
    return Answer(args, editText);
  }
  bool RunStaveTitles(records::StaveTitleArgs& args, const std::shared_ptr<Stave>&) override {
    return Answer(args, editStaveTitles);
  }
  bool RunEditTrack(records::EditTrackArgs& args, const std::shared_ptr<Track>&,
                    std::uint32_t& colour) override {
    // The colour travels outside the arguments, so it has a script of its own.
    if (editColour) editColour(colour);
    return Answer(args, editTrack);
  }
  void ShowBusy(bool busy) override { busyCalls.push_back(busy); }

  // Common path of most dialogs: count the run, let the script change the arguments, then give the
  // fixed answer. The changes are made even when the answer is false, so a test can show that a
  // cancelled command ignores them. Without a script the arguments go back as they came, which is
  // the same as pressing OK at once.
  template <typename Args>
  bool Answer(Args& args, const std::function<void(Args&)>& edit) {
    ++dialogsRun;
    if (edit) edit(args);
    return answer;
  }

  // One answer for every dialog of a test; set it to false to cancel them. The transpose dialog
  // can still return false when this is true, if its check refuses.
  bool answer = true;
  std::function<void(records::SelectArgs&)> editSelect;
  std::function<void(records::EditSelectedDlgArgs&)> editEditSelected;
  std::function<void(records::SelectedLyricsArgs&)> editLyrics;
  records::SelectArgs shownSelect;
  records::EditSelectedDlgArgs shownEditSelected;
  int shownKeyType = 0;
  int lyricDialogs = 0;
  // An index into the list that the choose-track dialog is given, not a track number or id. It is
  // not checked against the length of that list.
  int chosenTrack = 0;
  int dialogsRun = 0;
  int shownKeyIndex = 0;
  records::TransposeArgs shownTranspose;
  std::function<void(records::QuantiseArgs&)> editQuantise;
  std::function<void(records::ShiftArgs&)> editShift;
  std::function<void(records::CompressArgs&)> editCompress;
  records::CompressCheck compressCheck;
  std::function<void(records::TransposeArgs&)> editTranspose;
  records::TransposeCheck transposeCheck;
  std::vector<std::string> refusals;  // what the dialogs' OK checks refused
  std::function<void(records::RegionArgs&)> editRegion;
  std::function<void(records::ClefArgs&)> editClef;
  std::function<void(records::AddStaveArgs&)> editStave;
  records::AddStaveArgs shownStave;
  records::EditNoteArgs shownNote;
  bool shownLinked = false;
  bool shownBeamed = false;
  std::string shownCaption;
  std::function<void(records::EditNoteArgs&)> editNote;
  std::function<void(records::AccidentArgs&)> editAccidental;
  std::function<void(records::KeySigArgs&)> editKeySig;
  std::function<void(records::LyricArgs&)> editLyric;
  std::function<void(records::MarkerArgs&)> editMarker;
  std::function<void(records::OrnamentArgs&)> editOrnament;
  std::function<void(records::TabArgs&)> editTab;
  std::function<void(records::TextArgs&)> editText;
  std::function<void(records::StaveTitleArgs&)> editStaveTitles;
  std::function<void(records::EditTrackArgs&)> editTrack;
  std::function<void(LogFont&)> editFont;
  std::function<void(std::uint32_t&)> editColour;
  std::vector<std::string> shownTracks;
  // The calls in order, so a test can see that each switch to busy is followed by a switch back.
  std::vector<bool> busyCalls;
};

// The frame as the model sees it: editors answer as scripted.
class FakeFrameWindow : public IQVBaseWindow, public IObjectEditors {
 public:
  // Records the text and lets the operation go on. The getter and setter are left alone, so a
  // warning is recorded even if the setting would have turned it off.
  bool ShowWarning(const std::string& text, CanDisableWarning, const WarningGetter&,
                   const WarningSetter&) override {
    warnings.push_back(text);
    return true;
  }
  bool EditStave(const std::shared_ptr<Stave>&) override { return false; }
  bool EditStaveTitles(const std::shared_ptr<Stave>&) override { return false; }
  // The result holds a value on every call, so the caller always gets a definite yes or no from
  // editorAnswer. The object is kept in a shared pointer and so lives at least as long as this
  // fake's list.
  std::optional<bool> EditObject(const std::shared_ptr<MusicObjectImpl>& object) override {
    edited.push_back(object);
    return editorAnswer;
  }
  int EditKeySig(const std::shared_ptr<KeySig>&) override { return 0; }
  bool EditClef(const std::shared_ptr<Clef>&) override { return false; }
  void EditOrnament(const std::shared_ptr<Ornament>&) override {}
  void PostCommand(int) override {}

  std::vector<std::string> warnings;
  std::vector<std::shared_ptr<MusicObjectImpl>> edited;
  bool editorAnswer = true;
};

// Derive from this class and use its members directly. A derived fixture can add objects in its
// constructor, since the song and the commands are complete by then, and can still use the
// dispatcher in its destructor, which runs before this one.
class EditCommandsTest : public ::testing::Test {
 protected:
  using State = std::map<std::string, std::map<std::string, std::string>>;

  EditCommandsTest() : undoManager(&context), strings(&messageBox) {
    // The context is filled before the song is made, because the song and its objects are given
    // its address and look up their services through it.
    context.config = config;
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.stateFactory = &stateFactory;
    context.resourceStrings = &strings;
    context.controlFlags = &flags;
    context.displaySettings = &displaySettings;
    context.noteDurationNames = &durations;
    context.staveDefaults = &staveDefaults;
    context.frameWindow = &frame;
    context.objectEditors = &frame;
    pageDetails =
        std::make_unique<PageDetails>(&context, &notifier, &rulers, PageDetails::MeasureSource{});
    // The context gets a plain pointer; the fixture's unique pointer stays the owner.
    context.pageDetails = pageDetails.get();
    context.pageSize = pageSize.get();
    context.patchList = {"Acoustic Grand Piano", "Bright Acoustic Piano"};
    host.playModel = &playModel;
    song = MakeSong(&context, &notifier, &undoManager, *config, 240);
    context.song = song;
    // The braces fix the order of the calls: Piano is added before Bass and becomes index 0, the
    // default track of AddNote. The staves follow the same pattern, with Upper at index 0.
    tracks = {AddTrack("Piano"), AddTrack("Bass")};
    staves = {AddStave("Upper", 1), AddStave("Lower", 2)};
    // Whatever the setup left to undo is dropped, so the first undo step belongs to the test's own
    // command and an undo cannot take away the tracks or staves.
    undoManager.GetUndo().ClearUndo();
    // Built last, as it takes the addresses of the parts set up above.
    commands = std::make_unique<FrameCommands>(FrameServices{&context,
                                                             &notifier,
                                                             &host,
                                                             &messageBox,
                                                             &dispatcher,
                                                             nullptr,
                                                             "/no/such/folder",
                                                             [] { return 1; },
                                                             {},
                                                             nullptr,
                                                             &dialogs});
    // The same object serves two dialog interfaces: the services above carry one, and the object
    // edits are handed the other here. Without this call the scripts for single objects would not
    // be reached.
    commands->GetEditCommands().GetObjectEdits().SetDialogs(&dialogs);
  }
  ~EditCommandsTest() override {
    // The command layer goes first, while the services it points to still exist. The selection is
    // emptied next, so that it keeps no objects of the song.
    commands.reset();
    song->GetSelectList().Reset();
    // The context is declared before the notifier and the undo manager and so is destroyed after
    // them. Giving up its song here keeps it from referring to one at that late point.
    context.song.reset();
  }

  // Adds the track to the song but not to the tracks vector. A test that wants to reach it by
  // index through AddNote has to append the result itself.
  std::shared_ptr<Track> AddTrack(const std::string& name) {
    auto track = MakeTrack(&context, song, &notifier, &undoManager, name, 0, 0, "", kOpaqueBlack,
                           0x90, 100, ObjectAttributes{}, 0);
    song->AddToList(track);
    return track;
  }
  // Gives the new stave a clef of its own. The stave is added first because the clef is built on
  // it. As with AddTrack, the caller has to store the result to use it by index.
  std::shared_ptr<Stave> AddStave(const std::string& name, int number) {
    auto stave = std::make_shared<Stave>(&context, song, &notifier, &undoManager, 0, 4, 4, name,
                                         false, false, 0, number, true, true, false, false);
    song->AddToList(stave);
    auto clef = std::make_shared<Clef>(&context, song, &notifier, &undoManager, stave, 0, 0, 100);
    song->AddToList(clef);
    return stave;
  }
  // The last two parameters are indexes into tracks and staves and are not checked, so after the
  // standard setup they must be 0 or 1. AddNote(10, 30), for example, puts a note of pitch 30 at
  // tick 10 with duration 240 on Piano and Upper.
  std::shared_ptr<Note> AddNote(Tick tick, int pitch = 35, Tick duration = 240, int track = 0,
                                int stave = 0) {
    NoteFields fields;
    fields.track = tracks[track];
    fields.stave = staves[stave];
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = duration;
    fields.velocity = 64;
    return AddNoteOf(context, song, std::move(fields));
  }
  // Adds the objects from left to right to what is already selected. Call DeselectAll first when
  // the selection must hold nothing else.
  template <typename... Objects>
  void Select(const Objects&... objects) {
    (song->GetSelectList().Add(objects), ...);
  }
  // Runs a command by its id as the menu does.
  void Run(int id) { commands->Run(id); }

  // Every object of the song by id and class, with its property list.
  State Snapshot() const {
    State state;
    const auto add = [&](const auto& object) {
      // Empty entries are skipped, as they have neither class nor id.
      if (!object) return;
      // The key joins class and id, so objects of different classes may share an id. It also means
      // that undo must bring an object back under its old id: under a new one it would show up as
      // both missing and extra.
      state[object->GetClassName() + "#" + std::to_string(object->GetId())] =
          object->GetProperties();
    };
    for (const auto& [key, object] : song->GetNoteList()) add(object);
    for (const auto& [key, object] : song->GetExtrasList()) add(object);
    for (const auto& [key, object] : song->GetKeySigList()) add(object);
    for (const auto& [key, object] : song->GetGlobalsList()) add(object);
    for (const auto& object : song->GetTextList()) add(object);
    for (const auto& stave : song->GetStaves()) add(stave);
    for (const auto& track : song->GetTracks()) add(track);
    return state;
  }
  // The command changed the song as one undo step: one undo gives back the state before, and
  // one redo the state after, exactly.
  void ExpectOneUndoStep(const State& before, const std::string& name) {
    // Call this directly after the command, with a snapshot taken just before it. The state is
    // kept first because the undo below removes it, and the redo is measured against it. The song
    // ends in the redone state, so a test can go on from there.
    const State after = Snapshot();
    // Without this check a command that did nothing could pass the comparisons that follow.
    EXPECT_NE(after, before) << "the command changed nothing";
    // Read before the undo, while the command is still the latest step.
    EXPECT_EQ(undoManager.GetUndo().GetUndoName(), name);
    Run(cmd::Undo);
    ExpectSame(Snapshot(), before, "undo did not restore the song");
    Run(cmd::Redo);
    ExpectSame(Snapshot(), after, "redo did not repeat the command");
  }
  // Names the objects and properties that differ.
  static void ExpectSame(const State& actual, const State& expected, const std::string& what) {
    // This comparison alone decides between pass and failure; the loops below just build the
    // message.
    if (actual == expected) return;
    std::string differences;
    for (const auto& [object, properties] : expected) {
      const auto found = actual.find(object);
      if (found == actual.end()) {
        differences += " missing " + object + ";";
        // The properties of a missing object are not listed, as there is nothing to compare them
        // with.
        continue;
      }
      for (const auto& [key, value] : properties) {
        const auto other = found->second.find(key);
        // A property that has gone is shown with a marker in place of its value. One that went
        // from 30 to 31 reads "31 not 30" after the object and key, with the actual value first.
        const std::string now = other == found->second.end() ? "<none>" : other->second;
        if (now != value)
          differences += " " + object + "." + key + " " + now + " not " + value + ";";
      }
    }
    // The second pass finds objects that are there but were not expected, which the first pass
    // cannot see.
    for (const auto& [object, properties] : actual) {
      if (!expected.contains(object)) differences += " extra " + object + ";";
    }
    // The failure does not end the test, so ExpectOneUndoStep still tries the redo after a bad
    // undo.
    ADD_FAILURE() << what << ":" << differences;
  }
  // The texts of the message boxes in the order they were shown.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& box : messageBox.shown) texts.push_back(box.text);
    return texts;
  }

  // Members are built in this order and destroyed in reverse. The flags take the config pointer
  // and the context address, and the string table takes the message box, so those must stay above
  // their users.
  std::shared_ptr<Config> config = std::make_shared<Config>(nullptr);
  FakeContext context;
  RecordingNotifier notifier;
  FakeDisplayList displayList;
  StateFactory stateFactory;
  ControlFlags flags{&context, config.get(), &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings displaySettings;
  // A crotchet is 240 ticks here, which is also the default duration in AddNote.
  NoteDurationNames durations{
      240, {{"Semibreve", 960}, {"Minim", 480}, {"Crotchet", 240}, {"Quaver", 120}}};
  records::AddStaveArgs staveDefaults;
  NoRulers rulers;
  std::shared_ptr<PageSize> pageSize = PageSize::Create();
  std::unique_ptr<PageDetails> pageDetails;
  RecordingMessageBox messageBox;
  UndoManager undoManager;
  ResourceStrings strings;
  FakeFrameHost host;
  FakePlayWindowModel playModel;
  // Holds posted work until a test calls RunPending, so display updates do not run in the middle
  // of a command by themselves.
  QueueDispatcher dispatcher;
  FakeFrameWindow frame;
  ScriptedEditDialogs dialogs;
  std::shared_ptr<Song> song;
  std::vector<std::shared_ptr<Track>> tracks;
  std::vector<std::shared_ptr<Stave>> staves;
  // Declared last, so it would also be destroyed first if the destructor did not reset it.
  std::unique_ptr<FrameCommands> commands;
};

}  // namespace qv::test
