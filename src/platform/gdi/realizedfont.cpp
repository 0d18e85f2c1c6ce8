/*
 * Chooses the kind of font by character set alone: symbol fonts become music fonts, the rest text
 * fonts. A failure in making either is passed on, and success is handed out as the shared base
 * type.
 */
#include "platform/gdi/realizedfont.h"

#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/musicfont.h"
#include "platform/gdi/textfont.h"

namespace qv::gdi {

Expected<std::shared_ptr<const RealizedFont>> RealizeFont(const LogFont& font, int deviceHeight) {
  if (font.charSet == SYMBOL_CHARSET) {
    auto music = MusicFont::Make(font, deviceHeight);
    if (!music) return std::unexpected(music.error());
    return std::shared_ptr<const RealizedFont>(std::move(*music));
  }
  auto text = TextFont::Make(font, deviceHeight);
  if (!text) return std::unexpected(text.error());
  return std::shared_ptr<const RealizedFont>(std::move(*text));
}

}  // namespace qv::gdi
