#pragma once
// What notes, beams, ties, slurs and tuplets ask of each other, and what the display and
// editing code reads of a music object: place in time and pitch, stave and track, the seven
// links and the operations that attach connectors.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"

namespace qv::graphics {
enum class OutputDeviceType : std::int32_t;
}  // namespace qv::graphics

namespace qv {

class IBeam;
class IDisplayable;
class IQVContext;
class ITie;
class Stave;
class Track;

// Receives the refusal or warning code of an attach operation. Only AddTie reads the answer:
// true goes on after a warning code (4, 5, 6), false abandons the tie.
using LinkWarningFn = std::function<bool(int code)>;

// Refusal and warning codes passed to a LinkWarningFn.
namespace linkcode {
// AddBeam
inline constexpr int kSameBeam = 0;
inline constexpr int kBeamTracksDiffer = 1;
inline constexpr int kBeamStavesDiffer = 2;
inline constexpr int kBeamToItself = 3;
inline constexpr int kBeamNotAChord = 4;
inline constexpr int kBeamGraceMismatch = 5;
// AddTie, AddSlur, AddTuplet. The first also when the other object's chain already leads to
// this one, so that no chain closes a loop.
inline constexpr int kOtherAlreadyLinkedLeft = 0;
inline constexpr int kAlreadyLinkedRight = 1;
inline constexpr int kTracksDiffer = 2;
inline constexpr int kStavesDiffer = 3;
inline constexpr int kLinkToItself = 7;
// AddTie warnings, decided by the callback's answer
inline constexpr int kTiePitchesDiffer = 4;
inline constexpr int kTieAccidentalsDiffer = 5;
inline constexpr int kTieNotAdjacent = 6;
}  // namespace linkcode

class ITieable {
 public:
  virtual ~ITieable() = default;

  [[nodiscard]] virtual int GetObjectClass() const = 0;
  [[nodiscard]] virtual std::uint64_t GetId() const = 0;
  [[nodiscard]] virtual Tick GetTick() const = 0;
  // The stored diatonic step (35 = middle C, -1 none).
  [[nodiscard]] virtual int GetPitch() const = 0;
  [[nodiscard]] virtual int GetMidiPitch() const = 0;
  [[nodiscard]] virtual Tick GetDuration() const = 0;
  [[nodiscard]] virtual int GetXAdjust() const = 0;
  [[nodiscard]] virtual int GetDrawnOrientation() const = 0;
  [[nodiscard]] virtual Expected<int> GetLowerEdgeY(graphics::OutputDeviceType device) const = 0;
  // 0 a normal note, 1 a grace note.
  [[nodiscard]] virtual int GetGraceType() const = 0;
  [[nodiscard]] bool IsGraceNote() const { return GetGraceType() == 1; }
  [[nodiscard]] virtual bool IsHeadFlipped() const = 0;
  [[nodiscard]] virtual int GetBeamCount() const = 0;
  [[nodiscard]] virtual bool IsTailHidden() const = 0;
  // Null when the object has none or it is gone.
  [[nodiscard]] virtual std::shared_ptr<Stave> GetStave() const = 0;
  [[nodiscard]] virtual std::shared_ptr<Track> GetTrack() const = 0;
  [[nodiscard]] virtual IQVContext* GetContext() const = 0;

  [[nodiscard]] virtual std::shared_ptr<ITie> GetTieLeft() const = 0;
  [[nodiscard]] virtual std::shared_ptr<ITie> GetTieRight() const = 0;
  [[nodiscard]] virtual std::shared_ptr<ITie> GetSlurLeft() const = 0;
  [[nodiscard]] virtual std::shared_ptr<ITie> GetSlurRight() const = 0;
  [[nodiscard]] virtual std::shared_ptr<ITie> GetTripletLeft() const = 0;
  [[nodiscard]] virtual std::shared_ptr<ITie> GetTripletRight() const = 0;
  [[nodiscard]] virtual std::shared_ptr<IBeam> GetBeam() const = 0;

  [[nodiscard]] virtual bool IsAttachable() const = 0;
  [[nodiscard]] virtual bool CanBeam() const = 0;
  [[nodiscard]] virtual bool IsText() const = 0;
  // The layout's x of the tick plus the horizontal adjustment.
  [[nodiscard]] virtual Expected<int> GetX() const = 0;
  // The y of the object's pitch on its stave.
  [[nodiscard]] virtual Expected<int> GetY(graphics::OutputDeviceType device) const = 0;

  virtual void SetStave(std::shared_ptr<Stave> stave) = 0;
  virtual void SetTrack(std::shared_ptr<Track> track) = 0;
  virtual void SetTieLeft(std::shared_ptr<ITie> tie) = 0;
  virtual void SetTieRight(std::shared_ptr<ITie> tie) = 0;
  virtual void SetSlurLeft(std::shared_ptr<ITie> slur) = 0;
  virtual void SetSlurRight(std::shared_ptr<ITie> slur) = 0;
  virtual void SetTripletLeft(std::shared_ptr<ITie> tuplet) = 0;
  virtual void SetTripletRight(std::shared_ptr<ITie> tuplet) = 0;
  virtual void SetBeam(std::shared_ptr<IBeam> beam) = 0;

  virtual void ClearBeam() = 0;
  virtual void JoinBeam(std::shared_ptr<IBeam> beam) = 0;
  virtual void AnnounceChanged() const = 0;
  [[nodiscard]] virtual std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) = 0;
  virtual void ReDisplay() = 0;
};

}  // namespace qv
