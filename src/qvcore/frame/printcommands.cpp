/*
 * Runs the print and font dialogs for the frame's commands and keeps the black-and-white switch.
 * Printing builds a Printout for the one call, counts its pages, warns about a cut-off song and
 * then hands it to the dialog. The switch lives in the control flags, which the toggle writes and
 * the enabler reads for the menu's check mark.
 */
#include "qvcore/frame/printcommands.h"

#include <fmt/format.h>

#include <utility>

#include "common/log.h"
#include "qvcore/display/printout.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/commandstate.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

PrintCommands::PrintCommands(EditCommandServices services, IDialogs* dialogs)
    : services_(std::move(services)), dialogs_(dialogs) {}

void PrintCommands::Register(CommandRouter& router) {
  router.SetHandler(cmd::Print, [this](int) { CMPrint(); });
  router.SetHandler(cmd::PrintFromToolBar, [this](int) { CMPrint(); });
  router.SetHandler(cmd::PrintBlackAndWhite, [this](int) { CMPrintBlackAndWhite(); });
  router.SetHandler(cmd::CurrentFont, [this](int) { CMCurrentFont(); });
  router.SetEnabler(EnablerKind::BlackAndWhiteCheck,
                    [this](int, CommandState& state) { CEPrintBlackAndWhite(state); });
}

void PrintCommands::CMPrint() {
  IQVContext& context = *services_.context;
  // Tested before the Printout is built, so without dialogs or a song nothing is set up or
  // counted.
  if (!dialogs_ || !context.GetSong()) return;
  // The printout clears an abort left by an earlier output and puts the screen back after.
  Printout printout(&context);
  // The count in the initializer runs before the limit is asked about, and it also supplies the
  // number of pages named in the message.
  if (const int pages = printout.CountPages(); printout.RunsPastPageLimit()) {
    editcommand::ShowMessage(
        services_, fmt::format("The song runs past the page limit of {} pages (the setting "
                               "Limits.MaxNoOfPages): only its first {} pages are printed.",
                               context.GetControlFlags().maxNumPages, pages));
  }
  // False stands for a cancelled dialog as well as a failed print, so it is only logged.
  if (!dialogs_->RunPrint(printout, context.GetProductName())) QV_LOG_INFO("nothing printed");
}

void PrintCommands::CMPrintBlackAndWhite() {
  IQVContext& context = *services_.context;
  ControlFlags& flags = context.GetControlFlags();
  flags.allColoursToBlack = !flags.allColoursToBlack;
  // The new value goes to the configuration even when there is no page window to redraw.
  context.GetConfig()->SetBool("Print.AllColorsToBlack", flags.allColoursToBlack);
  if (IPageWindow* window = context.GetPageWindow()) window->Invalidate(true);
}

void PrintCommands::CEPrintBlackAndWhite(CommandState& state) const {
  state.checked = services_.context->GetControlFlags().allColoursToBlack;
}

void PrintCommands::CMCurrentFont() {
  IQVContext& context = *services_.context;
  LogFont font = context.GetCurrentFont();
  // The dialog edits a local copy. Cancelling, or choosing the font already in use, returns here,
  // so the document is not marked as edited for nothing.
  if (!dialogs_ || !dialogs_->ChooseFont(font) || font == context.GetCurrentFont()) return;
  context.SetCurrentFont(font);
  MarkDocumentEdited(context);
}

void PrintCommands::WMAbortPrint() { services_.context->SetAbortPrint(true); }

}  // namespace qv
