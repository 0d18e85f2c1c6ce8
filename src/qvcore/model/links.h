#pragma once
// The seven connectors a music object holds. A left link is the connector that ends at the
// object, a right link the one that starts at it. The object co-owns what its links point to.

#include <memory>

namespace qv {

class ITie;
class IBeam;

struct Links {
  std::shared_ptr<ITie> tieLeft;
  std::shared_ptr<ITie> tieRight;
  std::shared_ptr<ITie> slurLeft;
  std::shared_ptr<ITie> slurRight;
  std::shared_ptr<ITie> tupletLeft;
  std::shared_ptr<ITie> tupletRight;
  std::shared_ptr<IBeam> beam;

  bool operator==(const Links&) const = default;
};

}  // namespace qv
