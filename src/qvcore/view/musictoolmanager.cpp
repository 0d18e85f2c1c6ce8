/*
 * Holds one current tool and passes notifications on to it. SelectTool replaces the tool through
 * the factory and then announces its name; the forwarders set up by SetupConnections look up
 * currentTool_ at each call, so a change of tool needs no new subscriptions. Disconnect ends both
 * parts, and the destructor runs it too.
 */
#include "qvcore/view/musictoolmanager.h"

#include <string>
#include <utility>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/view/musictoolfactory.h"
#include "qvcore/view/viewsignals.h"

namespace qv {

MusicToolManager::MusicToolManager(gsl::not_null<IQVContext*> context,
                                   gsl::not_null<INotifier*> notifier,
                                   ShowWarningFunction showWarning)
    : context_(context), notifier_(notifier), showWarning_(std::move(showWarning)) {
  SelectTool(kPointerTool);
  SetupConnections();
}

MusicToolManager::~MusicToolManager() { Disconnect(); }

void MusicToolManager::SelectTool(int toolId) {
  // With no tool held, id 0 is already the present state, so it returns without the warning below.
  if (!currentTool_ && toolId == 0) return;
  if (currentTool_ && currentTool_->GetToolId() == toolId) return;
  // The new tool is made before the old one is given up, so a failed id leaves currentTool_
  // untouched.
  auto tool = MakeMusicTool(toolId, context_, notifier_, showWarning_);
  if (!tool) {
    QV_LOG_WARN("no tool with id {}; the current tool stays", toolId);
    return;
  }
  currentTool_ = std::move(tool);
  currentTool_->CreateCursor();
  // Sent last, so a subscriber that asks for the current tool gets the new one.
  notifier_->Notify("Context.MusicTool", MusicToolName(currentTool_->GetToolId()));
}

void MusicToolManager::SetupConnections() {
  connections_.emplace_back(
      notifier_->Subscribe("PageWindow.Scroll", false, [this](std::string value) {
        if (currentTool_) currentTool_->OnPageScroll(value);
      }));
  connections_.emplace_back(
      notifier_->Subscribe(view::kPaintingStarts, INotifier::IdFunction([this] {
                             if (currentTool_)
                               currentTool_->UpdateUserCursor(view::kPaintingStarts);
                           })));
  connections_.emplace_back(
      notifier_->Subscribe(view::kPaintingFinished, INotifier::IdFunction([this] {
                             if (currentTool_)
                               currentTool_->UpdateUserCursor(view::kPaintingFinished);
                           })));
  connections_.emplace_back(notifier_->Subscribe(
      view::kMarkerPoint, true, INotifier::PointFunction([this](const geom::Point<int>& point) {
        if (currentTool_) currentTool_->OnMarkerPosition(point);
      })));
  connections_.emplace_back(
      notifier_->Subscribe("StatusEdit.Char", false, [this](std::string text) {
        if (currentTool_) currentTool_->OnChar(std::move(text));
      }));
}

void MusicToolManager::Disconnect() {
  // The subscriptions go first, so no forwarder can run while the tool is being released. A second
  // run, as from the destructor after an explicit call, finds everything empty.
  connections_.clear();
  showWarning_ = nullptr;
  currentTool_.reset();
}

}  // namespace qv
