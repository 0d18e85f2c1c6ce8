// The room each note takes is read once for a print job: a system that walks into the bar it
// cannot hold leaves that bar's notes read for the next system, whose walk starts there.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/staveplan.h"
#include "support/generatedmidi.h"
#include "support/printedscore.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

TEST(ObjectRoomCost, APrintJobReadsEachNotesInkOnce) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  constexpr int kNotes = 2000;
  TempFolder folder;
  const auto path = folder.path / "quavers.mid";
  const auto bytes = QuaverFile(kNotes, 1);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  PrintedScore score;
  ASSERT_FALSE(score.Read(path).has_value());

  auto& context = score.Context();
  const Tick last = context.GetSong()->GetEndOfSongTick() - 1;
  StavePlan::JobScope job;
  const auto gathered = WorkDone(Work::InkGathered);
  ASSERT_GE(context.GetPageDetails().LastPageForTick(graphics::OutputDeviceType::Printer, last), 3);
  EXPECT_EQ(WorkDone(Work::InkGathered) - gathered, static_cast<std::uint64_t>(kNotes));
}

}  // namespace
}  // namespace qv::test
