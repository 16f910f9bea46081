// Where the program lives and what it can do with files, folders, processes and
// libraries: the program file's path and folder (with the development switch),
// the single-instance object name, file and folder tests, folder-tree
// creation, process start and the owner of a loaded library.
#pragma once

#include <windows.h>

#include <string>

namespace vornSDK::Common {

// The living SDK initializer (Common/vornInitializer.h); null before it is
// built and after it ends. The initializer publishes itself and the three
// values below when it starts and withdraws them when it ends; the module
// queries read only those values, never the object.
class CInitializer;
extern CInitializer* CurrentInitializer;

// Called by the initializer. `commandLine` is the entry's argument text
// (without the program name) and must outlive the initializer's life;
// `startDirectory` is the current directory at start, ending in a backslash.
void PublishInitializer(CInitializer* initializer, HINSTANCE instance, const char* commandLine,
                        const std::string& startDirectory);
void WithdrawInitializer();

// The published values: the instance handle (null without an initializer), the
// command line (null without) and the start directory (empty without).
HINSTANCE GetInitializerInstance();
const char* GetInitializerCommandLine();
std::string GetInitializerStartDirectory();

// The command-line text that points the module directory at the start
// directory (case-sensitive, found anywhere in the line).
inline constexpr const char* DevelopModeSwitch = "VORN_GETMODULEDIRECTORY_DEVELOPMODE";

// Full path of the module's file; a null module means the initializer's
// instance, or the program itself without an initializer. Empty on failure.
std::string GetModuleFileName(HMODULE module = nullptr);
// The folder of the module's file ending in a backslash, or the start
// directory when the development switch is on the command line.
std::string GetModuleDirectory(HMODULE module = nullptr);
// The current directory saved by the initializer at start (ending in a
// backslash); empty without an initializer.
std::string GetStartDirectory();
// GetModuleFileName with every backslash replaced by '?': the name of the
// program's single-instance mutex.
std::string MakeModuleObjectName(HMODULE module = nullptr);

// True when the path exists and is not a folder.
bool FileExists(const std::string& path);
// True when the path exists and is a folder.
bool DirectoryExists(const std::string& path);
// Creates every missing folder of `path` up to its last backslash (so a path
// ending in a backslash creates its last folder too) and gives the folder the
// attributes. False when the system's folder function is unavailable, the
// folder does not exist afterwards or its attributes cannot be set.
bool CreateDirectoryTree(const std::string& path, DWORD attributes);

// CreateProcessA with these arguments; an empty application, command-line or
// current-directory text is passed as null. Answers the platform's result.
bool StartProcess(const std::string& application, const std::string& commandLine,
                  LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation,
                  LPSECURITY_ATTRIBUTES processAttributes = nullptr,
                  LPSECURITY_ATTRIBUTES threadAttributes = nullptr, bool inheritHandles = false,
                  DWORD creationFlags = 0, LPVOID environment = nullptr,
                  const std::string& currentDirectory = std::string());

// Owner of one loaded module: frees it with FreeLibrary when it ends.
class CLibraryHandle {
 public:
  explicit CLibraryHandle(HMODULE module = nullptr) : module_(module) {}
  virtual ~CLibraryHandle();
  CLibraryHandle(const CLibraryHandle&) = delete;
  CLibraryHandle& operator=(const CLibraryHandle&) = delete;

  HMODULE Get() const { return module_; }
  explicit operator bool() const { return module_ != nullptr; }

 private:
  HMODULE module_;
};

}  // namespace vornSDK::Common
