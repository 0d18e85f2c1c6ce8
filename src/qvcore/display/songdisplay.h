#pragma once
// The song's part of a page build.

#include "qvcore/services/outputdevicetype.h"

namespace qv {

class IQVContext;
class Song;

// Appends to the context's display list the display objects of the current page's globals,
// then of each track with its texts, then of the play markers.
void AddSongToPage(const Song& song, IQVContext& context, graphics::OutputDeviceType device);

}  // namespace qv
