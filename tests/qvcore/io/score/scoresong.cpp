/*
 * Builds in memory the score that ScoreBytes spells out as bytes. BuildScoreSong first sets the
 * context's texts, page and fonts and the song's settings, then adds staves, globals, tracks,
 * notes, connectors and an ornament, and returns handles to the parts so that tests can change or
 * compare them. Objects are made before those that refer to them: staves and tracks before notes,
 * notes before the connectors that join them.
 */
#include "scoresong.h"

#include "qvcore/events/customspace.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/pad.h"
#include "qvcore/foundation/logfont.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "support/writtensong.h"

namespace qv::test {

namespace {

// The accidental defaults to 1, which goes with a flags word of 0 in ScoreBytes; the bass note
// passes 2 and has 0x20 there.
std::shared_ptr<Note> AddNote(IQVContext* context, const ScoreSong& score,
                              const std::shared_ptr<Track>& track,
                              const std::shared_ptr<Stave>& stave, Tick tick, int pitch,
                              Tick duration, std::uint16_t velocity, int accidental = 1) {
  return AddNoteOf(*context, score.song,
                   NoteFieldsOf(track, stave, tick, pitch, duration, velocity, accidental));
}

}  // namespace

// Overwrites the context's texts, page and fonts, and expects a song without staves or tracks, as
// it numbers its own from 0.
ScoreSong BuildScoreSong(IQVContext* context, const std::shared_ptr<Song>& song) {
  context->SetSongTitle("\xC3\x89tude");  // É: one Windows-1252 byte in the file
  context->SetComposer("J. Doe");
  context->SetUserString1("");
  context->SetUserString2("");
  context->SetUserString3("");
  context->SetCopyright("");
  context->SetLineGap(50);
  context->SetWidthFactor(100);
  // The file holds this as divisions per crotchet: 240 / 60 = 4.
  context->SetTicksPerDivision(60);
  context->SetTitlePosition(0);
  context->SetCurrentPage(1);
  context->GetPageSize().SetPaperSize({210, 297});
  // Left, top, right, bottom, whereas the file has top, bottom, left, right: 10, 12, 15, 16.
  context->GetPageSize().SetMargins({15, 10, 16, 12});
  LogFont font;
  // Stored as a 16-bit word, -20 is 0xFFEC.
  font.height = -20;
  font.weight = 400;
  font.SetFaceName("Arial");
  context->SetCurrentFont(font);
  // A default font stands for the 90 zero bytes of the second font in the file.
  context->SetGuitarTabFont(LogFont{});
  auto& settings = song->GetSettings();
  settings.startBarNumber = 1;
  settings.showLeftBarLine = true;
  settings.showRightBarLine = false;
  settings.numberFromBar = 2;
  settings.barNumberType = 1;
  settings.barNumberInterval = 5;
  settings.startPageNumber = 1;
  settings.customBarNumbers = "";

  auto* notifier = context->GetNotifier();
  auto* undo = context->GetUndoManager();
  ScoreSong score;
  score.song = song;
  auto [right, rightClef, rightKey] = MakeStave(context, song, notifier, undo, 0, 2, 3, "Right",
                                                false, false, 0, 0, true, true, false, false);
  auto [left, leftClef, leftKey] = MakeStave(context, song, notifier, undo, 1, 2, 3, "Left", false,
                                             false, 0, 1, true, true, false, false);
  score.right = right;
  score.left = left;
  song->AddToList(right);
  song->AddToList(left);
  song->AddToList(rightClef, 2);
  // The right stave gets a key made here, three flats in major, instead of the one from MakeStave;
  // the left stave keeps its own.
  song->AddToList(
      std::make_shared<KeySig>(context, song, notifier, undo, right, 0,
                               KeySigDetails{bl::KeySigUtils::SharpsToKeyIndex(-3), 0}, 0),
      2);
  song->AddToList(leftClef, 2);
  song->AddToList(leftKey, 2);
  song->AddToList(std::make_shared<TimeSig>(context, song, notifier, undo, 0, 3, 4, false));
  song->AddToList(std::make_shared<Tempo>(context, song, notifier, undo, 0, 120));
  song->AddToList(std::make_shared<EndOfSong>(context, song, notifier, undo, 1920));
  // Belongs to the left stave, hence the stave word 1 in its record.
  song->AddToList(
      std::make_shared<CustomSpace>(context, song, notifier, undo, left, 480, 150, true, 2));
  song->AddToList(std::make_shared<Pad>(context, song, notifier, undo, 960, 30));

  score.melody = MakeTrack(context, song, notifier, undo, "Melody", 0, 0, "Piano", 0x00112233, 0,
                           100, ObjectAttributes{}, 0);
  score.bass = MakeTrack(context, song, notifier, undo, "Bass", 1, 32, "Bass", 0, 0, 90,
                         ObjectAttributes{}, -12);
  song->AddToList(score.melody);
  song->AddToList(score.bass);

  auto& n = score.notes;
  n[0] = AddNote(context, score, score.melody, right, 0, 37, 240, 96);
  n[1] = AddNote(context, score, score.melody, right, 240, 37, 240, 96);
  // The two tuplet notes last 80 ticks, a third of a 240-tick crotchet, so the second starts at
  // 480 + 80 = 560.
  n[2] = AddNote(context, score, score.melody, right, 480, 39, 80, 96);
  n[3] = AddNote(context, score, score.melody, right, 560, 40, 80, 96);
  n[4] = AddNote(context, score, score.bass, left, 0, 28, 960, 80, 2);
  // Two points, each a tick and a value; the note's record ends with their count and they follow
  // it in the file.
  n[0]->SetAfterTouch({AfterTouch(0, 50), AfterTouch(120, 60)});
  n[2]->SetTripletFlag(1);
  n[3]->SetTripletFlag(1);
  n[2]->SetAccent(Articulation::Staccato);

  // All four connectors share this owner, so they belong to the melody track and the right stave.
  // They join the song in the order tie, slur, tuplet, beam, which ScoreBytes numbers 1 to 4.
  const ConnectorOwner owner{context, song, notifier, undo, score.melody, right};
  score.tie = std::make_shared<Tie>(owner, n[0], n[1], CurveShape{1, 2, 2, 4});
  // A connector is known from both sides: the earlier note holds it as its right end, the later
  // one as its left. Both must be set, since each note record has its own link slots.
  n[0]->SetTieRight(score.tie);
  n[1]->SetTieLeft(score.tie);
  song->AddToList(score.tie);
  score.slur = std::make_shared<Slur>(owner, n[1], n[2], CurveShape{0, 15, 15, 20});
  n[1]->SetSlurRight(score.slur);
  n[2]->SetSlurLeft(score.slur);
  song->AddToList(score.slur);
  ObjectAttributes hidden;
  // Shows up in the file only from revision 76 on, where ScoreBytes sets the tuplet's hidden word
  // to 1.
  hidden.isVisible = false;
  score.tuplet = std::make_shared<Triplet>(owner, n[2], n[3], hidden, CurveShape{1, 15, 15, 20}, 3);
  n[2]->SetTripletRight(score.tuplet);
  n[3]->SetTripletLeft(score.tuplet);
  song->AddToList(score.tuplet);
  // 39 and 40 are the pitches of the two beamed notes.
  score.beam = std::make_shared<Beam>(owner, 39, 40, 1);
  score.beam->AddNote(n[2]);
  score.beam->AddNote(n[3]);
  n[2]->SetBeam(score.beam);
  n[3]->SetBeam(score.beam);
  song->AddToList(score.beam);

  // Has no connectors, so its links stay empty and the file has kNoLink in all seven slots.
  score.ornament = std::make_shared<Ornament>(context, song, notifier, undo, score.bass, left, 960,
                                              30, 38, 5, Links{}, 14);
  song->AddToList(score.ornament);
  return score;
}

}  // namespace qv::test
