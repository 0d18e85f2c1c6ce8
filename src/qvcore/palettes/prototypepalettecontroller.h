#pragma once
// The seven palettes that offer one kind of object per button (clefs, dynamics, key
// signatures, MIDI events, ornaments, play marks, regions): a click selects the note tool,
// makes the palette current, presses the button and hands the note tool a new prototype.
// They keep no subscriptions. Window thread only.

#include <cstddef>
#include <memory>
#include <span>

#include "qvcore/palettes/palettecontroller.h"
#include "qvcore/palettes/prototypebuttons.h"

namespace qv {

class PrototypePaletteController final : public PaletteController {
 public:
  PrototypePaletteController(PaletteKind kind, gsl::not_null<IQVContext*> context,
                             gsl::not_null<INotifier*> notifier,
                             gsl::not_null<IPaletteFrame*> frame);

  // A button's command, or the ornament palette's "next ornament" command.
  void OnCommand(int commandId) override;

  // The object the last click built; empty until the first click.
  [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetPrototype() const { return prototype_; }
  // The ornament palette's chosen row.
  [[nodiscard]] std::size_t GetOrnamentIndex() const { return ornamentIndex_; }

 private:
  // The row the command chooses; none for a command without a row.
  [[nodiscard]] std::optional<std::size_t> ChosenRow(int commandId);
  [[nodiscard]] std::shared_ptr<MusicObjectImpl> Build(const PrototypeButton& row);

  std::span<const PrototypeButton> rows_;
  std::shared_ptr<MusicObjectImpl> prototype_;
  std::size_t ornamentIndex_ = 0;
};

}  // namespace qv
