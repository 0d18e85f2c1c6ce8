/*
 * Joins the product name, a separator picked by the reason, and the shortened song name into the
 * title text.
 */
#include "qvcore/frame/framecaption.h"

#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/stringutils.h"

namespace qv::frame {

std::string FrameCaption(std::string_view productName, const std::filesystem::path& songFileName,
                         std::string_view reason) {
  // A file name that is not UTF-8 reads as Windows-1252.
  const std::string name =
      songFileName.empty() ? "Untitled" : io::NarrowToUtf8(songFileName.string());
  // Only the exact word "edit" gives the edited mark; an unknown reason gets the plain dash.
  const std::string_view separator = reason == "edit" ? " - edited - " : " - ";
  std::string caption(productName);
  caption += separator;
  caption += StringUtils::Abbreviate(name, kCaptionFileNameLength);
  return caption;
}

}  // namespace qv::frame
