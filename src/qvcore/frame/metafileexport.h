#pragma once
// The current page as a picture (command 217, Ctrl+W, and the clipboard commands' page
// picture): drawn through the page window and the display list onto the metafile kind of
// device, written as an SVG file or put on the clipboard as SVG and PNG. The "MetaFile.*"
// keys are read afresh on every export and never written. Window thread only.

#include <filesystem>
#include <gsl/pointers>
#include <string>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/frame/editcommandservices.h"
#include "qvcore/frame/iclipboard.h"

namespace qv {

class CommandRouter;

class MetafileExport {
 public:
  MetafileExport(EditCommandServices services, gsl::not_null<IClipboard*> clipboard);

  void Register(CommandRouter& router);

  // Writes the page to "MetaFile.FileName" when "MetaFile.WriteToFile" is set, else puts it
  // on the clipboard.
  void CMWriteMetaFile();
  // Puts the page on the clipboard the caller has opened and emptied; a failure is shown.
  void DoWMF();

  // The picture's size: the paper's when the size method has bit value 2, else the
  // "MetaFile.XSize" by "MetaFile.YSize" millimetres.
  [[nodiscard]] geom::Size<int> PictureMillimetres() const;
  // The page drawn as SVG and PNG at the picture's size.
  [[nodiscard]] Expected<PagePicture> DrawPicture();
  // "qv.svg" in the user's documents folder, else in the program's folder of the user's
  // (never a shared one); empty without either.
  [[nodiscard]] std::filesystem::path DefaultFileName() const;

 private:
  [[nodiscard]] Expected<void> WriteFile(const std::filesystem::path& path);
  void BringScreenBack();
  void ShowError(const std::string& text, const std::string& caption);

  EditCommandServices services_;
  gsl::not_null<IClipboard*> clipboard_;
};

}  // namespace qv
