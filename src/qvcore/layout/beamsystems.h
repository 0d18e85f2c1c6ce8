#pragma once
// Beams never cross systems (edits/beamsystemedits.h): every beam of a song is kept so where
// the song is loaded and after Auto Layout, as undoable edits of the running operation; drawing
// never changes a beam. Window thread only.

namespace qv {

class IQVContext;
class ISong;
class Layout;

namespace bl::BeamSystems {

// Every beam of the song against the systems the layout holds now (KeepOnOneSystem); the number of
// beams that lost notes.
int KeepAllOnOneSystem(ISong& song, const Layout& layout);
// After a song is read or merged: the screen pages are laid out as far as the last beamed
// note, so that the layout holds their systems, and every beam is kept on one system.
int LayOutAndKeepAllOnOneSystem(IQVContext& context);

}  // namespace bl::BeamSystems
}  // namespace qv
