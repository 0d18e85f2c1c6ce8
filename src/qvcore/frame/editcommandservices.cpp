/*
 * Gives the editing commands their shared playing test, repaint steps and message box.
 */
#include "qvcore/frame/editcommandservices.h"

#include <cstdint>
#include <gsl/util>

#include "notifier/notifiertypes.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/displayupdates.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::editcommand {
namespace {
constexpr std::uint32_t kOkOnly = 0;
}  // namespace

bool IsPlaying(const IQVContext& context) {
  return context.GetPlayerStatus() == static_cast<int>(PlayerStatus::Playing);
}

void RebuildAndRepaint(IQVContext& context) {
  context.GetDisplayList().SetNeedsRebuild(true);
  Repaint(context);
}

void RebuildAround(IQVContext& context, DisplayUpdates& updates,
                   const std::function<void()>& edit) {
  // Put back afterwards instead of simply cleared, so that a call made while updates are already
  // suppressed does not switch them on early for its caller.
  const bool wasSuppressed = updates.IsSuppressed();
  updates.SetSuppressed(true);
  // Set up before edit() so that it runs on a throw as well. The drop comes before the rebuild is
  // asked for, because queued updates name objects the edit may have removed.
  const auto rebuild = gsl::finally([&context, &updates, wasSuppressed] {
    updates.SetSuppressed(wasSuppressed);
    updates.DropQueued();
    RebuildAndRepaint(context);
  });
  edit();
}

void Repaint(IQVContext& context) {
  if (IPageWindow* page = context.GetPageWindow()) page->Invalidate(false);
}

void ShowMessage(const EditCommandServices& services, const std::string& text) {
  services.messageBox->Show(services.owner, text,
                            ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption),
                            kOkOnly);
}

}  // namespace qv::editcommand
