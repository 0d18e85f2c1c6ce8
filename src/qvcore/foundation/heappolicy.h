#pragma once
// The program's heap policy, set once at start-up before any song is read.

namespace qv {

// Large blocks (a song's index arrays, a reader's tables) come from the heap instead of
// separate mappings, and up to 64 MB of freed heap is kept for the next song rather than
// given back to the system at once: otherwise every import of a few thousand notes faults its
// arrays in afresh, page by page.
void KeepFreedHeapForReuse();

}  // namespace qv
