#pragma once
// The player commands of the main frame: play the song, the current track or stave or the
// selection, record, step record, pause, rewind and auto repeat. Each drives the player bar's
// transport model and does nothing without a player bar, except that Play, the other play
// commands and Record first set the record mode to 0 and Auto Repeat needs no bar. Window
// thread only.

#include <gsl/pointers>

namespace qv {

class CommandRouter;
class IFrameHost;
class IPlayWindowModel;
class IQVContext;

class PlayerCommands {
 public:
  // Ticks of -1 play the whole play range.
  static constexpr int kPlayRange = -1;

  // Nothing is owned.
  PlayerCommands(gsl::not_null<IQVContext*> context, gsl::not_null<IFrameHost*> host);

  // Binds the handlers of the nine commands by their ids.
  void Register(CommandRouter& router);

  void CMPlay();
  void CMPlayCurrentTrack();
  void CMPlayCurrentStave();
  void CMPlaySelection();
  void CMRecord();
  void CMStepRecord();
  void CMPause();
  void CMRewind();
  void CMAutoRepeat();

 private:
  [[nodiscard]] IPlayWindowModel* Model() const;
  // Record mode 0, then the model when there is one.
  [[nodiscard]] IPlayWindowModel* ForPlaying() const;

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IFrameHost*> host_;
};

}  // namespace qv
