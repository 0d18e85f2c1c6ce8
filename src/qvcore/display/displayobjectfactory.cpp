/*
 * Turns a display kind into a new display object of the class that draws it. The kind is looked up
 * in a table of single kinds, then, if it belongs to a region, in a second table keyed by the
 * region's whole kind; otherwise the base display class serves. The rows hold function pointers
 * with one common signature, so the caller passes the same six values whichever class results. The
 * tables are compile-time constants and no object is kept here, so each call yields a separate
 * one.
 */
#include "qvcore/display/displayobjectfactory.h"

#include <algorithm>
#include <array>

#include "qvcore/display/displaybeam.h"
#include "qvcore/display/displaychannelpressure.h"
#include "qvcore/display/displayclef.h"
#include "qvcore/display/displaycrescendoregion.h"
#include "qvcore/display/displaydecrescendoregion.h"
#include "qvcore/display/displaydoublebar.h"
#include "qvcore/display/displayendofsong.h"
#include "qvcore/display/displayevent.h"
#include "qvcore/display/displayguitartab.h"
#include "qvcore/display/displayhighoctaveregion.h"
#include "qvcore/display/displaykeysig.h"
#include "qvcore/display/displaylowoctaveregion.h"
#include "qvcore/display/displaylyric.h"
#include "qvcore/display/displaymultibarrestregion.h"
#include "qvcore/display/displaynote.h"
#include "qvcore/display/displayobject.h"
#include "qvcore/display/displayornament.h"
#include "qvcore/display/displaypad.h"
#include "qvcore/display/displaypedalregion.h"
#include "qvcore/display/displaypedalupregion.h"
#include "qvcore/display/displaypitchwheel.h"
#include "qvcore/display/displayplaymarker.h"
#include "qvcore/display/displayrepeatcontinue.h"
#include "qvcore/display/displayrepeatend.h"
#include "qvcore/display/displayrepeatregion.h"
#include "qvcore/display/displayrepeatstart.h"
#include "qvcore/display/displayslur.h"
#include "qvcore/display/displaystave.h"
#include "qvcore/display/displaysymbol.h"
#include "qvcore/display/displaysysex.h"
#include "qvcore/display/displaytempo.h"
#include "qvcore/display/displaytext.h"
#include "qvcore/display/displaytie.h"
#include "qvcore/display/displaytimesig.h"
#include "qvcore/display/displaytriplet.h"
#include "qvcore/events/regionkind.h"

namespace qv {
namespace {

using Kind = DisplayObjectType;
using DisplayableMaker = std::shared_ptr<IDisplayable> (*)(const geom::Point<int>&,
                                                           const geom::Rect<int>&,
                                                           const std::shared_ptr<MusicObjectImpl>&,
                                                           Kind, const std::shared_ptr<Ruler>&,
                                                           Tick);

// Wraps a class's constructor in a plain function, since a constructor's address cannot be taken
// and the rows need a pointer. A class fits when it derives publicly from IDisplayable and can be
// constructed from these six values in this order.
template <typename Display>
std::shared_ptr<IDisplayable> Make(const geom::Point<int>& position, const geom::Rect<int>& rect,
                                   const std::shared_ptr<MusicObjectImpl>& object, Kind kind,
                                   const std::shared_ptr<Ruler>& ruler, Tick tick) {
  // make_shared also sets up the link behind shared_from_this; an object without a shared owner
  // would throw std::bad_weak_ptr when it asks for itself while drawing.
  return std::make_shared<Display>(position, rect, object, kind, ruler, tick);
}

// Serves both tables: the kind is matched as given in the first, and after mapping to the region's
// whole kind in the second.
struct Row {
  Kind kind;
  DisplayableMaker make;
};

// Several kinds can share a class because the maker passes the kind on, which lets the object know
// its part: a note's head, stem and dot are three separate DisplayNote objects. The search runs
// from the front, so a kind that occurs more than once takes its first row, and a change of class
// must be made there. The array's size follows from the rows.
constexpr std::array kClasses{
    Row{Kind::Tie, &Make<DisplayTie>},
    Row{Kind::TieLeft, &Make<DisplayTie>},
    Row{Kind::TieRight, &Make<DisplayTie>},
    Row{Kind::TieExtra, &Make<DisplayTie>},
    Row{Kind::Triplet, &Make<DisplayTriplet>},
    Row{Kind::TripletLeft, &Make<DisplayTriplet>},
    Row{Kind::TripletRight, &Make<DisplayTriplet>},
    Row{Kind::TripletExtra, &Make<DisplayTriplet>},
    Row{Kind::Beam, &Make<DisplayBeam>},
    Row{Kind::BeamLeft, &Make<DisplayBeam>},
    Row{Kind::BeamRight, &Make<DisplayBeam>},
    Row{Kind::BeamExtra, &Make<DisplayBeam>},
    Row{Kind::Note, &Make<DisplayNote>},
    Row{Kind::NoteAccident, &Make<DisplayNote>},
    Row{Kind::NoteTail, &Make<DisplayNote>},
    Row{Kind::NoteStem, &Make<DisplayNote>},
    Row{Kind::NoteDot, &Make<DisplayNote>},
    Row{Kind::NoteAccent, &Make<DisplayNote>},
    Row{Kind::NoteLedgerLines, &Make<DisplayNote>},
    Row{Kind::Stave, &Make<DisplayStave>},
    Row{Kind::StaveObject, &Make<DisplayStave>},
    Row{Kind::StaveTitle, &Make<DisplayStave>},
    Row{Kind::StaveShortTitle, &Make<DisplayStave>},
    Row{Kind::StaveClef, &Make<DisplayStave>},
    Row{Kind::StaveBrace, &Make<DisplayStave>},
    Row{Kind::StaveBar, &Make<DisplayStave>},
    Row{Kind::BarNumber, &Make<DisplayStave>},
    Row{Kind::Ornament, &Make<DisplayOrnament>},
    Row{Kind::PlayMarker, &Make<DisplayPlayMarker>},
    Row{Kind::GuitarTab, &Make<DisplayGuitarTab>},
    Row{Kind::GuitarTabName, &Make<DisplayGuitarTab>},
    Row{Kind::Symbol, &Make<DisplaySymbol>},
    Row{Kind::Slur, &Make<DisplaySlur>},
    Row{Kind::SlurLeft, &Make<DisplaySlur>},
    Row{Kind::SlurRight, &Make<DisplaySlur>},
    Row{Kind::SlurExtra, &Make<DisplaySlur>},
    Row{Kind::Lyric, &Make<DisplayLyric>},
    Row{Kind::Text, &Make<DisplayText>},
    Row{Kind::TimeSig, &Make<DisplayTimeSig>},
    Row{Kind::StaveTimeSig, &Make<DisplayTimeSig>},
    Row{Kind::KeySig, &Make<DisplayKeySig>},
    Row{Kind::RulerKeySig, &Make<DisplayKeySig>},
    Row{Kind::MidiEvent, &Make<DisplayEvent>},
    Row{Kind::Tempo, &Make<DisplayTempo>},
    Row{Kind::Clef, &Make<DisplayClef>},
    Row{Kind::RulerClef, &Make<DisplayClef>},
    Row{Kind::ChannelPressure, &Make<DisplayChannelPressure>},
    Row{Kind::PitchWheel, &Make<DisplayPitchWheel>},
    Row{Kind::SysEx, &Make<DisplaySysEx>},
    Row{Kind::Pad, &Make<DisplayPad>},
    Row{Kind::PadEnd, &Make<DisplayPad>},
    Row{Kind::EndOfSong, &Make<DisplayEndOfSong>},
    Row{Kind::EndOfSongExtra, &Make<DisplayEndOfSong>},
    Row{Kind::RepeatEnd, &Make<DisplayRepeatEnd>},
    Row{Kind::RepeatEndExtra, &Make<DisplayRepeatEnd>},
    Row{Kind::RepeatStart, &Make<DisplayRepeatStart>},
    Row{Kind::RepeatStartExtra, &Make<DisplayRepeatStart>},
    Row{Kind::DoubleBar, &Make<DisplayDoubleBar>},
    Row{Kind::DoubleBarExtra, &Make<DisplayDoubleBar>},
    Row{Kind::DoubleBar, &Make<DisplayDoubleBar>},
    Row{Kind::DoubleBarExtra, &Make<DisplayDoubleBar>},
    Row{Kind::EndOfSong, &Make<DisplayEndOfSong>},
    Row{Kind::EndOfSongExtra, &Make<DisplayEndOfSong>},
    Row{Kind::RepeatEnd, &Make<DisplayRepeatEnd>},
    Row{Kind::RepeatEndExtra, &Make<DisplayRepeatEnd>},
    Row{Kind::RepeatStart, &Make<DisplayRepeatStart>},
    Row{Kind::RepeatStartExtra, &Make<DisplayRepeatStart>},
    Row{Kind::Pad, &Make<DisplayPad>},
    Row{Kind::PadEnd, &Make<DisplayPad>},
};

// Each region class's display class, by its whole-region kind; its four kinds share it.
constexpr std::array kRegionClasses{
    Row{Kind::CrescendoRegion, &Make<DisplayCrescendoRegion>},
    Row{Kind::DecrescendoRegion, &Make<DisplayDecrescendoRegion>},
    Row{Kind::LowOctaveRegion, &Make<DisplayLowOctaveRegion>},
    Row{Kind::HighOctaveRegion, &Make<DisplayHighOctaveRegion>},
    Row{Kind::PedalRegion, &Make<DisplayPedalRegion>},
    Row{Kind::PedalUpRegion, &Make<DisplayPedalUpRegion>},
    Row{Kind::RepeatRegion, &Make<DisplayRepeatRegion>},
    Row{Kind::RepeatContinue, &Make<DisplayRepeatContinue>},
    Row{Kind::MultiBarRestRegion, &Make<DisplayMultiBarRestRegion>},
};

// Never returns null, so the result can be called at once. NoteStem, for example, is found
// directly among the single kinds, while a partial kind of the crescendo region is not; it is
// turned into CrescendoRegion and found in the second table.
DisplayableMaker MakerOf(Kind kind) {
  const auto* row = std::find_if(kClasses.begin(), kClasses.end(),
                                 [kind](const Row& entry) { return entry.kind == kind; });
  if (row != kClasses.end()) return row->make;
  // Null means that the kind belongs to no region, and the base class is used.
  if (const RegionKind* region = FindRegionKindOfDisplay(kind, nullptr)) {
    // Mapping to the whole kind lets one row serve every part of a region; without it a partial
    // kind would miss the second table and get the base class.
    const Kind whole = region->Kind(RegionPart::Whole);
    const auto* regionRow = std::ranges::find_if(
        kRegionClasses, [whole](const Row& entry) { return entry.kind == whole; });
    if (regionRow != kRegionClasses.end()) return regionRow->make;
  }
  // Also reached by a region that has no row in the second table. An unlisted kind is not reported
  // as an error, so a new display class stays unused until its kind has a row.
  return &Make<DisplayObject>;
}

}  // namespace

// The kind does two jobs: it picks the maker and is handed to the new object. Nothing is checked
// here, so a null music object or ruler is passed on as it is; the base class draws nothing
// without a music object.
std::shared_ptr<IDisplayable> MakeDisplayObject(const geom::Point<int>& position,
                                                const geom::Rect<int>& rect,
                                                const std::shared_ptr<MusicObjectImpl>& object,
                                                DisplayObjectType kind,
                                                const std::shared_ptr<Ruler>& ruler, Tick tick) {
  return MakerOf(kind)(position, rect, object, kind, ruler, tick);
}

// The object made here has no place of its own. That suits the base class's Drag, which takes the
// place from the cursor position it is given and never reads the stored one. Code that starts from
// the stored anchor, such as HitTest or FastDrag, would work from (0, 0), so a 20-unit move would
// centre the drag box at x 20.
std::shared_ptr<IDisplayable> MakeDragDisplayObject(const std::shared_ptr<MusicObjectImpl>& object,
                                                    DisplayObjectType kind) {
  return MakeDisplayObject({0, 0}, {0, 0, 0, 0}, object, kind, nullptr, kNoTick);
}

}  // namespace qv
