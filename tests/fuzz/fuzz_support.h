// What every fuzz target shares: the entry point libFuzzer (or the replay
// program) calls, streams over the input, and a scratch folder of the process
// for readers that open files by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "Common/vornMemoryStream.h"
#include "VTL/smart_ptr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace vorn_fuzz {

// A read-only stream over a copy of the input; it does not grow.
vornSDK::Common::CMemoryStream StreamOver(const uint8_t* data, size_t size);
vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream> NewStreamOver(const uint8_t* data, size_t size);

// A folder of this process, emptied and removed at exit; the SDK log is
// silenced on first use (millions of damaged inputs would fill it).
const std::filesystem::path& Scratch();
// Writes the input as `name` in the scratch folder; answers its Windows path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);
// The Windows form of a native path, as the SDK names files.
std::string WindowsPathOf(const std::filesystem::path& path);

}  // namespace vorn_fuzz
