#pragma once
// Attaches beams, ties, slurs and tuplets from one music object to another: checks that the
// link may be made, makes the connector through the connector factory, joins it to both
// objects and enters it in their song. Each operation returns false, after telling the
// callback why, when the link is refused; always false (and silent) while the player is
// playing. Window thread.

#include <memory>

#include "qvcore/model/itieable.h"

namespace qv {

class ISong;
class MusicObjectImpl;
struct LinkKind;

class ConnectorAttacher {
 public:
  // Links start from `start`, which must stay alive while the attacher is used.
  explicit ConnectorAttacher(MusicObjectImpl& start) : start_(start) {}

  // A new beam for two unbeamed notes, the unbeamed one joining the other's beam, or the
  // other's beam merged into this one's. Without autoBeam the beam's notes are left as they
  // are and nothing is announced.
  bool AddBeam(std::shared_ptr<ITieable> other, bool autoBeam, LinkWarningFn warn);
  bool AddTie(std::shared_ptr<ITieable> other, LinkWarningFn warn);
  bool AddSlur(std::shared_ptr<ITieable> other, LinkWarningFn warn);
  // A new tuplet of three, showing numberToShow.
  bool AddTuplet(std::shared_ptr<ITieable> other, int numberToShow, bool visible,
                 LinkWarningFn warn);

 private:
  [[nodiscard]] bool AttachRefused(const std::shared_ptr<ITieable>& other, const LinkKind& kind,
                                   const LinkWarningFn& warn) const;
  [[nodiscard]] bool TieWarningsDeclined(const std::shared_ptr<ITieable>& other,
                                         const LinkWarningFn& warn) const;
  [[nodiscard]] bool BeamRefused(const ISong& song, const std::shared_ptr<ITieable>& other,
                                 const LinkWarningFn& warn) const;
  void JoinTwoBeams(ISong& song, MusicObjectImpl& other);
  void MakeBeamWith(ISong& song, MusicObjectImpl& other, bool autoBeam);

  MusicObjectImpl& start_;
};

}  // namespace qv
