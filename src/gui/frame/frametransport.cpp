#include "gui/frame/frametransport.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

#include <string>
#include <utility>
#include <variant>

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
    const std::string shown = std::holds_alternative<int>(text)
                                  ? ResourceStrings::GetString(std::get<int>(text))
                                  : std::get<1>(text);
    const long icon = (style & kErrorStyle) != 0 ? wxICON_ERROR : wxICON_INFORMATION;
    wxMessageBox(wxString::FromUTF8(shown), wxString::FromUTF8(caption), wxOK | icon, frame);
  };
}

}  // namespace

FrameTransport::FrameTransport(gsl::not_null<wxWindow*> frame, gsl::not_null<IQVContext*> context)
    : context_(context),
      model_(std::make_unique<PlayWindowModel>(TransportBox(frame), &dispatcher_)) {
  model_->SetContext(context, context->GetNotifier());
}

FrameTransport::~FrameTransport() {
  StopRemote();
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
