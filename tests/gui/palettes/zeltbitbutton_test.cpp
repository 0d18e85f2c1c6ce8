/*
 * Paints buttons into a 36 by 26 bitmap in memory and compares single pixels with exact colours,
 * so no window is needed. One helper paints and converts, another reads a pixel, and the tests
 * vary the state and the picture separately.
 */
#include "gui/palettes/zeltbitbutton.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <filesystem>

#include "gui/palettes/buttonbitmaps.h"
#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"

namespace qv::test {
namespace {

wxImage Painted(int state, const wxBitmap& bitmap) {
  wxBitmap target(36, 26, 24);
  {
    // The inner block ends the device context before the conversion, since a bitmap should not be
    // read while it is still selected into one.
    wxMemoryDC dc(target);
    ZeltBitButton::Paint(dc, wxSize(36, 26), state, bitmap);
  }
  return target.ConvertToImage();
}

wxColour At(const wxImage& image, int x, int y) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

TEST(ZeltBitButtonPaint, FrameOnlyWhenNotReleasedAndBitmapAtTheMargin) {
  const wxImage released = Painted(0, wxBitmap());
  EXPECT_EQ(At(released, 1, 1), wxColour(207, 214, 229));
  EXPECT_EQ(At(released, 18, 13), wxColour(207, 214, 229));
  // These three states must paint alike, with the corner pixel left in the background colour.
  for (int state : {1, 2, 7}) {
    SCOPED_TRACE(state);
    const wxImage pressed = Painted(state, wxBitmap());
    EXPECT_EQ(At(pressed, 18, 1), wxColour(207, 96, 6));
    EXPECT_EQ(At(pressed, 18, 13), wxColour(252, 196, 115));
    EXPECT_EQ(At(pressed, 0, 0), wxColour(207, 214, 229));
  }
}

TEST(ZeltBitButtonPaint, BitmapLandsAtThreeThree) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value());
  const wxBitmap& pressedPicture = gui::ButtonBitmaps::Get(2268, 1);
  ASSERT_TRUE(pressedPicture.IsOk());
  const wxImage image = Painted(0, pressedPicture);
  // The pressed picture's own highlight fills 30 by 20 from (3, 3) even in state 0.
  EXPECT_EQ(At(image, 3, 3), wxColour(252, 196, 115));
  // The last pixel inside the picture: 3 + 30 - 1 is 32 and 3 + 20 - 1 is 22. One further, (33,
  // 23), is background again.
  EXPECT_EQ(At(image, 32, 22), wxColour(252, 196, 115));
  EXPECT_EQ(At(image, 2, 2), wxColour(207, 214, 229));
  EXPECT_EQ(At(image, 33, 23), wxColour(207, 214, 229));
  // An unknown picture number yields an invalid bitmap that callers can test with IsOk.
  EXPECT_FALSE(gui::ButtonBitmaps::Get(9999, 1).IsOk());
}

TEST(ZeltBitButtonPaint, BarPicturesDrawOverTheBarBackground) {
  const wxBitmap& play = gui::ButtonBitmaps::Get(2185, 1);
  ASSERT_TRUE(play.IsOk());
  const wxImage image = Painted(0, play);
  // The picture is transparent around its ink: the bar colour shows there, the ink inside.
  EXPECT_EQ(At(image, 3, 3), wxColour(207, 214, 229));
  // Counts the pixels that differ from the background in the picture's 600, so a blank picture
  // fails.
  int inked = 0;
  for (int y = 3; y < 23; ++y) {
    for (int x = 3; x < 33; ++x) inked += At(image, x, y) != wxColour(207, 214, 229) ? 1 : 0;
  }
  EXPECT_GT(inked, 12);
}

}  // namespace
}  // namespace qv::test
