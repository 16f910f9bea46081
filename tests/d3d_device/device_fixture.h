// The program folder (and with it the log and setting.ini) of these tests is
// a temporary folder of this process; the recording backend stands in for
// the device. Fake services record the order in which the device calls them.
#pragma once

#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <string>
#include <vector>

#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornD3D8Services.h"
#include "dx/dx8_3d/vornD3D8Setting.h"
#include "formats/ini_writer.h"
#include "support/temp_dir.h"

namespace device_test {

// The whole log so far, and the program folder as a native path.
std::string ReadLog();
const vorn_test::TempDir& ProgramFolder();

class LogWatch {
 public:
  LogWatch() : start(ReadLog().size()) {}
  std::string Added() const { return ReadLog().substr(start); }

 private:
  size_t start;
};

// Every call of every fake service as "Kind.Phase".
std::vector<std::string>& ServiceCalls();
// Registers a recording service for every kind.
void InstallRecordingServices();

void WriteSettings(const std::vector<vorn_tools::IniSection>& sections);

// The recording backend with the given adapters; the device ends at the end.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static vornSDK::DX8::CD3D8& D3D() { return vornSDK::DX8::CD3D8::GetInstance(); }
  // A builder over setting.ini with a null window.
  static vornSDK::VTL::smart_ptr<vornSDK::DX8::CD3D8Setting> NewBuilder();
  bool StartDevice(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CD3D8Setting>& builder, const std::string& report = {});
};

}  // namespace device_test
