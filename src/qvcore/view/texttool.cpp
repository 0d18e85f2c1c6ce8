/*
 * Carries a page text from the click to the song. A click moves the marker, fixes the anchor and
 * starts an edit on a fresh, empty Text; AcceptString later fills that object from the typed
 * buffer and incorporates it.
 */
#include "qvcore/view/texttool.h"

#include "qvcore/foundation/sharedfont.h"
#include "qvcore/model/isong.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/text.h"
#include "qvcore/view/itoolwindow.h"

namespace qv {

namespace {

constexpr int kOnPlacingPage = -4;

}  // namespace

bool TextTool::LButtonDown(DC&, Point point, Keys) {
  IToolWindow* window = Window();
  if (window == nullptr) return false;
  window->MoveMarkerTo(point);
  // Set before BuildNewObject, which places the new text at the anchor.
  anchor_ = point;
  auto object = BuildNewObject();
  if (!object) return false;
  edited_ = std::move(object);
  BeginEdit();
  return true;
}

std::shared_ptr<LyricImpl> TextTool::BuildNewObject() {
  // A text still being edited is stored first, as clearing the buffer would lose what was typed.
  if (edited_) AcceptString();
  buffer_.clear();
  const auto song = Song();
  if (!song) return nullptr;
  return std::make_shared<Text>(Context(), song, Notifier(), Context()->GetUndoManager(),
                                song->GetCurrentTrack(), anchor_, kOnPlacingPage, std::string(),
                                SharedFont(Context()->GetDefaultFont()), 0);
}

void TextTool::AcceptString() {
  if (!edited_) return;
  IToolWindow* window = Window();
  if (window != nullptr) {
    window->SetUserCursor({});
    window->HideMarker();
  }
  // From here edited_ is null, so a second call returns at once.
  auto object = std::move(edited_);
  if (!buffer_.empty()) {
    object->SetText(buffer_);
    object->Incorporate(nullptr, object->GetTick(), 0);
  }
  buffer_.clear();
  if (window != nullptr) window->ShowMarker(window->GetState().marker.point);
}

}  // namespace qv
