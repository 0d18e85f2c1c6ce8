#pragma once
// The object edits' dialogs as the window layer runs them, each modal over the frame. The
// stave, stave-title and track dialogs find the song's staves and tracks by title as they
// are when asked.

#include <wx/window.h>

#include <gsl/pointers>

#include "qvcore/frame/objecteditcommands.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::gui {

class ObjectEditDialogs final : public ObjectEditCommands::IDialogs {
 public:
  // Nothing is owned; the frame is the dialogs' parent.
  ObjectEditDialogs(gsl::not_null<wxWindow*> frame, gsl::not_null<IQVContext*> context)
      : frame_(frame), context_(context) {}

  bool RunClef(dlg::ClefArgs& args) override;
  bool RunEditStave(data::AddStaveArgs& args, const std::shared_ptr<Stave>& stave) override;
  bool RunEditNote(dlg::EditNoteArgs& args, int keyType, bool linked, bool beamed) override;
  bool RunAccidental(dlg::AccidentArgs& args) override;
  bool RunKeySig(dlg::KeySigArgs& args) override;
  bool RunLyric(dlg::LyricArgs& args, LogFont& font) override;
  bool RunMarker(dlg::MarkerArgs& args) override;
  bool RunOrnament(dlg::OrnamentArgs& args, const std::string& caption) override;
  bool RunTab(dlg::TabArgs& args) override;
  bool RunText(dlg::TextArgs& args, LogFont& font) override;
  bool RunStaveTitles(dlg::StaveTitleArgs& args, const std::shared_ptr<Stave>& stave) override;
  bool RunEditTrack(dlg::EditTrackArgs& args, const std::shared_ptr<Track>& track,
                    std::uint32_t& colour) override;

 private:
  gsl::not_null<wxWindow*> frame_;
  gsl::not_null<IQVContext*> context_;
};

}  // namespace qv::gui
