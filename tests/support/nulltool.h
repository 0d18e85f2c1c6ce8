/*
 * Gives a concrete IMusicTool whose methods return fixed answers or have empty bodies, so a
 * derived tool overrides just the calls it wants to observe. The id is the sole state and no call
 * changes it, so the calls may come in any order.
 */
#pragma once
// A tool that answers its id, shows the cross cursor and handles no input: the base of tools
// that record the calls they get.

#include <memory>
#include <string>

#include "qvcore/view/imusictool.h"

namespace qv::test {

// Each method is marked override, so a signature changed in IMusicTool stops the build here
// instead of leaving a stub that is no longer reached through the interface.
class NullTool : public IMusicTool {
 public:
  explicit NullTool(int id) : id_(id) {}

  [[nodiscard]] int GetToolId() const override { return id_; }
  bool LButtonDown(DC&, Point, Keys) override { return false; }
  bool LButtonUp(DC&, Point, Keys) override { return false; }
  bool LButtonDblClk(DC&, Point, Keys) override { return false; }
  bool RButtonDown(DC&, Point, Keys) override { return false; }
  bool RButtonUp(DC&, Point, Keys) override { return false; }
  bool RButtonDblClk(DC&, Point, Keys) override { return false; }
  bool MouseMove(DC&, Point, Keys) override { return false; }
  void CreateCursor() override {}
  [[nodiscard]] ToolCursor GetCursor() const override { return ToolCursor::Cross; }
  [[nodiscard]] bool IsUserCursorShown() const override { return false; }
  void HideUserCursor(DC&) override {}
  void InitSavedBackground() override {}
  // Null here and in GetDragDisplayObject agrees with IsDragging returning false; a derived tool
  // that reports a drag has to keep the three consistent.
  [[nodiscard]] std::shared_ptr<MusicObjectImpl> GetDragObject() const override { return nullptr; }
  [[nodiscard]] bool IsDragging() const override { return false; }
  void PrepareNewObject(const std::shared_ptr<MusicObjectImpl>&) override {}
  void CancelEdit() override {}
  void EditNext() override {}
  void EditPrevious() override {}
  void AcceptEdit() override {}
  [[nodiscard]] std::shared_ptr<IDisplayable> GetDragDisplayObject() const override {
    return nullptr;
  }
  [[nodiscard]] play::SharedMidiOutHandle* GetNotePreview() const override { return nullptr; }
  // The handle comes by value and is released unused, so GetNotePreview stays null even after a
  // set.
  void SetNotePreview(std::shared_ptr<play::SharedMidiOutHandle>) override {}
  void ResetNotePreview() override {}
  void OnPageScroll(const std::string&) override {}
  void UpdateUserCursor(const int&) override {}
  void OnMarkerPosition(const Point&) override {}
  void OnChar(std::string) override {}

 private:
  // Derived tools pass it through the constructor and read it with GetToolId.
  int id_;
};

}  // namespace qv::test
