#pragma once
// Passes the two topics every palette follows, "QVBaseWnd.CurrentPalette" and
// "Context.MusicTool", on to all palettes in their forwarding order; subscribing delivers the
// last published values at once. The subscriptions end with the relay. Window thread only.

#include <boost/signals2/connection.hpp>
#include <gsl/pointers>
#include <vector>

namespace qv {

class INotifier;
class PaletteController;

class PaletteTopicRelay {
 public:
  // The palettes in forwarding order; not owned, they outlive the relay.
  PaletteTopicRelay(gsl::not_null<INotifier*> notifier, std::vector<PaletteController*> palettes);

 private:
  std::vector<PaletteController*> palettes_;
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace qv
