// Starts the window toolkit once for a window-test program (window tests run under xvfb-run).
// Each such program registers it once:
//   const auto* const kEnvironment =
//       ::testing::AddGlobalTestEnvironment(new qv::test::WxTestEnvironment("view_window_tests"));
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace qv::test {

class WxTestEnvironment : public ::testing::Environment {
 public:
  explicit WxTestEnvironment(std::string programName) : name_(std::move(programName)) {}

  void SetUp() override {
    char* argv[] = {name_.data(), nullptr};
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

 private:
  std::string name_;
};

// A failed toolkit assertion fails the test instead of opening a box no one answers.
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

}  // namespace qv::test
