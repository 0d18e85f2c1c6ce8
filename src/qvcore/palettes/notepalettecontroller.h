#pragma once
// The note palette: note value, dots, accidental, accent, stem direction and head type of
// the next note, and a note prototype of those choices. Window thread only.

#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/propertypalettecontroller.h"

namespace qv {

class NotePaletteController final : public PropertyPaletteController {
 public:
  NotePaletteController(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                        gsl::not_null<IPaletteFrame*> frame);

  void OnCommand(int commandId) override;
  // An Invalid note value becomes a crotchet first (whose announcement rebuilds).
  void UpdatePrototype() override;

 private:
  std::vector<Topic> Topics() override;
  void ClickRow(const NoteButton& row);
  void OnNoteType(const std::string& value);
  void OnDot(const std::string& value);
  void OnOrientation(const std::string& value);
  void OnAccent(const std::string& value);
  void OnAccidental(const std::string& value);
  void OnHeadType(const std::string& value);
  void ShowSingle(NoteButtonKind kind, int state);
  void ReleaseKind(NoteButtonKind kind);

  std::span<const NoteButton> rows_;
};

}  // namespace qv
