#include "app/qvapp.h"
#include "qvcore/foundation/heappolicy.h"

int main(int argc, char** argv) {
  qv::KeepFreedHeapForReuse();
  return qv::RunApplication(argc, argv);
}
