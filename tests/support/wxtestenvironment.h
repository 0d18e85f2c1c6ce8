// Starts the window toolkit once for a window-test program (window tests run under xvfb-run).
// Each such program registers it once:
//   const auto* const kEnvironment =
//       ::testing::AddGlobalTestEnvironment(new qv::test::WxTestEnvironment("view_window_tests"));
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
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

}  // namespace qv::test
