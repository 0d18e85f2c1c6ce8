/*
 * Answers GTK dialogs by polling from a GLib timer, which also fires inside the nested loop of a
 * modal dialog that is blocking its caller. The first matching dialog found is prepared and then
 * sent the response at growing intervals until it is hidden or destroyed, and then the timer ends.
 * A responder serves one dialog and must exist before the call that opens it, because that call
 * does not return until the dialog closes.
 */
#include "platform/ui/dialogresponder.h"

#include <algorithm>

namespace qv::test {

namespace {

constexpr guint kTickMs = 50;
constexpr gint64 kFirstResponseDelayUs = 200'000;  // a user does not answer within a frame
constexpr gint64 kLongestRetryDelayUs = 2'000'000;
constexpr gint64 kRetypeAfterUs = 1'000'000;  // prepared input not shown by then is typed again

// The loop does not stop at a match, so the last fitting entry of GTK's list wins; null when none
// fits. The list is the caller's to free, the windows in it are not.
GtkDialog* TopMostDialog(const DialogResponder::Which& which) {
  GList* windows = gtk_window_list_toplevels();
  GtkDialog* found = nullptr;
  for (GList* it = windows; it; it = it->next)
    if (GTK_IS_DIALOG(it->data) && gtk_widget_get_mapped(GTK_WIDGET(it->data)) &&
        (!which || which(GTK_DIALOG(it->data))))
      found = GTK_DIALOG(it->data);
  g_list_free(windows);
  return found;
}

// Takes ownership of a string GLib allocated; null becomes an empty string.
std::string TakeString(gchar* text) {
  std::string copy = text ? text : "";
  g_free(text);
  return copy;
}

}  // namespace

DialogResponder::DialogResponder(int gtkResponse, Prepare prepare, Ready ready, Which which)
    : response_(gtkResponse),
      prepare_(std::move(prepare)),
      ready_(std::move(ready)),
      which_(std::move(which)) {
  source_ = g_timeout_add(kTickMs, &DialogResponder::OnTick, this);
}

DialogResponder::~DialogResponder() {
  if (source_) g_source_remove(source_);
  // Without this GTK would later write null into a member of a responder that no longer exists.
  if (dialog_)
    g_object_remove_weak_pointer(G_OBJECT(dialog_), reinterpret_cast<gpointer*>(&dialog_));
}

void DialogResponder::GiveUpAfter(gint64 microseconds, int response) {
  giveUpAfter_ = microseconds;
  giveUpResponse_ = response;
}

int DialogResponder::Answered() const { return responses_ > 0 && DialogGone() ? 1 : 0; }

bool DialogResponder::DialogGone() const {
  // A hidden dialog counts as gone even while its owner has yet to destroy it.
  return found_ && (!dialog_ || !gtk_widget_get_visible(GTK_WIDGET(dialog_)));
}

gboolean DialogResponder::OnTick(gpointer self) {
  auto* responder = static_cast<DialogResponder*>(self);
  responder->Tick();
  if (responder->DialogGone()) {
    // Returning G_SOURCE_REMOVE destroys the source, so its id is cleared to keep the destructor
    // from removing it again.
    responder->source_ = 0;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void DialogResponder::Watch(GtkDialog* dialog) {
  found_ = true;
  dialog_ = dialog;
  g_object_add_weak_pointer(G_OBJECT(dialog_), reinterpret_cast<gpointer*>(&dialog_));
  const gint64 now = g_get_monotonic_time();
  foundAt_ = now;
  if (prepare_) prepare_(dialog_);
  preparedAt_ = now;
  nextResponseAt_ = now + kFirstResponseDelayUs;
  retryDelay_ = kFirstResponseDelayUs;
}

void DialogResponder::Tick() {
  if (!found_) {
    if (GtkDialog* dialog = TopMostDialog(which_)) Watch(dialog);
    return;
  }
  if (DialogGone()) return;
  const gint64 now = g_get_monotonic_time();
  if (ready_ && !ready_(dialog_)) {
    if (giveUpAfter_ > 0 && now - foundAt_ >= giveUpAfter_) {
      gaveUp_ = true;
      response_ = giveUpResponse_;
      // With no check left, the next tick goes on to send the give-up response.
      ready_ = {};
      return;
    }
    if (prepare_ && now - preparedAt_ >= kRetypeAfterUs) {
      prepare_(dialog_);
      preparedAt_ = now;
    }
    return;
  }
  if (now < nextResponseAt_) return;
  // Each answer may start work in the dialog that a quicker repeat would cancel: wait longer
  // every time.
  gtk_dialog_response(dialog_, response_);
  ++responses_;
  // The waits between answers run 400 ms, 800 ms, 1.6 s, then 2 s from there on.
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetryDelayUs);
  nextResponseAt_ = now + retryDelay_;
}

DialogResponder::Prepare TypeIntoFileChooser(const std::filesystem::path& folder,
                                             const std::string& name) {
  return [folder, name](GtkDialog* dialog) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.c_str());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
  };
}

DialogResponder::Ready FileChooserShows(const std::filesystem::path& folder,
                                        const std::string& name) {
  return [folder, name](GtkDialog* dialog) {
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    const std::filesystem::path shown{TakeString(gtk_file_chooser_get_current_folder(chooser))};
    return !shown.empty() &&
           std::filesystem::weakly_canonical(shown) == std::filesystem::weakly_canonical(folder) &&
           TakeString(gtk_file_chooser_get_current_name(chooser)) == name;
  };
}

}  // namespace qv::test
