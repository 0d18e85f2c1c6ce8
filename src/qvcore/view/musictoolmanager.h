#pragma once
// Owns the current editing tool: makes a new one by id when another tool is chosen, announces
// the choice as "Context.MusicTool" with the tool's name, and forwards the page window's
// scroll, painting and marker notifications and the status line's edit text to it.
// Its subscriptions end with it, so no forwarder reaches a destroyed manager. Window thread
// only.

#include <boost/signals2/connection.hpp>
#include <gsl/pointers>
#include <memory>
#include <vector>

#include "qvcore/view/imusictool.h"
#include "qvcore/view/imusictoolmanager.h"

namespace qv {

class INotifier;
class IQVContext;

class MusicToolManager final : public IMusicToolManager {
 public:
  // Selects the pointer tool, then subscribes.
  MusicToolManager(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                   ShowWarningFunction showWarning);
  MusicToolManager(const MusicToolManager&) = delete;
  MusicToolManager& operator=(const MusicToolManager&) = delete;
  ~MusicToolManager() override;

  [[nodiscard]] std::shared_ptr<IMusicTool> GetCurrentTool() const override { return currentTool_; }
  // Nothing when the id is the current tool's. An id the factory makes nothing for (0, 15,
  // out of range) keeps the current tool and announces nothing.
  void SelectTool(int toolId) override;
  // Cuts the subscriptions and lets go of the tool and the warning function (shut-down).
  void Disconnect();

 private:
  void SetupConnections();

  IQVContext* context_;
  INotifier* notifier_;
  std::shared_ptr<IMusicTool> currentTool_;
  std::vector<boost::signals2::scoped_connection> connections_;
  ShowWarningFunction showWarning_;
};

}  // namespace qv
