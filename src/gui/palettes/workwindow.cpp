/*
 * Builds the floating palettes from the palette records and keeps one map from kind to window,
 * through which commands, visibility and layout calls find their palette. Each window comes with
 * its controller; the windows are also given to the layout object, and the controllers to a relay
 * that passes notifier topics on. AttachPalettes must run first: until then, and after
 * DestroyPalettes, lookups find nothing and the layout calls do nothing.
 */
#include "gui/palettes/workwindow.h"

#include "common/log.h"
#include "gui/palettes/palettewindow.h"
#include "notifier/inotifier.h"
#include "qvcore/palettes/notepalettecontroller.h"
#include "qvcore/palettes/prototypepalettecontroller.h"
#include "qvcore/palettes/restpalettecontroller.h"
#include "qvcore/palettes/timesigpalettecontroller.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/viewsignals.h"

namespace qv {
namespace {

std::unique_ptr<PaletteController> MakeController(PaletteKind kind, IQVContext* context,
                                                  INotifier* notifier, IPaletteFrame* frame) {
  switch (kind) {
    case PaletteKind::Note:
      return std::make_unique<NotePaletteController>(context, notifier, frame);
    case PaletteKind::Rest:
      return std::make_unique<RestPaletteController>(context, notifier, frame);
    case PaletteKind::TimeSignature:
      return std::make_unique<TimeSigPaletteController>(context, notifier, frame);
    // Kinds without a controller class of their own share this one and pass their kind along.
    // Palettes of list style do not come here, as AttachPalettes makes their controller itself.
    default:
      return std::make_unique<PrototypePaletteController>(kind, context, notifier, frame);
  }
}

}  // namespace

WorkWindow::WorkWindow(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}

WorkWindow::~WorkWindow() { DestroyPalettes(); }

void WorkWindow::AttachPalettes(gsl::not_null<IQVContext*> context,
                                gsl::not_null<INotifier*> notifier,
                                gsl::not_null<IPaletteFrame*> frame,
                                ListPaletteWindow::Actions actions, const UserActionRunner& run) {
  context_ = context;
  notifier_ = notifier;
  layout_ = std::make_unique<WorkWindowLayout>(context->GetConfig().get());
  std::vector<PaletteController*> forwarding;
  // The order of the records decides the order in which the windows are made, added to the layout
  // and entered in the relay.
  for (const auto& record : PaletteRecords()) {
    PaletteWindow* window = nullptr;
    if (record.style == PaletteStyle::List) {
      window = new ListPaletteWindow(
          this, std::make_unique<ListPaletteController>(record.kind, context, notifier, frame),
          notifier, actions, run);
    } else {
      window = new PaletteWindow(this, MakeController(record.kind, context, notifier, frame), run);
    }
    palettes_[record.kind] = window;
    layout_->Add(record.kind, window);
    forwarding.push_back(&window->Controller());
  }
  // The relay is made last, when every controller in its list exists.
  relay_ = std::make_unique<PaletteTopicRelay>(notifier, forwarding);
}

void WorkWindow::DestroyPalettes() {
  // The relay goes first because it forwards to controllers reached through the windows destroyed
  // next; a topic arriving in between would otherwise find them gone.
  relay_.reset();
  for (auto& [kind, window] : palettes_) window->Destroy();
  palettes_.clear();
  layout_.reset();
}

void WorkWindow::SavePaletteLayout() {
  // Has to be called before DestroyPalettes, which drops the layout and turns this into a call
  // without effect.
  if (layout_) layout_->SavePaletteLayout();
}

void WorkWindow::RestorePaletteLayout() {
  if (!layout_) return;
  // Stave and Track are refreshed by announcing a change, which reaches other subscribers too, so
  // the page window repaints. Symbol and GuitarTab are filled directly; the cast holds only while
  // their records have the list style.
  layout_->RestorePaletteLayout(Area(), [this](PaletteKind kind) {
    if (kind == PaletteKind::Stave) notifier_->Notify(view::kStavesChanged);
    if (kind == PaletteKind::Symbol || kind == PaletteKind::GuitarTab) {
      static_cast<ListPaletteWindow*>(palettes_.at(kind))->FillList();
    }
    if (kind == PaletteKind::Track) notifier_->Notify(view::kTracksChanged);
  });
}

PaletteWindow* WorkWindow::GetPalette(PaletteKind kind) const {
  const auto found = palettes_.find(kind);
  return found == palettes_.end() ? nullptr : found->second;
}

bool WorkWindow::SendCommand(PaletteKind kind, int command) {
  PaletteWindow* palette = GetPalette(kind);
  if (palette == nullptr) return false;
  palette->Controller().OnCommand(command);
  return true;
}

bool WorkWindow::IsVisible(PaletteKind palette) const {
  const PaletteWindow* window = GetPalette(palette);
  return window != nullptr && window->IsShown();
}

void WorkWindow::Show(PaletteKind palette, bool show) {
  PaletteWindow* window = GetPalette(palette);
  if (window == nullptr) return;
  // Showing goes through the layout, which is given the current client area; hiding needs no place
  // and goes straight to the window.
  if (show && layout_) {
    layout_->ShowPalette(palette, Area());
  } else {
    window->ShowPalette(show);
  }
}

void WorkWindow::Cascade() {
  if (layout_) layout_->CascadePalettes(Area());
}

geom::Size<int> WorkWindow::Area() const {
  const wxSize area = GetClientSize();
  return {area.x, area.y};
}

}  // namespace qv
