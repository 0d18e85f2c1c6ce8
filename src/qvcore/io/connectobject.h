#pragma once
// A connector read from a score file while its notes are still to come: the link number the
// notes name it by, the connector itself and which of its two ends a note has taken. The
// connector joins the song only when the first note names it.

#include <cstdint>
#include <memory>

namespace qv {

class MusicObjectImpl;

class ConnectObject {
 public:
  ConnectObject(int linkNumber, std::shared_ptr<MusicObjectImpl> connector)
      : linkNumber_(linkNumber), connector_(std::move(connector)) {}

  [[nodiscard]] int GetLinkNumber() const { return linkNumber_; }
  [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetConnector() const { return connector_; }
  // A note took the connector as its right link: the connector starts there (for a beam:
  // its first note joined it).
  [[nodiscard]] bool IsStartTaken() const { return startTaken_; }
  // A note took it as its left link: the connector ends there.
  [[nodiscard]] bool IsEndTaken() const { return endTaken_; }
  [[nodiscard]] bool IsInSong() const { return startTaken_ || endTaken_; }
  void TakeStart() { startTaken_ = true; }
  void TakeEnd() { endTaken_ = true; }

 private:
  int linkNumber_;
  std::shared_ptr<MusicObjectImpl> connector_;
  bool startTaken_ = false;
  bool endTaken_ = false;
};

}  // namespace qv
