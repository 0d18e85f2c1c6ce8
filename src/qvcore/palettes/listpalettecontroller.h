#pragma once
// The window-free half of the four list palettes: the lines of each list in the order the
// list shows them, and what choosing a line does. The guitar-tab and symbol palettes offer
// the chosen definition to the note tool; the stave and track palettes act on the song and
// never become current through their lists. Window thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/palettes/palettecontroller.h"

namespace qv {

class Stave;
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

  // A line was chosen. Guitar tabs and symbols: the note tool gets a prototype of that name;
  // tracks: the track becomes current.
  void OnChoose(const std::string& line);

  // The stave or track of a line; empty for an empty or unknown name.
  [[nodiscard]] std::shared_ptr<Stave> StaveOfLine(const std::string& line) const;
  [[nodiscard]] std::shared_ptr<Track> TrackOfLine(const std::string& line) const;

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
