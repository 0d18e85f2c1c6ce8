// Starts the window toolkit once for the window tests (they run under xvfb-run).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <cstdlib>

namespace {

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static char name[] = "frame_window_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    setenv("GSETTINGS_BACKEND", "memory", 0);
    // A failed toolkit assertion fails the test instead of opening a dialog that waits.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function,
                          const wxString& condition, const wxString& message) {
      ADD_FAILURE_AT(file.utf8_string().c_str(), line)
          << function << ": " << condition << " " << message;
    });
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display: run under xvfb-run";
    ASSERT_TRUE(wxTheApp && wxTheApp->CallOnInit());
  }
  void TearDown() override {
    if (wxTheApp) wxTheApp->OnExit();
    wxEntryCleanup();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
