/*
 * Adds to TieImpl what sets a slur apart: its object codes and names, the links it clears and the
 * texts its edits start with.
 */
#include "qvcore/notes/slur.h"

#include <fmt/format.h>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv {
namespace {

constexpr int kSlurEditName = 37;

constexpr ObjectAttributes kPlainAttributes{};

}  // namespace

Slur::Slur(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
           std::shared_ptr<ITieable> end, CurveShape shape)
    : TieImpl<ISlur>(owner, std::move(start), std::move(end), kPlainAttributes, shape,
                     static_cast<int>(ObjectType::Slur)) {}

int Slur::GetObjectClass() const { return static_cast<int>(ObjectClass::Slur); }
std::string Slur::GetClassName() const { return "Slur"; }
std::string Slur::GetTypeName() const { return "Slur"; }
void Slur::Disconnect() { DisconnectLinks(kSlurLinks); }
void Slur::LButtonDblClk() { Flip(fmt::format("Flip {}", GetTypeName())); }
void Slur::Start() { StartEdit(ResourceStrings::GetString(kSlurEditName)); }
// Uses the defaulted copy constructor, so how the clone holds the end notes and shape is decided
// by the copying of TieImpl.
std::shared_ptr<IUndoable> Slur::Clone() const { return std::make_shared<Slur>(*this); }

}  // namespace qv
