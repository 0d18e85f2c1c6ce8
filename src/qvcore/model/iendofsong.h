#pragma once
// What the model reads of an end-of-song marker: how the layout and the song's end treat it.

namespace qv {

class IEndOfSong {
 public:
  virtual ~IEndOfSong() = default;

  [[nodiscard]] virtual bool IsTreatAsPart() const = 0;
  [[nodiscard]] virtual bool IsTreatAsEnd() const = 0;
  [[nodiscard]] virtual bool IsJustify() const = 0;
};

}  // namespace qv
