/*
 * Turns MIDI results into text for the user by searching a small fixed table, since the codes have
 * gaps and cannot serve as an index. A failure's text is built on that of its code.
 */
#include "platform/midi/midiresult.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace qv::midi {
namespace {

struct ResultText {
  MidiResult result;
  std::string_view text;
};

// A code added to MidiResult needs a row here, or its text falls back to the bare number.
constexpr std::array kResultTexts{
    ResultText{MidiResult::NoError, "The operation completed successfully."},
    ResultText{MidiResult::BadDeviceId, "The specified device identifier is out of range."},
    ResultText{MidiResult::Allocated, "The specified device is already in use."},
    ResultText{MidiResult::NoDriver, "There is no device driver or audio output available."},
    ResultText{MidiResult::NoMemory, "The system is unable to allocate or lock memory."},
    ResultText{MidiResult::NotSupported, "The function requested is not supported."},
    ResultText{MidiResult::InvalidParameter, "An invalid parameter was passed to the function."},
    ResultText{MidiResult::StillPlaying, "The buffer is still being played."},
};

}  // namespace

std::string MidiErrorText(MidiResult result) {
  const auto* row = std::ranges::find(kResultTexts, result, &ResultText::result);
  if (row == kResultTexts.end()) {
    return fmt::format("unknown MIDI error {}", static_cast<std::uint32_t>(result));
  }
  return std::string(row->text);
}

std::string MidiErrorText(const MidiFailure& failure) {
  if (failure.cause.empty()) return MidiErrorText(failure.result);
  // NotSupported with the cause "busy" reads "The function requested is not supported. (busy)".
  return fmt::format("{} ({})", MidiErrorText(failure.result), failure.cause);
}

}  // namespace qv::midi
