#include "qvcore/events/customspace.h"

#include <fmt/format.h>

#include <cstdlib>

#include "qvcore/foundation/objectcodes.h"

namespace qv {

CustomSpace::CustomSpace(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                         IUndoManager* undoManager, std::weak_ptr<Stave> stave, Tick tick,
                         int factor, bool isRelative, int appliesTo)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, std::move(stave), tick,
                      -1, static_cast<int>(ObjectType::Space), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      factor(factor),
      isRelative(isRelative),
      appliesTo(appliesTo) {}

int CustomSpace::GetListType() const { return static_cast<int>(ListType::Globals); }
int CustomSpace::GetObjectClass() const { return static_cast<int>(ObjectClass::CustomSpace); }
std::string CustomSpace::GetClassName() const { return "CustomSpace"; }
std::string CustomSpace::GetTypeName() const { return "Custom Space"; }

std::string CustomSpace::AppliesToText(int appliesTo) {
  if (appliesTo == static_cast<int>(AppliesTo::EndOfBar)) return "EndOfBar";
  if (appliesTo == static_cast<int>(AppliesTo::EndOfLine)) return "EndOfLine";
  return "EndOfSong";
}

std::map<std::string, std::string> CustomSpace::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("factor", fmt::format("{}", factor));
  properties.emplace("isRelative", isRelative ? "1" : "0");
  properties.emplace("appliesTo", AppliesToText(appliesTo));
  return properties;
}

void CustomSpace::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
std::shared_ptr<IUndoable> CustomSpace::Clone() const {
  return std::make_shared<CustomSpace>(*this);
}

void CustomSpace::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<CustomSpace>(snapshot)) CopyFrom(*other);
}

void CustomSpace::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const CustomSpace&>(source);
  factor = other.factor;
  isRelative = other.isRelative;
  appliesTo = other.appliesTo;
}

int CustomSpace::WidthFor(int baseWidth) const {
  if (!isRelative) return factor;
  const long product = static_cast<long>(baseWidth) * factor;
  const long rounded = (std::labs(product) + 50) / 100;
  return static_cast<int>(product < 0 ? -rounded : rounded);
}

template <typename T>
void CustomSpace::Store(T& field, T value) {
  if (IsLockedByTrack() || field == value) return;
  BuildUndoObject();
  field = value;
  AnnounceChanged();
}

void CustomSpace::SetFactor(int value) { Store(factor, value < 1 ? 0 : value); }
void CustomSpace::SetIsRelative(bool value) { Store(isRelative, value); }
void CustomSpace::SetAppliesTo(int value) { Store(appliesTo, value); }

}  // namespace qv
