#pragma once
// Beams never cross systems: a note that lies on another system than the last note of its
// beam leaves the beam, the notes that leave are beamed again among themselves on each system
// where two or more lie, and a beam left with fewer than two notes is dissolved. This runs
// where the song is loaded or edited and after Auto Layout, as undoable edits of the running
// operation; drawing never changes a beam. Window thread only.

namespace qv {

class Beam;
class IQVContext;
class ISong;
class Layout;

namespace bl::BeamSystems {

// Against the systems the layout holds now; a note whose tick no system holds stays.
// Whether a note left the beam.
bool KeepOnOneSystem(Beam& beam, const Layout& layout);
// Every beam of the song; the number of beams that lost notes.
int KeepAllOnOneSystem(ISong& song, const Layout& layout);
// After a song is read or merged: the screen pages are laid out as far as the last beamed
// note, so that the layout holds their systems, and every beam is kept on one system.
int LayOutAndKeepAllOnOneSystem(IQVContext& context);

}  // namespace bl::BeamSystems
}  // namespace qv
