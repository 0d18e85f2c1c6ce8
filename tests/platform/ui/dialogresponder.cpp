#include "platform/ui/dialogresponder.h"

namespace qv::test {

namespace {

struct Pending {
  int response;
  std::function<void(GtkDialog*)> prepare;
  int* answered;
};

GtkDialog* TopMostDialog() {
  GList* windows = gtk_window_list_toplevels();
  GtkDialog* found = nullptr;
  for (GList* it = windows; it; it = it->next)
    if (GTK_IS_DIALOG(it->data) && gtk_widget_get_visible(GTK_WIDGET(it->data)))
      found = GTK_DIALOG(it->data);
  g_list_free(windows);
  return found;
}

gboolean Respond(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  GtkDialog* dialog = TopMostDialog();
  if (!dialog) return G_SOURCE_CONTINUE;
  if (pending->prepare) pending->prepare(dialog);
  ++*pending->answered;
  gtk_dialog_response(dialog, pending->response);
  delete pending;
  return G_SOURCE_REMOVE;
}

}  // namespace

void RespondToNextDialog(int gtkResponse, std::function<void(GtkDialog*)> prepare, int* answered) {
  g_timeout_add(200, Respond, new Pending{gtkResponse, std::move(prepare), answered});
}

}  // namespace qv::test
