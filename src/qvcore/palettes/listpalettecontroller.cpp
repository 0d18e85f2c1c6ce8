/*
 * Produces the text lines of the list palettes from the context and the song, and carries out the
 * choice of a line. Stave and track lines begin with a fixed-width flag prefix, which the
 * comparison reads back to order them. Choosing a guitar tab or symbol selects the note tool,
 * makes the palette current, records the definition in the context and hands over a new prototype.
 * Tracks are sorted as objects by their lines, so that a list position leads back to the right
 * track.
 */
#include "qvcore/palettes/listpalettecontroller.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/outputdevicetype.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/symbol.h"

namespace qv {
namespace {

// Three flag places and the tab after them.
constexpr std::size_t kPrefixLength = 4;

std::string Prefixed(std::string flags, const std::string& name) {
  // Pads or cuts the flags to three characters, so the tab always has index 3 and NameOfLine can
  // cut at a fixed place.
  flags.resize(kPrefixLength - 1, ' ');
  return flags + '\t' + name;
}

std::string Lower(const std::string& text) {
  std::string lower = text;
  // The character goes in as unsigned because tolower is undefined for negative values other than
  // EOF.
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Flag letters (anything but a blank) of the prefix sort before blanks.
std::string FlagKey(const std::string& line) {
  // Only whether a place is set counts, not its letter: "E P" gives "010", which sorts before
  // "011" for "E  ".
  std::string key;
  for (std::size_t i = 0; i < std::min(line.size(), kPrefixLength - 1); ++i) {
    key += line[i] == ' ' ? '1' : '0';
  }
  return key;
}

bool HasFlagPrefix(const std::string& line) {
  return line.size() >= kPrefixLength && line[kPrefixLength - 1] == '\t';
}

// Set flag letters before blanks, then the text without regard to case.
bool LineSortsBefore(const std::string& a, const std::string& b) {
  // The prefix is taken apart only when both lines have one; otherwise the whole lines are
  // compared without regard to case.
  const bool flagged = HasFlagPrefix(a) && HasFlagPrefix(b);
  const auto key = [flagged](const std::string& line) {
    // The unchanged line comes last as a tie-breaker, so lines differing only in case still have a
    // fixed order.
    return std::tuple(flagged ? FlagKey(line) : std::string{},
                      Lower(flagged ? NameOfLine(line) : line), line);
  };
  return key(a) < key(b);
}

}  // namespace

ListPaletteController::ListPaletteController(PaletteKind kind, gsl::not_null<IQVContext*> context,
                                             gsl::not_null<INotifier*> notifier,
                                             gsl::not_null<IPaletteFrame*> frame)
    : PaletteController(kind, {}, context, notifier, frame) {}

std::vector<std::string> ListPaletteController::FillList() const {
  auto& context = Context();
  std::vector<std::string> lines;
  const auto song = context.GetSong();
  // Staves and tracks return early because their helpers already give the final order, and sorting
  // staves here would break their match with ListedStaves. A kind without a list gives no lines.
  switch (Record().kind) {
    case PaletteKind::GuitarTab:
      for (const auto& tab : context.GetGuitarTabDefinitions()) lines.push_back(tab->GetName());
      break;
    case PaletteKind::Symbol:
      for (const auto& symbol : context.GetSymbolDefinitions()) {
        lines.push_back(symbol->GetListingTitle());
      }
      break;
    case PaletteKind::Stave:
      for (const auto& stave : ListedStaves()) lines.push_back(StaveLine(*stave));
      return lines;
    case PaletteKind::Track:
      for (const auto& track : ListedTracks()) lines.push_back(TrackLine(*track));
      return lines;
    default:
      break;
  }
  SortLines(lines);
  return lines;
}

void ListPaletteController::ReleaseButtons() {
  const auto kind = Record().kind;
  // The callback may be unset, as before the window has supplied it.
  if ((kind == PaletteKind::GuitarTab || kind == PaletteKind::Symbol) && clearChoice_) {
    clearChoice_();
  }
}

void ListPaletteController::OnChoose(const std::string& line) {
  switch (Record().kind) {
    case PaletteKind::GuitarTab:
      ChooseGuitarTab(line);
      break;
    case PaletteKind::Symbol:
      ChooseSymbol(line);
      break;
    // Track lines go through ChooseTrack instead, since their text does not identify one object.
    default:
      break;
  }
}

void ListPaletteController::ChooseGuitarTab(const std::string& name) {
  SelectNoteTool();
  MakeCurrent();
  IQVContext& context = Context();
  const auto definition = FindGuitarTabDefinition(context.GetGuitarTabDefinitions(), name);
  context.SetCurrentGuitarTab(definition.get());
  // The prototype is built from the chosen name, not from the definition. The member shares
  // ownership with whatever HandToTool does, and each choice replaces the previous prototype.
  prototype_ = std::make_shared<GuitarTab>(&context, context.GetSong(), &Notifier(),
                                           context.GetUndoManager(), name,
                                           static_cast<int>(ObjectType::GuitarTab));
  HandToTool(prototype_);
}

void ListPaletteController::ChooseSymbol(const std::string& name) {
  SelectNoteTool();
  MakeCurrent();
  IQVContext& context = Context();
  const auto definition = SymbolDefinition::FindByName(context.GetSymbolDefinitions(), name);
  context.SetCurrentSymbol(definition.get());
  prototype_ =
      std::make_shared<Symbol>(&context, context.GetSong(), &Notifier(), context.GetUndoManager(),
                               name, static_cast<int>(ObjectType::Symbol));
  HandToTool(prototype_);
}

void ListPaletteController::ChooseTrack(const std::shared_ptr<Track>& track) {
  const auto song = Context().GetSong();
  // Without a track or a song the current track stays as it is.
  if (track && song) song->SetCurrentTrack(track);
}

StaveList ListPaletteController::ListedStaves() const {
  const auto song = Context().GetSong();
  return song ? song->GetStaves() : StaveList{};
}

TrackList ListPaletteController::ListedTracks() const {
  const auto song = Context().GetSong();
  if (!song) return {};
  TrackList tracks = song->GetTracks();
  // Uses the same comparison on the same text as the displayed lines. Being stable, it keeps
  // tracks with identical lines in song order, so each position has one definite track.
  std::ranges::stable_sort(tracks, LineSortsBefore,
                           [](const std::shared_ptr<Track>& track) { return TrackLine(*track); });
  return tracks;
}

std::string StaveLine(const Stave& stave) {
  std::string flags;
  // A stave that is only printable gives a blank, then P; the third place is filled in by
  // Prefixed.
  flags += stave.IsShownOn(graphics::OutputDeviceType::Display) ? 'V' : ' ';
  flags += stave.IsShownOn(graphics::OutputDeviceType::Printer) ? 'P' : ' ';
  return Prefixed(flags, stave.GetName());
}

std::string TrackLine(const Track& track) {
  std::string flags;
  flags += track.IsEditable() ? 'E' : ' ';
  flags += track.IsVisible() ? 'V' : ' ';
  flags += track.IsPrintable() ? 'P' : ' ';
  return Prefixed(flags, track.GetName());
}

std::string NameOfLine(const std::string& line) {
  // A line of four characters or fewer has no name and gives an empty string; "EVP", a tab and
  // "Flute" give "Flute".
  return line.size() > kPrefixLength ? line.substr(kPrefixLength) : std::string{};
}

void SortLines(std::vector<std::string>& lines) {
  std::ranges::stable_sort(lines, LineSortsBefore);
}

}  // namespace qv
