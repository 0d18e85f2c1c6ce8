// Starts the window toolkit once for the selection dialog window tests (they run under xvfb-run).
#include <wx/debug.h>

#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qv::test::WxTestEnvironment("selection_dialog_window_tests"));

}  // namespace

namespace {

// A failed toolkit assertion fails the test instead of opening a box no one answers.
class AssertionsFailTests final : public ::testing::Environment {
 public:
  void SetUp() override {
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& message) {
      ADD_FAILURE_AT(file.utf8_string().c_str(), line)
          << cond.utf8_string() << ": " << message.utf8_string();
    });
  }
};

const auto* const kAssertions = ::testing::AddGlobalTestEnvironment(new AssertionsFailTests);

}  // namespace
