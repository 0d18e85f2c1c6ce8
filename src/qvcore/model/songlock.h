#pragma once
// Locking an object's link to its song, and the texts logged when the song is already gone.

#include <memory>
#include <string_view>

namespace qv {

class ISong;

// The usual text logged when an object's song is gone.
inline constexpr std::string_view kLockSongFailed = "attempting to lock song";
// The text the undo, insertion and look-up paths log instead.
inline constexpr std::string_view kUnableToLockSong = "unable to lock song.";

// The song, or null after logging failureText as an error.
[[nodiscard]] std::shared_ptr<ISong> LockSongOrLog(const std::weak_ptr<ISong>& song,
                                                   std::string_view failureText = kLockSongFailed);

}  // namespace qv
