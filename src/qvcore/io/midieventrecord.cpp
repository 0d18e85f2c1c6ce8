/*
 * Converts raw MIDI events between the blocks of a score file and plain records, steered by a
 * table with one row per kind of event. FindMidiEventKind picks the row from the type word, and
 * Parse and Build take that row to know how many data words to expect. The row's two function
 * pointers then test a filter and make the event object. Parse leaves the data of a system
 * exclusive empty and returns just their length, because those bytes lie behind the block.
 */
#include "qvcore/io/midieventrecord.h"

#include <algorithm>
#include <array>

#include "qvcore/events/channelpressure.h"
#include "qvcore/events/event.h"
#include "qvcore/events/pitchwheel.h"
#include "qvcore/events/sysex.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/io/bytewriter.h"
#include "qvcore/io/fieldreader.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::io {

namespace {

constexpr std::uint16_t Code(ObjectType type) { return static_cast<std::uint16_t>(type); }

// An event without data bytes has no controller number to test, so it passes.
bool ControllerPasses(const Filter& filter, const EventData& data) {
  return data.empty() || filter.PassesController(data[0]);
}
bool ChannelPressurePasses(const Filter& filter, const EventData&) {
  return filter.PassesPlacement() && filter.Test(FilterBit::ChannelPressure);
}
bool PitchWheelPasses(const Filter& filter, const EventData&) {
  return filter.PassesPlacement() && filter.Test(FilterBit::PitchBend);
}
// Asks for its own filter bit alone; the placement test of the two channel filters above is left
// out.
bool SysExPasses(const Filter& filter, const EventData&) {
  return filter.Test(FilterBit::SystemExclusive);
}

template <typename T>
std::shared_ptr<EventImpl> Make(IQVContext* context, const std::shared_ptr<ISong>& song,
                                const std::shared_ptr<Track>& track,
                                const std::shared_ptr<Stave>& stave, Tick tick, std::uint8_t status,
                                const MidiEventRecord& record) {
  return std::make_shared<T>(context, song, context->GetNotifier(), context->GetUndoManager(),
                             track, stave, tick, record.channel, status, record.data);
}

// FindMidiEventKind hands out pointers into this array, which has static storage, so they stay
// valid for the whole run. A dataBytes of 0 makes Parse and Build treat the row as one whose data
// follow the block.
constexpr std::array<MidiEventKind, 4> kKinds{{
    {Code(ObjectType::Event), 0xB0, 2, "ControlChange", ControllerPasses, Make<Event>},
    {Code(ObjectType::ChannelPressure), 0xD0, 1, "ChannelPressure", ChannelPressurePasses,
     Make<ChannelPressure>},
    {Code(ObjectType::PitchWheel), 0xE0, 2, "PitchWheel", PitchWheelPasses, Make<PitchWheel>},
    {Code(ObjectType::SysEx), 0xF0, 0, "SysExe", SysExPasses, Make<SysEx>},
}};
// Ties the last row to the code published in the header, so moving the rows about stops the build.
static_assert(kKinds[3].code == kSysExCode);

// Offsets in the written block, type word included.
constexpr std::size_t kTimeAt = 2;
constexpr std::size_t kStaveAt = 6;
constexpr std::size_t kChannelAt = 8;
// The first data word, or the length word of a system exclusive; a second data word goes to 12.
constexpr std::size_t kDataAt = 10;

}  // namespace

const MidiEventKind* FindMidiEventKind(std::uint16_t code) {
  const auto found = std::ranges::find(kKinds, code, &MidiEventKind::code);
  return found != kKinds.end() ? &*found : nullptr;
}

MidiEventRecord MidiEventRecord::Parse(const MidiEventKind& kind,
                                       std::span<const std::uint8_t> body, int revision) {
  // Each call takes the next field, so the calls have to stay in the order of the stored fields.
  FieldReader fields(body);
  MidiEventRecord record;
  record.time = fields.Time(revision);
  record.staveIndex = fields.Word();
  record.channel = LowByte(fields.Word());
  if (kind.dataBytes == 0) {
    record.sysExLength = fields.Word();
    return record;
  }
  for (std::size_t index = 0; index < kind.dataBytes; ++index)
    record.data.push_back(LowByte(fields.Word()));
  return record;
}

std::vector<std::uint8_t> MidiEventRecord::Build(const MidiEventKind& kind,
                                                 std::uint32_t storedTime) const {
  RecordBuffer block(qvw::kRecordSize);
  block.Set16(0, kind.code);
  block.Set32(kTimeAt, storedTime);
  block.Set16(kStaveAt, staveIndex);
  block.Set16(kChannelAt, channel);
  if (kind.dataBytes == 0) {
    block.Set16(kDataAt, static_cast<std::uint16_t>(data.size()));
    std::vector<std::uint8_t> bytes = block.Bytes();
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
  }
  // A controller whose data hold just the byte 7 is written as the words 7 and 0.
  for (std::size_t index = 0; index < kind.dataBytes; ++index) {
    block.Set16(kDataAt + 2 * index, index < data.size() ? data[index] : 0);
  }
  return block.Bytes();
}

}  // namespace qv::io
