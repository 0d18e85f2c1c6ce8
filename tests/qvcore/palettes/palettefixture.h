/*
 * Lets a palette controller run against fakes while the announcements travel as real
 * notifications. A click in a palette calls the context and the frame; both publish through the
 * one notifier, and the relay carries the topic back to the palettes, which may then press or
 * release their buttons. Tests read the outcome from what the fakes recorded: selected tools,
 * prototypes, toggled palettes and topics.
 */
#pragma once
// A context, notifier, frame and tool for the palette controllers: selecting a tool announces
// it as the tool manager does, the frame announces the current palette as the main window
// does, and the relay passes both topics to every palette made here.

#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"
#include "qvcore/frame/ipalette.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/palettes/ipaletteframe.h"
#include "qvcore/palettes/palettecontroller.h"
#include "qvcore/palettes/palettetopicrelay.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/musictoolfactory.h"
#include "support/fakecontext.h"
#include "support/fakesong.h"
#include "support/nulltool.h"
#include "support/recordingnotifier.h"

namespace qv::test {

// Keeps the prototypes in the order they were handed over, so that back() is the latest one and
// the size shows whether a step built another.
class RecordingTool final : public NullTool {
 public:
  RecordingTool() : NullTool(kNoteTool) {}
  void PrepareNewObject(const std::shared_ptr<MusicObjectImpl>& object) override {
    prototypes.push_back(object);
  }
  std::vector<std::shared_ptr<MusicObjectImpl>> prototypes;
};

class ToolAnnouncingContext final : public FakeContext {
 public:
  // The base class goes first, so the selection is already in place when listeners react to the
  // topic. The notifier is null until the fixture's constructor sets it, hence the check.
  void SelectTool(int toolId) override {
    FakeContext::SelectTool(toolId);
    if (notifier) notifier->Notify("Context.MusicTool", MusicToolName(toolId));
  }
};

class FakePaletteFrame final : public IPaletteFrame {
 public:
  explicit FakePaletteFrame(INotifier& notifier) : notifier_(notifier) {}
  void SetCurrentPalette(IPalette* palette) override {
    // Setting the same palette again publishes nothing, which lets tests count real changes of the
    // current palette.
    if (palette == current) return;
    // Stored before the notification, so a listener that asks for the current palette gets the new
    // one. A null palette is announced with an empty caption.
    current = palette;
    notifier_.Notify("QVBaseWnd.CurrentPalette", palette ? palette->GetCaption() : "");
  }
  [[nodiscard]] IPalette* GetCurrentPalette() const override { return current; }
  // Records the request and nothing more; a test that needs the palette's own reaction has to call
  // OnShowOrHide itself.
  void TogglePalette(PaletteKind palette) override { toggled.push_back(palette); }

  IPalette* current = nullptr;
  std::vector<PaletteKind> toggled;

 private:
  INotifier& notifier_;
};

class PaletteFixture {
 public:
  PaletteFixture() {
    context.notifier = &notifier;
    context.undoManager = &undo;
    context.config = config;
    context.displaySettings = &displaySettings;
    displaySettings.minimumRegionSpan = 96;
    context.song = song;
    context.currentTool = tool;
    context.currentToolProperties = &properties;
  }

  // Makes the palette and lets the relay reach it; the fixture keeps it.
  template <typename Controller, typename... Args>
  Controller& Make(Args&&... args) {
    // The caller's arguments come first, followed by the context, notifier and frame that the
    // controllers take last.
    auto made =
        std::make_unique<Controller>(std::forward<Args>(args)..., &context, &notifier, &frame);
    Controller& result = *made;
    palettes.push_back(std::move(made));
    std::vector<PaletteController*> all;
    for (const auto& palette : palettes) all.push_back(palette.get());
    // The relay receives its palettes at construction, so it is rebuilt over the whole list for
    // each new one. References returned earlier stay valid, because the vector owns the
    // controllers through pointers.
    relay = std::make_unique<PaletteTopicRelay>(&notifier, all);
    return result;
  }

  [[nodiscard]] std::vector<std::string> Published(const std::string& topic) const {
    std::vector<std::string> values;
    for (const auto& [name, value] : notifier.topics) {
      if (name == topic) values.push_back(value);
    }
    return values;
  }

  [[nodiscard]] static std::vector<int> States(const PaletteController& palette) {
    std::vector<int> states;
    for (std::size_t i = 0; i < palette.Buttons().size(); ++i) {
      states.push_back(palette.GetButtonState(i));
    }
    return states;
  }

  // The order of these members matters. The notifier and context come before the members built
  // with their addresses, and in destruction the relay goes before the palettes, and the palettes
  // before the frame they refer to.
  RecordingNotifier notifier;
  ToolAnnouncingContext context;
  std::shared_ptr<Config> config = std::make_shared<Config>(&notifier);
  records::DisplaySettings displaySettings;
  UndoManager undo{&context};
  std::shared_ptr<FakeSong> song = std::make_shared<FakeSong>(&context, &notifier, &undo);
  std::shared_ptr<RecordingTool> tool = std::make_shared<RecordingTool>();
  CurrentToolProperties properties{&context, &notifier};
  FakePaletteFrame frame{notifier};
  std::vector<std::unique_ptr<PaletteController>> palettes;
  std::unique_ptr<PaletteTopicRelay> relay;
};

}  // namespace qv::test
