#pragma once
// One polyphonic key-pressure point of a note: a pressure at a tick counted from the note's
// start. A small value held in the note's list; it answers the persistence interface so that
// it can be listed and exported like a stored object, but has no song, stave or undo link.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/ipersistable.h"

namespace qv {

class AfterTouch final : public IPersistable {
 public:
  AfterTouch() = default;
  AfterTouch(Tick tick, std::int32_t pressure) : tick_(tick), pressure_(pressure) {}

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] int GetObjectType() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The low 32 bits of the id.
  [[nodiscard]] OrderKey GetOrderKey() const override;
  [[nodiscard]] bool HasSameId(const IPersistable& other) const override;
  [[nodiscard]] std::uint64_t GetId() const override;
  void SetId(std::uint64_t id) override;
  [[nodiscard]] std::int64_t GetLastOpCount() const override;
  void AnnounceDeleted() const override {}
  // "id", "m_tick" and "m_pressure" in decimal.
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] bool ChangedInOperation(int operation) const override;

  // Ticks after the start of the note.
  [[nodiscard]] Tick GetTick() const { return tick_; }
  [[nodiscard]] std::int32_t GetPressure() const { return pressure_; }
  // Same tick and pressure, whatever the ids.
  [[nodiscard]] bool SameValue(const AfterTouch& other) const;

 private:
  std::int64_t id_ = 0;
  std::int64_t lastOpCount_ = 0;
  Tick tick_ = 0;
  std::int32_t pressure_ = 0;
};

using AfterTouchList = std::vector<AfterTouch>;

// True when both lists hold the same ticks and pressures in the same order.
[[nodiscard]] bool SameAfterTouches(const AfterTouchList& a, const AfterTouchList& b);

// Reads the aftertouch text of the note dialog: tokens separated by space, tab, comma,
// semicolon or '-'; each "tick:pressure" token (both hexadecimal; the pressure's low 8 bits
// are kept) is a point, a token without ':' is checked but adds nothing. The whole text is
// read before anything is returned: a bad token gives the error of the standard conversion
// ("invalid stol argument", "stoi argument out of range", ...) and no points.
[[nodiscard]] Expected<AfterTouchList> ParseAfterTouchText(std::string_view text);

}  // namespace qv
