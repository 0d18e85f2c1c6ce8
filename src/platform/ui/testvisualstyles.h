#pragma once
// Start-up diagnostic: reports the window toolkit and whether a desktop theme is in use.

namespace qv {

void TestVisualStyles();

}  // namespace qv
