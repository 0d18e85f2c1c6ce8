/*
 * Checks that texts are found by number and that the message box helpers hand the right text,
 * caption and style to the box they were given. A recording box stands in for a real window: it
 * keeps the arguments of its latest call and returns a preset answer, so both directions can be
 * checked.
 */
#include "qvcore/foundation/resourcestrings.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ResourceStrings, LooksTextsUpByNumber) {
  struct Row {
    int number;
    std::string_view expected;
  };
  // Texts come back raw, with %s and the file filter's bars still in place; filling them in is
  // left to the caller. Zero, negative and unlisted numbers all give an empty text.
  const Row rows[] = {
      {1,
       "QVW (*.QVW)|*.qvw|MIDI Files (*.MID)|*.mid|Json Files (*.QVJSON)|*.qvjson|"
       "All Files (*.*)|*.*|"},
      {24, "No valid midi devices found"},
      {280, "Note cannot be triplitised to itself."},
      {310, "%s has been changed. Save file now ?"},
      {332, "New stave \"%s\" created."},
      {379, "&Undo %s\tCtrl+Z"},
      {382, "Transpose"},
      {391, "Delete Region"},
      {435,
       "Some output devices are set to MIDI Mapper and some are set directly to a device. "
       "This may cause a conflict when recording music.\nContinue ?"},
      {453, "Quavermint Solo"},
      {485,
       "%s does not keep the whole song: only a score file (.qvw) keeps its notation. Save the "
       "song as a score now?"},
      {3622, "Interval for bar numbering"},
      {0, ""},
      {68, ""},
      {383, "Compress/Expand"},
      {-1, ""},
      {32450, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    EXPECT_EQ(ResourceStrings::GetString(row.number), row.expected);
  }
}

class RecordingMessageBox : public IMessageBox {
 public:
  int Show(IQVBaseWindow* owner, const std::string& text, const std::string& caption,
           std::uint32_t styleWord) override {
    lastOwner = owner;
    lastText = text;
    lastCaption = caption;
    lastStyle = styleWord;
    return answer;
  }
  // Show returns this, so a test can set it and see that the helper passes the answer back
  // unchanged.
  int answer = 6;
  IQVBaseWindow* lastOwner = nullptr;
  std::string lastText;
  std::string lastCaption;
  std::uint32_t lastStyle = 0;
};

TEST(ResourceStrings, MessageBoxesTakeTheirTextsFromTheTable) {
  RecordingMessageBox box;
  const ResourceStrings strings(&box);
  // The recording box just stores and compares this pointer, so any distinct address will do. It
  // must not be used as a window.
  auto* owner = reinterpret_cast<IQVBaseWindow*>(&box);

  EXPECT_EQ(strings.MessageBoxIds(owner, 24, ResourceStrings::kMessageBoxCaption, 1), 6);
  EXPECT_EQ(box.lastOwner, owner);
  EXPECT_EQ(box.lastText, "No valid midi devices found");
  EXPECT_EQ(box.lastCaption, "Quavermint Solo");
  EXPECT_EQ(box.lastStyle, 1u);

  box.answer = 2;
  // Here the text is given directly and just the caption is a number; 453 is the same caption as
  // in the call above.
  EXPECT_EQ(strings.MessageBoxText(nullptr, "song.qvw has been changed. Save file now ?", 453, 3),
            2);
  EXPECT_EQ(box.lastText, "song.qvw has been changed. Save file now ?");
  EXPECT_EQ(box.lastCaption, "Quavermint Solo");
  EXPECT_EQ(box.lastStyle, 3u);

  strings.MessageBoxCaption(nullptr, "Can't tie to that object.", 247, 0x30);
  EXPECT_EQ(box.lastText, "Can't tie to that object.");
  EXPECT_EQ(box.lastCaption, "Tie Tool");
  // A null text must be turned into an empty one before Show, because a std::string can't be built
  // from a null pointer. An unknown caption number gives an empty caption.
  strings.MessageBoxCaption(nullptr, nullptr, 9999, 0);
  EXPECT_EQ(box.lastText, "");
  EXPECT_EQ(box.lastCaption, "");
}

}  // namespace
}  // namespace qv
