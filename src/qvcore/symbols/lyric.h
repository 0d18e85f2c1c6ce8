#pragma once
// One syllable or word of sung text, hung on a stave at a tick. Its pitch is a display pitch
// (35 the stave's middle line, one step per half line gap) and gives the baseline's height;
// the text stands at the tick's x by its alignment, moved by xAdjust.

#include <memory>
#include <string>
#include <vector>

#include "qvcore/symbols/lyricimpl.h"
#include "qvcore/symbols/pendingmove.h"

namespace qv {

class Lyric : public LyricImpl {
 public:
  Lyric(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
        IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
        Tick tick, int pitch, int xAdjust, std::string text, const SharedFont& font, int alignment);
  Lyric(const Lyric& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] int GetPitchReference() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  // Its words take room in the spacing of its bar.
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] std::vector<int> GetSnapRuleMarkTypes() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;

  // The x of the tick's mark; xAdjust is added when the text is measured and drawn.
  [[nodiscard]] Expected<int> GetX() const override;
  // The stave's middle line raised by the display pitch.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // One display object of kind Lyric; none (with a warning) without a position.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
            const std::shared_ptr<IDisplayable>& display, Tick tick) const override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick tick) const override;
  // The text's outline at the adjusted point, when the location is valid.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) const override;

  // Opens the lyric editor; announces the lyric when it changed.
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // Marks the move unless the player is playing.
  void Start() override;
  // Takes the drop's tick, then the display pitch under the pointer and the drop's stave
  // through the clef in force there. Nothing while playing or when the drop has no stave; the
  // tick alone when the stave has no clef at the tick.
  void Finish(const CursorPos& position) override;

 private:
  PendingMove pendingMove;
};

}  // namespace qv
