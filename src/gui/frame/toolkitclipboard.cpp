/*
 * Moves scores and page pictures between the program and the system clipboard. Between Open and
 * Close the Put methods only collect formats in one pending composite object; Close hands it over
 * in a single step, so the formats are offered together as one clipboard content. Reading bypasses
 * the pending object and asks the clipboard directly.
 */
#include "gui/frame/toolkitclipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/frame/framehost.h"

namespace qv::gui {
namespace {

constexpr const char* kSvgFormat = "image/svg+xml";
constexpr const char* kPngFormat = "image/png";

// Bytes handed to the clipboard as they are, without a copy: a large score's are megabytes.
class HeldBytes final : public wxCustomDataObject {
 public:
  HeldBytes(const char* format, std::vector<std::uint8_t> bytes)
      : wxCustomDataObject(wxDataFormat(format)), bytes_(std::move(bytes)) {}

  size_t GetSize() const override { return bytes_.size(); }
  void* GetData() const override { return bytes_.data(); }

 private:
  // Mutable because the toolkit's const GetData must return a non-const pointer.
  mutable std::vector<std::uint8_t> bytes_;
};

// Bytes taken from the clipboard straight into the vector a paste reads: one copy of the
// toolkit's buffer, however many megabytes it holds.
class ReceivedBytes final : public wxCustomDataObject {
 public:
  explicit ReceivedBytes(const wxDataFormat& format) : wxCustomDataObject(format) {}

  using wxCustomDataObject::SetData;
  // Copies the bytes, since the toolkit's buffer belongs to the caller. The using declaration
  // above keeps the base's other SetData overload visible, which this override would otherwise
  // hide.
  bool SetData(size_t size, const void* data) override {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_ = std::make_shared<const std::vector<std::uint8_t>>(first, first + size);
    return true;
  }
  size_t GetSize() const override { return bytes_ ? bytes_->size() : 0; }
  void* GetData() const override {
    return bytes_ ? const_cast<std::uint8_t*>(bytes_->data()) : nullptr;
  }
  // Leaves the object empty: afterwards GetSize gives 0 and GetData null.
  [[nodiscard]] ScoreBytes Take() { return std::move(bytes_); }

 private:
  ScoreBytes bytes_;
};

// The raw pointer is meant for the composite's Add, which takes ownership.
wxCustomDataObject* MakeData(const char* format, std::vector<std::uint8_t> bytes) {
  return new HeldBytes(format, std::move(bytes));
}

}  // namespace

ToolkitClipboard::ToolkitClipboard() = default;
ToolkitClipboard::~ToolkitClipboard() = default;

// Drops formats left from an earlier round, so they cannot reach the clipboard with the next
// Close.
bool ToolkitClipboard::Open() {
  pending_.reset();
  return wxTheClipboard->Open();
}

bool ToolkitClipboard::Close() {
  bool handed = true;
  // Must come before the clipboard is closed, as it accepts data only while open. It takes
  // ownership of the released object. With nothing pending the current content stays and Close
  // returns true.
  if (pending_) handed = wxTheClipboard->SetData(pending_.release());
  wxTheClipboard->Close();
  return handed;
}

void ToolkitClipboard::Empty() {
  pending_.reset();
  wxTheClipboard->Clear();
}

wxDataObjectComposite& ToolkitClipboard::Pending() {
  if (!pending_) pending_ = std::make_unique<wxDataObjectComposite>();
  return *pending_;
}

bool ToolkitClipboard::PutScore(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return false;
  // The true marks the score as the composite's preferred format.
  Pending().Add(MakeData(kClipboardFormatName, std::move(bytes)), true);
  return true;
}

bool ToolkitClipboard::PutPicture(PagePicture picture) {
  // Both pictures are checked before either is added, so a missing one leaves the pending formats
  // unchanged.
  if (picture.svg.empty() || picture.png.empty()) return false;
  Pending().Add(MakeData(kSvgFormat, std::move(picture.svg)));
  Pending().Add(MakeData(kPngFormat, std::move(picture.png)));
  return true;
}

// Needs the clipboard open. Null means that the format is absent, the transfer failed or it
// brought zero bytes, so a non-null result holds at least one byte.
ScoreBytes ToolkitClipboard::GetScore() {
  const wxDataFormat format(kClipboardFormatName);
  if (!wxTheClipboard->IsSupported(format)) return nullptr;
  ReceivedBytes data(format);
  if (!wxTheClipboard->GetData(data) || data.GetSize() == 0) return nullptr;
  return data.Take();
}

}  // namespace qv::gui
