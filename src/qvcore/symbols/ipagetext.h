#pragma once
// What a merge asks of a text placed on a page: the page it shows on (0: every page).

namespace qv {

class IPageText {
 public:
  [[nodiscard]] virtual int GetOnPages() const = 0;
  // The setter pattern: undo snapshot and announcement when the value changes.
  virtual void SetOnPages(int page) = 0;

 protected:
  ~IPageText() = default;
};

}  // namespace qv
