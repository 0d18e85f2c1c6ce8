#include "qvcore/view/viewsettings.h"

#include <stdexcept>

#include "qvcore/context/iqvcontext.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songsettings.h"

namespace qv {

namespace {

// The values a record read from an empty configuration holds.
const MusicFontFaces kDefaultFaces{"QVW Symbols", "QV3 Symbols2", 50};
constexpr ScrollerSettings kDefaultScroller{{1, 1}, {-2, 2}, true};
constexpr int kDefaultMinTrackerInterval = 60;

}  // namespace

MusicFontFaces MusicFontFacesOf(const ControlFlags* flags, const ISong* song) {
  MusicFontFaces faces = kDefaultFaces;
  if (flags != nullptr) {
    faces.primary = flags->musicFontName;
    faces.secondary = flags->musicFontName2;
  }
  if (song != nullptr) faces.graceSize = song->GetSettings().graceFontSize;
  return faces;
}

ScrollerSettings ScrollerSettingsOf(const ControlFlags* flags) {
  if (flags == nullptr) return kDefaultScroller;
  return {flags->ScrollerUnits, flags->ScrollerLine, flags->ScrollerUseTrackMode};
}

int MinTrackerIntervalOf(const IQVContext& context) {
  try {
    return context.GetConfig()->GetInt32("Play.MinDisplayTrackerTickInterval",
                                         kDefaultMinTrackerInterval);
  } catch (const std::runtime_error&) {
    return kDefaultMinTrackerInterval;
  }
}

bool BelowPageLimit(int currentPage, const ControlFlags* flags) {
  return flags == nullptr || currentPage < flags->maxNumPages;
}

}  // namespace qv
