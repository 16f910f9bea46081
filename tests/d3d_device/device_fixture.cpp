/*
 * Before the first test, a global environment publishes a temporary folder as start directory
 * together with the development switch, so that log and settings are found there. Each DeviceTest
 * then selects the recording backend, empties the recorded calls and the registered services, and
 * writes a default setting.ini, which a test may replace before it starts the device. The
 * recording services append to one shared list, whose order the tests compare.
 */
#include "device_fixture.h"

#include <platform/codepage.h>
#include <platform/paths.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornPath.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace device_test {

namespace {

int fakeInitializer = 0;
// Null until the environment has been set up, so ReadLog, ProgramFolder and WriteSettings may not
// be called during static initialization.
std::unique_ptr<vorn_test::TempDir> programFolder;

class ProgramFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    programFolder = std::make_unique<vorn_test::TempDir>();
    const std::string start = NormalizeFolderPath(platform::WindowsPath(programFolder->Path().string()), '\\');
    PublishInitializer(reinterpret_cast<CInitializer*>(&fakeInitializer), nullptr, DevelopModeSwitch, start);
    // Asked for once the folder is published, so that the log does not start out beside the
    // program.
    GetLogStream();
  }
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// object.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

// Indexed by the value of DeviceService, so the order must follow that enumeration.
const char* const KindNames[] = {"TexturePixels", "Text",     "RenderModes",    "DrawPasses",
                                 "Sprites",       "Textures", "RenderToSurface"};

class RecordingService : public DX8::IDeviceService {
 public:
  explicit RecordingService(const char* kind) : kind(kind) {}
  void Initialize() override { ServiceCalls().push_back(kind + ".Initialize"); }
  void Release() override { ServiceCalls().push_back(kind + ".Release"); }
  void OnLostDevice() override { ServiceCalls().push_back(kind + ".Lost"); }
  void OnResetDevice() override { ServiceCalls().push_back(kind + ".Reset"); }
  std::string kind;
};

}  // namespace

// A missing log reads as empty text. LogWatch keeps a position in this stripped text, not in the
// file.
std::string ReadLog() {
  const std::string name = platform::Utf8FromCp932(ReplaceExtension(GetModuleFileName(), "log"));
  std::ifstream in(programFolder->Path() / "log" / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Entries end in CR LF; tests compare plain line ends.
  std::string text = bytes.str();
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

const vorn_test::TempDir& ProgramFolder() { return *programFolder; }

std::vector<std::string>& ServiceCalls() {
  static std::vector<std::string> calls;
  return calls;
}

void InstallRecordingServices() {
  for (size_t i = 0; i < static_cast<size_t>(DX8::DeviceService::Count); ++i) {
    DX8::SetDeviceService(static_cast<DX8::DeviceService>(i),
                          VTL::smart_ptr<DX8::IDeviceService>(new RecordingService(KindNames[i])));
  }
}

void WriteSettings(const std::vector<vorn_tools::IniSection>& sections) {
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(vorn_tools::WriteIniFile((programFolder->Path() / "setting.ini").string(), sections));
}

void DeviceTest::SetUp() {
  platform::SetD3DBackend(platform::D3DBackend::Recording);
  platform::ResetD3DFakeAdapters();
  platform::ClearD3DFailures();
  platform::ClearD3DCalls();
  ServiceCalls().clear();
  DX8::ClearDeviceServices();
  WriteSettings({{"CurrentSetting", {{"ScreenWidth", "640"}, {"ScreenHeight", "480"}, {"BitDepth", "32"}}}});
}

void DeviceTest::TearDown() {
  // Must come first: ending the device calls Release on the services, which are still registered
  // at this point.
  if (D3D().IsInitialized()) D3D().Terminate();
  DX8::ClearDeviceServices();
  platform::ClearD3DFailures();
  platform::ResetD3DFakeAdapters();
  platform::SetD3DBackend(std::nullopt);
}

VTL::smart_ptr<DX8::CD3D8Setting> DeviceTest::NewBuilder() {
  return VTL::smart_ptr<DX8::CD3D8Setting>(new DX8::CD3D8Setting(nullptr, "setting.ini"));
}

bool DeviceTest::StartDevice(const VTL::smart_ptr<DX8::CD3D8Setting>& builder, const std::string& report) {
  return D3D().Initialize(VTL::smart_ptr<DX8::ID3DDeviceBuilder>(builder), report, D3D_SDK_VERSION);
}

}  // namespace device_test
