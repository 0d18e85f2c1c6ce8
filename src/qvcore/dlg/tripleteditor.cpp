/*
 * Copies a tuplet's number, span and visibility into dialog arguments, runs the dialog on that
 * copy and writes the fields back once both texts have been read as numbers.
 */
#include "qvcore/dlg/tripleteditor.h"

#include <string>

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/model/isong.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/notes/tupletcalculator.h"

namespace qv::dlg {
namespace {

constexpr int kDecimal = 10;

}  // namespace

bool TripletEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto tuplet = std::dynamic_pointer_cast<Triplet>(object);
  if (!tuplet) return false;
  records::TupletArgs args{
      std::to_string(tuplet->GetNumberToShow()),
      std::to_string(TupletCalculator::ShownSpan(*tuplet, Song()->GetCrotchetDuration())),
      tuplet->IsVisible()};
  const Answer answer = Ask(&IEditorDialogs::RunTuplet, args);
  // Unchanged counts as success and any other answer here as failure; neither touches the tuplet.
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  const auto number = ReadInt(args.notes, kDecimal);
  if (!number) return Refuse(number.error());
  const auto span = ReadInt(args.span, kDecimal);
  if (!span) return Refuse(span.error());
  // Both texts are parsed before this, so a refused one leaves no empty operation behind.
  StartOperation("Edit tuplet");
  tuplet->SetNumberToShow(*number);
  tuplet->SetSpan(*span);
  tuplet->SetHidden(!args.visible);
  return true;
}

}  // namespace qv::dlg
