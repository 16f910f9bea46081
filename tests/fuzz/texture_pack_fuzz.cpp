// A texture pack: the names of its first directory entries, each loaded as a
// texture on the recording device, then the cache swept.
#include <platform/d3d8_testing.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "fuzz_support.h"
#include "support/d3d_builder.h"

namespace {

using vornSDK::DX8::CD3D8;
using vornSDK::DX8::CTexture8;

void StartDevice() {
  static const bool started = [] {
    platform::SetD3DBackend(platform::D3DBackend::Recording);
    // Millions of inputs: the recording objects keep no call log.
    platform::SetD3DCallLogging(false);
    auto* builder = new vorn_test::WindowedDeviceBuilder(64, 48);
    const bool ok = CD3D8::GetInstance().Initialize(vornSDK::VTL::smart_ptr<vornSDK::DX8::ID3DDeviceBuilder>(builder),
                                                    std::string(), D3D_SDK_VERSION);
    CTexture8::InitializeAlphaTables();
    return ok;
  }();
  if (!started) __builtin_trap();
}

std::vector<std::string> EntryNames(const uint8_t* data, size_t size) {
  auto stream = vorn_fuzz::StreamOver(data, size);
  std::vector<std::string> names;
  uint32_t count = 0;
  if (!stream.Read(&count, 4)) return names;
  std::string name;
  try {
    for (uint32_t i = 0; i < count && i < 4 && stream.ReadString32(name, 255) && stream.Seek(4, FILE_CURRENT); ++i) {
      names.push_back(name);
    }
  } catch (const vornSDK::Common::CNullPointerException&) {
    // A name of length 0: the loader reports it for the first name it reads.
  }
  names.push_back("absent");
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartDevice();
  for (const std::string& name : EntryNames(data, size)) {
    auto pack = vorn_fuzz::StreamOver(data, size);
    CTexture8 texture = CTexture8::LoadFromPack(pack, "p.ptx/" + name, 1, D3DPOOL_MANAGED, 0);
  }
  CTexture8::ReleaseTextures(1);
  CTexture8::ReleaseTextures(2);
  return 0;
}
