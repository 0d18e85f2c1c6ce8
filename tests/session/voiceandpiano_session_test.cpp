// Session: a song for voice and piano written from nothing: three staves by Tools > Add Stave
// (the lowest made a bass stave), 6/8 from the Time Signatures palette, F major changing to
// B flat major at bar 4 on every stave, notes by Go To, the arrow keys and Space (several on
// the second beat, one tied over the bar line), a natural in the voice in a bar whose piano
// notes are transposed down a tone, rests placed at the start and on the second beat of bars,
// a text over bar 3 and lyrics under the voice. It is saved and exported, laid out by Edit >
// Select All and Tools > Auto Layout, saved and exported again, and opened in a new start:
// every note plays what its stave shows before and after Auto Layout, the notes land where
// they were put, every placed rest stays, and the reopened page is the one saved.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/stavekeys.h"
#include "qvcore/palettes/palettebutton.h"
#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/prototypebuttons.h"
#include "qvcore/symbols/ornament.h"
#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/printedscore.h"
#include "support/session/exportednotes.h"
#include "support/session/screenpage.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kVoice = 0, kRightHand = 1, kLeftHand = 2;
constexpr long kSixEightBar = 720;  // 6/8
constexpr long kBeat2 = 360;
constexpr int kFMajor = 7, kBFlatMajor = 6;
constexpr int kBassClef = 1;
constexpr int kCrotchetRestType = 4;
// Stave positions: 35 the middle line (B4 on a treble stave), one step each.
constexpr int kMiddleLine = 35;
constexpr int kOverTheLines = 43, kUnderTheLines = 27, kWordsLine = 23;

// A sound as the score shows it: the stave's key signature and the signs written before the
// note in its bar on that stave give a note without a sign of its own its key. A note that a tie
// continues sounds on in the first one.
struct ShownSound {
  std::size_t stave = 0;
  Tick tick = 0;
  int key = 0;
  auto operator<=>(const ShownSound&) const = default;
};

// A rest as placed: its stave, tick and symbol (the symbol gives its length).
struct RestOnStave {
  std::size_t stave = 0;
  Tick tick = 0;
  int symbol = 0;
  auto operator<=>(const RestOnStave&) const = default;
};

void PrintTo(const RestOnStave& rest, std::ostream* out) {
  *out << "[stave " << rest.stave + 1 << " tick " << rest.tick << " symbol " << rest.symbol << ']';
}

struct ScoreAsShown {
  std::vector<ShownSound> sounds;
  std::vector<RestOnStave> rests;
};

bool ShowsItsSign(const Note& note) {
  const AccidentalCode sign = note.GetAccidental();
  return note.GetShowAccidental() && sign >= accidental::kFlat && sign <= accidental::kDoubleSharp;
}

ScoreAsShown ReadAsShown(const fs::path& file) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  const auto song = score.Context().GetSong();
  const auto& staves = song->GetStaves();
  const auto staveIndex = [&](const std::shared_ptr<Stave>& stave) {
    return static_cast<std::size_t>(std::ranges::find(staves, stave) - staves.begin());
  };
  const StaveKeys keys = StaveKeys::Of(song->GetKeySigList());
  const auto meter = bl::TimeSigUtils::DefaultMeter(&score.Context());
  std::vector<std::shared_ptr<MusicObjectImpl>> objects;
  for (const auto& [listKey, object] : song->GetNoteList()) {
    if (auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object)) objects.push_back(music);
  }
  std::ranges::stable_sort(objects, {}, &MusicObjectImpl::GetTick);
  ScoreAsShown shown;
  // The sign last written in a bar on a stave's step.
  std::map<std::tuple<std::size_t, Bar, int>, AccidentalCode> signs;
  for (const auto& object : objects) {
    const std::size_t stave = staveIndex(object->GetStave());
    if (const auto rest = std::dynamic_pointer_cast<Ornament>(object); rest && rest->IsRest()) {
      shown.rests.push_back({stave, rest->GetTick(), rest->GetCharCode()});
      continue;
    }
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note || note->GetTieLeft()) continue;
    const Bar bar = bl::TimeSigUtils::BarForTick(song->GetGlobalsList(), note->GetTick(),
                                                 song->GetCrotchetDuration(), meter.numerator,
                                                 meter.denominator);
    const int step = note->GetPitch();
    const auto place = std::tuple{stave, bar, step};
    if (ShowsItsSign(*note)) signs[place] = note->GetAccidental();
    const auto sign = signs.find(place);
    const int key = sign != signs.end() ? PitchUtils::MidiPitchForNotePitch(8, {step, sign->second})
                                        : PitchUtils::MidiPitchForNotePitch(
                                              keys.At(note->GetStave().get(), note->GetTick()),
                                              {step, NotePitch::kAccidentalNone});
    shown.sounds.push_back({stave, note->GetTick(), key});
  }
  std::ranges::sort(shown.sounds);
  std::ranges::sort(shown.rests);
  return shown;
}

// The tick of the stave's note nearest the one given: where a note aimed at it landed.
Tick NearestNoteTick(const fs::path& file, std::size_t stave, Tick aimed) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  const auto song = score.Context().GetSong();
  const auto& staves = song->GetStaves();
  Tick nearest = aimed;
  Tick distance = std::numeric_limits<Tick>::max();
  for (const auto& [listKey, object] : song->GetNoteList()) {
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note || stave >= staves.size() || note->GetStave() != staves[stave]) continue;
    if (std::abs(note->GetTick() - aimed) < distance) {
      distance = std::abs(note->GetTick() - aimed);
      nearest = note->GetTick();
    }
  }
  return nearest;
}

// Every sound the score shows is played at its tick with the key shown, and the export plays
// nothing else.
void ExpectPlaysAsShown(const ScoreAsShown& score, const ExportedNotes& played,
                        const std::string& when) {
  ASSERT_GT(played.ticksPerCrotchet, 0);
  std::multimap<long, int> keys;
  for (const ExportedNote& note : played.notes)
    keys.emplace(note.onset * 240 / played.ticksPerCrotchet, note.key);
  for (const ShownSound& sound : score.sounds) {
    const auto [first, last] = keys.equal_range(sound.tick);
    const auto same =
        std::find_if(first, last, [&](const auto& k) { return k.second == sound.key; });
    if (same != last) {
      keys.erase(same);
      continue;
    }
    std::string heard;
    for (auto k = first; k != last; ++k) heard += " " + std::to_string(k->second);
    ADD_FAILURE() << when << ": stave " << sound.stave + 1 << " shows key " << sound.key
                  << " at tick " << sound.tick << ", the export plays"
                  << (heard.empty() ? " nothing" : heard) << " there";
  }
  for (const auto& [tick, key] : keys)
    ADD_FAILURE() << when << ": the export plays key " << key << " at tick " << tick
                  << ", which no stave shows";
}

class VoiceAndPianoSession : public PaletteEntrySession {
 protected:
  // Where the saved song shows the tick on the stave at the stave position, the page scrolled
  // to the top (Ctrl+Home).
  std::optional<ScreenPoint> PlaceOn(std::size_t stave, Tick tick, int position) {
    const auto main = session.MainWindow();
    if (main && main->title.find("edited") != std::string::npos && !SaveByCtrlS(file_))
      return std::nullopt;
    Press({"ctrl+Home"});
    const auto at = PlaceOnScreen(file_, page_.width, page_.height, dpi_, tick, position, stave);
    if (!at) return std::nullopt;
    return ScreenPoint{page_.x + at->x, page_.y + at->y};
  }

  // The Pointer tool (Esc) and a click on the stave's middle line at the tick: the marker
  // stands there and the stave is the current one.
  void MarkerOnStave(std::size_t stave, Tick tick) {
    Press({"Escape"});
    const auto at = PlaceOn(stave, tick, kMiddleLine);
    ASSERT_TRUE(at) << "stave " << stave + 1 << " is not on the first page\n" << session.Where();
    session.Display().Click(at->x, at->y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  void KeySignatures(int key, int bar) {
    const auto keys = PrototypeButtons(PaletteKind::KeySignature);
    const auto found = std::ranges::find(keys, key, &PrototypeButton::value);
    ASSERT_NE(found, keys.end());
    for (const std::size_t stave : {kVoice, kRightHand, kLeftHand}) {
      ASSERT_NO_FATAL_FAILURE(MarkerOnStave(stave, 0));
      PlaceFromPalette("key " + std::to_string(key) + " at bar " + std::to_string(bar) +
                           " of stave " + std::to_string(stave + 1),
                       "k", found->button, bar);
    }
  }

  // The note tool on the stave, the marker at the start of the bar on its middle line.
  void StartBar(std::size_t stave, int bar) {
    ASSERT_NO_FATAL_FAILURE(MarkerOnStave(stave, 0));
    ClickTool(kNoteTool);
    GotoBar(bar);
  }

  // The length by its key and the dots wanted: "." steps one dot, two, none.
  void Length(const char* key, int dots) {
    Press({key});
    while (dots_ != dots) {
      Press({"period"});
      dots_ = (dots_ + 1) % 3;
    }
  }

  // Right (Tab) by quavers from the marker, then the length chosen and Space with snapping off
  // (L), so that the note takes the marker's tick; snapping is switched on again.
  void AtQuaver(int quavers, const char* key, int dots) {
    Length("4", dots_);
    for (int i = 0; i < quavers; ++i) Press({"Tab"});
    Length(key, dots);
    Press({"l", "space", "l"});
  }

  void Moves(const char* key, int times) {
    for (int i = 0; i < times; ++i) Press({key});
  }

  // "A" steps none, sharp, double sharp, flat, double flat, natural and none again.
  void Natural() { Moves("a", 5); }
  void NoAccidental() { Press({"a"}); }

  // The tool dragged from the note nearest one tick to the one nearest another (a note may
  // land beside where it was aimed); a question is answered with OK.
  void Join(const std::string& what, int toolId, std::size_t stave, Tick from, int fromPosition,
            Tick to, int toPosition) {
    session.Step(what);
    const auto a = PlaceOn(stave, NearestNoteTick(file_, stave, from), fromPosition);
    const auto b = PlaceOn(stave, NearestNoteTick(file_, stave, to), toPosition);
    ASSERT_TRUE(a && b) << "the notes are not on the first page\n" << session.Where();
    ClickTool(toolId);
    session.Display().Drag(a->x, a->y, b->x, b->y);
    session.AnswerDialogIfShown("Return");
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    Press({"Escape"});
  }

  // The rest of the Rests palette for the note value chosen, then the marker moved by quavers
  // from the start of the bar and Space with snapping off.
  void Rest(std::size_t stave, int bar, int quavers, int dots) {
    session.Step("a rest on stave " + std::to_string(stave + 1) + " in bar " + std::to_string(bar));
    ASSERT_NO_FATAL_FAILURE(MarkerOnStave(stave, 0));
    ClickTool(kNoteTool);
    GotoBar(bar);
    const auto palette = ShowPalette("r");
    ASSERT_TRUE(palette) << "the Rests palette did not show\n" << session.Where();
    const auto rests = RestButtons();
    const auto crotchet = std::ranges::find(rests, kCrotchetRestType, &RestButton::noteType);
    ASSERT_NE(crotchet, rests.end());
    const ScreenPoint at = PaletteButtonCentre(*palette, crotchet->button);
    session.Display().Click(at.x, at.y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    dots_ = 0;
    AtQuaver(quavers, "3", dots);
    ASSERT_TRUE(session.Menu("p", "r")) << session.Where();
    ClickTool(kPointerTool);
  }

  void SaveAsThrough(const fs::path& path) {
    session.Step("save as " + path.filename().string());
    session.Menu("f", "a");
    ASSERT_TRUE(session.AnswerFileDialog(path)) << session.Where();
    ASSERT_TRUE(session.WaitForTitle(path.filename().string())) << session.Where();
  }

  // The first page as the window shows it from the top, nothing selected, the Pointer tool
  // current.
  // The page's top, with the pointer on the margin: an object under the pointer is lit.
  Image ShownPage() {
    Press({"Escape", "ctrl+Home"});
    session.Display().MoveTo(page_.x + 4, page_.y + 4);
    return SettledGrab(page_);
  }

  int dots_ = 0;
};

// The part of `grab` a grab of `other`'s size shows of a page centred across the window.
Image SharedArea(const Image& grab, const Image& other) {
  const int width = std::min(grab.width, other.width);
  const int height = std::min(grab.height, other.height);
  return Cropped(grab, {(grab.width - width) / 2, 0, width, height});
}

// A pixel of colour: the insertion marker's, over the page or over ink (a page is drawn in
// greys and black).
bool Coloured(std::uint32_t pixel) {
  const auto [low, high] =
      std::minmax({(pixel >> 16) & 0xffu, (pixel >> 8) & 0xffu, pixel & 0xffu});
  return high - low > 96;
}

// `grab` with white wherever it or `other` (of the same size) shows the marker's colour.
Image WithoutMarkers(const Image& grab, const Image& other) {
  Image page = grab;
  for (std::size_t i = 0; i < page.pixels.size() && i < other.pixels.size(); ++i) {
    if (Coloured(page.pixels[i]) || Coloured(other.pixels[i])) page.pixels[i] = 0xffffffu;
  }
  return page;
}

TEST_F(VoiceAndPianoSession, EveryNotePlaysWhatItsStaveShowsAndStaysWherePutThroughLayout) {
  file_ = session.Home() / "song.qvw";
  const fs::path exported = session.Home() / "song.mid";
  const fs::path laidOut = session.Home() / "laidout.qvw";
  const fs::path laidOutExport = session.Home() / "laidout.mid";
  ASSERT_TRUE(Start()) << session.Where();
  SaveAs(file_);

  session.Step("two more staves through Tools > Add Stave");
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(session.Menu("t", "s")) << session.Where();
    ASSERT_TRUE(SaveByCtrlS(file_));
  }

  const auto signatures = TimeSigButtons();
  const auto typed = std::ranges::find_if(
      signatures, [](const TimeSigButton& b) { return b.numerator == 0 && b.denominator == 0; });
  ASSERT_NE(typed, signatures.end());
  ASSERT_NO_FATAL_FAILURE(MarkerOnStave(kVoice, 0));
  session.Step("6/8 typed into the time signature the Time Signatures palette asks for");
  ASSERT_NO_FATAL_FAILURE(TypeTimeSignature("6/8 at bar 1", typed->button, 6, 8, 1));

  const auto clefs = PrototypeButtons(PaletteKind::Clef);
  const auto bass = std::ranges::find(clefs, kBassClef, &PrototypeButton::value);
  ASSERT_NE(bass, clefs.end());
  ASSERT_NO_FATAL_FAILURE(MarkerOnStave(kLeftHand, 0));
  PlaceFromPalette("a bass clef at the start of stave 3", "l", bass->button, 1);
  ASSERT_NO_FATAL_FAILURE(KeySignatures(kFMajor, 1));
  ASSERT_NO_FATAL_FAILURE(KeySignatures(kBFlatMajor, 4));

  session.Step("voice: a dotted crotchet C5 on beat 2 of bar 1 and at the start of bar 2");
  ASSERT_NO_FATAL_FAILURE(StartBar(kVoice, 1));
  Press({"Up"});
  AtQuaver(3, "3", 1);
  GotoBar(2);
  Press({"Up", "space"});
  session.Step("voice: a quaver A4 at the end of bar 2");
  Moves("Down", 2);
  AtQuaver(5, "4", 0);
  session.Step("voice: dotted crotchets B flat 4 and E flat 5 (plain, in B flat major), bar 4");
  GotoBar(4);
  Length("3", 1);
  Press({"space"});
  Moves("Up", 3);
  AtQuaver(3, "3", 1);

  session.Step("piano right hand: dotted crotchets C5 A4, A4 C5, A4 C5, D5 F5");
  ASSERT_NO_FATAL_FAILURE(StartBar(kRightHand, 1));
  for (int bar = 1; bar <= 3; ++bar) {
    GotoBar(bar);
    const bool cFirst = bar == 1;
    Moves(cFirst ? "Up" : "Down", 1);
    Length("3", 1);
    Press({"space"});
    Moves(cFirst ? "Down" : "Up", 2);
    AtQuaver(3, "3", 1);
  }
  GotoBar(4);
  Moves("Up", 2);
  Press({"space"});
  Moves("Up", 2);
  AtQuaver(3, "3", 1);

  session.Step("piano left hand: dotted minims F3, C3, F3, E natural 3");
  ASSERT_NO_FATAL_FAILURE(StartBar(kLeftHand, 1));
  Length("2", 1);
  for (const auto& [bar, steps] : {std::pair{1, 2}, {2, -1}, {3, 2}}) {
    GotoBar(bar);
    Moves(steps > 0 ? "Up" : "Down", std::abs(steps));
    Press({"space"});
  }
  GotoBar(4);
  Press({"Up"});
  Natural();
  Press({"space"});
  NoAccidental();

  session.Step("the right hand's bar 3 selected by a rubber band and transposed down a tone, Flat");
  {
    const auto from = PlaceOn(kRightHand, 2 * kSixEightBar, kOverTheLines);
    const auto to = PlaceOn(kRightHand, 2 * kSixEightBar + kBeat2, kUnderTheLines);
    ASSERT_TRUE(from && to) << session.Where();
    Press({"Escape"});
    session.Display().Drag(from->x - 6, from->y, to->x + 20, to->y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    ASSERT_TRUE(session.Menu("t", "t")) << session.Where();
    const auto question = session.AnswerDialog("Return");
    ASSERT_TRUE(question) << session.Where();
    EXPECT_EQ(question->title, "Transpose without Key Signatures");
    ASSERT_TRUE(session.WaitForDialogTakingKeys()) << "no Transpose dialog\n" << session.Where();
    session.Display().Keys("Tab");
    session.Display().Keys("ctrl+a");
    session.Display().Type("-2");
    for (int i = 0; i < 4; ++i) session.Display().Keys("Tab");
    session.Display().Keys("Down");
    ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  }

  Join("tie the voice's C5 of beat 2 to the one of bar 2", kTieTool, kVoice, kBeat2,
       kMiddleLine + 1, kSixEightBar, kMiddleLine + 1);

  ASSERT_NO_FATAL_FAILURE(Rest(kVoice, 1, 0, 1));
  ASSERT_NO_FATAL_FAILURE(Rest(kVoice, 2, 3, 0));
  ASSERT_NO_FATAL_FAILURE(Rest(kVoice, 3, 3, 1));

  session.Step("the text \"dolce\" over bar 3 of the voice");
  {
    const auto at = PlaceOn(kVoice, 2 * kSixEightBar, kOverTheLines + 3);
    ASSERT_TRUE(at) << session.Where();
    ClickTool(kTextTool);
    session.Display().Click(at->x, at->y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    for (const char letter : std::string("dolce")) session.Keys(std::string(1, letter));
    Press({"Return", "Escape"});
  }
  session.Step("voice: quavers B natural 4, A4, G4 at the start of bar 3");
  ASSERT_NO_FATAL_FAILURE(StartBar(kVoice, 3));
  Length("4", 0);
  Natural();
  Press({"space"});
  NoAccidental();
  Press({"Tab", "Down", "space", "Tab", "Down", "space", "Escape"});
  session.Step("lyrics under the voice, a click under each note");
  for (const auto& [tick, syllable] : {std::pair<Tick, const char*>{kBeat2, "Lul-"},
                                       {kSixEightBar + 600, "la-"},
                                       {2 * kSixEightBar, "by,"},
                                       {2 * kSixEightBar + 120, "my"},
                                       {2 * kSixEightBar + 240, "dar-"},
                                       {3 * kSixEightBar, "ling,"},
                                       {3 * kSixEightBar + kBeat2, "sleep"}}) {
    const auto at = PlaceOn(kVoice, NearestNoteTick(file_, kVoice, tick), kWordsLine);
    ASSERT_TRUE(at) << session.Where();
    if (tick == kBeat2) ClickTool(kLyricTool);
    session.Display().Click(at->x, at->y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    session.Display().Type(syllable);
    Press({"Return"});
  }
  Press({"Escape"});
  ASSERT_TRUE(SaveByCtrlS(file_));
  if (HasFailure()) return;

  SaveAsThrough(exported);
  ASSERT_NO_FATAL_FAILURE(AutoLayoutAll());
  ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  ASSERT_TRUE(session.Menu("e", "d")) << session.Where();
  SaveAsThrough(laidOut);
  SaveAsThrough(laidOutExport);
  const Image saved = ShownPage();
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("the notes land where they were put and sound as their staves show");
  // Voice, right hand, left hand; the right hand's bar 3 a tone lower, B flat written plain.
  std::vector<WrittenNote> written{{kBeat2, 72, kSixEightBar},
                                   {kSixEightBar + 600, 69, 120},
                                   {2 * kSixEightBar, 71, 120},
                                   {2 * kSixEightBar + 120, 69, 120},
                                   {2 * kSixEightBar + 240, 67, 120},
                                   {3 * kSixEightBar, 70, 360},
                                   {3 * kSixEightBar + kBeat2, 75, 360},
                                   {0, 72, 360},
                                   {kBeat2, 69, 360},
                                   {kSixEightBar, 69, 360},
                                   {kSixEightBar + kBeat2, 72, 360},
                                   {2 * kSixEightBar, 67, 360},
                                   {2 * kSixEightBar + kBeat2, 70, 360},
                                   {3 * kSixEightBar, 74, 360},
                                   {3 * kSixEightBar + kBeat2, 77, 360},
                                   {0, 53, 720},
                                   {kSixEightBar, 48, 720},
                                   {2 * kSixEightBar, 53, 720},
                                   {3 * kSixEightBar, 52, 720}};
  std::ranges::sort(written, {}, [](const WrittenNote& n) { return std::pair{n.onset, n.key}; });
  const ExportedNotes before = ReadExportedNotes(exported);
  EXPECT_NO_FATAL_FAILURE(ExpectExportedAsWritten(before, written, "song"));
  const ScoreAsShown shownBefore = ReadAsShown(file_);
  ExpectPlaysAsShown(shownBefore, before, "before Auto Layout");

  session.Step("Auto Layout keeps what sounds, what each stave shows and the placed rests");
  const ExportedNotes after = ReadExportedNotes(laidOutExport);
  EXPECT_EQ(after.notes, before.notes) << "Auto Layout changed what is played";
  const ScoreAsShown laid = ReadAsShown(laidOut);
  ExpectPlaysAsShown(laid, after, "after Auto Layout");
  const std::vector<RestOnStave> placed{
      {kVoice, 0, RestSymbolCode(kCrotchetRestType, 1)},
      {kVoice, kSixEightBar + kBeat2, RestSymbolCode(kCrotchetRestType, 0)},
      {kVoice, 2 * kSixEightBar + kBeat2, RestSymbolCode(kCrotchetRestType, 1)}};
  EXPECT_EQ(shownBefore.rests, placed) << "the rests did not land where they were put";
  for (const RestOnStave& rest : placed) {
    EXPECT_TRUE(std::ranges::find(laid.rests, rest) != laid.rests.end())
        << "Auto Layout took away the placed rest " << testing::PrintToString(rest) << "; it wrote "
        << testing::PrintToString(laid.rests);
  }

  session.Step("open the laid-out score again: the page is the one saved");
  const auto page = StartUntilPainted({laidOut.string()});
  ASSERT_TRUE(page) << session.Where();
  page_ = *page;
  const Image reopened = ShownPage();
  // Either page may show the insertion marker, over the page or over ink: it is left out of
  // both. The two windows may differ by their scroll bars: the page is compared where both show
  // it, centred across the window and from its top, and the edge of the paper, drawn a pixel
  // apart in a window of another width, may differ.
  const Image savedShared = SharedArea(saved, reopened);
  const Image reopenedShared = SharedArea(reopened, saved);
  const bool same = Compare(WithoutMarkers(reopenedShared, savedShared),
                            WithoutMarkers(savedShared, reopenedShared), kRepaintShade)
                        .Fraction() <= kMostDifferingFraction;
  EXPECT_TRUE(same) << "the reopened page differs from the saved one";
  if (!same) {
    const auto folder = session.KeepForReport();
    saved.WritePng(folder / "saved.png");
    reopened.WritePng(folder / "reopened.png");
    DifferenceImage(PageUnderMarker(saved), reopened, kRepaintShade)
        .WritePng(folder / "difference.png");
  }
  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

}  // namespace
}  // namespace qv::test
