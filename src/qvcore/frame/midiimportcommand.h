#pragma once
// Settings > MIDI Import: how the MIDI reader puts a file on staves (one stave per track, and
// which staves get a bass clef) and whether patches come from text events. The choices are
// written to the keys the reader reads, and packed in "MidiFile.FixStaves" as the dialog
// remembers them; the text-event choice is bit 17 of the Default filter. Window thread only.

#include <cstdint>
#include <gsl/pointers>

#include "qvcore/records/midifilepreferencesargs.h"

namespace qv {

class IConfig;
class IMidiImportDialogs;
class IQVContext;

class MidiImportCommand {
 public:
  // Bits of "MidiFile.FixStaves".
  static constexpr std::int32_t kMultipleStaves = 1;
  static constexpr std::int32_t kBassByTrackName = 2;
  static constexpr std::int32_t kBassByAveragePitch = 4;

  // Nothing is owned.
  MidiImportCommand(gsl::not_null<IQVContext*> context, gsl::not_null<IMidiImportDialogs*> dialogs);

  void CMMidiImport();

  // "MidiFile.FixStaves"; without it, the bits of what the reader's keys make it do.
  [[nodiscard]] static std::int32_t ReadFixStaves(const IConfig& config);
  [[nodiscard]] static records::MidiFilePreferencesArgs ArgsOf(std::int32_t fixStaves,
                                                               bool patchesFromText);
  [[nodiscard]] static std::int32_t FixStavesOf(const records::MidiFilePreferencesArgs& args);
  // "MidiFile.FixStaves" and the reader's three keys.
  static void WriteFixStaves(IConfig& config, std::int32_t fixStaves);

 private:
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IMidiImportDialogs*> dialogs_;
};

}  // namespace qv
