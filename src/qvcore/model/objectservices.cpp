#include "qvcore/model/objectservices.h"

#include <mutex>
#include <set>

namespace qv {

const ObjectServices* SharedObjectServices(const ObjectServices& services) {
  // Objects are made in runs with the same services: the last answer of the thread is tried
  // before the shared set.
  thread_local const ObjectServices* last = nullptr;
  if (last != nullptr && *last == services) return last;
  static std::mutex mutex;
  // Never destroyed: objects that outlive static destruction still read their record.
  static auto* const records = new std::set<ObjectServices>;
  const std::scoped_lock lock(mutex);
  last = &*records->insert(services).first;
  return last;
}

}  // namespace qv
