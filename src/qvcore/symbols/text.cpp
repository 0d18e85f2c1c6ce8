/*
 * Shows a line of text at a fixed point of the page and fills in its "&" codes each time it is
 * measured or drawn, so the stored text keeps the codes. Display objects are made only for a page
 * that the page choice admits. Measuring and drawing expand the text in the same way, which keeps
 * the outline in step with what is drawn. Start and Finish carry a drag, and Incorporate settles
 * the page before the song receives a new text.
 */
#include "qvcore/symbols/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "common/log.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

namespace {

constexpr int kNoPitch = -1;
constexpr std::string_view kAddText = "Add Text";

}  // namespace

void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
  // An empty pattern is found at every position, so the loop below would not end.
  if (pattern.empty()) return;
  // Resuming behind the inserted text keeps a replacement that contains its own pattern, such as a
  // title with "&t" in it, from being replaced without end.
  for (auto at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + replacement.size())) {
    text.replace(at, pattern.size(), replacement);
  }
}

// The base gets no tick and no pitch, because the place of the text is `where_` alone.
Text::Text(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, std::weak_ptr<Track> track, geom::Point<int> where,
           int onPages, std::string text, const SharedFont& font, int alignment)
    : LyricImpl(context, std::move(song), notifier, undoManager, std::move(track), {}, kNoTick,
                kNoPitch, 0, static_cast<int>(ObjectType::Text), std::move(text), font, alignment),
      where_(where),
      onPages_(onPages) {}

int Text::GetListType() const { return static_cast<int>(ListType::Text); }
int Text::GetObjectClass() const { return static_cast<int>(ObjectClass::Text); }
std::string Text::GetClassName() const { return "Text"; }
std::string Text::GetTypeName() const { return "Text"; }
void Text::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int Text::GetDrawOrder() const { return 51; }
bool Text::IsText() const { return true; }
std::shared_ptr<IUndoable> Text::Clone() const { return std::make_shared<Text>(*this); }

std::map<std::string, std::string> Text::GetProperties() const {
  auto properties = LyricImpl::GetProperties();
  properties.emplace("where", fmt::format("({}, {})", where_.x, where_.y));
  properties.emplace("onPages", fmt::format("{}", onPages_));
  return properties;
}

void Text::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  // Without the song nothing is copied or marked as restored.
  if (!LockSong(kUnableToLockSong)) return;
  if (auto other = std::dynamic_pointer_cast<Text>(snapshot)) CopyFrom(*other);
  MarkRestored();
}

void Text::CopyFrom(const IPersistable& source) {
  LyricImpl::CopyFrom(source);
  // The source must be a Text; the cast to a reference throws std::bad_cast for anything else.
  const auto& other = dynamic_cast<const Text&>(source);
  where_ = other.where_;
  onPages_ = other.onPages_;
}

void Text::SetWhere(geom::Point<int> where) { SetValue(where_, where); }

void Text::SetOnPages(int pages) { SetValue(onPages_, pages); }

bool Text::IsOnPage(int page) const {
  switch (onPages_) {
    case onpages::kAllPages:
      return true;
    case onpages::kOddPages:
      return page % 2 == 1;
    case onpages::kEvenPages:
      return page % 2 == 0;
    case onpages::kAllButFirst:
      return page > 1;
    default:
      // A positive choice matches its own page only. The placing value -4 also ends up here and
      // equals no page counted from 1, so such a text shows nowhere until Incorporate replaces it.
      return onPages_ == page;
  }
}

// The number to print, not the one IsOnPage tests: with a start page number of 5, the third page
// prints 7 but still counts as page 3, an odd one. Without a song the plain count is used.
int Text::PageNumber() const {
  const int page = GetContext()->GetCurrentPage();
  const auto song = GetSongLink().lock();
  return song ? song->GetSettings().startPageNumber + page - 1 : page;
}

std::string Text::ExpandFields(std::string text) const {
  const IQVContext& context = *GetContext();
  const std::string title = context.GetSongTitle();
  const std::string composer = context.GetComposer();
  const std::string fileName = context.GetSongFileName().string();
  const std::string page = fmt::format("{}", PageNumber());
  const std::string copyright = context.GetCopyright();
  // The order matters, because each code is replaced throughout the text before the next one is
  // tried. A first user string holding "&p" therefore ends as the page number, while "&1" inside
  // the title stays as written.
  const std::array<std::pair<std::string_view, std::string>, 13> fields{{
      {"&1", context.GetUserString1()},
      {"&2", context.GetUserString2()},
      {"&3", context.GetUserString3()},
      {"&t", title},
      {"&T", title},
      {"&c", composer},
      {"&C", composer},
      {"&f", fileName},
      {"&F", fileName},
      {"&p", page},
      {"&P", page},
      {"&y", copyright},
      {"&Y", copyright},
  }};
  for (const auto& [code, replacement] : fields) ReplaceAll(text, code, replacement);
  // The cut comes after all replacements, so the limit applies to the expanded text and not to the
  // stored one. If byte 256 begins a two-byte character, 255 bytes remain.
  return std::string(StringUtils::Utf8Prefix(text, kMaxExpandedBytes));
}

geom::Rect<int> Text::GetTextExtent() const { return ExtentOf(ExpandFields(GetText())); }

Expected<int> Text::GetX() const { return where_.x; }
Expected<int> Text::GetY(graphics::OutputDeviceType /*device*/) const { return where_.y; }

std::vector<std::shared_ptr<IDisplayable>> Text::CreateDisplayObjects(
    graphics::OutputDeviceType /*device*/) {
  // The current page is read at the call, so the result holds for that page only and has to be
  // made again for another.
  if (!IsOnPage(GetContext()->GetCurrentPage())) return {};
  if (where_.x < 0 || where_.y < 0) return {};
  // The extents are relative to the text's point and are moved onto the page here.
  return {MakeDisplayObject(where_, symboldrawing::Offset(GetExtents(), where_), shared_from_this(),
                            DisplayObjectType::Text, nullptr, -1)};
}

void Text::Draw(gdi::DeviceContext& dc, geom::Point<int> at,
                const std::shared_ptr<IDisplayable>& /*display*/, Tick /*tick*/) const {
  // The stored text is tested, not the expanded one, so a lone code whose value is empty still
  // reaches DrawLine.
  if (!LockSong(kLockSongFailed) || GetText().empty()) return;
  DrawLine(dc, at, ExpandFields(GetText()));
}

void Text::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick /*tick*/) const {
  if (!LockSong(kLockSongFailed) || GetText().empty()) return;
  DrawLine(renderer, at, ExpandFields(GetText()));
}

void Text::Drag(gdi::DeviceContext& dc, bool /*flag*/, const CursorPos& position,
                DisplayObjectType /*kind*/) const {
  symboldrawing::DrawDragOutline(dc, *GetContext(),
                                 symboldrawing::Offset(GetTextExtent(), position.pt));
}

void Text::LButtonDblClk() {
  IObjectEditors* editors = GetContext()->GetObjectEditors();
  // The change is announced only when the editor reports success; without editors nothing happens.
  if (editors && editors->EditText(std::static_pointer_cast<Text>(shared_from_this()))) {
    AnnounceChanged();
  }
}

void Text::EditObject(int /*command*/) { LButtonDblClk(); }

void Text::Start() {
  if (!LockSong(kLockSongFailed) || symboldrawing::IsPlaying(*GetContext())) return;
  pendingMove.Begin();
}

void Text::Finish(const CursorPos& position) {
  // Playback may have begun since Start, so it is tested again and the pending move is given up.
  if (symboldrawing::IsPlaying(*GetContext())) {
    pendingMove.Cancel();
    return;
  }
  const auto paper = GetContext()->GetPageSize().GetPaperSize();
  const auto keepOnPaper = [](int value, int size) { return std::max(0, std::min(value, size)); };
  // Adding the displacement makes it irrelevant where the text was grabbed: from x 100, a press at
  // 340 and a release at 365 give 125. On paper 2000 wide, a result of -15 becomes 0 and 2030
  // becomes 2000.
  const geom::Point<int> moved{
      keepOnPaper(where_.x + position.mousePt.x - position.mouseDownPt.x, paper.width),
      keepOnPaper(where_.y + position.mousePt.y - position.mouseDownPt.y, paper.height)};
  const auto song = GetSongLink().lock();
  // No move is opened without a song, on a locked track or when the point is unchanged. The cancel
  // and the announcement below run in those cases too.
  if (song && !IsLockedByTrack() && moved != where_) {
    pendingMove.Open(*song, GetTypeName());
    SetWhere(moved);
  }
  pendingMove.Cancel();
  AnnounceChanged();
}

void Text::Incorporate(std::shared_ptr<Stave> /*placingStave*/, Tick /*tick*/,
                       int /*displayPosition*/) {
  if (symboldrawing::IsPlaying(*GetContext())) return;
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  // The page is fixed before the song takes the text: -4 becomes the current page, say 3, and any
  // other choice stays as it is.
  SetOnPages(onPages_ == onpages::kPlacingPage ? GetContext()->GetCurrentPage() : onPages_);
  // The operation is started first so that the addition to the list belongs to it.
  song->StartNewOperation(std::string(kAddText), kUndoableOperation);
  song->AddToList(shared_from_this());
}

}  // namespace qv
