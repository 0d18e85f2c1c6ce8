#include "qvcore/notes/connectorfactory.h"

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

IConnectorFactory* ConnectorFactory::Get() { return Installed().get(); }

}  // namespace qv
