/*
 * Puts one question to a list of validators and combines their answers by mode. Each answer is
 * also remembered beside its validator, and the error report is built from those remembered
 * answers, so it describes the latest question asked, whether about typing or about the whole
 * text.
 */
#include "qvcore/dlg/compositevalidator.h"

#include <boost/algorithm/string/join.hpp>

#include "qvcore/dlg/ihaserrorstring.h"

namespace qv::dlg {

CompositeValidator::CompositeValidator(std::vector<std::shared_ptr<Validator>> validators, int mode)
    : mode_(mode) {
  for (auto& validator : validators) entries_.push_back({false, std::move(validator)});
}

template <typename Ask>
bool CompositeValidator::AskAll(Ask ask) {
  bool all = true;
  bool any = false;
  for (Entry& entry : entries_) {
    // Asked before combining, since a short-circuit would leave later parts with an old answer for
    // the report. With no parts, mode all accepts and any other mode refuses.
    entry.lastResult = ask(*entry.validator);
    all = all && entry.lastResult;
    any = any || entry.lastResult;
  }
  return mode_ == kAll ? all : any;
}

bool CompositeValidator::IsValidInput(std::string_view text, bool suppressFill) {
  return AskAll([&](Validator& part) { return part.IsValidInput(text, suppressFill); });
}

bool CompositeValidator::IsValid(std::string_view text) {
  return AskAll([&](Validator& part) { return part.Check(text); });
}

std::vector<std::string> CompositeValidator::ErrorReport() const {
  std::vector<std::string> boxes;
  std::vector<std::string> gathered;
  for (const Entry& entry : entries_) {
    // Entries start as refusing, so a report taken before any question covers every part.
    if (entry.lastResult) continue;
    if (const auto* named = dynamic_cast<const IHasErrorString*>(entry.validator.get())) {
      gathered.push_back(named->GetErrorString());
    } else {
      for (std::string& box : entry.validator->ErrorReport()) boxes.push_back(std::move(box));
    }
  }
  if (!gathered.empty())
    boxes.push_back(boost::algorithm::join(gathered, mode_ == kAll ? " and\n" : " or\n"));
  return boxes;
}

}  // namespace qv::dlg
