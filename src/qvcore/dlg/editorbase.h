#pragma once
// What the single-object editors share: the player check, the position as bar:beat:tick text
// and back, the track list, and byte texts in hexadecimal or decimal. Every text is turned
// into its value before the editor opens its undo operation, so a refused text leaves the
// song and the undo list as they were.

#include <cstdint>
#include <gsl/pointers>
#include <memory>
#include <string>
#include <string_view>

#include "qvcore/dlg/ieditor.h"
#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/events/eventimpl.h"
#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/records/combodata.h"

namespace qv {
class INotifier;
class IQVContext;
class ISong;
}  // namespace qv

namespace qv::dlg {

class EditorBase : public IEditor {
 public:
  // Nothing is owned.
  EditorBase(gsl::not_null<IEditorDialogs*> dialogs, gsl::not_null<IQVContext*> context,
             gsl::not_null<INotifier*> notifier);

  // The selected entry of a list, or its typed text.
  [[nodiscard]] static std::string SelectedText(const records::ComboData& list);
  // A whole decimal int: an error when the text does not start with a number or the number
  // lies beyond the int range.
  [[nodiscard]] static Expected<int> ReadInt(std::string_view text, int base);

 protected:
  [[nodiscard]] IEditorDialogs& Dialogs() const { return *dialogs_; }
  [[nodiscard]] IQVContext& Context() const { return *context_; }
  [[nodiscard]] INotifier& Notifier() const { return *notifier_; }
  [[nodiscard]] std::shared_ptr<ISong> Song() const;
  [[nodiscard]] bool IsPlaying() const;

  // "bar:beat:tick" counted from 1.
  [[nodiscard]] std::string PositionText(Tick tick) const;
  // The tick of a typed position; an error for a text that is no position or lies beyond
  // the tick range.
  [[nodiscard]] Expected<Tick> PositionTick(std::string_view text) const;
  // Every track of the song, the object's own selected.
  [[nodiscard]] records::ComboData TrackList(const MusicObjectImpl& object) const;
  [[nodiscard]] bool UseHex() const;
  // The base typed values are read in: 16 when the settings ask for hexadecimal, else 0 (as
  // strtol reads it, from the text's own prefix).
  [[nodiscard]] int NumberBase() const;
  [[nodiscard]] std::string ByteText(std::uint8_t byte) const;
  // Read as strtol reads base 16 (hexadecimal texts) or base 0; no number reads as 0.
  [[nodiscard]] std::uint8_t ByteBack(std::string_view text) const;
  // The event's data made exactly two bytes long.
  [[nodiscard]] static EventData TwoBytes(const EventData& data);

  // How a dialog closed: OK on the record as it was shown changes nothing, so the editor
  // applies nothing and opens no undo step, but the object counts as confirmed.
  enum class Answer { Cancel, Unchanged, Changed };
  template <typename Args>
  [[nodiscard]] Answer Ask(bool (IEditorDialogs::*run)(Args&), Args& args) const {
    const Args shown = args;
    if (!(Dialogs().*run)(args)) return Answer::Cancel;
    return args == shown ? Answer::Unchanged : Answer::Changed;
  }

  void StartOperation(const std::string& name) const;
  void AnnounceChanged(const MusicObjectImpl& object) const;
  // Shows why the dialog's values were not applied; answers false.
  bool Refuse(const Error& error) const;

 private:
  gsl::not_null<IEditorDialogs*> dialogs_;
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
};

}  // namespace qv::dlg
