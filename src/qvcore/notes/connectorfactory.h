#pragma once
// Makes the beams, ties, slurs and tuplets that the attach operations of music objects create.
// The real classes are made unless another factory is installed (tests install fakes).
// Window thread.

#include <memory>

#include "qvcore/model/objectattributes.h"

namespace qv {

class IBeam;
class INotifier;
class IQVContext;
class ISlur;
class ISong;
class ITie;
class ITieable;
class ITuplet;
class IUndoManager;
class Stave;
class Track;

// Where a new connector belongs: taken from the object that starts it.
struct ConnectorOwner {
  IQVContext* context = nullptr;
  std::weak_ptr<ISong> song;
  INotifier* notifier = nullptr;
  IUndoManager* undoManager = nullptr;
  std::weak_ptr<Track> track;
  std::weak_ptr<Stave> stave;
};

// Shape of a curve: the side of the notes and the gaps and middle offset in tenths of a
// line gap.
struct CurveShape {
  int orientation = 0;
  int startGap = 0;
  int endGap = 0;
  int midOffset = 0;
};

class IConnectorFactory {
 public:
  virtual ~IConnectorFactory() = default;

  // A beam with no notes, tick and pitch -1; not added to the song.
  [[nodiscard]] virtual std::shared_ptr<IBeam> MakeBeam(const ConnectorOwner& owner, int leftPitch,
                                                        int rightPitch, int orientation) = 0;
  [[nodiscard]] virtual std::shared_ptr<ITie> MakeTie(const ConnectorOwner& owner,
                                                      std::shared_ptr<ITieable> start,
                                                      std::shared_ptr<ITieable> end,
                                                      CurveShape shape) = 0;
  [[nodiscard]] virtual std::shared_ptr<ISlur> MakeSlur(const ConnectorOwner& owner,
                                                        std::shared_ptr<ITieable> start,
                                                        std::shared_ptr<ITieable> end,
                                                        CurveShape shape) = 0;
  [[nodiscard]] virtual std::shared_ptr<ITuplet> MakeTuplet(const ConnectorOwner& owner,
                                                            std::shared_ptr<ITieable> start,
                                                            std::shared_ptr<ITieable> end,
                                                            ObjectAttributes attributes,
                                                            CurveShape shape, int numberToShow) = 0;
};

class ConnectorFactory {
 public:
  // Replaces the installed factory; null goes back to the real one.
  static void Install(std::shared_ptr<IConnectorFactory> factory);
  // The installed factory, else the one that makes the real classes; never null.
  [[nodiscard]] static IConnectorFactory* Get();
};

}  // namespace qv
