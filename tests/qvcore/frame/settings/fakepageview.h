/*
 * Each override passes its name to Record, which appends it to calls, so a test can compare one
 * ordered list and see missing, extra or swapped calls. Nothing resets the lists, so a test that
 * runs several cases on one instance clears them itself.
 */
#pragma once
// A page view for the navigation and note-entry tests: records each call by name; the page
// scrolls answer as told.

#include <memory>
#include <string>
#include <vector>

#include "qvcore/frame/ipageview.h"

namespace qv::test {

class FakePageView final : public IPageView {
 public:
  struct Marker {
    Tick tick;
    int pitch;
    std::shared_ptr<Stave> stave;
  };

  bool pageDownMoves = true;
  bool pageUpMoves = true;
  std::vector<std::string> calls;
  std::vector<Marker> markers;

  // The comma operator records the call first and then yields the flag, so a scroll that is told
  // not to move still appears in calls.
  bool PageDown() override { return Record("PageDown"), pageDownMoves; }
  bool PageUp() override { return Record("PageUp"), pageUpMoves; }
  void ScrollToTop() override { Record("ScrollToTop"); }
  void ScrollToBottom() override { Record("ScrollToBottom"); }
  void Zoom100() override { Record("Zoom100"); }
  // The step becomes part of the entry: a step of 2 is recorded as "ZoomOut 2".
  void ZoomOut(int step) override { Record("ZoomOut " + std::to_string(step)); }
  void ZoomPage() override { Record("ZoomPage"); }
  void ZoomPageWidth() override { Record("ZoomPageWidth"); }
  void SetMarkerPosBP(Tick tick, int pitch, const std::shared_ptr<Stave>& stave) override {
    // calls gets only the name here; the arguments go to markers, one entry for each call.
    Record("SetMarkerPosBP");
    markers.push_back({tick, pitch, stave});
  }
  void OnLeftArrow() override { Record("OnLeftArrow"); }
  void OnRightArrow() override { Record("OnRightArrow"); }
  void OnUpArrow() override { Record("OnUpArrow"); }
  void OnDownArrow() override { Record("OnDownArrow"); }
  void MoveMarkerRight() override { Record("MoveMarkerRight"); }
  void MoveMarkerLeft() override { Record("MoveMarkerLeft"); }
  void ClickAtMarker() override { Record("ClickAtMarker"); }
  void SelectPointerTool() override { Record("SelectPointerTool"); }

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace qv::test
