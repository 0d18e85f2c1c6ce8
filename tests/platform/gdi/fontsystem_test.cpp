// The font set-up loads the system's fontconfig configuration its own way: every request must
// find the same font files, in the same order of fallback, as fontconfig's own first look-up.

#include "platform/gdi/fontsystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawingfixture.h"
#include "platform/gdi/ownedhandles.h"

namespace qv::gdi {
namespace {

// A request as the matcher sees it; the language steers the fallback order towards fonts that
// cover it.
struct FontRequest {
  const char* family;
  int weight;
  int slant;
  const char* language;  // empty for none
};

// The files fontconfig offers for the request, best first, with their face index.
std::vector<std::string> SortedFiles(FcConfig* config, const FontRequest& request) {
  FcPatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.weight);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.slant);
  // Without a language, FcDefaultSubstitute below fills in the default one, the same for both
  // configurations.
  if (*request.language != '\0') {
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(request.language));
  }
  // Both substitutions must come before the sort: the first applies the configuration's rules and
  // aliases, the second fills in properties the request leaves open.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // FcTrue trims fonts that add no characters to those ahead of them. The set belongs to the
  // caller and is destroyed below.
  FcFontSet* sorted = FcFontSort(config, pattern.get(), FcTrue, nullptr, &result);
  std::vector<std::string> files;
  for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    // The string still belongs to the pattern, so it is copied before the set goes. The index
    // tells apart the faces of one collection file.
    FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file);
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    files.push_back(std::string(file != nullptr ? reinterpret_cast<const char*>(file) : "?") + "#" +
                    std::to_string(index));
  }
  if (sorted != nullptr) FcFontSetDestroy(sorted);
  return files;
}

// Builds a second configuration with fontconfig's own loader, brings it level with the program's
// by adding the same aliases and font folder, and compares the sorted lists request by request.
TEST(FontSystemConfiguration, FindsTheFilesOfFontconfigsOwnLookUp) {
  // Registration comes first, so that the current configuration is the one the font system has set
  // up.
  testing::RegisterProgramFonts();
  FcConfig* loaded = FcConfigGetCurrent();
  const FcConfigPtr reference(FcInitLoadConfigAndFonts());
  ASSERT_NE(reference, nullptr);
  ASSERT_TRUE(FontSystem::AddAliases(reference.get()));
  ASSERT_TRUE(FcConfigAppFontAddDir(
      reference.get(), reinterpret_cast<const FcChar8*>(testing::FontFolder().c_str())));

  constexpr int kRegular = FC_WEIGHT_REGULAR;
  constexpr int kBold = FC_WEIGHT_BOLD;
  constexpr int kRoman = FC_SLANT_ROMAN;
  constexpr int kItalic = FC_SLANT_ITALIC;
  // Named families, generic ones with a language, a family nobody has and the music face may each
  // take a different way through the rules and the fallback.
  const FontRequest requests[] = {
      {"Times New Roman", kRegular, kRoman, ""},
      {"Arial", kBold, kItalic, ""},
      {"Liberation Serif", kRegular, kRoman, ""},
      {"Liberation Sans", kBold, kItalic, ""},
      {"Times", kRegular, kItalic, ""},
      {"Helvetica", kBold, kRoman, ""},
      {"Courier", kRegular, kRoman, ""},
      {"serif", kRegular, kRoman, "ja"},
      {"sans-serif", kBold, kRoman, "ru"},
      {"monospace", kRegular, kItalic, "he"},
      {"A Family Nobody Has", kRegular, kRoman, ""},
      {"QVW Symbols", kRegular, kRoman, ""},
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(std::string(request.family) + " " + request.language);
    const auto expected = SortedFiles(reference.get(), request);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(SortedFiles(loaded, request), expected);
  }
}

}  // namespace
}  // namespace qv::gdi
