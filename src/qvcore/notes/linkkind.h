#pragma once
// The three kinds of chained connector (tie, slur, tuplet) as the member functions that read
// and write an object's left and right link of the kind. Code that treats the kinds alike
// walks kLinkKinds instead of switching over them.

#include <array>
#include <memory>

#include "qvcore/model/itieable.h"

namespace qv {

struct LinkKind {
  using Getter = std::shared_ptr<ITie> (ITieable::*)() const;
  using Setter = void (ITieable::*)(std::shared_ptr<ITie>);

  Getter left;
  Setter setLeft;
  Getter right;
  Setter setRight;
};

inline constexpr LinkKind kTieLinks{&ITieable::GetTieLeft, &ITieable::SetTieLeft,
                                    &ITieable::GetTieRight, &ITieable::SetTieRight};
inline constexpr LinkKind kSlurLinks{&ITieable::GetSlurLeft, &ITieable::SetSlurLeft,
                                     &ITieable::GetSlurRight, &ITieable::SetSlurRight};
inline constexpr LinkKind kTupletLinks{&ITieable::GetTripletLeft, &ITieable::SetTripletLeft,
                                       &ITieable::GetTripletRight, &ITieable::SetTripletRight};

// In the order the note timing examines them.
inline constexpr std::array<LinkKind, 3> kLinkKinds{kTieLinks, kSlurLinks, kTupletLinks};

}  // namespace qv
