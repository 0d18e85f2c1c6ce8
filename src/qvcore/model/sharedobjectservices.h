#pragma once
// A counted handle to the one shared record of a set of object services: objects with the
// same context, notifier, undo manager, song, track and stave point to the same record. A
// record lives while a handle holds it, so a closed song's weak links go with its last
// object. Handles may be made, copied and dropped from any thread.

#include <atomic>
#include <cstdint>

#include "qvcore/model/objectservices.h"

namespace qv {

class SharedObjectServices {
 public:
  explicit SharedObjectServices(const ObjectServices& services);
  SharedObjectServices(const SharedObjectServices& other) noexcept;
  SharedObjectServices& operator=(const SharedObjectServices& other) noexcept;
  ~SharedObjectServices();

  [[nodiscard]] const ObjectServices& Get() const noexcept { return record_->services; }

  // How many records are held: each distinct set of services in use counts once.
  [[nodiscard]] static std::size_t RecordCount();

  struct Record {
    explicit Record(const ObjectServices& shared) : services(shared) {}
    ObjectServices services;
    mutable std::atomic<std::int64_t> users{0};
  };

 private:
  static void Release(const Record* record) noexcept;

  const Record* record_;
};

}  // namespace qv
