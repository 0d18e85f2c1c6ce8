/*
 * Opening an output takes a synthesizer from the first source that has one: the kept one, the load
 * begun ahead, or a load on the calling thread. Both stored sources are moved out under the mutex,
 * while waiting and loading happen outside it, so a slow load does not hold up other callers.
 */
#include "platform/midi/synthesizerpool.h"

#include <system_error>
#include <utility>

#include "common/log.h"

namespace qv::midi {

SynthesizerPool::SynthesizerPool(std::filesystem::path soundFont, std::string audioDriver)
    : soundFont_(std::move(soundFont)), audioDriver_(std::move(audioDriver)) {}

std::shared_ptr<SynthesizerPool> SynthesizerPool::Make(std::filesystem::path soundFont,
                                                       std::string audioDriver) {
  // make_shared cannot reach the private constructor. Ownership by a shared_ptr is what
  // weak_from_this in Open depends on.
  return std::shared_ptr<SynthesizerPool>(
      new SynthesizerPool(std::move(soundFont), std::move(audioDriver)));
}

// A load still running is waited for by the future's destructor.
SynthesizerPool::~SynthesizerPool() = default;

void SynthesizerPool::Prepare() {
  const std::scoped_lock lock(mutex_);
  // A finished load still counts here, as its future stays valid until Take moves it out.
  if (kept_ || loading_.valid()) return;
  try {
    loading_ = std::async(std::launch::async,
                          [soundFont = soundFont_] { return FluidSynthOutput::Load(soundFont); });
  } catch (const std::system_error& error) {
    QV_LOG_ERROR("cannot load the synthesizer ahead: {}", error.what());
  }
}

std::expected<FluidSynthOutput::LoadedSynthesizer, MidiFailure> SynthesizerPool::Take() {
  Loading loading;
  {
    const std::scoped_lock lock(mutex_);
    if (kept_) return std::move(kept_);
    loading = std::move(loading_);
  }
  // A failed load ahead is reported to this open alone; the next finds no future and loads afresh.
  return loading.valid() ? loading.get() : FluidSynthOutput::Load(soundFont_);
}

void SynthesizerPool::Keep(FluidSynthOutput::LoadedSynthesizer loaded) {
  const std::scoped_lock lock(mutex_);
  // One kept synthesizer serves the next open; a second open at once loads its own.
  if (!kept_) kept_ = std::move(loaded);
}

std::expected<std::unique_ptr<FluidSynthOutput>, MidiFailure> SynthesizerPool::Open() {
  auto loaded = Take();
  if (!loaded) return std::unexpected(loaded.error());
  // The weak pointer keeps an open output from prolonging the pool's life; once the pool is gone,
  // nothing is kept.
  return FluidSynthOutput::OpenLoaded(
      std::move(*loaded), audioDriver_,
      [pool = weak_from_this()](FluidSynthOutput::LoadedSynthesizer back) {
        if (const auto kept = pool.lock()) kept->Keep(std::move(back));
      });
}

bool SynthesizerPool::HasKept() const {
  const std::scoped_lock lock(mutex_);
  return static_cast<bool>(kept_);
}

}  // namespace qv::midi
