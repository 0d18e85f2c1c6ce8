/*
 * Ties the player and the remote listener to the window. The constructor builds the transport
 * model and subscribes it to player events; ListenToRemote connects parsed messages to the frame's
 * commands. Both connections call back into objects with a limited life, so the destructor cuts
 * them before it stops the model.
 */
#include "gui/frame/frametransport.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

#include <string>
#include <utility>
#include <variant>

#include "notifier/inotifier.h"
#include "qvcore/context/iqvcontext.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/frame/remotemessageparser.h"
#include "qvcore/playback/playwindowmodel.h"

namespace qv::gui {
namespace {

constexpr int kErrorStyle = 0x10;

PlayWindowModel::MessageBox TransportBox(wxWindow* frame) {
  return [frame](std::variant<int, const std::string> text, const std::string& caption,
                 int style) {
    // A number is looked up as a resource string; a string is shown as it is.
    const std::string shown = std::holds_alternative<int>(text)
                                  ? ResourceStrings::GetString(std::get<int>(text))
                                  : std::get<1>(text);
    // One bit decides the icon: style 0x11 has 0x10 set and gives the error icon, 0x40 does not
    // and gives the information icon.
    const long icon = (style & kErrorStyle) != 0 ? wxICON_ERROR : wxICON_INFORMATION;
    wxMessageBox(wxString::FromUTF8(shown), wxString::FromUTF8(caption), wxOK | icon, frame);
  };
}

}  // namespace

// dispatcher_ is declared before model_, so it exists when the model takes its address and
// outlives the model.
FrameTransport::FrameTransport(gsl::not_null<wxWindow*> frame, gsl::not_null<IQVContext*> context)
    : context_(context),
      model_(std::make_unique<PlayWindowModel>(TransportBox(frame), &dispatcher_)) {
  INotifier* notifier = context->GetNotifier();
  model_->SetContext(context, notifier);
  // Without a notifier the model still works for its callers but gets no position or count-in
  // reports.
  if (!notifier) return;
  // The notifier hands every player event to each subscriber: the kind picks the step.
  playerEvents_ = notifier->Subscribe(
      EventType::PlayPosition, [model = model_.get()](EventType kind, int first, int second) {
        if (kind == EventType::PlayPosition) model->OnPlayPosition(first, second);
        if (kind == EventType::CountInOver) model->StartMidiIn();
      });
}

FrameTransport::~FrameTransport() {
  StopRemote();
  // The subscription holds a bare pointer to the model, so it must end while the model still
  // lives.
  playerEvents_.disconnect();
  model_->StopAll();
}

IPlayWindowModel* FrameTransport::GetPlayModel() { return model_.get(); }

void FrameTransport::ListenToRemote(RemoteMessageParser& parser, FrameCommands& commands,
                                    std::function<void()> stopListener) {
  stopListener_ = std::move(stopListener);
  remote_ = parser.Connect([&commands, notifier = context_->GetNotifier()](
                               const RemoteMessage& message) {
    if (notifier) RemoteMessageParser::Deliver(message, commands, *notifier);
  });
}

void FrameTransport::StopRemote() {
  if (stopListener_) std::exchange(stopListener_, nullptr)();
  remote_.disconnect();
}

}  // namespace qv::gui
