#pragma once
// The program's heap policy, set once at start-up before any song is read.

namespace qv {

// Large blocks (a song's index arrays, a reader's tables) come from the heap instead of
// separate mappings, and up to 64 MB of freed heap, and as much again of the block pools'
// emptied slabs (a closed song's notes and list nodes), is kept for the next song rather than
// given back to the system at once: otherwise every import of a few thousand notes faults its
// memory in afresh, page by page.
void KeepFreedHeapForReuse();

}  // namespace qv
