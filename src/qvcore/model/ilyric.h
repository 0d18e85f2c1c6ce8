#pragma once
// What the song's lyric edits ask of a lyric (object type 12) beyond the music-object base:
// the three setters of the lyrics editor. Each records undo and announces when the value
// differs. qv::Lyric implements it.

#include <cstdint>
#include <string>

#include "qvcore/foundation/logfont.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class ILyric : public MusicObjectImpl {
 public:
  using MusicObjectImpl::MusicObjectImpl;

  virtual void SetAlignment(std::int32_t alignment) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetFont(const LogFont& font) = 0;
};

}  // namespace qv
