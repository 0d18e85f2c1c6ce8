#pragma once
// The program's heap policy, set once at start-up before any song is read.

#include <cstddef>

namespace qv {

// Large blocks (a song's index arrays, a reader's tables) come from the heap instead of
// separate mappings, and up to 64 MB of freed heap, and as much again of the block pools'
// emptied slabs (a closed song's notes and list nodes), is kept for the next song rather than
// given back to the system at once: otherwise every import of a few thousand notes faults its
// memory in afresh, page by page.
void KeepFreedHeapForReuse();

// Asks the system to back a large block not touched yet with huge pages where it can: its first
// writes then fault in a few pages instead of one every 4 KB (a copy's bytes are megabytes).
// Advice only; a block smaller than a huge page is left alone.
void AdviseHugePages(void* block, std::size_t bytes) noexcept;

}  // namespace qv
