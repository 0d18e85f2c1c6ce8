#include "platform/ui/modalloops.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include <unordered_set>

#include "common/log.h"
#include "common/loglines.h"

namespace qv::ui {

// Answers every modal dialog with Cancel while registered.
class ModalLoops::Refusal final : public wxModalDialogHook {
 public:
  Refusal() { Register(); }
  ~Refusal() override { Unregister(); }
  Refusal(const Refusal&) = delete;
  Refusal& operator=(const Refusal&) = delete;

 protected:
  int Enter(wxDialog* /*dialog*/) override { return wxID_CANCEL; }
  void Exit(wxDialog* /*dialog*/) override {}
};

ModalLoops::ModalLoops() = default;

ModalLoops::~ModalLoops() = default;

// The main loop dispatches at depth 1; a nested loop's dispatch is deeper. Before the main loop
// runs (a box of the start-up), any loop is nested.
bool ModalLoops::Nested() {
  const bool mainLoopRuns = wxTheApp != nullptr && wxTheApp->IsMainLoopRunning();
  return g_main_depth() > (mainLoopRuns ? 1 : 0);
}

void ModalLoops::CancelOpenDialogs() {
  int asked = 0;
  std::unordered_set<const void*> ownWidgets;
  for (wxWindow* window : wxTopLevelWindows) {
    ownWidgets.insert(window->GetHandle());
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog == nullptr || !dialog->IsModal()) continue;
    dialog->EndModal(wxID_CANCEL);
    ++asked;
  }
  // Native dialogs run their own loop (message boxes, the print dialog) and answer a response.
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    auto* widget = static_cast<GtkWidget*>(item->data);
    if (!GTK_IS_DIALOG(widget) || !gtk_widget_get_visible(widget) || ownWidgets.contains(widget)) {
      continue;
    }
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    ++asked;
  }
  g_list_free(windows);
  if (asked > 0) QV_LOG_INFO(loglines::kDialogsAskedToEnd, asked);
}

void ModalLoops::RefuseNewDialogs() {
  if (!refusal_) refusal_ = std::make_unique<Refusal>();
}

}  // namespace qv::ui
