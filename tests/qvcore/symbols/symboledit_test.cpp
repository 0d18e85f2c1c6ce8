// Double-clicks on the score symbols open their editors through the frame window; an editor
// that changed something has the page rebuilt. Nothing opens while the player plays where the
// symbol says so.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

// Records which editor was asked for and answers with `confirm`.
class RecordingEditors final : public IObjectEditors {
 public:
  std::vector<std::string> opened;
  bool confirm = true;

  bool EditStave(const std::shared_ptr<Stave>&) override { return Open("stave"); }
  bool EditStaveTitles(const std::shared_ptr<Stave>&) override { return Open("titles"); }
  std::optional<bool> EditObject(const std::shared_ptr<MusicObjectImpl>&) override {
    return Open("object");
  }
  // The key signature editor answers with a number: 1 has the page rebuilt after a double-click, 2
  // does not.
  int EditKeySig(const std::shared_ptr<KeySig>&) override { return Open("key") ? 1 : 2; }
  bool EditClef(const std::shared_ptr<Clef>&) override { return Open("clef"); }
  // Returns nothing, so the caller cannot learn whether the edit was confirmed.
  void EditOrnament(const std::shared_ptr<Ornament>&) override { Open("ornament"); }

 private:
  bool Open(const std::string& editor) {
    opened.push_back(editor);
    return confirm;
  }
};

class SymbolEditTest : public SymbolFixture {
 protected:
  SymbolEditTest() { context.objectEditors = &frame; }
  RecordingEditors frame;
};

TEST_F(SymbolEditTest, DoubleClickOpensTheEditorOfTheSymbol) {
  auto keySig = MakeKeySig(&context, song, &notifier, &undo, stave, 480, {10, 0}, 0);
  auto clef = MakeClef(&context, song, &notifier, &undo, stave, 480, 1, 80);
  auto timeSig = std::make_shared<TimeSig>(&context, song, &notifier, &undo, 480, 3, 4, false);
  auto tempo = std::make_shared<Tempo>(&context, song, &notifier, &undo, 480, 0);
  auto ornament = MakeOrnament(&context, song, &notifier, &undo, nullptr, stave, 480, 31, 116);
  // The object is a raw pointer; the shared pointers declared above keep it alive while the rows
  // are in use.
  struct Row {
    const char* editor;
    MusicObjectImpl* object;
    bool rebuilds;       // after a confirmed edit
    bool blockedByPlay;  // nothing opens while playing
  };
  // Rebuilding and blocking are separate rules: a time signature rebuilds the page but still opens
  // during play, while tempo and ornament do neither.
  const std::vector<Row> rows{
      {"key", keySig.get(), true, true},          {"clef", clef.get(), true, true},
      {"object", timeSig.get(), true, false},     {"object", tempo.get(), false, false},
      {"ornament", ornament.get(), false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.editor);
    // Both answers are tried, so that a cancelled edit is seen to leave the page alone.
    for (const bool confirm : {true, false}) {
      frame.opened.clear();
      frame.confirm = confirm;
      displayList.needsRebuild = false;
      row.object->LButtonDblClk();
      EXPECT_EQ(frame.opened, std::vector<std::string>{row.editor});
      EXPECT_EQ(displayList.needsRebuild, confirm && row.rebuilds);
    }
    frame.opened.clear();
    // Status 0 counts as playing here. It is put back to 2 after the check, or the next row's key
    // signature or clef would not open at all.
    context.playerStatus = 0;
    row.object->LButtonDblClk();
    EXPECT_EQ(frame.opened.empty(), row.blockedByPlay);
    context.playerStatus = 2;
  }
}

TEST_F(SymbolEditTest, RightClickEditOfAKeySignatureSkipsThePlayerCheck) {
  auto keySig = MakeKeySig(&context, song, &notifier, &undo, stave, 480, {10, 0}, 0);
  context.playerStatus = 0;
  // Called directly, the edit opens although the status is 0, and a confirmed answer does not ask
  // for a rebuild. Both the player check and the rebuild belong to the double-click path.
  keySig->EditObject(0);
  EXPECT_EQ(frame.opened, std::vector<std::string>{"key"});
  EXPECT_FALSE(displayList.needsRebuild);
}

TEST_F(SymbolEditTest, DeviceContextDrawingGoesThroughThePageWindow) {
  auto surface = gdi::Surface::MakeImage({10, 10}, 96).value();
  gdi::DeviceContext dc(*surface);
  // Index 5 draws three accidentals, the three 110s expected below. The C major in force since
  // tick 0 has none to cancel, so no naturals join them.
  auto keySig = MakeKeySig(&context, song, &notifier, &undo, stave, 480, {5, 0}, 0);
  song->AddToList(keySig);
  std::make_shared<TimeSig>(&context, song, &notifier, &undo, 0, 4, 4, true)
      ->DrawSymbols(dc, {0, 0});
  keySig->DrawSymbols(dc, {0, 0}, nullptr, -1);
  MakeClef(&context, song, &notifier, &undo, stave, 0, 2, 100)->DrawSymbols(dc, {0, 0});
  // The order is that of the calls: 47 for common time, the key signature's three, then 67 for the
  // clef.
  EXPECT_EQ(pageWindow.symbols, (std::vector<SymbolIndex>{47, 110, 110, 110, 67}));
}

}  // namespace
}  // namespace qv::test
