#pragma once
// Inserting and deleting a region of time at the insertion marker, on its stave or on every
// stave, and the Replicate values kept for the whole run. Window thread only.

#include <gsl/pointers>
#include <optional>
#include <string>

#include "qvcore/records/regionargs.h"
#include "qvcore/records/replicateargs.h"

namespace qv {

class IQVContext;

class RegionCommands {
 public:
  explicit RegionCommands(gsl::not_null<IQVContext*> context) : context_(context) {}

  // An empty length on the current stave.
  [[nodiscard]] static records::RegionArgs MakeRegionArgs() { return {}; }
  // Each answers the error text when the length cannot be read; nothing changed then.
  [[nodiscard]] std::optional<std::string> InsertRegion(const records::InsertArgs& args);
  [[nodiscard]] std::optional<std::string> DeleteRegion(const records::DeleteArgs& args);

  [[nodiscard]] records::ReplicateArgs GetReplicateArgs() const { return replicate_; }
  void SetReplicateArgs(const records::ReplicateArgs& args) { replicate_ = args; }

 private:
  template <typename Edit>
  std::optional<std::string> RunRegionEdit(const records::RegionArgs& args, Edit edit);

  gsl::not_null<IQVContext*> context_;
  records::ReplicateArgs replicate_;
};

}  // namespace qv
