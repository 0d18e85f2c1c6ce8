/*
 * Builds the concrete Beam, Tie, Slur and Triplet objects behind the connector interfaces, so that
 * code asking for a connector needs no knowledge of these classes. Each method passes its
 * arguments straight to a constructor and returns the new object as a shared pointer to its
 * interface. Joining the connector to its notes and entering it in the song is left to the caller.
 */
#include "qvcore/notes/linkfactory.h"

#include "qvcore/notes/beam.h"
#include "qvcore/notes/slur.h"
#include "qvcore/notes/tie.h"
#include "qvcore/notes/triplet.h"

namespace qv {

std::shared_ptr<IBeam> LinkFactory::MakeBeam(const ConnectorOwner& owner, int leftPitch,
                                             int rightPitch, int orientation) {
  return std::make_shared<Beam>(owner, leftPitch, rightPitch, orientation);
}

std::shared_ptr<ITie> LinkFactory::MakeTie(const ConnectorOwner& owner,
                                           std::shared_ptr<ITieable> start,
                                           std::shared_ptr<ITieable> end, CurveShape shape) {
  return std::make_shared<Tie>(owner, std::move(start), std::move(end), shape);
}

std::shared_ptr<ISlur> LinkFactory::MakeSlur(const ConnectorOwner& owner,
                                             std::shared_ptr<ITieable> start,
                                             std::shared_ptr<ITieable> end, CurveShape shape) {
  return std::make_shared<Slur>(owner, std::move(start), std::move(end), shape);
}

// Triplet stands for a tuplet of whatever count: numberToShow is passed on unchecked.
std::shared_ptr<ITuplet> LinkFactory::MakeTuplet(const ConnectorOwner& owner,
                                                 std::shared_ptr<ITieable> start,
                                                 std::shared_ptr<ITieable> end,
                                                 ObjectAttributes attributes, CurveShape shape,
                                                 int numberToShow) {
  return std::make_shared<Triplet>(owner, std::move(start), std::move(end), attributes, shape,
                                   numberToShow);
}

}  // namespace qv
