/*
 * Runs the real main window over a started context and checks what a user would notice: the
 * caption, the drawn page, the placing of the child windows, the commands, dropped files and
 * closing. Each test calls Start itself, so it can first prepare a song file or a pending
 * termination request. It then drives the frame through commands, wx events or notifications and
 * reads back the title, the undo manager or the configuration. Where a message could come up,
 * scripted answers reply to it and keep its text for checking.
 */
#include "gui/frame/qvframewindow.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "gui/frame/framecommandlayer.h"
#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "platform/gdi/surface.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/commandtable.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/frame/framelayout.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundomanager.h"
#include "support/generatedmidi.h"
#include "support/modalanswers.h"
#include "support/queuedispatcher.h"
#include "support/runningframe.h"
#include "support/terminationrequest.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A format-0 MIDI file: a C major scale in crotchets at 480 ticks each, in 4/4.
void WriteScale(const fs::path& path) {
  // A braced list of characters keeps the zero bytes, where a plain string literal would end at
  // the first one.
  std::string track = {0x00, '\xff', 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};
  for (const int key : {60, 62, 64, 65, 67, 69, 71, 72}) {
    track += {0x00, '\x90', static_cast<char>(key), 0x64};
    // The first two bytes are the note's length as a MIDI variable-length number, seven bits a
    // byte with the high bit meaning that more follows: 3 * 128 + 96 = 480 ticks.
    track += {'\x83', 0x60, '\x80', static_cast<char>(key), 0x40};
  }
  track += {0x00, '\xff', 0x2f, 0x00};
  // The chunk length is written high byte first, as MIDI files require. Here it is 8 + 8 * 9 + 4 =
  // 84 bytes, so 00 00 00 54. The casts to char make the stream write raw bytes and not decimal
  // digits.
  const auto size = static_cast<std::uint32_t>(track.size());
  std::ofstream out{path, std::ios::binary};
  // The explicit length of 14 is needed because the header contains zero bytes, at which the
  // string would otherwise be cut.
  out << std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xe0", 14) << "MTrk"
      << static_cast<char>(size >> 24) << static_cast<char>(size >> 16)
      << static_cast<char>(size >> 8) << static_cast<char>(size) << track;
}

// Dark pixels of the page window's backing store.
int CountDark(const gdi::Surface& store) {
  // Reads the pixels directly, so the store must be a cairo image surface with 32 bits to a pixel.
  cairo_surface_t* image = cairo_get_target(store.Cairo());
  // Cairo may still hold drawing back; it must be flushed before the memory is read.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  int count = 0;
  for (int y = 0; y < store.PixelSize().height; ++y) {
    // The stride is in bytes and can be larger than the width times four, so the row is found from
    // the byte pointer before the cast.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < store.PixelSize().width; ++x) {
      const std::uint32_t rgb = row[x];
      // All three colour channels must be below half. Pure red, 0xff0000, does not count, while a
      // dark grey such as 0x404040 does. The top byte is ignored.
      if (((rgb >> 16) & 0xff) < 128 && ((rgb >> 8) & 0xff) < 128 && (rgb & 0xff) < 128) ++count;
    }
  }
  return count;
}

// A started context and a frame set up over it, as the program makes them, with a file of a
// scale.
class FrameWindowTest : public test::RunningFrameTest {
 protected:
  IConfig& Config() { return *context->GetConfig(); }

  // Written while the fixture is being built, so the file is there before a test calls Start or
  // drops it on the window.
  fs::path midiFile = [this] {
    const fs::path path = folder.path / "scale.mid";
    WriteScale(path);
    return path;
  }();
  test::ModalAnswers answers;
};

// Reading a song must not count as an edit, and undo must be switched on again once it is loaded.
TEST_F(FrameWindowTest, AFileNamedAtStartIsShownOnItsFirstPageWithUndoClear) {
  Start(midiFile);
  EXPECT_EQ(context->GetSongFileName(), midiFile);
  EXPECT_EQ(frame->GetTitle().utf8_string(),
            context->GetProductName() + " - " + StringUtils::Abbreviate(midiFile.string(), 25));
  EXPECT_FALSE(context->GetUndoManager()->IsModified());
  EXPECT_TRUE(context->GetUndoManager()->IsEnabled());
  // Asks for the drawing at once, so the test does not depend on a paint event having arrived.
  frame->GetPageWindow().UpdateBackingStore();
  const gdi::Surface* store = frame->GetPageWindow().GetBackingStore();
  ASSERT_NE(store, nullptr);
  // Staves, bar lines and notes: far more dark pixels than an empty page's.
  EXPECT_GT(CountDark(*store), 1000);
}

// Walks the whole command table, so a row added without a handler fails here with its id and
// handler name.
TEST_F(FrameWindowTest, EveryCommandOfTheTableHasAHandlerOfItsOwn) {
  Start();
  const CommandRouter& router = frame->GetCommandLayer()->GetCommands().GetRouter();
  for (const CommandRow& row : CommandTable()) {
    EXPECT_FALSE(router.LacksHandler(row.id)) << row.id << " " << row.handler;
  }
}

TEST_F(FrameWindowTest, ChildrenFollowTheLayoutRulesWithAndWithoutBars) {
  Start();
  // Compares the windows both with the shared layout function and with fixed pixel positions. The
  // first catches a frame that does not apply the rules, the second a change in the rules
  // themselves.
  const auto check = [&](bool bars) {
    const wxSize client = frame->GetClientSize();
    const frame::ChildRects rects =
        frame::LayoutChildren(client.GetWidth(), client.GetHeight(), {bars, bars, bars});
    const wxRect work = frame->GetWorkWindow()->GetRect();
    EXPECT_EQ(work.GetTop(), rects.work.top);
    EXPECT_EQ(work.GetTop(), bars ? 81 : 0);
    EXPECT_EQ(work.GetHeight(), rects.work.bottom - rects.work.top);
    EXPECT_EQ(frame->GetStatusWindow()->GetRect().GetTop(), client.GetHeight() - 24);
    EXPECT_EQ(frame->GetPageWindow().GetSize(), work.GetSize());
    if (bars) {
      EXPECT_EQ(frame->GetRulerWindow()->GetRect().GetTop(), 54);
    }
  };
  check(true);
  for (wxWindow* bar :
       {frame->GetToolBarWindow(), frame->GetPlayerBarWindow(), frame->GetRulerWindow()}) {
    bar->Hide();
  }
  // Hiding a child does not resize the frame, so the layout has to be asked for.
  frame->LayoutChildren();
  check(false);
}

TEST_F(FrameWindowTest, TheCaptionMarksAnEditAndATemplateHasNoName) {
  Start();
  // The product name carries its edition label.
  const std::string product = context->GetProductName();
  // rfind with position 0 looks at the start alone, so this tests for a prefix and lets any label
  // follow.
  EXPECT_EQ(product.rfind("Quavermint Solo", 0), 0u);
  EXPECT_EQ(frame->GetTitle().utf8_string(), product + " - Untitled");
  context->GetSong()->StartNewOperation("Quantise", 0);
  EXPECT_EQ(frame->GetTitle().utf8_string(), product + " - edited - Untitled");
  // The notification is enough to clear the mark. No file name was given, so the song stays
  // Untitled.
  notifier.Notify("File.Save", "");
  EXPECT_EQ(frame->GetTitle().utf8_string(), product + " - Untitled");
}

// Undo back to the song as opened takes "edited" out of the caption; redo puts it back.
TEST_F(FrameWindowTest, UndoBackToTheSavedSongClearsTheEditedCaption) {
  Start();
  const std::string product = context->GetProductName();
  FrameCommands& commands = frame->GetCommandLayer()->GetCommands();
  // Runs a real command, so the edit, its undo and its redo all take the path a user's would.
  ASSERT_TRUE(commands.Run(cmd::AddTrackFromPalette));
  EXPECT_EQ(frame->GetTitle().utf8_string(), product + " - edited - Untitled");
  ASSERT_TRUE(commands.Run(cmd::Undo));
  EXPECT_FALSE(context->GetUndoManager()->IsModified());
  EXPECT_EQ(frame->GetTitle().utf8_string(), product + " - Untitled");
  ASSERT_TRUE(commands.Run(cmd::Redo));
  EXPECT_EQ(frame->GetTitle().utf8_string(), product + " - edited - Untitled");
}

TEST_F(FrameWindowTest, ClosingWritesTheKeysAndAskingToSaveCanCancel) {
  Start();
  context->GetSong()->StartNewOperation("Add Stave", 0);
  context->InsertNewStave(&frame->GetPageWindow(), 0, "Add Stave");
  ASSERT_TRUE(context->GetUndoManager()->IsModified());
  // Cancel answers the question about saving, so CanClose has to refuse.
  answers.SetAnswer(wxID_CANCEL);
  EXPECT_FALSE(frame->CanClose());
  // The keys are written whether or not the close goes ahead.
  EXPECT_EQ(Config().GetInt32("Modes.MainWindow", 0), 1);
  // The defaults passed here differ from the expected values, so a key that was not written fails
  // the test.
  EXPECT_EQ(Config().GetInt32("Limits.DivisionGap", 0), 1);
  const auto saved = Config().GetRect("Layout.Main", {});
  EXPECT_EQ(saved.right - saved.left, frame->GetScreenRect().GetWidth());
  EXPECT_TRUE(Config().GetBool("Modes.Snap", false));
  EXPECT_EQ(answers.texts.size(), 1u);
  // No gives up the changes, so the window may close although the song is still modified.
  answers.SetAnswer(wxID_NO);
  EXPECT_TRUE(frame->CanClose());
}

TEST_F(FrameWindowTest, AFileDroppedOnTheWindowIsOpened) {
  Start();
  // The event owns its array.
  auto* files = new wxString[1]{wxString::FromUTF8(midiFile.string())};
  wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
  frame->GetEventHandler()->ProcessEvent(drop);
  EXPECT_EQ(context->GetSongFileName(), midiFile);
  EXPECT_EQ(frame->GetTitle().utf8_string(),
            context->GetProductName() + " - " + StringUtils::Abbreviate(midiFile.string(), 25));
}

using FrameClosing = test::RunningFrameTest;

// A close check that fails on the way shows why once; the changed song is still offered for
// saving, and the window stays open when the user cancels.
TEST_F(FrameClosing, AFailingCloseCheckStillAsksToSave) {
  constexpr int kLyricTool = 660;
  Start();
  test::ModalAnswers answers;
  // The tool is chosen before the subscription below, so this change of tool does not set off the
  // failure; the one made during the close check does.
  ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(kLyricTool));
  context->InsertNewStave(&frame->GetPageWindow(), 0, "Add Stave");
  ASSERT_TRUE(context->GetUndoManager()->IsModified());
  bool failed = false;
  const auto failure = notifier.Subscribe("Context.MusicTool", false, [&failed](std::string) {
    // exchange returns the old value, so the first notification throws and later ones pass. That
    // leaves exactly one failure to report.
    if (!std::exchange(failed, true)) throw std::runtime_error("settings locked");
  });
  answers.SetAnswer(wxID_CANCEL);
  EXPECT_FALSE(frame->CanClose());
  ASSERT_TRUE(failed);
  // The order matters: the failure is shown first, and the question about saving still follows it.
  ASSERT_EQ(answers.texts.size(), 2u);
  EXPECT_EQ(answers.texts[0], "Saving the window settings failed: settings locked");
  EXPECT_EQ(answers.texts[1], "Song has been changed. Save file now ?");
}

using FrameStartStop = test::RunningFrameTest;

// A termination signal while the file named at start is read stops the read; the window still
// comes up, with nothing edited, for the program to end from its loop.
TEST_F(FrameStartStop, ASignalDuringTheFirstReadStillBringsUpTheWindow) {
  const fs::path song = MidiFile("large.mid", test::QuaverFile(2000));
  const test::TerminationRequest request;
  // The request is already pending when Start begins to read, so the outcome does not depend on
  // timing. The long song gives the read something to break off.
  test::TerminationRequest::Now();
  test::ModalAnswers answers;
  ASSERT_NO_THROW(Start(song));
  EXPECT_NE(context->GetSongFileName(), song);
  EXPECT_FALSE(context->GetUndoManager()->IsModified());
  EXPECT_TRUE(frame->IsShown());
}

}  // namespace
}  // namespace qv
