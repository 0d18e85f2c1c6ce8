#pragma once
// A dialog as the screen shows it: shown at a fixed place, grabbed from the screen into a PNG
// (`import`, under Xvfb), and checked: the picture has the dialog's size, and every shown
// control with a label (texts, buttons, boxes) shows its text in its own place.

#include <cairo.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <wx/control.h>
#include <wx/dialog.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/settle.h"

namespace qv::test {

// A colour differs from another when its channels together differ by more than this.
inline constexpr int kDialogInkDistance = 96;

class DialogPicture {
 public:
  explicit DialogPicture(const std::filesystem::path& png)
      : surface_(cairo_image_surface_create_from_png(png.c_str()), &cairo_surface_destroy) {}

  [[nodiscard]] bool Loaded() const {
    return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
  }
  [[nodiscard]] int Width() const { return cairo_image_surface_get_width(surface_.get()); }
  [[nodiscard]] int Height() const { return cairo_image_surface_get_height(surface_.get()); }
  [[nodiscard]] std::uint32_t At(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xffffffU;
  }

  // The colour most pixels have: the dialog's background.
  [[nodiscard]] std::uint32_t Background() const {
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) ++counts[At(x, y)];
    std::uint32_t most = 0;
    int seen = -1;
    for (const auto& [colour, count] : counts) {
      if (count > seen) most = colour, seen = count;
    }
    return most;
  }

  // The pixels of the area (clipped to the picture) that stand out from the colour.
  [[nodiscard]] int InkIn(const wxRect& area, std::uint32_t background) const {
    int ink = 0;
    for (int y = std::max(area.y, 0); y < std::min(area.GetBottom() + 1, Height()); ++y)
      for (int x = std::max(area.x, 0); x < std::min(area.GetRight() + 1, Width()); ++x)
        ink += Distance(At(x, y), background) > kDialogInkDistance ? 1 : 0;
    return ink;
  }

 private:
  static int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (const int shift : {0, 8, 16}) {
      sum +=
          std::abs(static_cast<int>((a >> shift) & 0xffU) - static_cast<int>((b >> shift) & 0xffU));
    }
    return sum;
  }

  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

// The shown controls of the window and its children that carry a label.
inline void CollectLabelledControls(wxWindow& window, std::vector<wxControl*>& found) {
  for (wxWindow* child : window.GetChildren()) {
    if (!child->IsShown()) continue;
    auto* control = dynamic_cast<wxControl*>(child);
    if (control != nullptr && !control->GetLabelText().Trim().IsEmpty()) found.push_back(control);
    CollectLabelledControls(*child, found);
  }
}

// Shows the dialog, grabs it into the file and checks the picture.
inline void PhotographDialog(wxDialog& dialog, const std::filesystem::path& file) {
  dialog.Move(20, 20);
  dialog.Show();
  Settle(15, std::chrono::milliseconds(10));
  const wxRect rect = dialog.GetScreenRect();
  const std::string command = fmt::format("import -window root -crop {}x{}+{}+{} {} 2>/dev/null",
                                          rect.width, rect.height, rect.x, rect.y, file.string());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const DialogPicture picture(file);
  ASSERT_TRUE(picture.Loaded()) << file;
  EXPECT_EQ(picture.Width(), rect.width);
  EXPECT_EQ(picture.Height(), rect.height);
  const std::uint32_t background = picture.Background();
  std::vector<wxControl*> labelled;
  CollectLabelledControls(dialog, labelled);
  EXPECT_FALSE(labelled.empty()) << "a dialog without a labelled control";
  for (wxControl* control : labelled) {
    const wxRect place = control->GetScreenRect();
    const wxRect inPicture(place.x - rect.x, place.y - rect.y, place.width, place.height);
    EXPECT_GT(picture.InkIn(inPicture, background), 0)
        << "\"" << control->GetLabelText().utf8_string() << "\" not shown at " << inPicture.x << ","
        << inPicture.y << " " << inPicture.width << "x" << inPicture.height;
  }
}

}  // namespace qv::test
