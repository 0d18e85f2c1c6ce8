#pragma once
// What the frame's editing commands share: the context with the song they edit, the notifier
// of the track and stave lists, the boxes they show and the frame's display-update switch.
// Nothing is owned. Window thread only.

#include <functional>
#include <gsl/pointers>
#include <string>

namespace qv {

class DisplayUpdates;
class IFrameHost;
class IMessageBox;
class INotifier;
class IQVBaseWindow;
class IQVContext;
class ISong;

struct EditCommandServices {
  gsl::not_null<IQVContext*> context;
  gsl::not_null<INotifier*> notifier;
  gsl::not_null<IMessageBox*> messageBox;
  gsl::not_null<DisplayUpdates*> displayUpdates;
  IQVBaseWindow* owner = nullptr;      // the frame, owner of the boxes
  std::function<void(bool)> showBusy;  // the wait cursor on (true) and off; may be empty
  IFrameHost* host = nullptr;          // the frame's own dialogs (the warning dialog)
};

// Small rules every editing command follows.
namespace editcommand {

// True while the player plays: commands that change the song do nothing then.
[[nodiscard]] bool IsPlaying(const IQVContext& context);
// Marks the display list for rebuilding and repaints the page without erasing.
void RebuildAndRepaint(IQVContext& context);
// Runs an edit of the whole song (undo, redo, putting back a stopped command) without a display
// update per object: the updates queued before it are dropped and the display list is rebuilt
// from the song, also when the edit throws.
void RebuildAround(IQVContext& context, DisplayUpdates& updates, const std::function<void()>& edit);
// Repaints the page without erasing.
void Repaint(IQVContext& context);
// A plain box with the product's caption and an OK button.
void ShowMessage(const EditCommandServices& services, const std::string& text);

}  // namespace editcommand
}  // namespace qv
