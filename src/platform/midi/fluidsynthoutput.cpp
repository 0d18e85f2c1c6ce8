#include "platform/midi/fluidsynthoutput.h"

#include <fluidsynth.h>

#include <array>
#include <cstdlib>
#include <mutex>

#include "common/log.h"
#include "platform/midi/shortmessage.h"

namespace qv::midi {
namespace {

struct SettingsDeleter {
  void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
  void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct AudioDriverDeleter {
  void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
};

constexpr double kAudioSampleRate = 44100.0;
constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;

// FluidSynth's own messages go to our log instead of standard error.
void LogFluidMessage(int level, const char* message, void* /*data*/) {
  if (level <= FLUID_ERR) {
    QV_LOG_ERROR("FluidSynth: {}", message);
  } else if (level == FLUID_WARN) {
    QV_LOG_WARN("FluidSynth: {}", message);
  } else {
    QV_DLOG_DEBUG("FluidSynth: {}", message);
  }
}

void RouteFluidLogOnce() {
  static std::once_flag routed;
  std::call_once(routed, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      fluid_set_log_function(level, LogFluidMessage, nullptr);
    }
  });
}

using ChannelHandler = int (*)(fluid_synth_t*, int channel, int data1, int data2);

// Channel messages by the status's high nibble 0x8..0xE.
constexpr std::array<ChannelHandler, 7> kChannelHandlers{
    [](fluid_synth_t* s, int c, int key, int) { return fluid_synth_noteoff(s, c, key); },
    [](fluid_synth_t* s, int c, int key, int vel) { return fluid_synth_noteon(s, c, key, vel); },
    [](fluid_synth_t* s, int c, int key, int p) { return fluid_synth_key_pressure(s, c, key, p); },
    [](fluid_synth_t* s, int c, int ctl, int v) { return fluid_synth_cc(s, c, ctl, v); },
    [](fluid_synth_t* s, int c, int prog, int) { return fluid_synth_program_change(s, c, prog); },
    [](fluid_synth_t* s, int c, int p, int) { return fluid_synth_channel_pressure(s, c, p); },
    [](fluid_synth_t* s, int c, int lsb, int msb) {
      return fluid_synth_pitch_bend(s, c, lsb | msb << 7);
    },
};

constexpr std::uint8_t kSystemReset = 0xFF;

// Where a machine has no sound card (sessions, benchmarks), the synthesizer can be heard in a
// file named by this variable: raw 16-bit stereo samples at the synthesizer's rate, written
// in real time.
constexpr const char* kAudioFileVariable = "QV_SYNTH_AUDIO_FILE";

void UseAudioFileWhenNamed(fluid_settings_t* settings) {
  const char* file = std::getenv(kAudioFileVariable);
  if (file == nullptr || *file == '\0') return;
  fluid_settings_setstr(settings, "audio.driver", "file");
  fluid_settings_setstr(settings, "audio.file.name", file);
  fluid_settings_setstr(settings, "audio.file.type", "raw");
}

}  // namespace

struct FluidSynthOutput::Handles {
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
  std::unique_ptr<fluid_audio_driver_t, AudioDriverDeleter> audio;  // null when offline
};

FluidSynthOutput::FluidSynthOutput(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

FluidSynthOutput::~FluidSynthOutput() = default;

std::expected<std::unique_ptr<FluidSynthOutput>, MidiResult> FluidSynthOutput::Open(
    const std::filesystem::path& soundFont, const std::string& audioDriver) {
  return Make(soundFont, kAudioSampleRate, true, audioDriver);
}

std::expected<std::unique_ptr<FluidSynthOutput>, MidiResult> FluidSynthOutput::OpenOffline(
    const std::filesystem::path& soundFont, double sampleRate) {
  return Make(soundFont, sampleRate, false, {});
}

std::expected<std::unique_ptr<FluidSynthOutput>, MidiResult> FluidSynthOutput::Make(
    const std::filesystem::path& soundFont, double sampleRate, bool withAudio,
    const std::string& audioDriver) {
  RouteFluidLogOnce();
  auto handles = std::make_unique<Handles>();
  handles->settings.reset(new_fluid_settings());
  if (!handles->settings) {
    return std::unexpected(MidiResult::NoMemory);
  }
  fluid_settings_setnum(handles->settings.get(), "synth.sample-rate", sampleRate);
  if (withAudio && audioDriver.empty()) UseAudioFileWhenNamed(handles->settings.get());
  if (!audioDriver.empty() && fluid_settings_setstr(handles->settings.get(), "audio.driver",
                                                    audioDriver.c_str()) != FLUID_OK) {
    QV_LOG_ERROR("FluidSynth has no audio driver \"{}\"", audioDriver);
    return std::unexpected(MidiResult::NoDriver);
  }
  handles->synth.reset(new_fluid_synth(handles->settings.get()));
  if (!handles->synth) {
    return std::unexpected(MidiResult::NoMemory);
  }
  if (fluid_synth_sfload(handles->synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
    QV_LOG_ERROR("FluidSynth cannot load the SoundFont {}", soundFont.string());
    return std::unexpected(MidiResult::NoDriver);
  }
  if (withAudio) {
    handles->audio.reset(new_fluid_audio_driver(handles->settings.get(), handles->synth.get()));
    if (!handles->audio) {
      QV_LOG_ERROR("FluidSynth cannot open an audio output");
      return std::unexpected(MidiResult::NoDriver);
    }
  }
  return std::unique_ptr<FluidSynthOutput>(new FluidSynthOutput(std::move(handles)));
}

MidiResult FluidSynthOutput::SendShort(std::uint32_t message) {
  const auto unpacked = ShortMessage::Unpack(message);
  if (!unpacked) {
    return MidiResult::InvalidParameter;
  }
  const std::uint8_t status = unpacked->Status();
  fluid_synth_t* synth = handles_->synth.get();
  if (status >= 0xF0) {
    // Only a system reset means anything to the synthesizer; other system messages are
    // accepted and have no effect.
    if (status == kSystemReset) {
      fluid_synth_system_reset(synth);
    }
    return MidiResult::NoError;
  }
  const ChannelHandler handler = kChannelHandlers[(status >> 4) - 0x8];
  handler(synth, status & 0x0F, unpacked->bytes[1], unpacked->bytes[2]);
  return MidiResult::NoError;
}

MidiResult FluidSynthOutput::SendLong(std::span<const std::uint8_t> message) {
  if (message.size() < 2 || message.front() != kSysExStart || message.back() != kSysExEnd) {
    return MidiResult::InvalidParameter;
  }
  const auto body = message.subspan(1, message.size() - 2);
  const int result =
      fluid_synth_sysex(handles_->synth.get(), reinterpret_cast<const char*>(body.data()),
                        static_cast<int>(body.size()), nullptr, nullptr, nullptr, 0);
  return result == FLUID_OK ? MidiResult::NoError : MidiResult::InvalidParameter;
}

MidiResult FluidSynthOutput::Reset() {
  constexpr int kAllChannels = -1;
  fluid_synth_all_notes_off(handles_->synth.get(), kAllChannels);
  return MidiResult::NoError;
}

MidiResult FluidSynthOutput::Render(std::span<float> left, std::span<float> right) {
  if (handles_->audio) {
    return MidiResult::NotSupported;
  }
  if (left.size() != right.size()) {
    return MidiResult::InvalidParameter;
  }
  const int result = fluid_synth_write_float(handles_->synth.get(), static_cast<int>(left.size()),
                                             left.data(), 0, 1, right.data(), 0, 1);
  return result == FLUID_OK ? MidiResult::NoError : MidiResult::InvalidParameter;
}

}  // namespace qv::midi
