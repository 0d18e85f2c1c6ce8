// The settings file: any text either loads or is refused with an error, and what loads is
// saved as a text that loads again and saves the same.
#include <exception>
#include <sstream>
#include <string>

#include "fuzzsupport.h"
#include "qvcore/foundation/config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::Config config{nullptr};
  std::istringstream text{std::string{qv::fuzz::AsText(data, size)}};
  try {
    config.Load(text);
  } catch (const std::exception&) {
    return 0;  // refused
  }

  std::ostringstream saved;
  config.Save(saved);
  qv::Config reloaded{nullptr};
  std::istringstream savedText{saved.str()};
  try {
    reloaded.Load(savedText);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "saved settings do not load: %s\n%s\n", error.what(), saved.str().c_str());
    qv::fuzz::Require(false, "saved settings load again");
  }
  std::ostringstream savedAgain;
  reloaded.Save(savedAgain);
  qv::fuzz::Require(savedAgain.str() == saved.str(), "saved settings save the same");
  return 0;
}
