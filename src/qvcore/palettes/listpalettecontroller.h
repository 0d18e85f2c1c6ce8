#pragma once
// The window-free half of the four list palettes: the lines of each list in the order the
// list shows them, and what choosing a line does. The guitar-tab and symbol palettes offer
// the chosen definition to the note tool; the stave and track palettes act on the song and
// never become current through their lists. Window thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/model/isong.h"
#include "qvcore/palettes/palettecontroller.h"

namespace qv {

class Track;

class ListPaletteController final : public PaletteController {
 public:
  ListPaletteController(PaletteKind kind, gsl::not_null<IQVContext*> context,
                        gsl::not_null<INotifier*> notifier, gsl::not_null<IPaletteFrame*> frame);

  // The lines from the model, in display order: staves in the song's order, the others sorted.
  [[nodiscard]] std::vector<std::string> FillList() const;
  // Clears the list's choice (the guitar-tab and symbol palettes only) through the window.
  void SetClearChoice(std::function<void()> clear) { clearChoice_ = std::move(clear); }
  void ReleaseButtons() override;

  // A guitar-tab or symbol line was chosen: the note tool gets a prototype of that name.
  void OnChoose(const std::string& line);
  // A track line was chosen: that track becomes current.
  void ChooseTrack(const std::shared_ptr<Track>& track);

  // The staves and tracks behind the lines FillList gives, line for line. Names may repeat, so
  // a chosen line stands for the object at its place here, never for its name.
  [[nodiscard]] StaveList ListedStaves() const;
  [[nodiscard]] TrackList ListedTracks() const;

  [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetPrototype() const { return prototype_; }

 private:
  void ChooseGuitarTab(const std::string& name);
  void ChooseSymbol(const std::string& name);

  std::function<void()> clearChoice_;
  std::shared_ptr<MusicObjectImpl> prototype_;
};

// "VP" + blank + tab + name: V when visible, P when printable (blanks otherwise).
[[nodiscard]] std::string StaveLine(const Stave& stave);
// "EVP" + tab + name: E editable, V visible, P printable.
[[nodiscard]] std::string TrackLine(const Track& track);
// The name of a stave or track line: the line without its four-character prefix.
[[nodiscard]] std::string NameOfLine(const std::string& line);
// Sorts lines as the sorted lists show them: set flag letters before blanks, then the text
// without regard to case.
void SortLines(std::vector<std::string>& lines);

}  // namespace qv
