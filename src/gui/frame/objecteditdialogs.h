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

  bool RunClef(records::ClefArgs& args) override;
  bool RunEditStave(records::AddStaveArgs& args, const std::shared_ptr<Stave>& stave) override;
  bool RunEditNote(records::EditNoteArgs& args, int keyType, bool linked, bool beamed) override;
  bool RunAccidental(records::AccidentArgs& args) override;
  bool RunKeySig(records::KeySigArgs& args) override;
  bool RunLyric(records::LyricArgs& args, LogFont& font) override;
  bool RunMarker(records::MarkerArgs& args) override;
  bool RunOrnament(records::OrnamentArgs& args, const std::string& caption) override;
  bool RunTab(records::TabArgs& args) override;
  bool RunText(records::TextArgs& args, LogFont& font) override;
  bool RunStaveTitles(records::StaveTitleArgs& args, const std::shared_ptr<Stave>& stave) override;
  bool RunEditTrack(records::EditTrackArgs& args, const std::shared_ptr<Track>& track,
                    std::uint32_t& colour) override;

 private:
  gsl::not_null<wxWindow*> frame_;
  gsl::not_null<IQVContext*> context_;
};

}  // namespace qv::gui
