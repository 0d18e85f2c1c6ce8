/*
 * Gathers view settings from the control flags, the song and the configuration, supplying a
 * default where the song or the configuration is not there.
 */
#include "qvcore/view/viewsettings.h"

#include <stdexcept>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

constexpr int kDefaultMinTrackerInterval = 60;

}  // namespace

MusicFontFaces MusicFontFacesOf(const ControlFlags& flags, const ISong* song) {
  // Without a song, a SongSettings built over a null Config supplies the size, so no second
  // default is kept here.
  const int graceSize = song != nullptr ? song->GetSettings().graceFontSize
                                        : SongSettings(Config{nullptr}).graceFontSize;
  return {flags.musicFontName, flags.musicFontName2, graceSize};
}

ScrollerSettings ScrollerSettingsOf(const ControlFlags& flags) {
  return {flags.ScrollerUnits, flags.ScrollerLine, flags.ScrollerUseTrackMode};
}

int MinTrackerIntervalOf(const IQVContext& context) {
  // A runtime_error while fetching or reading the configuration gives the default of 60;
  // exceptions of other kinds pass through.
  try {
    return context.GetConfig()->GetInt32("Play.MinDisplayTrackerTickInterval",
                                         kDefaultMinTrackerInterval);
  } catch (const std::runtime_error&) {
    return kDefaultMinTrackerInterval;
  }
}

// With a limit of 100, page 99 may step on and page 100 may not.
bool BelowPageLimit(int currentPage, const ControlFlags& flags) {
  return currentPage < flags.maxNumPages;
}

}  // namespace qv
