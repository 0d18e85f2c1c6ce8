#pragma once
// The note palette: note value, dots, accidental, accent, stem direction and head type of
// the next note, and a note prototype of those choices. Its buttons show the current choices
// at all times, also those made with the note-entry keys while another palette or none is
// current. Window thread only.

#include <boost/signals2/connection.hpp>

#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/propertypalettecontroller.h"

namespace qv {

class NotePaletteController final : public PropertyPaletteController {
 public:
  NotePaletteController(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                        gsl::not_null<IPaletteFrame*> frame);

  void OnCommand(int commandId) override;
  // Losing or taking the current place leaves the buttons showing the current choices.
  void OnSetCurrentPalette(const std::string& name) override;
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
  // Each shows one property's value text on its buttons; false when no button shows it.
  bool ShowNoteType(const std::string& value);
  void ShowDot(const std::string& value);
  void ShowOrientation(const std::string& value);
  bool ShowAccent(const std::string& value);
  bool ShowAccidental(const std::string& value);
  void ShowHeadType(const std::string& value);
  void ShowProperties();
  void ShowSingle(NoteButtonKind kind, int state);
  void ReleaseKind(NoteButtonKind kind);

  std::span<const NoteButton> rows_;
  boost::signals2::scoped_connection shownConnection_;
};

}  // namespace qv
