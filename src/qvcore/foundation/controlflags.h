#pragma once
// The record of run-time switches and numbers consulted on hot paths (drawing, playback,
// recording, editing tolerances, defaults of new songs). Filled from the configuration when
// made; eighteen fields are written back when it is destroyed unless doNotSaveConfig is set.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gsl/pointers>
#include <string>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/icontrolflags.h"

namespace qv {

class IConfig;
class IQVContext;

class ControlFlags final : public IControlFlags {
 public:
  // Turns a key-signature name into its index 1..15 (8 for an unknown name).
  using KeySigIndexFromName = std::function<int(const std::string&)>;

  // The defaults, tied to no configuration and never written back.
  ControlFlags() = default;
  // Neither pointer is owned; the configuration must outlive the record.
  ControlFlags(IQVContext* context, gsl::not_null<IConfig*> config,
               KeySigIndexFromName keySigIndexFromName);
  ~ControlFlags() override;
  ControlFlags(const ControlFlags&) = delete;
  ControlFlags& operator=(const ControlFlags&) = delete;

  [[nodiscard]] bool GetPlayAutoRepeat() const override { return playAutoRepeat; }
  void SetPlayAutoRepeat(bool repeat) override { playAutoRepeat = repeat; }

  bool showPlayPosition = true;
  bool showNotesWhileRecording = false;
  bool showBarBeatTick = true;
  bool oneBasedPatches = true;
  bool oneBasedChannels = true;
  bool drumMode = false;
  bool displayMidiMode = true;
  bool passThrough = false;
  unsigned controlPlayer = 3;
  bool allMidiOutput = true;
  int metronomeMode = 0;
  // MIDI device numbers, read and written as unsigned 32-bit values.
  unsigned passThroughDevice = 0;
  unsigned playerDevice = 0;
  unsigned recorderDevice = 0;
  unsigned metronomeDevice = 0;
  unsigned notePlayerDevice = 0;
  bool playAutoRepeat = false;
  bool useDodgyChannelFix = true;  // forced off when usePresetChannel is on
  bool usePresetChannel = false;
  int verboseLevel = 0;
  bool useHexForMidiEvents = true;
  int channel = -1;
  bool playEmptyTracks = false;
  bool writeVelocityChanges = true;
  int defaultNoteVelocity = 96;
  int defaultClef = 0;  // 0 Treble .. 6 BarberShopBass
  int defaultTrackVelocity = 127;
  bool useMidiForNoteComparison = false;
  bool useTemplates = true;
  bool useVariableVelocity = true;
  bool cheat = false;
  int roundNote = 0;
  bool verticalLineFix = true;
  // Note-head glyph codes of the music font; 0 when the configured code is not a glyph.
  int drumHead = 100;
  int breveHead = 96;
  int semiBreveHead = 97;
  int minimHead = 98;
  int crotchetHead = 99;
  bool speedRecord = false;
  int showTab = 3;
  int staveDefaultDistance = 16;
  int staveFactor = 0;
  int usePatchCaches = 0;
  int patchBank = 0;
  int drumPatchBank = 0;
  unsigned drumPatch = 0;
  bool showLeftDropOnRepeatMarkers = false;
  int writeMidiTime1 = 24;
  int writeMidiTime2 = 8;
  bool useMetaOutputForScreen = false;
  bool selectBeamEnds = true;
  int showObjectExtents = 0;
  bool useNewGraphics = true;
  bool useDebugNote = false;
  int setDeletedMarkerToZero = 0;  // 0 or 1
  int nMetaFilePageSizeX = 10000;
  int nMetaFilePageSizeY = 10000;
  int nMetaFileSizeMethod = 2;
  int nMetaFilePageSizeXMM = 210;
  int nMetaFilePageSizeYMM = 297;
  bool justifyLastSystem = true;
  bool clipRulers = true;
  bool resizeRulers = true;
  bool useDoubleSharpSymbol = true;
  bool allColoursToBlack = true;
  int maxNumPages = 199;
  std::filesystem::path dataFolder = "music\\";
  bool showTransposeWarning = true;
  int pickArea = 5;
  int mouseMoveTolerance = 3;
  int tieTolerance = 2;
  int defaultTempo = 120;
  int defaultNumerator = 4;    // low 8 bits of the setting
  int defaultDenominator = 4;  // low 8 bits of the setting
  int defaultKeySig = 8;       // key-signature index, 8 = C Major/A Minor
  std::string musicFontName = "QVW Symbols";
  std::string musicFontName2 = "QV3 Symbols2";
  bool rightButtonSetPointer = true;
  bool showUndoTrim = false;
  geom::Point<int> ScrollerUnits{1, 1};
  geom::Point<int> ScrollerLine{-2, 2};
  bool ScrollerUseTrackMode = true;
  int startBarNum = 0;
  bool doNotSaveConfig = false;  // set on a record that a newer one replaces

 private:
  void Read(const KeySigIndexFromName& keySigIndexFromName);
  void ApplyReadRules();
  void WriteBack() const;

  IQVContext* context_ = nullptr;
  IConfig* config_ = nullptr;
};

}  // namespace qv
