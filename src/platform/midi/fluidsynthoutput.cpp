/*
 * Plays MIDI through a FluidSynth synthesizer, either into an audio driver that pulls samples by
 * itself or into buffers filled by Render. Load makes the settings, then the synthesizer, then
 * reads the SoundFont; OpenLoaded adds an audio driver, while OpenOffline leaves it out. Short
 * messages are dispatched by status through a table of handlers, and system-exclusive ones lose
 * their framing bytes. At the close the driver stops first, then the synthesizer is either
 * silenced and handed back through giveBack or freed.
 */
#include "platform/midi/fluidsynthoutput.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>

#include "common/log.h"
#include "platform/midi/fluidsynthlibrary.h"
#include "platform/midi/shortmessage.h"

namespace qv::midi {
namespace {

// Opened by Load before any synthesizer exists, so every use after it finds the library.
const FluidSynthLibrary& Fluid() { return *FluidSynthLibrary::Get(); }

// The deleters go through the run-time table like every other call. unique_ptr runs them only for
// a non-null pointer, so an empty holder never touches the library.
struct SettingsDeleter {
  void operator()(fluid_settings_t* settings) const { Fluid().deleteSettings(settings); }
};
struct SynthDeleter {
  void operator()(fluid_synth_t* synth) const { Fluid().deleteSynth(synth); }
};
struct AudioDriverDeleter {
  void operator()(fluid_audio_driver_t* driver) const { Fluid().deleteAudioDriver(driver); }
};

constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;

// FluidSynth's last error message on this thread: the cause of a call that failed.
std::string& LastFluidError() {
  // One string per thread keeps loads running side by side from reporting each other's errors. A
  // message logged on another thread is therefore not seen by the thread that made the call.
  thread_local std::string message;
  return message;
}

// FluidSynth's own messages go to our log instead of standard error.
void LogFluidMessage(int level, const char* message, void* /*data*/) {
  // FluidSynth's levels rise as severity falls (FLUID_PANIC is 0, FLUID_ERR is 1), so this takes
  // in both. When one call logs several errors, the last one stays.
  if (level <= FLUID_ERR) {
    QV_LOG_ERROR("FluidSynth: {}", message);
    LastFluidError() = message != nullptr ? message : "";
  } else if (level == FLUID_WARN) {
    QV_LOG_WARN("FluidSynth: {}", message);
  } else {
    QV_DLOG_DEBUG("FluidSynth: {}", message);
  }
}

// What FluidSynth said about the failure just seen, after our own words.
std::string FluidFailure(std::string_view what) {
  // The text is only as fresh as the last clear, so callers empty it just before the call whose
  // failure they report.
  const std::string& said = LastFluidError();
  return said.empty() ? std::string(what) : fmt::format("{}: {}", what, said);
}

// Why a SoundFont did not load: the system's reason when the file cannot be read, else
// FluidSynth's.
std::string SoundFontFailure(const std::filesystem::path& soundFont) {
  const std::string what = fmt::format("the SoundFont {} cannot be loaded", soundFont.string());
  // Asked only after the load has failed, to tell an unreadable file from one FluidSynth refused.
  // errno is read straight after access, before another call can change it.
  if (::access(soundFont.c_str(), R_OK) != 0)
    return fmt::format("{}: {}", what, std::error_code(errno, std::system_category()).message());
  return FluidFailure(what);
}

void RouteFluidLogOnce() {
  static std::once_flag routed;
  // The log functions are set for the whole process, so one thread installs them while others
  // loading at the same time wait.
  std::call_once(routed, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      Fluid().setLogFunction(level, LogFluidMessage, nullptr);
    }
  });
}

// Every voice off and controllers and programs reset, and the fading sound rendered away
// (FluidSynth lets cut voices die out over a fraction of a second), so the next open starts
// as silent as a fresh synthesizer.
void SilenceForReuse(fluid_synth_t* synth) {
  constexpr int kAllChannels = -1;
  constexpr int kFrames = 1024;
  // A cap for sound that never fades below the threshold: 96 * 1024 = 98304 frames, about 2.2
  // seconds at 44.1 kHz.
  constexpr int kMostBlocks = 96;  // two seconds at 44.1 kHz
  constexpr float kSilent = 1e-4F;
  Fluid().allSoundsOff(synth, kAllChannels);
  Fluid().systemReset(synth);
  std::array<float, kFrames> left{};
  std::array<float, kFrames> right{};
  for (int block = 0; block < kMostBlocks; ++block) {
    // Rendering is what moves the fade forward, and the samples are thrown away. The audio driver
    // must already be gone, or both would draw from the synthesizer. A failed call ends the loop,
    // as repeating it would bring no progress.
    if (Fluid().writeFloat(synth, kFrames, left.data(), 0, 1, right.data(), 0, 1) != FLUID_OK) {
      return;
    }
    const auto loudest = [](const std::array<float, kFrames>& samples) {
      return std::ranges::max(samples, {}, [](float sample) { return std::fabs(sample); });
    };
    // The projection only guides the comparison, and max returns the sample itself: 0.2 and -0.5
    // give -0.5. Without fabs here that would pass as silence.
    if (std::fabs(loudest(left)) < kSilent && std::fabs(loudest(right)) < kSilent) return;
  }
}

using ChannelHandler = int (*)(fluid_synth_t*, int channel, int data1, int data2);

// Channel messages by the status's high nibble 0x8..0xE.
constexpr std::array<ChannelHandler, 7> kChannelHandlers{
    [](fluid_synth_t* s, int c, int key, int) { return Fluid().noteoff(s, c, key); },
    [](fluid_synth_t* s, int c, int key, int vel) { return Fluid().noteon(s, c, key, vel); },
    [](fluid_synth_t* s, int c, int key, int p) { return Fluid().keyPressure(s, c, key, p); },
    [](fluid_synth_t* s, int c, int ctl, int v) { return Fluid().cc(s, c, ctl, v); },
    [](fluid_synth_t* s, int c, int prog, int) { return Fluid().programChange(s, c, prog); },
    [](fluid_synth_t* s, int c, int p, int) { return Fluid().channelPressure(s, c, p); },
    [](fluid_synth_t* s, int c, int lsb, int msb) {
      // The bend has 14 bits, low seven first: the data bytes 0x00 and 0x40 give 0x40 << 7 = 8192,
      // the centre.
      return Fluid().pitchBend(s, c, lsb | msb << 7);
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
  // These must be set before the audio driver is made, since it reads them at creation.
  Fluid().settingsSetStr(settings, "audio.driver", "file");
  Fluid().settingsSetStr(settings, "audio.file.name", file);
  Fluid().settingsSetStr(settings, "audio.file.type", "raw");
}

}  // namespace

// Members are destroyed in reverse order, so the synthesizer goes before the settings it was made
// from, as FluidSynth requires. Keep the settings first.
struct FluidSynthOutput::Loaded {
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
};

// Defined where Loaded is complete, so holders of a LoadedSynthesizer need none of FluidSynth's
// types.
void FluidSynthOutput::LoadedDeleter::operator()(Loaded* loaded) const { delete loaded; }

// The driver is declared after the synthesizer it renders from, so it is also destroyed before it.
struct FluidSynthOutput::Handles {
  LoadedSynthesizer loaded;
  std::unique_ptr<fluid_audio_driver_t, AudioDriverDeleter> audio;  // null when offline
  GiveBack giveBack;
};

FluidSynthOutput::FluidSynthOutput(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

FluidSynthOutput::~FluidSynthOutput() {
  // The audio output stops first: nothing renders from the synthesizer any more.
  handles_->audio.reset();
  // Open and OpenOffline leave giveBack empty; the synthesizer is then freed together with the
  // handles.
  if (!handles_->giveBack) return;
  SilenceForReuse(handles_->loaded->synth.get());
  handles_->giveBack(std::move(handles_->loaded));
}

std::expected<FluidSynthOutput::LoadedSynthesizer, MidiFailure> FluidSynthOutput::Load(
    const std::filesystem::path& soundFont, double sampleRate) {
  if (FluidSynthLibrary::Get() == nullptr) {
    return std::unexpected(
        MidiFailure(MidiResult::NoDriver, "the FluidSynth library cannot be loaded"));
  }
  RouteFluidLogOnce();
  // Owned from the start, so each early return below frees whatever has been made so far.
  LoadedSynthesizer loaded(new Loaded);
  loaded->settings.reset(Fluid().newSettings());
  if (!loaded->settings) {
    return std::unexpected(MidiResult::NoMemory);
  }
  // The synthesizer takes its rate from the settings when it is created, so this has to come
  // before newSynth.
  Fluid().settingsSetNum(loaded->settings.get(), "synth.sample-rate", sampleRate);
  loaded->synth.reset(Fluid().newSynth(loaded->settings.get()));
  if (!loaded->synth) {
    return std::unexpected(MidiResult::NoMemory);
  }
  LastFluidError().clear();
  // Success returns the font's id rather than FLUID_OK, hence the test against FLUID_FAILED. The 1
  // makes the channels pick their presets again with the new font.
  if (Fluid().sfload(loaded->synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
    QV_LOG_ERROR("FluidSynth cannot load the SoundFont {}", soundFont.string());
    return std::unexpected(MidiFailure(MidiResult::NoDriver, SoundFontFailure(soundFont)));
  }
  return loaded;
}

std::expected<std::unique_ptr<FluidSynthOutput>, MidiFailure> FluidSynthOutput::Open(
    const std::filesystem::path& soundFont, const std::string& audioDriver) {
  auto loaded = Load(soundFont);
  if (!loaded) {
    return std::unexpected(loaded.error());
  }
  return OpenLoaded(std::move(*loaded), audioDriver, {});
}

std::expected<std::unique_ptr<FluidSynthOutput>, MidiFailure> FluidSynthOutput::OpenLoaded(
    LoadedSynthesizer loaded, const std::string& audioDriver, GiveBack giveBack) {
  // Failures leave through here so that the caller gets the synthesizer back. This works only
  // while loaded still holds it, which is why it moves into the handles after the driver has
  // opened.
  const auto refuse = [&](MidiFailure failure) {
    QV_LOG_ERROR("{}", failure.cause);
    if (giveBack) giveBack(std::move(loaded));
    return std::unexpected(std::move(failure));
  };
  fluid_settings_t* settings = loaded->settings.get();
  // A driver named by the caller wins; the environment variable is looked at only when the name is
  // empty.
  if (audioDriver.empty()) UseAudioFileWhenNamed(settings);
  if (!audioDriver.empty() &&
      Fluid().settingsSetStr(settings, "audio.driver", audioDriver.c_str()) != FLUID_OK) {
    return refuse(MidiFailure(MidiResult::NoDriver,
                              fmt::format("FluidSynth has no audio driver \"{}\"", audioDriver)));
  }
  auto handles = std::make_unique<Handles>();
  LastFluidError().clear();
  handles->audio.reset(Fluid().newAudioDriver(settings, loaded->synth.get()));
  if (!handles->audio) {
    return refuse(
        MidiFailure(MidiResult::NoDriver, FluidFailure("FluidSynth cannot open an audio output")));
  }
  handles->loaded = std::move(loaded);
  handles->giveBack = std::move(giveBack);
  return std::unique_ptr<FluidSynthOutput>(new FluidSynthOutput(std::move(handles)));
}

std::expected<std::unique_ptr<FluidSynthOutput>, MidiFailure> FluidSynthOutput::OpenOffline(
    const std::filesystem::path& soundFont, double sampleRate) {
  auto loaded = Load(soundFont, sampleRate);
  if (!loaded) {
    return std::unexpected(loaded.error());
  }
  auto handles = std::make_unique<Handles>();
  handles->loaded = std::move(*loaded);
  return std::unique_ptr<FluidSynthOutput>(new FluidSynthOutput(std::move(handles)));
}

MidiResult FluidSynthOutput::SendShort(std::uint32_t message) {
  const auto unpacked = ShortMessage::Unpack(message);
  if (!unpacked) {
    return MidiResult::InvalidParameter;
  }
  const std::uint8_t status = unpacked->Status();
  fluid_synth_t* synth = handles_->loaded->synth.get();
  if (status >= 0xF0) {
    // Only a system reset means anything to the synthesizer; other system messages are
    // accepted and have no effect.
    if (status == kSystemReset) {
      Fluid().systemReset(synth);
    }
    return MidiResult::NoError;
  }
  // For example 0x93 gives 9 - 8 = 1, the note-on handler, with channel 3 from the low nibble.
  // Statuses from 0xF0 up have returned above, since the table ends at 0xE.
  const ChannelHandler handler = kChannelHandlers[(status >> 4) - 0x8];
  // The handler's result is dropped, so a message FluidSynth turns down still counts as sent.
  handler(synth, status & 0x0F, unpacked->bytes[1], unpacked->bytes[2]);
  return MidiResult::NoError;
}

MidiResult FluidSynthOutput::SendLong(std::span<const std::uint8_t> message) {
  // The size is tested first because front and back need a non-empty span. Two bytes also make F0
  // and F7 separate bytes, so the subtraction below cannot wrap; F0 F7 alone gives an empty body.
  if (message.size() < 2 || message.front() != kSysExStart || message.back() != kSysExEnd) {
    return MidiResult::InvalidParameter;
  }
  const auto body = message.subspan(1, message.size() - 2);
  // The null arguments ask for no reply, and the final 0 makes FluidSynth carry the message out
  // rather than only check it.
  const int result =
      Fluid().sysex(handles_->loaded->synth.get(), reinterpret_cast<const char*>(body.data()),
                    static_cast<int>(body.size()), nullptr, nullptr, nullptr, 0);
  return result == FLUID_OK ? MidiResult::NoError : MidiResult::InvalidParameter;
}

MidiResult FluidSynthOutput::Reset() {
  constexpr int kAllChannels = -1;
  // Notes are released and may ring out, unlike the cut in SilenceForReuse; programs stay as they
  // are.
  Fluid().allNotesOff(handles_->loaded->synth.get(), kAllChannels);
  return MidiResult::NoError;
}

MidiResult FluidSynthOutput::Render(std::span<float> left, std::span<float> right) {
  // A driver already takes frames from this synthesizer, and rendering here would steal some from
  // what it plays.
  if (handles_->audio) {
    return MidiResult::NotSupported;
  }
  if (left.size() != right.size()) {
    return MidiResult::InvalidParameter;
  }
  const int result =
      Fluid().writeFloat(handles_->loaded->synth.get(), static_cast<int>(left.size()), left.data(),
                         0, 1, right.data(), 0, 1);
  return result == FLUID_OK ? MidiResult::NoError : MidiResult::InvalidParameter;
}

}  // namespace qv::midi
