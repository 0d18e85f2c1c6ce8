/*
 * Connects the main frame's command ids to the code that carries them out. The constructor fills
 * the router with handlers keyed by command id and enablers keyed by kind, and the edit, player,
 * device and mode objects register their own. Run then sends an id through the guard to the
 * router, and Enable asks the router for a menu item's state. The handlers keep a pointer to this
 * object and look up the song, page window, play model and file handler when they run, so these
 * need not exist at construction.
 */
#include "qvcore/frame/framecommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "common/log.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/frame/abouttexts.h"
#include "qvcore/frame/debugcommands.h"
#include "qvcore/frame/iframehost.h"
#include "qvcore/frame/menubar.h"
#include "qvcore/io/filehandler.h"
#include "qvcore/model/isong.h"
#include "qvcore/notes/patchtranslator.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// The menu text without its keys and mnemonic marks: "&Undo\tCtrl+Z" -> "Undo".
std::string PlainMenuText(std::string_view text) {
  // Without a tab find gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find('\t'));
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the mark and copies the character after it unseen, so "&&" comes out as one "&": "A &&
    // B" becomes "A & B". A mark at the very end has nothing to skip to and is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// The name the guard gets for a command: its menu text if it has one, else the handler name from
// the command table, else the bare number, as in "Command 123".
std::string CommandName(int id) {
  const std::string_view text = MainMenuText(id);
  if (!text.empty()) return PlainMenuText(text);
  const CommandRow* row = FindCommand(id);
  if (row && !row->handler.empty()) return std::string(row->handler);
  return fmt::format("Command {}", id);
}

void InvalidatePage(IQVContext& context) {
  if (IPageWindow* page = context.GetPageWindow()) page->Invalidate(true);
}

}  // namespace

// Members are built in the order the header declares them, so guard_ receives the address of
// displayUpdates_ before that object exists and may only store it during construction. The same
// holds for the callback given to visibility_, which reaches playMessages_, the last member.
// operationRunning_ is read through a callback so that the enablers see its current value and not
// the one at construction.
FrameCommands::FrameCommands(const FrameServices& services)
    : context_(services.context),
      host_(services.host),
      guard_(services.context, services.messageBox, services.owner, &displayUpdates_),
      router_(services.context->GetDebugLevel() != 0),
      enablers_(services.context, services.host, [this] { return operationRunning_; }),
      displayUpdates_(services.context, services.notifier, services.dispatcher),
      visibility_(services.context, services.notifier, services.host, services.currentToolId,
                  [this] { playMessages_.RequestStop(); }),
      warnings_(services.host, services.messageBox, services.owner),
      help_(services.documentationFolder, services.messageBox, services.openDocument),
      player_(services.context, services.host),
      devices_(services.context, services.host, services.deviceDialogs),
      modes_(services.context),
      editCommands_(
          {services.context, services.notifier, services.messageBox, &displayUpdates_,
           services.owner, nullptr, services.host},
          [this](const std::string& text, IQVBaseWindow::CanDisableWarning choice,
                 const IQVBaseWindow::WarningGetter& isOn,
                 const IQVBaseWindow::WarningSetter& setOn) {
            return warnings_.ShowWarning(text, choice, isOn, setOn);
          },
          services.editDialogs),
      playMessages_(services.context, services.notifier, services.dispatcher,
                    [host = services.host] { return host->GetPlayWindowModel(); }) {
  // Runs in the body because registration needs every member built. The handlers capture this, so
  // the object must stay at its address afterwards.
  SetupEventHandlers();
}

// The file handlers read this pointer on each run, so setting it late needs no new registration.
// It must stay valid for as long as file commands can run.
void FrameCommands::SetFileHandler(io::FileHandler* fileHandler) { fileHandler_ = fileHandler; }

bool FrameCommands::HasFileHandler(int id) const {
  if (fileHandler_ == nullptr) QV_LOG_ERROR("command {} came before the file handler", id);
  return fileHandler_ != nullptr;
}

// handled starts as true and is overwritten only when the router returns. A handler that throws
// therefore still counts as handled. The outer catch is needed because CommandName builds strings
// before the guard is entered, and an exception leaving a noexcept function would end the program.
bool FrameCommands::Run(int id) noexcept {
  bool handled = true;
  try {
    (void)guard_.Run(CommandName(id), [this, id, &handled] { handled = router_.Run(id); });
  } catch (...) {
    QV_LOG_ERROR("command {} could not be named", id);
  }
  return handled;
}

// A failing enabler gives a disabled item, not an empty result, because empty would leave the item
// to the toolkit.
std::optional<CommandState> FrameCommands::Enable(int id) const noexcept {
  try {
    return router_.Enable(id);
  } catch (const std::exception& failure) {
    QV_LOG_ERROR("enabler of command {} failed: {}", id, failure.what());
  } catch (...) {
    QV_LOG_ERROR("enabler of command {} failed", id);
  }
  return CommandState{false, std::nullopt, std::nullopt};
}

void FrameCommands::SetupEventHandlers() {
  SetupFileCommands();
  SetupRoutingCommands();
  SetupVisibilityCommands();
  editCommands_.Register(router_);
  SetupEnablers();
  player_.Register(router_);
  devices_.Register(router_);
  modes_.Register(router_);
}

void FrameCommands::SetupFileCommands() {
  // Turns a FileHandler method into a router handler. The method pointer is captured by value
  // because this local helper is gone when the command runs.
  const auto file = [this](void (io::FileHandler::*command)()) {
    return [this, command](int id) {
      if (HasFileHandler(id)) (fileHandler_->*command)();
    };
  };
  router_.SetHandler(cmd::FileNew, file(&io::FileHandler::CMFileNew));
  router_.SetHandler(cmd::FileOpen, file(&io::FileHandler::CMFileOpen));
  router_.SetHandler(cmd::FileOpenSpecial, file(&io::FileHandler::CMFileOpenSpecial));
  router_.SetHandler(cmd::Merge, file(&io::FileHandler::CMMerge));
  router_.SetHandler(cmd::FileSave, file(&io::FileHandler::CMFileSave));
  router_.SetHandler(cmd::FileSaveAsTemplate, file(&io::FileHandler::CMFileSaveAsTemplate));
  // Both save commands share one dialog call and differ only in the revision bound here.
  const auto saveAs = [this](int revision) {
    return [this, revision](int id) {
      if (HasFileHandler(id)) fileHandler_->SaveAsWithDialog(FilterList::Type::Default, revision);
    };
  };
  router_.SetHandler(cmd::FileSaveAs, saveAs(io::FileHandler::kSaveRevision));
  router_.SetHandler(cmd::ExportOldRevision, saveAs(io::FileHandler::kExportRevision));
  const auto& recentFiles = io::FileHandler::kRecentFileIds;
  // Entries count from 1 while the id array counts from 0: the id at index 0 opens recent file 1.
  for (std::size_t entry = 1; entry <= recentFiles.size(); ++entry) {
    router_.SetHandler(recentFiles[entry - 1], [this, entry](int id) {
      if (HasFileHandler(id)) fileHandler_->CMOpenRecentFile(entry);
    });
  }
}

void FrameCommands::SetupRoutingCommands() {
  router_.SetHandler(cmd::PrinterSetup, [this](int) { host_->RunPrinterSetup(); });
  router_.SetHandler(cmd::TranslatePatches, [this](int) {
    // Without a song the command does nothing.
    if (const auto song = context_->GetSong()) PatchTranslator::TranslatePatches(*song);
  });
  router_.SetHandler(cmd::Redraw, [this](int) { InvalidatePage(*context_); });
  // Redraw only invalidates the page; Refresh first marks the display list for rebuilding, so the
  // flag is already set when the repaint comes.
  router_.SetHandler(cmd::Refresh, [this](int) {
    context_->GetDisplayList().SetNeedsRebuild(true);
    InvalidatePage(*context_);
  });
  router_.SetHandler(cmd::ReloadConfiguration, [this](int) { context_->LoadConfiguration(); });
  router_.SetHandler(cmd::ViewHelp, [this](int) { help_.CMViewHelp(); });
  router_.SetHandler(cmd::WhatsNew, [this](int) { help_.CMWhatsNew(); });
  router_.SetHandler(cmd::SoftwareLicences, [this](int) { help_.CMSoftwareLicences(); });
  router_.SetHandler(cmd::About,
                     [this](int) { host_->ShowAbout(MakeAboutArgs(OperatingSystemText())); });
  router_.SetHandler(cmd::UseNewGraphics,
                     [this](int) { DebugCommands::RunDebugCommand(*context_); });
  router_.SetHandler(cmd::Exit, [this](int) { host_->Close(); });
}

// Handlers come from the tables behind Bars, Palettes and Tools, so a new row is wired here
// without further code. Bars and palettes bind their kind, while the tools pass the command id on.
void FrameCommands::SetupVisibilityCommands() {
  for (const BarRow& bar : Bars()) {
    router_.SetHandler(bar.command, [this, which = bar.bar](int) { visibility_.ToggleBar(which); });
  }
  for (const PaletteRow& palette : Palettes()) {
    router_.SetHandler(palette.command,
                       [this, which = palette.palette](int) { visibility_.TogglePalette(which); });
  }
  for (const ToolRow& tool : Tools()) {
    router_.SetHandler(tool.command, [this](int id) { visibility_.SelectTool(id); });
  }
  router_.SetHandler(cmd::CascadePalettes, [this](int) { visibility_.CMCascadePalettes(); });
}

void FrameCommands::SetupEnablers() {
  using K = EnablerKind;
  // Adapts a SharedEnablers method to the router's signature; the command id is dropped because
  // these states do not depend on it.
  const auto shared = [this](void (SharedEnablers::*enabler)(CommandState&) const) {
    return [this, enabler](int, CommandState& state) { (enablers_.*enabler)(state); };
  };
  router_.SetEnabler(K::Idle, shared(&SharedEnablers::CEIdle));
  router_.SetEnabler(K::HasSelection, shared(&SharedEnablers::CEHasSelection));
  router_.SetEnabler(K::CanPaste, shared(&SharedEnablers::CECanPaste));
  router_.SetEnabler(K::Undo, shared(&SharedEnablers::CEUndo));
  router_.SetEnabler(K::Redo, shared(&SharedEnablers::CERedo));
  router_.SetEnabler(K::Play, shared(&SharedEnablers::CEPlay));
  router_.SetEnabler(K::Pause, shared(&SharedEnablers::CEPause));
  router_.SetEnabler(K::Record, shared(&SharedEnablers::CERecord));
  router_.SetEnabler(K::AlwaysChecked,
                     [](int, CommandState& state) { SharedEnablers::CEAlwaysChecked(state); });
  router_.SetEnabler(K::AlwaysEnabled, [](int, CommandState& state) { state.enabled = true; });
  router_.SetEnabler(K::FileCommand, [this](int, CommandState& state) {
    // The model is fetched for each query and may be null, which counts as neither playing nor
    // recording.
    const IPlayWindowModel* model = host_->GetPlayWindowModel();
    state.enabled = io::FileHandler::CeFileCommand(operationRunning_, model && model->IsPlaying(),
                                                   model && model->IsRecording());
  });
  // One enabler serves all five check kinds: CECheck is given the command id, not the kind, and
  // has to tell them apart by it.
  const auto check = [this](int id, CommandState& state) { visibility_.CECheck(id, state); };
  for (const K kind :
       {K::ToolCheck, K::PaletteCheck, K::BarCheck, K::ZoomInCheck, K::AutoRepeatCheck}) {
    router_.SetEnabler(kind, check);
  }
  router_.SetEnabler(K::DebugCommand, [this](int, CommandState& state) {
    DebugCommands::CEDebugCommand(state, *context_);
  });
}

}  // namespace qv
