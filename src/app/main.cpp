#include "app/qvapp.h"
#include "platform/shell/terminationsignals.h"
#include "qvcore/foundation/heappolicy.h"

int main(int argc, char** argv) {
  // Before any thread starts: every thread inherits the mask, and one serves the signals.
  qv::platform::TerminationSignals::Block();
  qv::KeepFreedHeapForReuse();
  return qv::RunApplication(argc, argv);
}
