#pragma once
// Answers the next modal GTK dialog from inside its own loop, as a user would.

#include <functional>

#include <gtk/gtk.h>

namespace qv::test {

// After a short delay, runs prepare on the top-most dialog (may be empty) and then
// responds with the given GTK response id. Returns how many dialogs were answered
// through the counter the caller passes.
void RespondToNextDialog(int gtkResponse, std::function<void(GtkDialog*)> prepare, int* answered);

}  // namespace qv::test
