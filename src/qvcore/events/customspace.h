#pragma once
// A custom space: from its tick on, the ruler constructor spaces the music by a width of its
// own or by a percentage of the global width, up to the end of the bar, of the line or of the
// song. It may belong to a stave, never to a track, and lives in the globals list.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/model/icustomspace.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/symbols/pendingmove.h"

namespace qv {

// How far a custom space reaches; any value other than 0 and 1 reaches to the song's end.
enum class AppliesTo : int { EndOfBar = 0, EndOfLine = 1, EndOfSong = 2 };

class CustomSpace : public MusicObjectImpl, public ICustomSpace {
 public:
  CustomSpace(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
              IUndoManager* undoManager, std::weak_ptr<Stave> stave, Tick tick, int factor,
              bool isRelative, int appliesTo);
  CustomSpace(const CustomSpace& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] bool AffectsLayout() const override { return true; }
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  void BuildUndoObject() override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  [[nodiscard]] int GetFactor() const { return factor; }
  [[nodiscard]] bool IsRelative() const { return isRelative; }
  [[nodiscard]] int GetAppliesTo() const override { return appliesTo; }
  // factor, or baseWidth × factor / 100 rounded half away from zero when relative.
  [[nodiscard]] int WidthFor(int baseWidth) const override;
  // "EndOfBar", "EndOfLine" or "EndOfSong".
  [[nodiscard]] static std::string AppliesToText(int appliesTo);

  // The widest factor a page can be laid out with, in either sense of the factor.
  static constexpr int kWidestFactor = 1000;

  // The setter pattern; SetFactor stores values below 1 as 0.
  void SetFactor(int value);
  void SetIsRelative(bool value);
  void SetAppliesTo(int value);

  // On screen with layout marks shown: one mark at the bar line of its tick.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
            const std::shared_ptr<IDisplayable>& display, Tick tick) const override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick tick) const override;
  // Opens the custom-space editor through the frame window.
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // A move in one undo step named "Move Custom Space"; nothing while playing.
  void Start() override;
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) const override;
  void Finish(const CursorPos& position) override;

 private:
  template <typename T>
  void Store(T& field, T value);

  int factor;
  bool isRelative;
  int appliesTo;
  PendingMove pendingMove;
};

}  // namespace qv
