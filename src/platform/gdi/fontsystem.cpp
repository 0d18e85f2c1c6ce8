/*
 * Sets up fontconfig once, in the constructor, and then serves two kinds of font from that one
 * current configuration. Text goes through a Pango font map and context made on demand. Music
 * faces go round Pango: fontconfig finds the file, FreeType opens it, and the result, found or
 * failed, is kept under the lower-cased family name. Adding a private folder changes the shared
 * configuration, so it also tells Pango and forgets the failed music look-ups.
 */
#include "platform/gdi/fontsystem.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "common/log.h"

namespace qv::gdi {

namespace {

// The "same" binding gives the replacement the strength of the name asked for, so it is not
// outranked as a weak default would be. Families inside one prefer are tried in the order written.
constexpr std::string_view kAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>Arial</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>Times New Roman</family><prefer><family>Liberation Serif</family></prefer></alias>
  <alias binding="same"><family>Courier New</family><prefer><family>Liberation Mono</family></prefer></alias>
  <alias binding="same"><family>Small Fonts</family><prefer><family>DejaVu Sans Condensed</family><family>DejaVu Sans</family><family>Liberation Sans</family></prefer></alias>
</fontconfig>
)";

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The character goes in as unsigned because tolower is undefined for negative values, which the
  // bytes of a UTF-8 name can be where char is signed.
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// A pattern may list several names for one family, so each is tried until the index runs out. The
// wanted name must already be lower-case, as only the pattern's side is lowered here.
bool HasFamily(FcPattern* pattern, const std::string& wanted) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (Lower(reinterpret_cast<const char*>(family)) == wanted) return true;
  }
  return false;
}

bool HasCacheFolder(FcConfig* config) {
  const FcStrListPtr folders(FcConfigGetCacheDirs(config));
  return folders && FcStrListNext(folders.get()) != nullptr;
}

// With hinting off, glyph shapes and advances are not fitted to the pixel grid, so text widths
// scale evenly with size.
CairoFontOptionsPtr UnhintedOptions() {
  CairoFontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  return options;
}

}  // namespace

FontSystem& FontSystem::Instance() {
  static FontSystem instance;
  return instance;
}

FontSystem::FontSystem() {
  FT_Library library = nullptr;
  // On failure library_ stays null, and LoadMusicFace then refuses every family.
  if (FT_Init_FreeType(&library) == 0) library_.reset(library);
  LoadSystemConfiguration();
  if (!AddAliases(FcConfigGetCurrent())) QV_LOG_ERROR("font aliases could not be loaded");
}

// What fontconfig's own first look-up loads, less the templates of rules that are not in
// force, which it parses only to list them (most of its start-up). A configuration it would
// repair (none found, no cache folder) is left to fontconfig.
void FontSystem::LoadSystemConfiguration() {
  const FcConfigPtr config(FcConfigCreate());
  if (!config || !FcConfigParseAndLoad(config.get(), nullptr, FcTrue) ||
      !HasCacheFolder(config.get()) || !FcConfigBuildFonts(config.get()) ||
      !FcConfigSetCurrent(config.get())) {
    // Reached when any step above fails; the call is made for its effect, as it has fontconfig
    // load its own configuration if none is current.
    FcConfigGetCurrent();
  }
  // Fonts installed while the program runs are found at its next start: fontconfig would
  // otherwise load its configuration again on some later call and free the one the text font
  // map and the toolkit's font threads are matching in.
  FcConfigSetRescanInterval(nullptr, 0);
}

PangoContext* FontSystem::TextContext() {
  if (!context_) MakeTextContext();
  return context_.get();
}

// The font map works on fontconfig's current configuration, the one loaded at start-up. Setting
// that configuration on the map again would only list every font family for the map's watchers.
void FontSystem::MakeTextContext() {
  // The FreeType kind of map is built on fontconfig; the PANGO_FC_FONT_MAP cast in
  // AddPrivateFontDir depends on it.
  fontMap_.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
  context_.reset(pango_font_map_create_context(fontMap_.get()));
  pango_cairo_context_set_font_options(context_.get(), UnhintedOptions().get());
  // Pango would otherwise round glyph positions to whole units and undo the unhinted advances.
  pango_context_set_round_glyph_positions(context_.get(), FALSE);
}

bool FontSystem::AddAliases(FcConfig* config) {
  // The parser reads up to a terminating zero, which a string_view does not promise, hence the
  // copy.
  const std::string xml(kAliases);
  return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                        FcTrue) == FcTrue;
}

Expected<void> FontSystem::AddPrivateFontDir(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return std::unexpected(Error::Make("no fonts folder " + folder.string()));
  }
  if (!FcConfigAppFontAddDir(FcConfigGetCurrent(),
                             reinterpret_cast<const FcChar8*>(folder.c_str()))) {
    return std::unexpected(Error::Make("cannot add the fonts of " + folder.string()));
  }
  // Before the first TextContext call there is no map to refresh; afterwards both map and context
  // must drop what they worked out from the old set of fonts.
  if (context_) {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_.get()));
    pango_context_changed(context_.get());
  }
  // A family missing until now may be in the new folder, so failures are looked up again. Loaded
  // faces stay, and callers keep getting the same ones.
  std::erase_if(musicFaces_, [](const auto& entry) { return !entry.second.has_value(); });
  return {};
}

Expected<std::shared_ptr<const MusicFace>> FontSystem::MusicFaceFor(const std::string& family) {
  const std::string key = Lower(family);
  auto found = musicFaces_.find(key);
  // Errors are stored like faces, so a missing family costs one search and one log line however
  // often it is drawn.
  if (found == musicFaces_.end()) {
    auto loaded = LoadMusicFace(family);
    if (!loaded)
      QV_LOG_ERROR("music font '{}' is not installed: {}", family, loaded.error().description);
    found = musicFaces_.emplace(key, std::move(loaded)).first;
  }
  return found->second;
}

Expected<std::shared_ptr<const MusicFace>> FontSystem::LoadMusicFace(const std::string& family) {
  if (family.empty() || !library_) return std::unexpected(Error::Make("no face name"));
  FcConfig* config = FcConfigGetCurrent();
  FcPatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcPatternPtr match(FcFontMatch(config, pattern.get(), &result));
  // FcFontMatch gives the nearest font even when none has the name, so the family is checked.
  // Aliases do not count either: with "Arial" not installed the match may be Liberation Sans,
  // which lacks that name, and the result is an error.
  if (!match || !HasFamily(match.get(), Lower(family))) {
    return std::unexpected(Error::Make("no font of family " + family));
  }
  // The string belongs to the match pattern, so it may be used only while match lives.
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return std::unexpected(Error::Make("no file for family " + family));
  }
  // The index picks a face within a collection file; if the pattern has none, it stays 0, the
  // first face.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  FT_Face face = nullptr;
  if (FT_New_Face(library_.get(), reinterpret_cast<const char*>(file), index, &face) != 0) {
    return std::unexpected(
        Error::Make(fmt::format("cannot open {}", reinterpret_cast<const char*>(file))));
  }
  auto made = MusicFace::Make(FtFacePtr(face), family);
  if (!made) return std::unexpected(made.error());
  return std::make_shared<const MusicFace>(std::move(*made));
}

}  // namespace qv::gdi
