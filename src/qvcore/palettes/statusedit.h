#pragma once
// The window-free half of the status line's edit field: the state and rules behind
// IStatusEdit. The window binds it through View and passes typed text and the four keys in;
// without a view it stands alone, as the tools' tests use it. Window thread only.

#include <boost/signals2/connection.hpp>
#include <functional>
#include <gsl/pointers>
#include <string>

#include "qvcore/palettes/istatusedit.h"

namespace qv {

class INotifier;
class IQVContext;

class StatusEdit final : public IStatusEdit {
 public:
  // What the window does for the field; any member may be empty.
  struct View {
    // Show: widen over the fields, show and take the focus; hide: hide and repaint the line.
    std::function<void(bool show)> show;
    // Replace the shown text without a change notification.
    std::function<void(const std::string& text)> setText;
    // The frame's key table: 133 while the field shows (no note-entry letters), 1000 after.
    std::function<void(int table)> useAccelerators;
  };

  // Subscribes to "LyricTool.EditText". Neither pointer is owned.
  StatusEdit(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier);

  void SetView(View view) { view_ = std::move(view); }

  void Show() override;
  void Hide() override;
  [[nodiscard]] bool IsShown() const override { return shown_; }
  [[nodiscard]] std::string GetText() const override { return text_; }
  void TypeText(const std::string& text) override;
  void PressKey(StatusEditKey key) override;

  // The topic's value: "begin" shows, "end" hides a shown field, anything else is ignored.
  void OnEditText(const std::string& value);

 private:
  void SetText(const std::string& text);

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
  View view_;
  bool shown_ = false;
  std::string text_;
  boost::signals2::scoped_connection connection_;
};

}  // namespace qv
