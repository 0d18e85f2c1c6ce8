#pragma once
// Everything a device context keeps between calls and SaveDC/RestoreDC put aside and back.

#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "platform/gdi/mapping.h"
#include "qvcore/foundation/geometry.h"

namespace qv::gdi {

struct DcState {
  explicit DcState(int dpiX, int dpiY) : mapping(dpiX, dpiY) {}

  GdiHandle pen = GetStockObject(BLACK_PEN);
  GdiHandle brush = GetStockObject(WHITE_BRUSH);
  GdiHandle font = GetStockObject(SYSTEM_FONT);
  ColorRef textColour = Rgb(0, 0, 0);
  ColorRef bkColour = Rgb(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  unsigned textAlign = TA_TOP | TA_LEFT;
  int graphicsMode = GM_COMPATIBLE;
  int justificationExtra = 0;
  int justificationBreaks = 0;
  Mapping mapping;
  geom::Point<int> currentPoint;
};

}  // namespace qv::gdi
