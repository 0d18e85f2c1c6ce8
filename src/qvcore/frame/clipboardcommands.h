#pragma once
// Copy, cut, copy page, paste, paste special, replicate and the filter sets (MIDI Filters, and
// Save as Special, which edits the file-output set and saves nothing). The clipboard carries
// the selection as the bytes of a score file in the program's own format (ticks relative to
// the copy's base tick), so another running copy of the program can paste it; nothing on the
// clipboard is ever taken for a path. Window thread only.

#include <functional>
#include <gsl/pointers>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/filterlist.h"
#include "qvcore/foundation/types.h"
#include "qvcore/frame/editcommandservices.h"
#include "qvcore/frame/iclipboard.h"

namespace qv::records {
struct ReplicateArgs;
}  // namespace qv::records

namespace qv {

class CommandRouter;
class MetafileExport;
class RegionCommands;

class ClipboardCommands {
 public:
  class IDialogs {
   public:
    virtual ~IDialogs() = default;
    virtual bool RunReplicate(records::ReplicateArgs& args) = 0;
    // Edits the filter sets in place, starting on the given set; true for OK.
    virtual bool RunPasteSpecial(const std::vector<std::string>& controlChanges,
                                 FilterList& filters, FilterList::Type startSet,
                                 const std::string& caption) = 0;
    // The modeless "Copying to Clipboard" box over a disabled frame, and its end.
    virtual void ShowCopyingBox(const std::string& songName) = 0;
    virtual void HideCopyingBox() = 0;
  };

  // Cut clears through `clear`; the kept Replicate values live in `regions`.
  ClipboardCommands(EditCommandServices services, IDialogs* dialogs,
                    gsl::not_null<IClipboard*> clipboard, gsl::not_null<MetafileExport*> picture,
                    gsl::not_null<RegionCommands*> regions, std::function<void()> clear);

  void Register(CommandRouter& router);

  void CMCopy();
  void CMCut();
  void CMCopyPage();
  void CMPaste();
  void CMPasteSpecial();
  void CMReplicate();
  void CMMidiFilters();
  void CMFileSaveAsSpecial();

  // The tick the copy's ticks are stored relative to: the selection's start when
  // "Modes.CopyUsingLowestSelectedBeat" is set (the default), else the marker's.
  [[nodiscard]] Tick BaseTick() const;
  // The selection as score bytes, ticks relative to the base tick, through the Default set; an
  // error when a score file cannot hold it.
  [[nodiscard]] Expected<std::vector<std::uint8_t>> RenderFormat(Tick baseTick);
  // Puts the selection on the clipboard, with the picture when asked; false, with a message
  // and the clipboard as it was when the selection cannot be stored, when it did not get there.
  // Its rendering runs as the operation named `doing`, which a termination signal stops
  // (StoppedBySignal) with the clipboard as it was.
  bool PutSelection(Tick baseTick, bool withPicture, std::string_view doing);
  // Reads the clipboard's score and merges it into the song at the tick.
  void Paste(FilterList::Type set, Bar barOffset, Tick tick, int page, bool atBar);
  // count pastes, each bars and beats after the one before, from the marker; one undo step.
  void Replicate(int bars, int beats, int count);

 private:
  [[nodiscard]] Tick MarkerTick() const;
  void EditFilterSet(FilterList::Type set, const std::string& caption);
  void PasteAtMarker(FilterList::Type set);
  void ShowWarning(const std::string& text);

  EditCommandServices services_;
  IDialogs* dialogs_;
  gsl::not_null<IClipboard*> clipboard_;
  gsl::not_null<MetafileExport*> picture_;
  gsl::not_null<RegionCommands*> regions_;
  std::function<void()> clear_;
};

}  // namespace qv
