#include "gui/frame/toolkitclipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "gui/frame/framehost.h"

namespace qv::gui {
namespace {

constexpr const char* kSvgFormat = "image/svg+xml";
constexpr const char* kPngFormat = "image/png";

wxCustomDataObject* MakeData(const char* format, const std::vector<std::uint8_t>& bytes) {
  auto* data = new wxCustomDataObject(wxDataFormat(format));
  data->SetData(bytes.size(), bytes.data());
  return data;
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
  Pending().Add(MakeData(kClipboardFormatName, bytes), true);
  return true;
}

bool ToolkitClipboard::PutPicture(PagePicture picture) {
  if (picture.svg.empty() || picture.png.empty()) return false;
  Pending().Add(MakeData(kSvgFormat, picture.svg));
  Pending().Add(MakeData(kPngFormat, picture.png));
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
