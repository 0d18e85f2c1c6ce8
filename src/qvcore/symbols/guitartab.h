#pragma once
// A guitar tab: a named chord diagram at a stave, drawn as a grid and the chord's title by its
// two display objects. It holds only the chord's name, matched exactly against the context's
// guitar-tab definitions, and whether to show the title and the grid. Its pitch is a display
// pitch (35 the stave's middle line, half a line gap a step).

#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/logfont.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/symbols/pendingmove.h"

namespace qv {

class GuitarTabDefinition;

class GuitarTab : public MusicObjectImpl {
 public:
  // The palette's prototype: tick 0, pitch 0, no track or stave, name and grid shown.
  GuitarTab(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, std::string name, int objectType);
  // The score reader's form, every value as passed.
  GuitarTab(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
            Tick tick, int pitch, std::string name, bool showName, bool showMatrix, int objectType);
  GuitarTab(const GuitarTab& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base entries, "tabName", "showName" and "showMatrix" ("1" or "0").
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] int GetPitchReference() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // The grid box: three line gaps wide, five tall, its top 1.25 line gaps above the position.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // The title's box: a line gap beyond the text left, right and below the baseline. A name
  // without a definition measures "abc".
  [[nodiscard]] geom::Rect<int> GetNameExtents() const;
  // The x of the tick (rule-mark kind AnyLast, snapped).
  [[nodiscard]] Expected<int> GetX() const override;
  // The stave's middle line raised half a line gap (halved as an integer) per step above 35.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // The grid (kind GuitarTab) and the title (kind GuitarTabName); none, with a warning,
  // without a position.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;

  // Opens the guitar-tab editor.
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // Marks the move unless the player is playing.
  void Start() override;
  // Moves to the drop's tick, display pitch and stave as "Move Guitar Chord"; nothing while
  // playing or where the pointer is on no live stave.
  void Finish(const CursorPos& position) override;

  [[nodiscard]] std::string GetTabName() const { return tabName; }
  [[nodiscard]] bool GetShowName() const { return showName; }
  [[nodiscard]] bool GetShowMatrix() const { return showMatrix; }
  // Each skips a locked track and an unchanged value; else undo snapshot, store, announce.
  void SetTabName(const std::string& name);
  void SetShowName(bool show);
  void SetShowMatrix(bool show);

  // The definition of exactly that name in the context's list; empty when none.
  [[nodiscard]] std::shared_ptr<GuitarTabDefinition> FindDefinition() const;
  // The font the title is measured and drawn in: the context's guitar-tab font at the
  // converted height, set as text (a symbol character set would draw no letters).
  [[nodiscard]] static LogFont TitleFont(const IQVContext& context);
  // The title box of a text of that size.
  [[nodiscard]] static geom::Rect<int> NameExtentsOf(geom::Size<int> text, int xAdjust,
                                                     int lineGap);

 private:
  std::string tabName;
  bool showName = true;
  bool showMatrix = true;
  PendingMove pendingMove;
};

}  // namespace qv
