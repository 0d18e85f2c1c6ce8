// Auto layout with its dialog's default options over every file of the shared MIDI test data
// that the import accepts (the list below), each file within a time limit: no note sounds
// another key or starts at another time. Prints what became of the sounding lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "paths/testpaths.h"
#include "support/printedscore.h"
#include "support/soundingnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kFileLimit{40};

// The files of the test data that the import accepts, below MidiDataDir().
constexpr auto kAcceptedFiles = std::to_array<std::string_view>({
    "jazz-soft-test-midi-files/test-2-tracks-type-0.mid",
    "jazz-soft-test-midi-files/test-2-tracks-type-1.mid",
    "jazz-soft-test-midi-files/test-2-tracks-type-2.mid",
    "jazz-soft-test-midi-files/test-all-gm-percussion.mid",
    "jazz-soft-test-midi-files/test-all-gm-sounds.mid",
    "jazz-soft-test-midi-files/test-all-gm2-sounds.mid",
    "jazz-soft-test-midi-files/test-all-gs-sounds.mid",
    "jazz-soft-test-midi-files/test-all-microsoft-gs-wavetable-synth-sounds.mid",
    "jazz-soft-test-midi-files/test-all-xg-sounds.mid",
    "jazz-soft-test-midi-files/test-c-major-scale.mid",
    "jazz-soft-test-midi-files/test-control-00-20-bank-select.mid",
    "jazz-soft-test-midi-files/test-control-40-damper.mid",
    "jazz-soft-test-midi-files/test-control-41-portamento.mid",
    "jazz-soft-test-midi-files/test-control-54-portamento-control.mid",
    "jazz-soft-test-midi-files/test-control-7c-omni-mode-off.mid",
    "jazz-soft-test-midi-files/test-control-7d-omni-mode-on.mid",
    "jazz-soft-test-midi-files/test-control-7e-mono-mode-on.mid",
    "jazz-soft-test-midi-files/test-control-7f-poly-mode-on.mid",
    "jazz-soft-test-midi-files/test-empty.mid",
    "jazz-soft-test-midi-files/test-gm2-doggy-78-00-38-4c.mid",
    "jazz-soft-test-midi-files/test-gm2-doggy-79-01-7b.mid",
    "jazz-soft-test-midi-files/test-gs-doggy-01-00-7b.mid",
    "jazz-soft-test-midi-files/test-karaoke-kar.mid",
    "jazz-soft-test-midi-files/test-multichannel-chords-0.mid",
    "jazz-soft-test-midi-files/test-multichannel-chords-1.mid",
    "jazz-soft-test-midi-files/test-multichannel-chords-2.mid",
    "jazz-soft-test-midi-files/test-multichannel-chords-3.mid",
    "jazz-soft-test-midi-files/test-non-midi-track.mid",
    "jazz-soft-test-midi-files/test-note-on-velocity.mid",
    "jazz-soft-test-midi-files/test-rpn-00-00-pitch-bend-range.mid",
    "jazz-soft-test-midi-files/test-rpn-00-01-fine-tuning.mid",
    "jazz-soft-test-midi-files/test-rpn-00-02-coarse-tuning.mid",
    "jazz-soft-test-midi-files/test-rpn-00-05-modulation-depth-range.mid",
    "jazz-soft-test-midi-files/test-silence-all-notes-off.mid",
    "jazz-soft-test-midi-files/test-silence-end-of-track.mid",
    "jazz-soft-test-midi-files/test-silence-text-metaevent.mid",
    "jazz-soft-test-midi-files/test-smpte-offset.mid",
    "jazz-soft-test-midi-files/test-sysex-7e-06-01-id-request.mid",
    "jazz-soft-test-midi-files/test-sysex-7e-09-01-gm1-enable.mid",
    "jazz-soft-test-midi-files/test-sysex-7e-09-02-gm-disable.mid",
    "jazz-soft-test-midi-files/test-sysex-7e-09-03-gm2-enable.mid",
    "jazz-soft-test-midi-files/test-sysex-7f-04-03-master-fine-tuning.mid",
    "jazz-soft-test-midi-files/test-sysex-7f-04-04-master-coarse-tuning.mid",
    "jazz-soft-test-midi-files/test-sysex-7x-08-0x-scale-tuning.mid",
    "jazz-soft-test-midi-files/test-sysex-gs-40-1x-15-drum-part-change.mid",
    "jazz-soft-test-midi-files/test-sysex-gs-40-1x-4x-scale-tuning.mid",
    "jazz-soft-test-midi-files/test-track-length.mid",
    "jazz-soft-test-midi-files/test-vlq-2-byte.mid",
    "jazz-soft-test-midi-files/test-vlq-3-byte.mid",
    "jazz-soft-test-midi-files/test-vlq-4-byte.mid",
    "jazz-soft-test-midi-files/test-xg-doggy-40-00-30.mid",
    "jazz-soft-test-midi-files/test-xg-doggy-7e-00-00-54.mid",
    "midi-unit-test-cases/header/header-type-00-single.mid",
    "midi-unit-test-cases/header/header-type-01-multi-track.mid",
    "midi-unit-test-cases/header/header-type-02-multi-song.mid",
    "midi-unit-test-cases/misc/tuba-note-increasing-length.mid",
    "midi-unit-test-cases/track-events/0x08-NoteOff.mid",
    "midi-unit-test-cases/track-events/0x09-NoteOn.mid",
    "midi-unit-test-cases/track-events/0x0A-PolyphonicPressure.mid",
    "midi-unit-test-cases/track-events/0x0C-ProgramChange.mid",
    "midi-unit-test-cases/track-events/0x0D-ChannelPressure.mid",
    "midi-unit-test-cases/track-events/0x0E-PitchBlend.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B00-MSB-ModulationWheel.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B01-MSB-BankSelect.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B02-MSB-BreathControl.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B03-MSB-DX7Pressure.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B04-MSB-FootControl.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B05-MSB-PortamentoTime.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B06-MSB-DataEntry.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B07-MSB-Volume.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B08-MSB-Balance.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B0A-MSB-Panning.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B0B-MSB-Expression.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B0C-MSB-Effect1.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B0D-MSB-Effect2.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B10-MSB-GeneralPurpose1.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B11-MSB-GeneralPurpose2.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B12-MSB-GeneralPurpose3.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B13-MSB-GeneralPurpose4.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B20-LSB-BankSelect.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B21-LSB-ModulationWheel.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B22-LSB-BreathControl.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B23-LSB-DX7Aftertouch.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B24-LSB-FootControl.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B25-LSB-PortamentoTime.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B26-LSB-DataEntry.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B27-LSB-Volume.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B28-LSB-Balance.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B2A-LSB-Panning.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B2B-LSB-Expression.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B2C-LSB-Effect1.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B2D-LSB-Effect2.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B30-LSB-GeneralPurpose1.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B31-LSB-GeneralPurpose2.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B32-LSB-GeneralPurpose3.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B33-LSB-GeneralPurpose4.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B40-Switch-SusttainDamperPedal.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B41-Switch-Portamanto.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B42-Switch-SostenutoPedal.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B43-Switch-SoftPedal.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B44-Switch-LegatoPedal.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B45-Switch-Hold2.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B46-Sound-Variation.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B47-Sound-Timbre.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B48-Sound-ReleaseTime.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B49-Sound-AttackTime.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B4A-Sound-Brightness.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B4B-Sound-DecayTime.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B4C-Sound-VibratoRate.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B4D-Sound-VibratoDepth.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B4E-Sound-VibratoDelay.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B4F-Sound-Controller10.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B50-Sound-GeneralPurpose5.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B51-Sound-GeneralPurpose6.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B52-Sound-GeneralPurpose7.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B53-Sound-GeneralPurpose8.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B54-Sound-PortamentoControl.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B58-Sound-HiResVelocityPrefix.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B5B-EffectsDepth1-ReverbLevel.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B5C-EffectsDepth2-TremuloLevel.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B5D-EffectsDepth3-ChorusLevel.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B5E-EffectsDepth4-CelesteDetuneLevel.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B5F-EffectsDepth5-PhaserLevel.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B60-DataIncrement.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B61-DataDecrement.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B62-LSB-NonRegisteredParameter.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B63-MSB-NonRegisteredParameter.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B64-LSB-RegisteredParameter.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B65-MSB-RegisteredParameter.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B66-SetMarkerByte-Unofficial.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B67-RhythmModeChange-Unofficial.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B68-TransposeUp-Unofficial.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B69-TransposeDown-Unofficial.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B74-ExtendedMidi-LoopStart.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B75-ExtendedMidi-LoopEnd.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B78-AllSoundOff.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B79-ResetAllControllers.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B7A-LocalControlMode.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B7B-AllNotesOff.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B7C-OmniModeOn.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B7D-OmniModeOff.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B7E-MonoModeOn.mid",
    "midi-unit-test-cases/track-events/control-change/0x0B7F-PolyModeOn.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "001-acoustic-grand-piano-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "002-bright-acustic-grand-piano-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "003-electric-grand-piano-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "004-honky-tonk-piano-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "005-electric-piano-1-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "006-electric-piano-2-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/007-harpsichord-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/008-clavinet-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/009-celesta-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "010-glockenspiel-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/011-music-box-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/012-vibraphone-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/013-marimba-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/014-xylophone-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "015-tubular-bells-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/016-dulcimer-single-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/017-drawbar-organ-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/018-percussive-organ-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/019-rock-organ-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/020-church-organ-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/021-reed-organ-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/022-accordion-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/023-harmonica-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/024-tango-accordion-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "025-nylon-string-acoustic-guitar-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "026-steel-string-acoustic-guitar-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "027-jazz-electric-guitar-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "028-clean-electric-guitar-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "029-muted-electric-guitar-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/030-overdrive-guitar-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/031-distortion-guitar-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/032-guitar-harmonics-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/033-acoustic-bass-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "034-fingered-electric-bass-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "035-picked-electric-bass-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/036-fretless-bass-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/037-slap-bass-1-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/038-slap-bass-2-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/039-synth-bass-1-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/040-synth-bass-2-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/041-violin-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/042-viola-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/043-cello-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/044-contrabass-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/045-tremolo-strings-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/046-pizzicato-strings-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/047-orchestral-harp-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/048-timpani-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "049-fast-string-ensemble-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "050-slow-string-ensemble-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/051-synth-strings-1-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/052-synth-strings-2-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/053-choir-aahs-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/054-voice-oohs-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/055-synth-choir-voice-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/056-orchestra-hit-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/057-trumpet-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/058-trombone-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/059-tuba-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/060-muted-trumpet-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/061-french-horns-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/062-brass-section-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/063-synth-brass-1-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/064-synth-brass-2-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/065-soprano-sax-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/066-alto-sax-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/067-tennor-sax-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/068-baritone-sax-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/069-oboe-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/070-english-horn-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/071-bassoon-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/072-clarinet-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/073-piccolo-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/074-flute-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/075-recorder-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/076-pan-flute-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/077-blown-bottle-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/078-shakuhachi-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/079-ice-rain-fx-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/079-whistle-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/080-ocarina-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/081-square-wave-lead-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/082-sawtooth-wave-lead-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "083-synth-calliope-lead-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/084-chiffer-lead-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/085-charang-lead-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/086-solo-voice-lead-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "087-fifths-saw-wave-lead-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/088-bass-lead-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "089-new-age-fantasia-pad-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/090-warm-pad-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/091-polysynth-pad-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/092-space-voice-choir-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/093-bowed-glass-pad-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/094-metallic-pad-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/095-halo-pad-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/096-sweep-pad-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/098-soundtrack-fx-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/099-crystal-fx-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/100-atmosphere-fx-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/101-brightness-fx-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/102-goblins-fx-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/103-echos-drops-fx-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/"
    "104-sci-fi-star-theme-fx-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/105-sitar-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/106-banjo-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/107-shamisen-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/108-koto-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/109-kalimba-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/110-bagpipe-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/111-fiddle-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/112-shanai-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/113-tinkle-bell-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/114-agogo-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/115-steel-drums-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/116-woodblock-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/117-taiko-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/118-melodic-tom-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/119-synth-drum-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/120-reverse-cymbols-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/121-guitar-fret-noise-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/122-breath-noise-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/123-seashore-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/124-bird-tweet-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/125-telephone-ring-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/126-helicopter-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/127-applause-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/program-change/128-gun-shot-quarter-note-test.mid",
    "midi-unit-test-cases/track-events/system-common/0xF0-SystemExclusive.mid",
    "midi-unit-test-cases/track-events/system-common/0xF1-TimeCode.mid",
    "midi-unit-test-cases/track-events/system-common/0xF2-SongPosition.mid",
    "midi-unit-test-cases/track-events/system-common/0xF3-SongSelect.mid",
    "midi-unit-test-cases/track-events/system-common/0xF6-TuneRequest.mid",
    "midi-unit-test-cases/track-events/system-common/0xF7-EndOfExclusive.mid",
    "midi-unit-test-cases/track-events/system-common/0xF8-TimingClock.mid",
    "midi-unit-test-cases/track-events/system-common/0xFA-Start.mid",
    "midi-unit-test-cases/track-events/system-common/0xFB-Continue.mid",
    "midi-unit-test-cases/track-events/system-common/0xFC-Stop.mid",
    "midi-unit-test-cases/track-events/system-common/0xFE-ActiveSensing.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF00-SequenceNumber.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF01-Text.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF02-Copyright.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF03-TrackName.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF04-InstrumentName.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF05-LyricsText.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF06-MarkerText.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF07-CuePoint.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF08-ProgramName.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF09-DeviceName.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF20-ChannelPrefix.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF21-PortPrefix.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF2F-EndOfTrack.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF51-Tempo.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF54-SMPTOffset.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF58-TimeSignature.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF59-KeySignature.mid",
    "midi-unit-test-cases/track-events/system-common/meta/0xFF7F-SequencerSpecific.mid",
    "midi-unit-test-cases/track-events/system-common/meta/text/16-track-names.mid",
    "midi-unit-test-cases/track-events/system-common/meta/text/copyright-text.mid",
    "midi-unit-test-cases/track-events/system-common/meta/text/twelve-whole-note-lyrics.mid",
    "midi-unit-test-cases/track-events/system-common/meta/text/twelve-whole-note-text.mid",
    "midi-unit-test-cases/tracks/empty-00000-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00001-track.mid",
    "midi-unit-test-cases/tracks/empty-00002-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00003-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00004-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00005-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00006-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00007-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00008-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00009-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00010-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00011-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00012-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00013-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00014-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00015-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00016-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00023-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00024-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00025-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00031-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00032-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00063-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00064-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00099-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00100-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00101-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00127-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00128-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00255-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00256-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00511-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00512-tracks.mid",
    "midi-unit-test-cases/tracks/empty-00513-tracks.mid",
    "midi-unit-test-cases/tracks/empty-01023-tracks.mid",
    "midi-unit-test-cases/tracks/empty-01024-tracks.mid",
    "midi-unit-test-cases/tracks/empty-02047-tracks.mid",
    "midi-unit-test-cases/tracks/empty-02048-tracks.mid",
    "midi-unit-test-cases/tracks/empty-04095-tracks.mid",
    "midi-unit-test-cases/tracks/empty-04096-tracks.mid",
    "midi-unit-test-cases/tracks/empty-09999-tracks.mid",
    "midi-unit-test-cases/tracks/empty-10000-tracks.mid",
    "midi-unit-test-cases/tracks/empty-10001-tracks.mid",
    "midi-unit-test-cases/tracks/empty-65535-tracks.mid",
    "midicvt/CountryStrum.mid",
    "midicvt/Dixie031.mid",
    "midicvt/allofarow.mid",
    "midicvt/b4uacuse-GM-format.midi",
    "midicvt/b4uacuse-new-format.midi",
    "midicvt/b4uacuse.mid",
    "midicvt/choo2xg.mid",
    "midicvt/click_4_4.midi",
    "midicvt/dixie03.mid",
    "midicvt/example1.mid",
    "midicvt/example2.mid",
    "midicvt/example3.mid",
    "midicvt/example4.mid",
    "midicvt/example5.mid",
    "midicvt/longhair.mid",
    "midicvt/stomtors.mid",
    "midicvt/wonworld.mid",
    "midly/Beethoven.rmi",
    "midly/Clementi.mid",
    "midly/ClementiRewritten.mid",
    "midly/SysExTest.mid",
    "music21/cs1-1pre.mid",
    "music21/k525MIDIMvt1.mid",
    "music21/k525short.mid",
    "music21/test01.mid",
    "music21/test02.mid",
    "music21/test03.mid",
    "music21/test04.mid",
    "music21/test05.mid",
    "music21/test06.mid",
    "music21/test07.mid",
    "music21/test08.mid",
    "music21/test09.mid",
    "music21/test10.mid",
    "music21/test11.mid",
    "music21/test12.mid",
    "music21/test13.mid",
    "music21/test14.mid",
    "music21/test15.mid",
    "music21/test16.mid",
    "music21/test17.mid",
    "music21/test18.mid",
    "music21/test19.mid",
    "music21/test20.mid",
    "music21/test21.mid",
    "note-seq/english1.mid",
    "note-seq/english2.mid",
    "note-seq/english3.mid",
    "note-seq/example.mid",
    "note-seq/example_complex.mid",
    "note-seq/example_event_order.mid",
    "note-seq/example_is_drum.mid",
    "note-seq/melody.mid",
    "pretty-midi/example.mid",
    "tonejs-midi/230_bpm_multitrack.mid",
    "tonejs-midi/bach/bach_846.mid",
    "tonejs-midi/bach/bach_847.mid",
    "tonejs-midi/bach/bach_850.mid",
    "tonejs-midi/bach/bach_format0.mid",
    "tonejs-midi/bartok/concerto_for_orchestra_1.mid",
    "tonejs-midi/beat.mid",
    "tonejs-midi/debussy/childrens_corner_1.mid",
    "tonejs-midi/debussy/childrens_corner_2.mid",
    "tonejs-midi/debussy/childrens_corner_3.mid",
    "tonejs-midi/debussy/childrens_corner_4.mid",
    "tonejs-midi/debussy/childrens_corner_5.mid",
    "tonejs-midi/debussy/claire_de_lune.mid",
    "tonejs-midi/debussy/menuet.mid",
    "tonejs-midi/debussy/passepied.mid",
    "tonejs-midi/debussy/prelude.mid",
    "tonejs-midi/joplin/TheEntertainer.mid",
    "tonejs-midi/pitchBendTest.mid",
    "tonejs-midi/tchaikovsky_seasons.mid",
});

struct Outcome {
  std::string refusal;
  std::vector<SoundingNote> before;
  std::vector<SoundingNote> after;
};

Outcome LayOut(const fs::path& file) {
  PrintedScore score;
  Outcome outcome;
  if (const auto refused = score.Read(file)) {
    outcome.refusal = *refused;
    return outcome;
  }
  const auto song = score.Context().GetSong();
  outcome.before = SoundingNotesOf(score.Context(), song);
  score.AutoLayout();
  outcome.after = SoundingNotesOf(score.Context(), song);
  return outcome;
}

// A file that runs past the limit ends the whole run with its name: its thread cannot be stopped.
Outcome LayOutWithinLimit(const fs::path& file) {
  auto run = std::async(std::launch::async, LayOut, file);
  if (run.wait_for(kFileLimit) == std::future_status::timeout) {
    std::cerr << "over " << kFileLimit.count() << " s: " << file << std::endl;
    std::abort();
  }
  return run.get();
}

using Onset = std::tuple<std::int32_t, int, int>;

std::vector<Onset> Onsets(const std::vector<SoundingNote>& notes) {
  std::vector<Onset> onsets;
  onsets.reserve(notes.size());
  for (const auto& note : notes) onsets.emplace_back(note.onMs, note.channel, note.key);
  return onsets;
}

std::string Describe(const std::vector<Onset>& onsets, std::size_t most) {
  std::string text;
  for (std::size_t i = 0; i < std::min(most, onsets.size()); ++i) {
    const auto& [ms, channel, key] = onsets[i];
    text += fmt::format(" [{} ms channel {} key {}]", ms, channel, key);
  }
  return text;
}

class AutoLayoutCorpus : public ::testing::TestWithParam<std::string_view> {};

TEST_P(AutoLayoutCorpus, NoNoteChangesItsKeyOrOnset) {
  const Outcome outcome = LayOutWithinLimit(MidiDataDir() / GetParam());
  ASSERT_EQ(outcome.refusal, "");
  const auto before = Onsets(outcome.before);
  const auto after = Onsets(outcome.after);
  std::vector<Onset> lost;
  std::vector<Onset> gained;
  std::ranges::set_difference(before, after, std::back_inserter(lost));
  std::ranges::set_difference(after, before, std::back_inserter(gained));
  EXPECT_TRUE(lost.empty() && gained.empty())
      << lost.size() << " of " << before.size() << " notes lost:" << Describe(lost, 5) << "\n"
      << gained.size() << " gained:" << Describe(gained, 5);
  if (!lost.empty() || !gained.empty()) return;
  // Equal onsets sort alike, so the notes pair up in order.
  int shorter = 0;
  int longer = 0;
  std::int32_t most = 0;
  for (std::size_t i = 0; i < outcome.before.size(); ++i) {
    const std::int32_t change = outcome.after[i].offMs - outcome.before[i].offMs;
    shorter += change < 0 ? 1 : 0;
    longer += change > 0 ? 1 : 0;
    most = std::max(most, std::abs(change));
  }
  if (shorter + longer > 0) {
    std::cout << GetParam() << ": " << before.size() << " notes, " << shorter << " shorter and "
              << longer << " longer, by up to " << most << " ms\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, AutoLayoutCorpus, ::testing::ValuesIn(kAcceptedFiles),
                         [](const auto& info) {
                           std::string name(info.param);
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace qv::test
