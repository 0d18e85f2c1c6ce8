/*
 * Shows a tick as text and turns the text back into a tick when the field loses the focus. Both
 * ways need the context and its song; without them nothing is shown or read. shownSong_ remembers
 * whose position the text is, which lets ShowPlayFrom tell a new song from the one already shown.
 */
#include "gui/palettes/qvreadoutwindow.h"

#include "common/log.h"
#include "platform/ui/messagebox.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/frame/acceleratortables.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/isong.h"
#include "qvcore/palettes/readoutposition.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::gui {

namespace {

constexpr unsigned kWarningOk = 0x30;

}  // namespace

QVReadoutWindow::QVReadoutWindow(wxWindow* parent)
    : wxTextCtrl(parent, kId, wxEmptyString, wxDefaultPosition, wxSize(70, 28)) {
  SetWindowVariant(wxWINDOW_VARIANT_SMALL);  // "123:4:479" fits the 70 pixels
  Bind(wxEVT_SET_FOCUS, &QVReadoutWindow::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &QVReadoutWindow::OnKillFocus, this);
}

void QVReadoutWindow::SetContext(IQVContext* context, std::function<void(int)> useAccelerators) {
  context_ = context;
  useAccelerators_ = std::move(useAccelerators);
}

void QVReadoutWindow::OnSetFocus(wxFocusEvent& event) {
  event.Skip();
  if (useAccelerators_) useAccelerators_(kEditFieldAccelerators);
}

void QVReadoutWindow::ShowTick(Tick tick) {
  if (tick == kNoTick || context_ == nullptr) return;
  const auto song = context_->GetSong();
  if (!song) return;
  (void)shownSong_.Switched(song);
  const wxString text = wxString::FromUTF8(ReadoutText(*context_, tick));
  // ChangeValue, unlike SetValue, sends no text event. Comparing first leaves the caret and the
  // selection alone when the text is the same.
  if (text != GetValue()) ChangeValue(text);
}

void QVReadoutWindow::ShowPlayFrom() {
  if (context_ == nullptr) return;
  const auto song = context_->GetSong();
  if (!song) return;
  const Tick from = song->GetPlayMarkers().GetPlayFromTick();
  // An unset marker leaves the text, unless it is another song's: that song shows its start.
  ShowTick(from == kNoTick && shownSong_.Switched(song) ? 0 : from);
}

void QVReadoutWindow::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  // Comes before the checks below, so the main key table returns even when there is no target or
  // song.
  if (useAccelerators_) useAccelerators_(kMainAccelerators);
  if (!target_ || context_ == nullptr || !context_->GetSong()) return;
  // The text is not compared with what was shown, so leaving the field unedited also sends its
  // tick to the target.
  const auto tick = ReadoutTick(*context_, GetValue().utf8_string());
  if (tick) {
    target_(*tick);
    return;
  }
  QV_LOG_INFO("readout: {}", tick.error());
  // Not inside the focus change: the box comes once the focus has settled.
  CallAfter([this, text = tick.error().description] {
    ui::ShowMessageBox(this, text, std::string(constants::kProductName), kWarningOk);
  });
}

}  // namespace qv::gui
