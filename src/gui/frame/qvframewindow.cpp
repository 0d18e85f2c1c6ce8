/*
 * Runs the main window from construction to closing. The constructor makes the child windows;
 * SetupWindow then connects them, builds the command layers, restores the saved layout and loads
 * the first song. Children reach the commands through ActionRunner, which looks up the command
 * layer at each call, so it can be handed out before that layer exists. Closing saves the
 * settings, asks about unsaved changes and destroys the window, and the destructor takes the
 * layers down in a fixed order.
 */
#include "gui/frame/qvframewindow.h"

#include <wx/bmpbndl.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <utility>

#include "common/log.h"
#include "common/loglines.h"
#include "gui/dlg/endofsongdlg.h"
#include "gui/frame/commandidmap.h"
#include "gui/palettes/iconwindow.h"
#include "gui/palettes/playwindow.h"
#include "gui/palettes/rulerwindow.h"
#include "gui/palettes/statuseditfield.h"
#include "gui/palettes/statuswindow.h"
#include "notifier/inotifier.h"
#include "platform/ui/filecommandwindow.h"
#include "qvcore/context/headwidth.h"
#include "qvcore/dlg/editorfactory.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/frame/addstavecommands.h"
#include "qvcore/frame/editcommands.h"
#include "qvcore/frame/framecaption.h"
#include "qvcore/frame/framechildren.h"
#include "qvcore/frame/framelayout.h"
#include "qvcore/frame/menubar.h"
#include "qvcore/frame/trackcommands.h"
#include "qvcore/io/filehandler.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/undooff.h"
#include "qvcore/palettes/prototypebuttons.h"
#include "qvcore/playback/mididevicelists.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/view/viewsignals.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProductName = "Quavermint Solo";
constexpr int kNoUndoOperation = 2;  // empties undo and redo and marks the song unmodified
constexpr const char* kCantUndo = "Can't undo";

// Main window modes written on closing.
constexpr int kModeNormal = 1;
constexpr int kModeMaximised = 2;
constexpr int kModeMinimised = 3;

// Right and bottom lie just outside the rectangle: left 10 and right 110 make a width of 100.
wxRect ToWx(const frame::PixelRect& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Adds the width to the left edge because wxRect::GetRight is the last pixel inside: left 10 and
// width 100 give 109 there but 110 here, which ToWx turns back into 100.
frame::PixelRect FromWx(const wxRect& rect) {
  return {rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
          rect.GetTop() + rect.GetHeight()};
}

}  // namespace

QVFrameWindow::QVFrameWindow(IQVContext* context, IRulerConstructor* rulers,
                             IWindowDispatcher* dispatcher, fs::path initialFile,
                             Clock::time_point started)
    : wxFrame(nullptr, wxID_ANY, kProductName),
      context_(context),
      initialFile_(std::move(initialFile)),
      toolBar_(new gui::IconWindow(this)),
      statusWindow_(new gui::StatusWindow(this)),
      playerBar_(new gui::PlayWindow(this, dispatcher)),
      workWindow_(new WorkWindow(this)),
      pageWindow_(new PageWindow(workWindow_, context, rulers, dispatcher, ActionRunner())),
      started_(started) {
  // Made in the body because it needs pageWindow_.
  ruler_ = new gui::RulerWindow(this, pageWindow_);
  const frame::PixelRect desktop = FromWx(wxDisplay(0U).GetGeometry());
  // A starting size on the first display; RestorePlacement may replace it later.
  SetSize(ToWx(frame::DefaultFrameRect(desktop)));
  Bind(wxEVT_SIZE, &QVFrameWindow::OnSize, this);
  Bind(wxEVT_CLOSE_WINDOW, &QVFrameWindow::OnClose, this);
  Bind(wxEVT_DROP_FILES, &QVFrameWindow::OnDropFiles, this);
  // Looked up once: every paint of the frame makes a device context that asks the frame for its
  // font, and a top-level window without a font of its own asks the theme each time.
  SetOwnFont(GetFont());
  // Idle events reach only the windows that ask for them: this one, until the first page shows.
  // Otherwise every window, the hidden palettes' included, is searched for a handler each time
  // the event loop runs dry, several times a key press.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  Bind(wxEVT_IDLE, &QVFrameWindow::OnIdle, this);
}

// The order matters. The listener and the notifier subscriptions end first, so nothing calls into
// parts already gone. The palettes, the clipboard layer and the object editors go before
// commands_, because they hold or were built from its commands. The context's pointers to the
// editors, the page window and the frame are set to null, since the context can be asked for them
// after this window is gone.
QVFrameWindow::~QVFrameWindow() {
  if (remoteControl_) remoteControl_->StopRemote();
  connections_.clear();
  workWindow_->DestroyPalettes();
  clipboard_.reset();
  context_->SetObjectEditors(nullptr);
  objectEditors_.reset();
  commands_.reset();
  remoteControl_.reset();
  settings_.reset();
  if (IUndoManager* undo = context_->GetUndoManager()) undo->Enable(false);
  context_->SetPageWindow(nullptr);
  context_->SetFrameWindow(nullptr);
  fileHandler_.reset();
}

// Each step builds on earlier ones. ConnectChildWindows sets notifier_, which the later parts
// take. commands_ comes before everything that registers with its router or uses its edit
// commands. The file handler must exist before the recent files are added and the song is loaded.
// Subscribe comes before LoadInitialSong, so the caption follows the first load too.
void QVFrameWindow::SetupWindow() {
  ConnectChildWindows();
  remoteControl_ = std::make_unique<gui::FrameRemoteControl>();
  commands_ = std::make_unique<gui::FrameCommandLayer>(
      this, context_, gui::FrameBars{playerBar_, ruler_, toolBar_}, [this] { LayoutChildren(); },
      &playerBar_->GetModel(), this);
  objectEditors_ = std::make_unique<gui::FrameObjectEditors>(
      this, context_, notifier_, commands_->GetCommands().GetEditCommands().GetObjectEdits());
  context_->SetObjectEditors(objectEditors_.get());
  settings_ =
      std::make_unique<gui::SettingsCommandLayer>(this, context_, pageWindow_, this, [this] {
        // The settings layer is made before the file handler, hence the check.
        if (fileHandler_) fileHandler_->AddFilesToMenu();
      });
  settings_->Register(commands_->GetCommands().GetRouter());
  clipboard_ =
      std::make_unique<gui::ClipboardCommandLayer>(this, context_, commands_->GetCommands(), this);
  clipboard_->Register(commands_->GetCommands().GetRouter());
  commands_->GetBinding().OfferCommandsTo(
      [field = statusWindow_->GetEditField()](int id) { return field->TakeCommand(id); });
  wxMenuBar* menuBar = GetMenuBar();
  // Without a menu bar the file window gets a null File menu.
  fileWindow_ = std::make_unique<ui::FileCommandWindow>(
      this, menuBar ? menuBar->GetMenu(static_cast<std::size_t>(MainMenuPosition::File)) : nullptr,
      [this] { pageWindow_->ScrollToTop(); }, gui::ToWxId);
  fileHandler_ = std::make_unique<io::FileHandler>(
      context_, notifier_, fileWindow_.get(), [this] { SuppressDisplayUpdates(true); },
      [this] { SuppressDisplayUpdates(false); });
  commands_->GetCommands().SetFileHandler(fileHandler_.get());
  AttachPalettes();
  SetIconFromSupportFolder();
  RestorePlacement();
  DragAcceptFiles(true);
  fileHandler_->AddFilesToMenu();
  RestoreBars();
  if (auto song = context_->GetSong()) song->StartNewOperation(kCantUndo, kNoUndoOperation);
  Subscribe();
  ConfigureMidiDevices();
  LoadInitialSong();
  // Runs after RestoreBars, so the layout counts the bars that are really shown.
  LayoutChildren();
  workWindow_->RestorePaletteLayout();
}

// The actions below hold references into commands_. The destructor destroys the palettes before it
// resets commands_, which keeps those references valid.
void QVFrameWindow::AttachPalettes() {
  paletteFrame_ =
      std::make_unique<VisibilityPaletteFrame>(&commands_->GetCommands().GetVisibility());
  ListPaletteWindow::Actions actions;
  actions.focusPageWindow = [this] { pageWindow_->SetFocus(); };
  actions.moveMarkerToStave = [this](const std::shared_ptr<Stave>& stave) {
    const CursorLocation& marker = pageWindow_->GetState().markerPos;
    // With no marker on the page there is no tick to keep. Otherwise the marker keeps its tick and
    // pitch and changes its stave.
    if (marker.tick != kNoTick) pageWindow_->SetMarkerPosBP(marker.tick, marker.pitch, stave, true);
  };
  EditCommands& edits = commands_->GetCommands().GetEditCommands();
  actions.insertStave = [&edits](int clefType) {
    edits.GetAddStaveCommands().AddStaveWithClef(clefType);
  };
  actions.deleteStave = [&edits](const std::shared_ptr<Stave>& stave) {
    (void)edits.GetAddStaveCommands().DeleteStave(stave);
  };
  actions.mergeTrack = [&edits](const std::shared_ptr<Track>& track) {
    edits.GetTrackCommands().ReassignTrack(track);
  };
  actions.deleteTrack = [&edits](const std::shared_ptr<Track>& track) {
    edits.GetTrackCommands().DeleteTrack(track);
  };
  workWindow_->AttachPalettes(context_, notifier_, paletteFrame_.get(), std::move(actions),
                              ActionRunner());
  // Puts the page window at the bottom of the stacking order, below its sibling windows.
  pageWindow_->Lower();
  commands_->GetHost().SetPaletteWindows(workWindow_);
  // The command now goes to the ornament palette, in place of the handler the router had.
  commands_->GetCommands().GetRouter().ReplaceHandler(cmd::NextOrnament, [this](int) {
    workWindow_->SendCommand(PaletteKind::Ornament, kNextOrnamentCommand);
  });
  commands_->GetCommands().GetModes().SetNotePaletteSender(
      [this](int command) { return workWindow_->SendCommand(PaletteKind::Note, command); });
}

void QVFrameWindow::ConnectChildWindows() {
  notifier_ = context_->GetNotifier();
  context_->SetProductName(kProductName);
  context_->SetSongFileName({});
  context_->SetFrameWindow(this);
  context_->SetPageWindow(pageWindow_);
  // The guard lives to the end of the method, so it also covers the children's SetContext calls.
  UndoOff undoOff(context_->GetUndoManager());
  FitHeadWidthToLineGap(*context_);
  const auto useAccelerators = [this](int table) {
    // The bars receive this function before commands_ is made, so it is checked at each call.
    if (commands_) commands_->GetBinding().UseAcceleratorTable(table);
  };
  toolBar_->SetContext(context_, notifier_, ActionRunner());
  playerBar_->SetContext(context_, notifier_, useAccelerators, ActionRunner());
  ruler_->SetContext(context_, notifier_);
  statusWindow_->SetContext(context_, notifier_, useAccelerators, ActionRunner(),
                            [this] { pageWindow_->SetFocus(); });
}

// The children's way to the command layer's guard, made once the windows exist.
UserActionRunner QVFrameWindow::ActionRunner() {
  return [this](std::string_view action, const std::function<void()>& step) {
    // Without a command layer the step is not run and the answer is false. This holds before
    // SetupWindow makes the layer and after the destructor resets it.
    return commands_ && commands_->GetCommands().GetActionGuard().Run(action, step);
  };
}

wxWindow* QVFrameWindow::GetToolBarWindow() const { return toolBar_; }
wxWindow* QVFrameWindow::GetPlayerBarWindow() const { return playerBar_; }
wxWindow* QVFrameWindow::GetRulerWindow() const { return ruler_; }
wxWindow* QVFrameWindow::GetStatusWindow() const { return statusWindow_; }

void QVFrameWindow::RestorePlacement() {
  if (!context_->GetUseSavedLocation()) return;
  const auto saved = context_->GetConfig()->GetRect("Layout.Main", {});
  // The centre decides which display the window belongs to: edges 100 to 900 and 100 to 700 give
  // the point (500, 400). If no display contains it, as when a monitor was unplugged, the first
  // display is used.
  const wxPoint centre((saved.left + saved.right) / 2, (saved.top + saved.bottom) / 2);
  const int found = wxDisplay::GetFromPoint(centre);
  const wxDisplay display(found == wxNOT_FOUND ? 0U : static_cast<unsigned>(found));
  // With no usable placement the size from the constructor stays.
  if (const auto placement = frame::SavedPlacement(saved, FromWx(display.GetClientArea()))) {
    SetSize(ToWx(*placement));
  }
}

void QVFrameWindow::RestoreBars() {
  const IConfig& config = *context_->GetConfig();
  const auto restore = [&config](wxWindow* window, FrameBar bar) {
    // A bar with no saved setting is shown.
    window->Show(config.GetBool(std::string(BarOf(bar).key), true));
  };
  restore(toolBar_, FrameBar::ToolBar);
  restore(playerBar_, FrameBar::Player);
  restore(ruler_, FrameBar::Ruler);
}

void QVFrameWindow::Subscribe() {
  for (const auto& [topic, reason] :
       {std::pair{"File.Load", "load"}, std::pair{"File.New", "new"},
        std::pair{"File.Save", "save"}, std::pair{"StartNewOperation", "edit"}}) {
    // The connections are kept so that the destructor can end them before the windows they use are
    // gone.
    connections_.emplace_back(notifier_->Subscribe(
        topic, false,
        [this, reason = std::string(reason)](std::string) { UpdateCaption(reason); }));
  }
  // One pattern covers both events, since either one replaces the song that the position controls
  // describe.
  connections_.emplace_back(notifier_->Subscribe(
      "File\\.(Load|New)", false, [this](std::string) { playerBar_->RefreshPositionControls(); }));
  // Undo back to the song as saved takes "edited" out of the caption; redo puts it back.
  connections_.emplace_back(notifier_->Subscribe(kModifiedTopic, false, [this](std::string value) {
    // Reuses the caption reasons of an edit and a save, so both routes give the same caption.
    UpdateCaption(value == "true" ? "edit" : "save");
  }));
}

// With no file named, the template becomes the first song. Only a stop by signal is caught here;
// other exceptions go to the caller. After a stop the page and the player bar are still refreshed.
void QVFrameWindow::LoadInitialSong() {
  UndoOff undoOff(context_->GetUndoManager());
  try {
    if (initialFile_.empty()) {
      fileHandler_->LoadTemplateFile();
    } else {
      fileHandler_->Open(initialFile_, FilterList::Type::FileIn, true, true);
    }
  } catch (const StoppedBySignal& stopped) {
    // Nothing is edited yet: the window comes up and the program ends from its loop.
    QV_LOG_INFO("the song named at start was not read: {}", stopped.what());
  }
  pageWindow_->Invalidate(false);
  playerBar_->RefreshPositionControls();
}

void QVFrameWindow::ConfigureMidiDevices() {
  // Needs commands_ for the message box, so it runs after the command layer is made.
  play::ConfigureDefaultMidiDevices({play::MidiDeviceManager::Global()->System(),
                                     *context_->GetConfig(), context_->GetControlFlags(),
                                     commands_->GetMessageBox(), nullptr});
}

void QVFrameWindow::SuppressDisplayUpdates(bool suppress) {
  // The file handler outlives commands_ in the destructor, so a late call finds no layer and does
  // nothing.
  if (commands_) commands_->GetCommands().GetDisplayUpdates().SetSuppressed(suppress);
}

void QVFrameWindow::UpdateCaption(const std::string& reason) {
  SetTitle(wxString::FromUTF8(
      frame::FrameCaption(context_->GetProductName(), context_->GetSongFileName(), reason)));
}

void QVFrameWindow::LayoutChildren() {
  const wxSize client = GetClientSize();
  const frame::VisibleBars bars{toolBar_->IsShown(), playerBar_->IsShown(), ruler_->IsShown()};
  const frame::ChildRects rects =
      frame::LayoutChildren(client.GetWidth(), client.GetHeight(), bars);
  const auto place = [](wxWindow* window, const std::optional<frame::PixelRect>& rect) {
    // A bar without a rectangle keeps its old size and position.
    if (rect) window->SetSize(ToWx(*rect));
  };
  place(toolBar_, rects.toolBar);
  place(playerBar_, rects.playerBar);
  place(ruler_, rects.ruler);
  workWindow_->SetSize(ToWx(rects.work));
  // The page window is a child of the work window, so its rectangle counts from the work window's
  // corner and not from the frame's.
  pageWindow_->SetSize(ToWx(rects.page));
  statusWindow_->SetSize(ToWx(rects.status));
}

// Settings are saved before the question about changes, so they are written even if the user then
// cancels. The two steps run separately under the guard.
bool QVFrameWindow::CanClose() {
  const UserActionRunner run = ActionRunner();
  (void)run("Saving the window settings", [this] {
    context_->SelectTool(view::kPointerToolId);  // no editing tool stays active
    SaveWindowSettings();
  });
  // Starts as false: if the guard does not run the step, the answer is that the window may not
  // close.
  bool close = false;
  (void)run("Close", [this, &close] {
    IUndoManager* undo = context_->GetUndoManager();
    // The question comes up only for a modified song; an unmodified one, or no undo manager,
    // closes at once.
    close = !(undo && undo->IsModified() &&
              fileHandler_->QuerySaveChanges() == io::FileHandler::kCancelled);
  });
  return close;
}

void QVFrameWindow::SaveWindowSettings() {
  IConfig& config = *context_->GetConfig();
  // Stores how many divisions fit in a crotchet: 480 ticks with 120 per division give 4. The lower
  // limit of 1 prevents a division by zero.
  config.SetInt32("Limits.DivisionGap", context_->GetCrotchetDuration() /
                                            std::max<Tick>(context_->GetTicksPerDivision(), 1));
  const int mode = IsIconized() ? kModeMinimised : IsMaximized() ? kModeMaximised : kModeNormal;
  config.SetInt32("Modes.MainWindow", mode);
  // A maximised or minimised window does not write its rectangle, so the last normal placement
  // stays in the configuration.
  if (mode == kModeNormal) config.SetRect("Layout.Main", FromWx(GetScreenRect()));
  config.SetBool("Modes.Snap", context_->GetSnap() == 1);
  workWindow_->SavePaletteLayout();
  context_->SaveColours();
  context_->SaveFilters();
}

void QVFrameWindow::OnSize(wxSizeEvent& event) {
  LayoutChildren();
  // Lets wx go on with its own handling of the size event.
  event.Skip();
}

void QVFrameWindow::OnClose(wxCloseEvent& event) {
  // CanClose is called first, so the settings are saved and the question asked even when the close
  // cannot be vetoed; the window then closes whatever the answer.
  if (!CanClose() && event.CanVeto()) {
    event.Veto();
    return;
  }
  FinishClosing();
}

// Neither saves the settings nor asks about changes. An error while changing the tool is logged
// and does not stop the closing.
void QVFrameWindow::CloseWithoutAsking() {
  try {
    context_->SelectTool(view::kPointerToolId);
  } catch (const std::exception& error) {
    QV_LOG_ERROR("closing: {}", error.what());
  }
  FinishClosing();
}

void QVFrameWindow::FinishClosing() {
  playerBar_->CanClose();
  DragAcceptFiles(false);
  // Destroy, not delete: wx removes a top-level window once its pending events are handled.
  Destroy();
}

void QVFrameWindow::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // No backing store means no page has been drawn yet, so the handler waits for a later idle
  // event.
  if (pageWindow_->GetBackingStore() == nullptr) return;
  // From here on the work is done once: the handler is removed and the window gives up its idle
  // events, undoing what the constructor set.
  Unbind(wxEVT_IDLE, &QVFrameWindow::OnIdle, this);
  SetExtraStyle(GetExtraStyle() & ~wxWS_EX_PROCESS_IDLE);
  const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started_);
  const wxPoint origin = pageWindow_->ClientToScreen(wxPoint(0, 0));
  const wxSize size = pageWindow_->GetClientSize();
  QV_LOG_INFO(loglines::kFirstPagePainted, elapsed.count(), size.GetWidth(), size.GetHeight(),
              origin.x, origin.y);
  // The player's output is made ready once the page shows: loading it beside the song would
  // slow the song's loading, and Play is seldom pressed before the page shows.
  play::MidiDeviceManager::Global()->System().PrepareOutput(
      context_->GetControlFlags().playerDevice);
}

void QVFrameWindow::OnDropFiles(wxDropFilesEvent& event) {
  // Files dropped before SetupWindow has made the file handler are ignored.
  if (!fileHandler_) return;
  std::vector<fs::path> files;
  for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
    files.emplace_back(event.GetFiles()[i].utf8_string());
  }
  (void)ActionRunner()("Opening the dropped file",
                       [this, &files] { fileHandler_->OpenDroppedFile(files); });
}

void QVFrameWindow::SetIconFromSupportFolder() {
  const fs::path icon = io::FoldersOf(*context_).GetSupportFolder(context_->GetConfig().get()) /
                        "icons" / "quavermint.svg";
  std::error_code error;
  // The overload with an error code does not throw. A missing icon is passed over silently, while
  // a failed check is logged; in both cases the window keeps the icon it has.
  if (!fs::exists(icon, error)) {
    if (error) QV_LOG_WARN("the icon {} cannot be read: {}", icon.string(), error.message());
    return;
  }
  const auto bundle = wxBitmapBundle::FromSVGFile(icon.string(), wxSize(64, 64));
  if (bundle.IsOk()) SetIcon(bundle.GetIcon(wxSize(64, 64)));
}

void QVFrameWindow::ListenToRemote(RemoteMessageParser& parser,
                                   std::function<void()> stopListener) {
  // Takes effect once SetupWindow has made both parts.
  if (remoteControl_ && commands_) {
    remoteControl_->ListenToRemote(parser, commands_->GetCommands(), std::move(stopListener));
  }
}

void QVFrameWindow::PostCommand(int command) {
  if (commands_) commands_->GetBinding().PostCommand(command);
}

bool QVFrameWindow::ShowWarning(const std::string& text, CanDisableWarning choice,
                                const WarningGetter& isOn, const WarningSetter& setOn) {
  // With no command layer no warning can be shown, and the answer is true.
  if (!commands_) return true;
  return commands_->GetCommands().GetWarnings().ShowWarning(text, choice, isOn, setOn);
}

}  // namespace qv
