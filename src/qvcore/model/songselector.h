#pragma once
// Filling the song's selection: with every music object of the five object lists, or with
// the objects that accept a Select Special request.

namespace qv {

class ISong;
struct SelectCriteria;

class SongSelector {
 public:
  // Replaces the selection with the objects of the note, extras, key-signature, globals and
  // text lists, in that order; staves, tracks and play markers are never selected.
  static void SelectAll(ISong& song);
  // Every object of the note, extras, key-signature and globals lists decides for itself
  // whether it joins the selection.
  static void SelectSpecial(ISong& song, const SelectCriteria& criteria);
};

}  // namespace qv
