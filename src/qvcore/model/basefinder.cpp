/*
 * Keeps list and position in step: SetList also moves the position to the new list's start, so no
 * iterator into the former list remains.
 */
#include "qvcore/model/basefinder.h"

namespace qv {

BaseFinder::BaseFinder(gsl::not_null<IQVContext*> context,
                       gsl::not_null<const OrderedObjectList*> list, bool flag)
    : context_(context), list_(list), position_(list->begin()), flag_(flag) {}

void BaseFinder::SetList(gsl::not_null<const OrderedObjectList*> list) {
  list_ = list;
  position_ = list->begin();
}

}  // namespace qv
