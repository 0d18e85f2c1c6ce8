#pragma once
// Cairo compresses every PDF stream at zlib's default level, which it offers no way to
// change. The process's deflateInit_ gives Cairo's default-level streams the level below:
// a page of a score is mostly numbers and glyph codes repeated, and a faster level keeps
// nearly all of the default's gain. Every other caller gets the level it asked for.

namespace qv::gdi {

// The zlib level of Cairo's streams.
constexpr int kPageCompressionLevel = 4;

// Called where pages are written, so that the faster deflateInit_ is linked into the program.
void UseScoreCompressionLevel();

}  // namespace qv::gdi
