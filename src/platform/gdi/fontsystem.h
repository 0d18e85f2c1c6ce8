#pragma once
// The process's font set-up: fontconfig with our aliases ("Arial" and "Times New Roman" to
// the metric-compatible Liberation faces, "Small Fonts" to a small sans), private font folders
// added for this process only, the Pango font map and context used for every text, and the
// music faces loaded once by family. Window thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/gdi/musicface.h"
#include "platform/gdi/ownedhandles.h"
#include "qvcore/foundation/error.h"

namespace qv::gdi {

class FontSystem {
 public:
  [[nodiscard]] static FontSystem& Instance();

  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

  // Adds our aliases to the configuration (the process's own has them from the start).
  [[nodiscard]] static bool AddAliases(FcConfig* config);

  // Adds every font file of the folder for this process only.
  [[nodiscard]] Expected<void> AddPrivateFontDir(const std::filesystem::path& folder);

  // Text layouts are made in this context: unhinted metrics, no hinting. Made at the first
  // call, so that folders added before it cost Pango no second look at the fonts.
  [[nodiscard]] PangoContext* TextContext();
  [[nodiscard]] FT_Library FreeType() const { return library_.get(); }

  // The installed face of exactly this family (ASCII case ignored), loaded once. A missing
  // family is an error, logged the first time it is asked for.
  [[nodiscard]] Expected<std::shared_ptr<const MusicFace>> MusicFaceFor(const std::string& family);

 private:
  FontSystem();
  static void LoadSystemConfiguration();
  void MakeTextContext();
  [[nodiscard]] Expected<std::shared_ptr<const MusicFace>> LoadMusicFace(const std::string& family);

  FtLibraryPtr library_;
  GObjectPtr<PangoFontMap> fontMap_;
  GObjectPtr<PangoContext> context_;
  std::map<std::string, Expected<std::shared_ptr<const MusicFace>>> musicFaces_;
};

}  // namespace qv::gdi
