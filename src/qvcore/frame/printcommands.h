#pragma once
// Printing the score through the toolkit's print dialog (printer or PDF file), printing every
// colour in black, the current font, and aborting a page output in progress. The printout
// draws the pages; these commands set it up. Window thread only.

#include <string>

#include "qvcore/foundation/logfont.h"
#include "qvcore/frame/editcommandservices.h"

namespace qv {

class CommandRouter;
struct CommandState;
class Printout;

class PrintCommands {
 public:
  class IDialogs {
   public:
    virtual ~IDialogs() = default;
    // The print dialog, then the pages chosen there; false when cancelled or failed.
    virtual bool RunPrint(Printout& printout, const std::string& title) = 0;
    // The font dialog opened on the font; true with the choice in it.
    virtual bool ChooseFont(LogFont& font) = 0;
  };

  // Without dialogs, printing and the font command do nothing.
  PrintCommands(EditCommandServices services, IDialogs* dialogs);

  void Register(CommandRouter& router);

  void CMPrint();
  void CMPrintBlackAndWhite();
  void CEPrintBlackAndWhite(CommandState& state) const;
  void CMCurrentFont();
  // What the copying box's Cancel asks: the page output in progress stops at its next check.
  void WMAbortPrint();

 private:
  EditCommandServices services_;
  IDialogs* dialogs_;
};

}  // namespace qv
