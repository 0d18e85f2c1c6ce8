// Starts the window toolkit once for a window-test program (window tests run under xvfb-run);
// every such program compiles this file in (qv_test's TOOLKIT option). A failed toolkit
// assertion fails the test instead of opening a box no one answers.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <cerrno>
#include <cstdlib>

namespace qv::test {
namespace {

class WxTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char* argv[] = {program_invocation_short_name, nullptr};
    int argc = 1;
    setenv("GSETTINGS_BACKEND", "memory", 0);
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display: run under xvfb-run";
    ASSERT_TRUE(wxTheApp && wxTheApp->CallOnInit());
  }
  void TearDown() override {
    if (wxTheApp) wxTheApp->OnExit();
    wxEntryCleanup();
  }
};

class ToolkitAssertionsFailTests final : public ::testing::Environment {
 public:
  void SetUp() override {
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& message) {
      ADD_FAILURE_AT(file.utf8_string().c_str(), line)
          << cond.utf8_string() << ": " << message.utf8_string();
    });
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);
const auto* const kAssertions = ::testing::AddGlobalTestEnvironment(new ToolkitAssertionsFailTests);

}  // namespace
}  // namespace qv::test
