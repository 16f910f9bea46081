// A resource file system that counts every name asked of it, for tests and
// benchmarks that pin how often a loader reads a file.
#pragma once

#include <map>
#include <string>

#include "Utility/vornCRFileSystem.h"

namespace vorn_test {

class CountingFileSystem : public vornSDK::Utility::CRFileSystem {
 public:
  vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream> OpenFile(const std::string& name) override {
    ++opens[name];
    return CRFileSystem::OpenFile(name);
  }
  std::map<std::string, int> opens;
};

}  // namespace vorn_test
