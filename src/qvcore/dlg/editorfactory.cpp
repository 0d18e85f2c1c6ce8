/*
 * Turns an object type code into a new editor by searching a constant table that pairs types with
 * functions constructing the matching class. The factory hands the same three pointers to
 * whichever editor it makes, so they must stay valid for as long as Create may be called.
 */
#include "qvcore/dlg/editorfactory.h"

#include "qvcore/dlg/channelpressureeditor.h"
#include "qvcore/dlg/customspaceeditor.h"
#include "qvcore/dlg/eventeditor.h"
#include "qvcore/dlg/multibarrestregioneditor.h"
#include "qvcore/dlg/pitchwheeleditor.h"
#include "qvcore/dlg/repeatcontinueeditor.h"
#include "qvcore/dlg/repeatregioneditor.h"
#include "qvcore/dlg/sysexeditor.h"
#include "qvcore/dlg/tempoeditor.h"
#include "qvcore/dlg/timesigeditor.h"
#include "qvcore/dlg/tripleteditor.h"
#include "qvcore/foundation/objectcodes.h"

namespace qv::dlg {
namespace {

using Maker = std::unique_ptr<IEditor> (*)(gsl::not_null<IEditorDialogs*>,
                                           gsl::not_null<IQVContext*>, gsl::not_null<INotifier*>);

// Each instantiation has the signature of Maker, which lets different classes share one table. A
// class must be constructible from these three pointers and convert to IEditor, or its row does
// not compile.
template <typename Editor>
std::unique_ptr<IEditor> Make(gsl::not_null<IEditorDialogs*> dialogs,
                              gsl::not_null<IQVContext*> context,
                              gsl::not_null<INotifier*> notifier) {
  return std::make_unique<Editor>(dialogs, context, notifier);
}

struct EditorRow {
  ObjectType type;
  Maker make;
};

// A new type needs a row here and the include of its editor. The first match wins, so a second row
// for the same type would never be reached.
constexpr EditorRow kEditors[] = {
    {ObjectType::TimeSig, Make<TimeSigEditor>},
    {ObjectType::Tempo, Make<TempoEditor>},
    {ObjectType::Event, Make<EventEditor>},
    {ObjectType::ChannelPressure, Make<ChannelPressureEditor>},
    {ObjectType::PitchWheel, Make<PitchWheelEditor>},
    {ObjectType::SysEx, Make<SysExEditor>},
    {ObjectType::Triplet, Make<TripletEditor>},
    {ObjectType::RepeatRegion, Make<RepeatRegionEditor>},
    {ObjectType::RepeatContinue, Make<RepeatContinueEditor>},
    {ObjectType::Space, Make<CustomSpaceEditor>},
    {ObjectType::MultiBarRest, Make<MultiBarRestRegionEditor>},
};

}  // namespace

EditorFactory::EditorFactory(gsl::not_null<IEditorDialogs*> dialogs,
                             gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier)
    : dialogs_(dialogs), context_(context), notifier_(notifier) {}

std::unique_ptr<IEditor> EditorFactory::Create(int objectType) const {
  for (const EditorRow& row : kEditors) {
    // The code arrives as a plain int, so the enum is cast for the comparison and an unknown
    // number simply matches no row.
    if (static_cast<int>(row.type) == objectType) return row.make(dialogs_, context_, notifier_);
  }
  return nullptr;
}

}  // namespace qv::dlg
