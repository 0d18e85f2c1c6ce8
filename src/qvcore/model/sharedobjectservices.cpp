#include "qvcore/model/sharedobjectservices.h"

#include <mutex>
#include <set>
#include <tuple>

namespace qv {
namespace {

// Records ordered by their pointers, then by the owner blocks of song, track and stave: the
// weak links to one object share its block, and a block stays unique while a record holds it.
struct SharedServicesOrder {
  using is_transparent = void;

  static const ObjectServices& Key(const ObjectServices& services) { return services; }
  static const ObjectServices& Key(const SharedObjectServices::Record& record) {
    return record.services;
  }

  template <typename A, typename B>
  bool operator()(const A& left, const B& right) const {
    const ObjectServices& a = Key(left);
    const ObjectServices& b = Key(right);
    const auto pointersA = std::tie(a.context, a.notifier, a.undoManager);
    const auto pointersB = std::tie(b.context, b.notifier, b.undoManager);
    if (pointersA != pointersB) return pointersA < pointersB;
    if (a.song.owner_before(b.song)) return true;
    if (b.song.owner_before(a.song)) return false;
    if (a.track.owner_before(b.track)) return true;
    if (b.track.owner_before(a.track)) return false;
    return a.stave.owner_before(b.stave);
  }
};

using SharedServicesSet = std::set<SharedObjectServices::Record, SharedServicesOrder>;

// Never destroyed: objects that outlive static destruction still drop their handles.
std::mutex& SharedServicesMutex() {
  static auto* const mutex = new std::mutex;
  return *mutex;
}

SharedServicesSet& SharedServicesRecords() {
  static auto* const records = new SharedServicesSet;
  return *records;
}

}  // namespace

SharedObjectServices::SharedObjectServices(const ObjectServices& services) {
  const std::scoped_lock lock(SharedServicesMutex());
  auto& records = SharedServicesRecords();
  // Looked up before emplacing: an emplace makes its node, and copies the links, every time.
  auto found = records.find(services);
  if (found == records.end()) found = records.emplace(services).first;
  record_ = &*found;
  record_->users.fetch_add(1, std::memory_order_relaxed);
}

// The copied handle holds the record, so the count cannot reach 0 meanwhile.
SharedObjectServices::SharedObjectServices(const SharedObjectServices& other) noexcept
    : record_(other.record_) {
  record_->users.fetch_add(1, std::memory_order_relaxed);
}

SharedObjectServices& SharedObjectServices::operator=(const SharedObjectServices& other) noexcept {
  if (record_ == other.record_) return *this;
  other.record_->users.fetch_add(1, std::memory_order_relaxed);
  Release(record_);
  record_ = other.record_;
  return *this;
}

SharedObjectServices::~SharedObjectServices() { Release(record_); }

std::size_t SharedObjectServices::RecordCount() {
  const std::scoped_lock lock(SharedServicesMutex());
  return SharedServicesRecords().size();
}

// Counts above 1 drop without the lock. The last user drops under the lock, where no new
// handle can find the record meanwhile, and takes the record away.
void SharedObjectServices::Release(const Record* record) noexcept {
  auto users = record->users.load(std::memory_order_relaxed);
  while (users > 1) {
    if (record->users.compare_exchange_weak(users, users - 1, std::memory_order_acq_rel)) return;
  }
  const std::scoped_lock lock(SharedServicesMutex());
  if (record->users.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  auto& records = SharedServicesRecords();
  records.erase(records.find(record->services));
}

}  // namespace qv
