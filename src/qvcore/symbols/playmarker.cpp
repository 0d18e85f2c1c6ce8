#include "qvcore/symbols/playmarker.h"

#include "common/log.h"
#include "qvcore/context/iqvcontext.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

PlayMarker::PlayMarker(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                       IUndoManager* undoManager, Tick tick, std::int32_t charCode,
                       int objectType)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1,
                      objectType, ObjectAttributes{}, 0, 0, 0, 0, 0, Links{}, false),
      charCode(charCode) {}

int PlayMarker::GetListType() const { return static_cast<int>(ListType::PlayMarkers); }
int PlayMarker::GetObjectClass() const { return static_cast<int>(ObjectClass::PlayMarker); }
std::string PlayMarker::GetClassName() const { return "PlayMarker"; }
std::string PlayMarker::GetTypeName() const { return "Play Marker"; }
void PlayMarker::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int PlayMarker::GetDrawOrder() const { return 12; }
std::shared_ptr<IUndoable> PlayMarker::Clone() const {
  return std::make_shared<PlayMarker>(*this);
}

void PlayMarker::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<PlayMarker>(snapshot)) CopyFrom(*other);
}

void PlayMarker::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  charCode = dynamic_cast<const PlayMarker&>(source).charCode;
}

std::vector<std::shared_ptr<IDisplayable>> PlayMarker::CreateDisplayObjects(
    graphics::OutputDeviceType) {
  const Layout& layout = GetContext()->GetLayout();
  const auto ruler = layout.GetRulerFromTick(GetTick());
  if (!ruler) return {};
  auto x = ruler->GetXOfTick(GetTick(), RuleMarkType::Bar, Snap::Off);
  if (!x) x = ruler->GetXOfTick(GetTick(), RuleMarkType::AnyLast, Snap::Off);
  if (!x) {
    QV_LOG_ERROR("CreateDisplayObjects: {}", x.error());
    return {};
  }
  const geom::Point<int> at{*x, layout.GetRulerTopFromTick(GetTick()) + GetContext()->GetLineGap()};
  return {MakeDisplayObject(at, symboldrawing::Offset(GetExtents(), at), shared_from_this(),
                            DisplayObjectType::PlayMarker, ruler, kNoTick)};
}

}  // namespace qv
