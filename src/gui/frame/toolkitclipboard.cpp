#include "gui/frame/toolkitclipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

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
  mutable std::vector<std::uint8_t> bytes_;
};

wxCustomDataObject* MakeData(const char* format, std::vector<std::uint8_t> bytes) {
  return new HeldBytes(format, std::move(bytes));
}

}  // namespace

ToolkitClipboard::ToolkitClipboard() = default;
ToolkitClipboard::~ToolkitClipboard() = default;

bool ToolkitClipboard::Open() {
  pending_.reset();
  return wxTheClipboard->Open();
}

bool ToolkitClipboard::Close() {
  bool handed = true;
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
  Pending().Add(MakeData(kClipboardFormatName, std::move(bytes)), true);
  return true;
}

bool ToolkitClipboard::PutPicture(PagePicture picture) {
  if (picture.svg.empty() || picture.png.empty()) return false;
  Pending().Add(MakeData(kSvgFormat, std::move(picture.svg)));
  Pending().Add(MakeData(kPngFormat, std::move(picture.png)));
  return true;
}

std::optional<std::vector<std::uint8_t>> ToolkitClipboard::GetScore() {
  const wxDataFormat format(kClipboardFormatName);
  if (!wxTheClipboard->IsSupported(format)) return std::nullopt;
  wxCustomDataObject data(format);
  if (!wxTheClipboard->GetData(data) || data.GetSize() == 0) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(data.GetData());
  return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
}

}  // namespace qv::gui
