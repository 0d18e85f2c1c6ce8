#pragma once
// Answers the next modal GTK dialog from inside its own loop, as a user would. A busy machine
// can swallow an answer (the file chooser refuses one while it still loads its folder), so the
// responder keeps answering until the dialog is really gone.

#include <glib.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>

namespace qv::test {

class DialogResponder {
 public:
  // Fills in the dialog; runs once it is on screen, and again if the dialog lost the input.
  using Prepare = std::function<void(GtkDialog*)>;
  // Whether the dialog holds what prepare put in; empty means always.
  using Ready = std::function<bool(GtkDialog*)>;
  // Which dialogs to answer; empty means any.
  using Which = std::function<bool(GtkDialog*)>;

  // Starts watching for the next visible dialog at once.
  explicit DialogResponder(int gtkResponse, Prepare prepare = {}, Ready ready = {},
                           Which which = {});
  ~DialogResponder();
  DialogResponder(const DialogResponder&) = delete;
  DialogResponder& operator=(const DialogResponder&) = delete;

  // 1 once the dialog was answered and has gone, else 0.
  [[nodiscard]] int Answered() const;
  // A dialog that does not become ready within the time is answered with `response`
  // instead, so a test never waits on it for ever.
  void GiveUpAfter(gint64 microseconds, int response);
  // Whether the dialog was answered with the give-up response.
  [[nodiscard]] bool GaveUp() const { return gaveUp_; }

 private:
  static gboolean OnTick(gpointer self);
  void Tick();
  void Watch(GtkDialog* dialog);
  [[nodiscard]] bool DialogGone() const;

  int response_;
  Prepare prepare_;
  Ready ready_;
  Which which_;
  guint source_ = 0;
  GtkDialog* dialog_ = nullptr;  // weak: cleared when GTK destroys the dialog
  bool found_ = false;
  int responses_ = 0;
  gint64 preparedAt_ = 0;  // monotonic microseconds
  gint64 nextResponseAt_ = 0;
  gint64 retryDelay_ = 0;
  gint64 foundAt_ = 0;
  gint64 giveUpAfter_ = 0;  // 0: never
  int giveUpResponse_ = 0;
  bool gaveUp_ = false;
};

// Types a folder and a file name into a GTK file chooser, and tells when the chooser shows them.
DialogResponder::Prepare TypeIntoFileChooser(const std::filesystem::path& folder,
                                             const std::string& name);
DialogResponder::Ready FileChooserShows(const std::filesystem::path& folder,
                                        const std::string& name);

}  // namespace qv::test
