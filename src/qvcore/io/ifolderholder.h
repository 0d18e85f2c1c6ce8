#pragma once
// What holds the program's folder rules: the context. The code at or above the file handler
// reaches the folders through it, so the context's own interface names no io class. Window
// thread only.

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::io {

class FolderManager;

class IFolderHolder {
 public:
  virtual ~IFolderHolder() = default;

  // Throws std::logic_error before start-up gave the folders.
  [[nodiscard]] virtual FolderManager& GetFolderManager() = 0;
};

// The folders the context holds; throws std::bad_cast where the context holds none.
[[nodiscard]] FolderManager& FoldersOf(IQVContext& context);

}  // namespace qv::io
