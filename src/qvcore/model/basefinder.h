#pragma once
// The base of walkers that keep a position in one of the song's ordered lists between calls.

#include <gsl/pointers>

#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class IQVContext;

class BaseFinder {
 public:
  // The list must outlive the finder; the walk starts at its first element.
  BaseFinder(gsl::not_null<IQVContext*> context, gsl::not_null<const OrderedObjectList*> list,
             bool flag);
  BaseFinder(const BaseFinder&) = delete;
  BaseFinder& operator=(const BaseFinder&) = delete;
  virtual ~BaseFinder() = default;

  // Back to the first element of the list the kind walks.
  virtual void Restart() = 0;
  // Whether the current song opens with a key signature at tick 0.
  [[nodiscard]] virtual bool HasInitialKeySig() const = 0;

  [[nodiscard]] OrderedObjectList::const_iterator GetPosition() const { return position_; }
  [[nodiscard]] bool GetFlag() const { return flag_; }

 protected:
  [[nodiscard]] IQVContext* Context() const { return context_; }
  void SetList(gsl::not_null<const OrderedObjectList*> list);

 private:
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<const OrderedObjectList*> list_;
  OrderedObjectList::const_iterator position_;
  bool flag_;
};

}  // namespace qv
