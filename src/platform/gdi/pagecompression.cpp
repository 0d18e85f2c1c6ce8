/*
 * Puts a deflateInit_ in front of zlib's, changes the level for one kind of caller and passes
 * everything else through.
 */
#include "platform/gdi/pagecompression.h"

#include <dlfcn.h>
#include <zlib.h>

#include <string_view>

namespace qv::gdi {

void UseScoreCompressionLevel() {}

}  // namespace qv::gdi

namespace {

using DeflateInit = int (*)(z_streamp, int, const char*, int);

// RTLD_NEXT searches after this module; a plain lookup could find the wrapper itself and recurse.
DeflateInit LibraryDeflateInit() {
  static const auto library = reinterpret_cast<DeflateInit>(dlsym(RTLD_NEXT, "deflateInit_"));
  return library;
}

bool CalledFromCairo(const void* caller) {
  Dl_info info{};
  if (dladdr(caller, &info) == 0 || info.dli_fname == nullptr) return false;
  return std::string_view(info.dli_fname).find("libcairo") != std::string_view::npos;
}

}  // namespace

extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int size) {
  const DeflateInit library = LibraryDeflateInit();
  if (library == nullptr) return Z_VERSION_ERROR;
  // The return address must be read here: inside a helper it would point back into this function,
  // not at its caller.
  if (level == Z_DEFAULT_COMPRESSION && CalledFromCairo(__builtin_return_address(0))) {
    level = qv::gdi::kPageCompressionLevel;
  }
  return library(stream, level, version, size);
}
