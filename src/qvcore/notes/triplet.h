#pragma once
// A tuplet: the bracket over a group of notes that play in the time of another count of
// ordinary notes, joining the group's first and last note. It carries the number drawn and the
// span, the count of ordinary notes whose time the group takes.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "qvcore/notes/tieimpl.h"

namespace qv {

class Triplet : public TieImpl<ITuplet> {
 public:
  Triplet(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
          std::shared_ptr<ITieable> end, ObjectAttributes attributes, CurveShape shape,
          int numberToShow);
  Triplet(const Triplet& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The tie base's keys and "numberToShow".
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  // Puts the notes of the group back on their plain ticks and played durations, then clears
  // the tuplet links of both ends that still point to this tuplet.
  void Disconnect() override;
  void LButtonDblClk() override;
  void Start() override;
  [[nodiscard]] bool IsTuplet() const override { return true; }
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  // The base points of the curve's ends (curvebasepoints.cpp).
  [[nodiscard]] Expected<geom::Point<int>> GetBaseStartPos(graphics::OutputDeviceType device,
                                                           bool doubleDots) const override;
  [[nodiscard]] Expected<geom::Point<int>> GetBaseEndPos(graphics::OutputDeviceType device,
                                                         bool doubleDots) const override;
  // The tie base, the number and the span.
  void CopyFrom(const IPersistable& source) override;

  [[nodiscard]] int GetNumberToShow() const override { return numberToShow_; }
  void SetNumberToShow(int number) override;
  [[nodiscard]] std::optional<int> GetSpan() const override { return span_; }
  // The setter pattern: the snapshot comes before the store, so undo brings the old span back.
  void SetSpan(int span);

 private:
  [[nodiscard]] Expected<geom::Point<int>> BasePoint(graphics::OutputDeviceType device,
                                                     const std::shared_ptr<ITieable>& note,
                                                     bool doubleDots) const;
  int numberToShow_;
  std::optional<int> span_;
};

}  // namespace qv
