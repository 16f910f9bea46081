/*
 * Keeps the start-up values the initializer publishes and answers questions about the program's
 * location from them, and wraps the platform's calls for files, folders, processes and libraries.
 * The getters give null or empty text while no initializer is published, so GetModuleFileName then
 * falls back to the running program and GetModuleDirectory to that program's folder.
 */
#include "Common/vornModule.h"

#include <cstring>
#include <vector>

#include "Common/vornPath.h"
#include "Common/vornString.h"

namespace vornSDK::Common {

CInitializer* CurrentInitializer = nullptr;

namespace {
// Written on the main thread before any other thread starts and after all have
// ended, so readers need no lock.
HINSTANCE initializerInstance = nullptr;
const char* initializerCommandLine = nullptr;
// Owned here, unlike the command line, which stays the publisher's memory.
std::string* initializerStartDirectory = nullptr;
}  // namespace

void PublishInitializer(CInitializer* initializer, HINSTANCE instance, const char* commandLine,
                        const std::string& startDirectory) {
  // Frees the start directory of an earlier publication, which the new string below would
  // otherwise leak.
  WithdrawInitializer();
  CurrentInitializer = initializer;
  initializerInstance = instance;
  initializerCommandLine = commandLine;
  initializerStartDirectory = new std::string(startDirectory);
}

void WithdrawInitializer() {
  CurrentInitializer = nullptr;
  initializerInstance = nullptr;
  initializerCommandLine = nullptr;
  delete initializerStartDirectory;
  initializerStartDirectory = nullptr;
}

HINSTANCE GetInitializerInstance() { return CurrentInitializer ? initializerInstance : nullptr; }

const char* GetInitializerCommandLine() { return CurrentInitializer ? initializerCommandLine : nullptr; }

std::string GetInitializerStartDirectory() {
  return CurrentInitializer && initializerStartDirectory ? *initializerStartDirectory : std::string();
}

std::string GetModuleFileName(HMODULE module) {
  if (module == nullptr) module = GetInitializerInstance();
  char buffer[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, buffer, MAX_PATH);
  if (length == 0) return std::string();
  // A path that does not fit reports length MAX_PATH (260), so at most 259 characters are taken
  // and the closing NUL is left out.
  return std::string(buffer, length < MAX_PATH ? length : MAX_PATH - 1);
}

std::string GetStartDirectory() { return GetInitializerStartDirectory(); }

std::string GetModuleDirectory(HMODULE module) {
  const char* commandLine = GetInitializerCommandLine();
  // With the switch present the module argument plays no part in the answer.
  if (commandLine != nullptr && std::strstr(commandLine, DevelopModeSwitch) != nullptr) {
    return GetStartDirectory();
  }
  return GetDirectory(GetModuleFileName(module), '\\');
}

std::string MakeModuleObjectName(HMODULE module) {
  // A backslash in a kernel object name is read as a namespace separator, so C:\game\a.exe becomes
  // C:?game?a.exe.
  return ReplaceString(GetModuleFileName(module), "\\", "?");
}

bool FileExists(const std::string& path) {
  // A path whose attributes cannot be read, for whatever reason, counts as not existing.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateDirectoryTree(const std::string& path, DWORD attributes) {
  // Keeps the library loaded until the function returns, so the pointer taken from it stays
  // callable, and frees it on each return path.
  const CLibraryHandle library(LoadLibraryA("IMAGEHLP.dll"));
  if (!library) return false;
  // Through void(*)(), the generic function pointer type, to the real signature.
  const auto makeSurePathExists = reinterpret_cast<PMAKESUREDIRECTORYPATHEXISTS>(
      reinterpret_cast<void (*)()>(GetProcAddress(library.Get(), "MakeSureDirectoryPathExists")));
  if (makeSurePathExists == nullptr) return false;
  // Its own answer is not trusted: the folder is tested below.
  makeSurePathExists(path.c_str());
  if (!DirectoryExists(path)) return false;
  // Reached for a folder that existed before as well, whose attributes are replaced; false here
  // does not mean the folder is missing.
  return SetFileAttributesA(path.c_str(), attributes) != FALSE;
}

bool StartProcess(const std::string& application, const std::string& commandLine,
                  LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation,
                  LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                  bool inheritHandles, DWORD creationFlags, LPVOID environment,
                  const std::string& currentDirectory) {
  // The platform may write into the command line, so it gets a copy of its own.
  std::vector<char> writableCommandLine(commandLine.begin(), commandLine.end());
  // The copied range holds no terminator, and CreateProcessA needs one.
  writableCommandLine.push_back('\0');
  // On success the caller must close the process and thread handles left in processInformation.
  return CreateProcessA(application.empty() ? nullptr : application.c_str(),
                        commandLine.empty() ? nullptr : writableCommandLine.data(), processAttributes,
                        threadAttributes, inheritHandles ? TRUE : FALSE, creationFlags, environment,
                        currentDirectory.empty() ? nullptr : currentDirectory.c_str(), startupInfo,
                        processInformation) != FALSE;
}

CLibraryHandle::~CLibraryHandle() {
  if (module_ != nullptr) {
    FreeLibrary(module_);
    module_ = nullptr;
  }
}

}  // namespace vornSDK::Common
