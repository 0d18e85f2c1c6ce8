/*
 * Keeps four flags on top of a jump, edits them through a dialog and places the marker on the
 * system it closes. LButtonDblClk turns the flags into dialog arguments, and an accepted dialog
 * goes through ApplyDialogArgs to the setters, which share SetFlag for undo and notification.
 * CreateDisplayObjects replaces the base's search for x but hands the result to the same
 * AcrossStaves.
 */
#include "qvcore/events/endofsong.h"

#include <fmt/format.h>

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

constexpr int kIgnore = 0;
constexpr int kEndOfPart = 1;
constexpr int kEndOfSong = 2;

}  // namespace

EndOfSong::EndOfSong(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, Tick tick)
    : JumpImpl(context, std::move(song), notifier, undoManager, tick,
               static_cast<int>(ObjectType::EndMark)) {}

int EndOfSong::GetObjectClass() const { return static_cast<int>(ObjectClass::EndOfSong); }
std::string EndOfSong::GetClassName() const { return "EndOfSong"; }
std::string EndOfSong::GetTypeName() const { return "End of Song"; }
bool EndOfSong::AffectsLayout() const { return true; }
DisplayObjectType EndOfSong::GetJumpDisplayType() const { return DisplayObjectType::EndOfSong; }
DisplayObjectType EndOfSong::GetJumpExtraDisplayType() const {
  return DisplayObjectType::EndOfSongExtra;
}
std::shared_ptr<IUndoable> EndOfSong::Clone() const { return std::make_shared<EndOfSong>(*this); }

std::map<std::string, std::string> EndOfSong::GetProperties() const {
  auto properties = JumpImpl::GetProperties();
  properties.emplace("ignore", FlagText(ignore));
  properties.emplace("treatAsPart", FlagText(treatAsPart));
  properties.emplace("treatAsEnd", FlagText(treatAsEnd));
  properties.emplace("justify", FlagText(justify));
  return properties;
}

void EndOfSong::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  // The cast is tested here because CopyFrom casts to a reference, which throws for an object of
  // another class; a foreign snapshot is ignored instead.
  if (auto other = std::dynamic_pointer_cast<EndOfSong>(snapshot)) CopyFrom(*other);
}

void EndOfSong::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const EndOfSong&>(source);
  ignore = other.ignore;
  treatAsPart = other.treatAsPart;
  treatAsEnd = other.treatAsEnd;
  justify = other.justify;
}

std::vector<std::shared_ptr<IDisplayable>> EndOfSong::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  if (!LockSong(kLockSongFailed)) return {};
  const IPageMeasure& page = GetContext()->GetPageMeasure();
  // The tick before the marker picks the system, so a marker on the first tick of a new system is
  // drawn on the one it closes. With a system end tick of 7680, markers on 7679 and 7680 both look
  // up x at 7680.
  const auto ruler = page.GetRulerFromTick(GetTick() - 1);
  if (!ruler) {
    // The marker stands on another page, or at the very start.
    QV_LOG_DEBUG("failed GetRulerFromTick(GetTick() - 1)");
    return {};
  }
  // A marker on the last tick of a system is shown on the system's closing bar line; the
  // marker itself keeps its tick.
  const IRulerMeasure& system = page.MeasureOf(*ruler);
  const Tick tick = system.GetEndTick() == GetTick() + 1 ? system.GetEndTick() : GetTick();
  auto x = system.GetXOfTick(tick, RuleMarkType::Bar, Snap::On);
  // Without a bar line at that tick, the first mark of whatever kind serves as the position.
  if (!x) x = system.GetXOfTick(tick, RuleMarkType::AnyFirst, Snap::On);
  if (!x) {
    QV_LOG_ERROR("{}", x.error());
    return {};
  }
  return AcrossStaves(device, ruler, *x, GetContext()->GetLineGap(), DisplayObjectType::EndOfSong,
                      DisplayObjectType::EndOfSongExtra);
}

records::EndOfSongArgs EndOfSong::DialogArgs() const {
  int choice = kIgnore;
  // The flags can be set independently, so more than one may be true; ignore wins over part, and
  // part over end. With treatAsPart and treatAsEnd both set, the dialog shows the end-of-part
  // choice.
  if (!ignore && treatAsPart) choice = kEndOfPart;
  if (!ignore && !treatAsPart && treatAsEnd) choice = kEndOfSong;
  return {choice, justify};
}

void EndOfSong::ApplyDialogArgs(const records::EndOfSongArgs& args) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  // The operation must be opened before the setters run, since each change records its own
  // snapshot and all of them belong to one undo step.
  song->StartNewOperation(fmt::format("Edit {}", GetTypeName()), kUndoableOperation);
  // Clearing all three first means that no later announcement shows two of them set. Going from
  // part to end, treatAsPart turns false, then treatAsEnd turns true, and the other calls change
  // nothing.
  SetIgnore(false);
  SetTreatAsPart(false);
  SetTreatAsEnd(false);
  SetIgnore(args.choice == kIgnore);
  SetTreatAsPart(args.choice == kEndOfPart);
  SetTreatAsEnd(args.choice == kEndOfSong);
  SetJustify(args.justify);
  symboldrawing::RebuildPage(*GetContext());
}

void EndOfSong::LButtonDblClk() {
  if (!LockSong(kLockSongFailed)) return;
  IObjectEditors* editors = GetContext()->GetObjectEditors();
  if (editors == nullptr) return;
  records::EndOfSongArgs args = DialogArgs();
  if (editors->RunEndOfSongDlg(args) == 1) ApplyDialogArgs(args);
}

void EndOfSong::EditObject(int /*command*/) { LButtonDblClk(); }

void EndOfSong::SetIgnore(bool value) { SetFlag(ignore, value); }
void EndOfSong::SetTreatAsPart(bool value) { SetFlag(treatAsPart, value); }
void EndOfSong::SetTreatAsEnd(bool value) { SetFlag(treatAsEnd, value); }
void EndOfSong::SetJustify(bool value) { SetFlag(justify, value); }

void EndOfSong::SetFlag(bool& flag, bool value) {
  if (IsLockedByTrack() || flag == value) return;
  // The snapshot is a clone of the present state, so it has to be taken before the flag is
  // overwritten.
  BuildUndoObject();
  flag = value;
  AnnounceChanged();
}

}  // namespace qv
