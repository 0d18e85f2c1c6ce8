#pragma once
// A line of text placed at a point of the page rather than at a tick of a stave: titles,
// headers and footers, page numbers. Codes of two characters starting with "&" are replaced by
// the song's texts and the number of the page being drawn before the text is measured or
// drawn. onPages chooses the pages it shows on: n >= 1 page n, 0 every page, -1 odd pages,
// -2 even pages, -3 every page but the first; -4 is the text tool's "the page it is placed on".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/symbols/ipagetext.h"
#include "qvcore/symbols/lyricimpl.h"
#include "qvcore/symbols/pendingmove.h"

namespace qv {

namespace onpages {
inline constexpr int kAllPages = 0;
inline constexpr int kOddPages = -1;
inline constexpr int kEvenPages = -2;
inline constexpr int kAllButFirst = -3;
inline constexpr int kPlacingPage = -4;
}  // namespace onpages

// Replaces every occurrence of a non-empty pattern, going on after each inserted replacement.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement);

class Text : public LyricImpl, public IPageText {
 public:
  static constexpr std::size_t kMaxExpandedBytes = 256;

  Text(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
       IUndoManager* undoManager, std::weak_ptr<Track> track, geom::Point<int> where, int onPages,
       std::string text, const SharedFont& font, int alignment);
  Text(const Text& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The entries of the text base, "where" as "(x, y)" and "onPages".
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] bool IsText() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  [[nodiscard]] geom::Point<int> GetWhere() const { return where_; }
  void SetWhere(geom::Point<int> where);
  [[nodiscard]] int GetOnPages() const override { return onPages_; }
  void SetOnPages(int pages) override;
  // Whether the text shows on the page (counted from 1).
  [[nodiscard]] bool IsOnPage(int page) const;

  // The song's texts and the page number put in for the codes, cut to 256 bytes at a
  // character boundary.
  [[nodiscard]] std::string ExpandFields(std::string text) const;
  // The rectangle of the expanded text relative to `where`.
  [[nodiscard]] geom::Rect<int> GetTextExtent() const override;

  [[nodiscard]] Expected<int> GetX() const override;
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;
  // One display object of kind Text on the pages it shows on, none at a negative coordinate.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
            const std::shared_ptr<IDisplayable>& display, Tick tick) const override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick tick) const override;
  // The text's outline at the adjusted point, wherever the pointer is.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) const override;

  void LButtonDblClk() override;
  void EditObject(int command) override;
  void Start() override;
  // Moves by the pointer's exact displacement, kept on the paper.
  void Finish(const CursorPos& position) override;
  // Fixes the page (the current one for -4) and files the text under "Add Text".
  void Incorporate(std::shared_ptr<Stave> placingStave, Tick tick, int displayPosition) override;

 private:
  [[nodiscard]] int PageNumber() const;

  geom::Point<int> where_;
  int onPages_;
  PendingMove pendingMove;
};

}  // namespace qv
