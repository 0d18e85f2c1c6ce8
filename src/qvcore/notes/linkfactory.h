#pragma once
// The connector factory of the program: makes the real beams, ties, slurs and tuplets. It is
// the one the attach operations use unless another is installed.

#include "qvcore/notes/connectorfactory.h"

namespace qv {

class LinkFactory final : public IConnectorFactory {
 public:
  [[nodiscard]] std::shared_ptr<IBeam> MakeBeam(const ConnectorOwner& owner, int leftPitch,
                                                int rightPitch, int orientation) override;
  [[nodiscard]] std::shared_ptr<ITie> MakeTie(const ConnectorOwner& owner,
                                              std::shared_ptr<ITieable> start,
                                              std::shared_ptr<ITieable> end,
                                              CurveShape shape) override;
  [[nodiscard]] std::shared_ptr<ISlur> MakeSlur(const ConnectorOwner& owner,
                                                std::shared_ptr<ITieable> start,
                                                std::shared_ptr<ITieable> end,
                                                CurveShape shape) override;
  [[nodiscard]] std::shared_ptr<ITuplet> MakeTuplet(const ConnectorOwner& owner,
                                                    std::shared_ptr<ITieable> start,
                                                    std::shared_ptr<ITieable> end,
                                                    ObjectAttributes attributes, CurveShape shape,
                                                    int numberToShow) override;
};

}  // namespace qv
