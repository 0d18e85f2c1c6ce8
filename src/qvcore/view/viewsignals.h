#pragma once
// The numbered notifier signals and ids the score view sends and listens to.

namespace qv::view {

// Plain signals (INotifier::Notify(int)).
inline constexpr int kStavesChanged = 0;
inline constexpr int kTracksChanged = 1;
inline constexpr int kPaintingStarts = 2;
inline constexpr int kPaintingFinished = 3;
// The point signal that carries the insertion marker's point to the current tool.
inline constexpr int kMarkerPoint = 1;
// The cursor signal that carries the position under the mouse to the status line.
inline constexpr int kCursorLocation = 0;

// The tool every reset returns to.
inline constexpr int kPointerToolId = 1;

}  // namespace qv::view
