/*
 * Turns note-entry keys into calls on three targets: the current tool properties, the page view
 * and the ornament palette. It keeps no entry state of its own, so a step always starts from what
 * the tool properties hold at that moment. A key whose target is not there yet has no effect.
 */
#include "qvcore/frame/noteentrykeys.h"

#include <utility>

#include "common/log.h"
#include "qvcore/foundation/notevalues.h"
#include "qvcore/frame/ipageview.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/itoolholder.h"

namespace qv {
namespace {

// Runs the step on the current tool properties; nothing before the context has them.
template <typename Step>
void OnProperties(IQVContext& context, Step step) {
  // Looked up afresh for each key, so the keys may be bound before the context has its tool
  // properties, and no pointer to them is kept between calls.
  if (CurrentToolProperties* properties = ToolPropertiesOf(context)) step(*properties);
}

}  // namespace

NoteEntryKeys::NoteEntryKeys(gsl::not_null<IQVContext*> context, gsl::not_null<IPageView*> view,
                             OrnamentPoster postToOrnaments)
    : context_(context), view_(view), postToOrnaments_(std::move(postToOrnaments)) {}

void NoteEntryKeys::CMCycleAccent() {
  OnProperties(*context_, [](CurrentToolProperties& p) { p.NextAccent(); });
}

void NoteEntryKeys::CMCycleDot() {
  OnProperties(*context_, [](CurrentToolProperties& p) { p.NextDot(); });
}

void NoteEntryKeys::CMCycleHeadType() {
  OnProperties(*context_, [](CurrentToolProperties& p) { p.NextHeadType(); });
}

void NoteEntryKeys::CMCycleNoteType() {
  OnProperties(*context_, [](CurrentToolProperties& p) { p.NextNoteType(); });
}

void NoteEntryKeys::CMToggleSharpOrFlat() {
  OnProperties(*context_, [](CurrentToolProperties& p) { p.ToggleSharpOrFlat(); });
}

// Shared by the five direct note-value keys. Unlike the cycling keys, the result does not depend
// on the value before, so pressing one twice changes nothing more.
void NoteEntryKeys::SetNoteType(int noteType) {
  OnProperties(*context_, [noteType](CurrentToolProperties& p) { p.SetNoteType(noteType); });
}

void NoteEntryKeys::CMNoteTypeBreve() { SetNoteType(static_cast<int>(NoteType::Breve)); }
void NoteEntryKeys::CMNoteTypeMinim() { SetNoteType(static_cast<int>(NoteType::Minim)); }
void NoteEntryKeys::CMNoteTypeCrotchet() { SetNoteType(static_cast<int>(NoteType::Crotchet)); }
void NoteEntryKeys::CMNoteTypeQuaver() { SetNoteType(static_cast<int>(NoteType::Quaver)); }
void NoteEntryKeys::CMNoteTypeSemiQuaver() { SetNoteType(static_cast<int>(NoteType::SemiQuaver)); }

void NoteEntryKeys::CMNextOrnament() {
  // An empty function would throw when called, so a work window without the palette ends here with
  // a warning.
  if (!postToOrnaments_) {
    QV_LOG_WARN("no ornament palette to step");
    return;
  }
  // The post returns before the palette has acted, so code added after it must not count on the
  // new ornament being current.
  postToOrnaments_(kNextOrnamentCommand);
}

void NoteEntryKeys::CMClickAtMarker() { view_->ClickAtMarker(); }
void NoteEntryKeys::CMMarkerRight() { view_->MoveMarkerRight(); }
void NoteEntryKeys::CMMarkerLeft() { view_->MoveMarkerLeft(); }
void NoteEntryKeys::CMEnterKey() {}
// Leaves note entry by changing the tool only; the note value, dots and accent chosen so far are
// not reset here.
void NoteEntryKeys::CMEscapeKey() { view_->SelectPointerTool(); }

}  // namespace qv
