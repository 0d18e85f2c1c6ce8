/*
 * Keeps one factory slot for the whole program, which Install fills and Get reads afresh on each
 * call, falling back to a static LinkFactory while the slot is null.
 */
#include "qvcore/notes/connectorfactory.h"

#include "qvcore/notes/linkfactory.h"

namespace qv {
namespace {

std::shared_ptr<IConnectorFactory>& Installed() {
  static std::shared_ptr<IConnectorFactory> factory;
  return factory;
}

}  // namespace

void ConnectorFactory::Install(std::shared_ptr<IConnectorFactory> factory) {
  Installed() = std::move(factory);
}

IConnectorFactory* ConnectorFactory::Get() {
  static LinkFactory links;
  if (const auto& installed = Installed()) return installed.get();
  return &links;
}

}  // namespace qv
