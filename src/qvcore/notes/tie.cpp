#include "qvcore/notes/tie.h"

#include <fmt/format.h>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv {
namespace {

constexpr int kEditName = 36;
constexpr int kFlipTieName = 375;
constexpr ObjectAttributes kPlainAttributes{};

}  // namespace

Tie::Tie(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
         std::shared_ptr<ITieable> end, CurveShape shape)
    : TieImpl<ITie>(owner, std::move(start), std::move(end), kPlainAttributes, shape,
              static_cast<int>(ObjectType::Tie)) {}

int Tie::GetObjectClass() const { return static_cast<int>(ObjectClass::Tie); }
std::string Tie::GetClassName() const { return "Tie"; }
std::string Tie::GetTypeName() const { return "Tie"; }
void Tie::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
void Tie::Disconnect() { DisconnectLinks(kTieLinks); }
void Tie::LButtonDblClk() { Flip(ResourceStrings::GetString(kFlipTieName)); }
void Tie::Start() { StartEdit(ResourceStrings::GetString(kEditName)); }
std::shared_ptr<IUndoable> Tie::Clone() const { return std::make_shared<Tie>(*this); }

}  // namespace qv
