#pragma once
// The font record of the renderer. Music symbols read only the face and the size; the
// display code makes two, primary and secondary, of size line gap x 5.29.

#include <string>

namespace qv::graphics {

struct FontSpec {
  std::string faceName;  // UTF-8
  float size = 0.0F;     // logical units
  bool bold = false;
  bool italic = false;
  bool symbolCharset = false;

  bool operator==(const FontSpec&) const = default;
};

}  // namespace qv::graphics
