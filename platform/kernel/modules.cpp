// Modules: the program's own file, the system libraries that code looks up by
// name (built in, as a table of their functions), and files loaded as data.
#include <windows.h>
#include <tlhelp32.h>

#include <fcntl.h>
#include <unistd.h>

#include <platform/codepage.h>
#include <platform/fault_injection.h>
#include <platform/modules.h>
#include <platform/paths.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Implements the Win32 module calls over one table, guarded by one lock, that holds built-in
// libraries with their function lists and files read in as data. LoadLibraryExA looks for a
// built-in name first and reads a file only when the flags ask for data; either way the handle is
// the address of an object the table owns. GetProcAddress finds functions in built-in libraries
// only, and FreeLibrary gives back what a load took. The program itself is known by
// platform::MainInstance() and has no entry in the table.
BOOL WINAPI MakeSureDirectoryPathExists(PCSTR dirPath);

struct Function {
  const char* name;
  FARPROC address;
};

struct BuiltinLibrary {
  const char* name;
  bool alwaysLoaded;  // loaded in every process, so GetModuleHandleA finds it
  std::vector<Function> functions;
  // Loads not yet freed. When alwaysLoaded is false, a count above zero is what lets
  // GetModuleHandleA find the library.
  int references = 0;
};

template <class F>
FARPROC Address(F* function) {
  // Through void (*)(), the type that stands for any function.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

struct ModuleTable {
  std::mutex lock;
  std::vector<BuiltinLibrary> builtins;
  // Each key is the address of the vector its entry owns. dataFileReferences has the same keys,
  // and both maps must be filled and erased together under the lock.
  std::map<HMODULE, std::shared_ptr<std::vector<unsigned char>>> dataFiles;
  std::map<HMODULE, int> dataFileReferences;

  // The vector must not grow after this constructor: HandleOf gives out element addresses, and a
  // later push_back could move the elements and leave callers with dangling handles.
  ModuleTable() {
    builtins.push_back({"KERNEL32.DLL", true,
                        {{"CreateToolhelp32Snapshot", Address(&CreateToolhelp32Snapshot)},
                         {"Process32First", Address(&Process32First)},
                         {"Process32Next", Address(&Process32Next)}}});
    builtins.push_back({"IMAGEHLP.DLL", false,
                        {{"MakeSureDirectoryPathExists", Address(&MakeSureDirectoryPathExists)}}});
  }
};

ModuleTable& Modules() {
  static ModuleTable* table = new ModuleTable;  // libraries may be freed during exit
  return *table;
}

HMODULE HandleOf(BuiltinLibrary& library) { return reinterpret_cast<HMODULE>(&library); }

// Only compares addresses and never reads through module, so a null or stale handle simply gives
// nullptr. The caller holds table.lock.
BuiltinLibrary* BuiltinByHandle(ModuleTable& table, HMODULE module) {
  for (auto& library : table.builtins) {
    if (HandleOf(library) == module) return &library;
  }
  return nullptr;
}

// The library a name asks for: the folder part is ignored and a name without
// extension means ".dll", as Windows reads it; letter case does not count.
BuiltinLibrary* BuiltinByName(ModuleTable& table, const char* name) {
  std::string text(name);
  const size_t cut = text.find_last_of("\\/");
  if (cut != std::string::npos) text.erase(0, cut + 1);
  // A trailing dot asks for a name without extension: "imagehlp" becomes "imagehlp.dll" and
  // matches, while "imagehlp." becomes "imagehlp" and matches no built-in library.
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
  } else if (text.find('.') == std::string::npos) {
    text += ".dll";
  }
  for (auto& library : table.builtins) {
    if (platform::SameNameIgnoringCase(text, library.name)) return &library;
  }
  return nullptr;
}

std::string ProgramFile() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  // readlink writes no terminator, so the length has to come from its result.
  return std::string(buffer, static_cast<size_t>(n));
}

HMODULE LoadDataFile(const char* fileName) {
  const auto native = platform::NativePath(fileName);
  if (!native) return nullptr;
  std::ifstream in(*native, std::ios::binary);
  if (!in) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  auto image = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
  // The lock is taken only after the file has been read, so a slow read does not hold up other
  // module calls.
  auto& table = Modules();
  std::lock_guard guard(table.lock);
  // The image's address is a stable, unique handle while the module is loaded.
  const HMODULE handle = reinterpret_cast<HMODULE>(image.get());
  table.dataFiles.emplace(handle, std::move(image));
  // Every load makes its own image, so loading one file twice gives two handles, each with a count
  // of 1 and each to be freed.
  table.dataFileReferences[handle] = 1;
  return handle;
}

}  // namespace

namespace platform {

// The pointer is borrowed from the table: it outlives the lock, but not the FreeLibrary call that
// drops the image.
const std::vector<unsigned char>* DataFileImage(HMODULE module) {
  auto& table = Modules();
  std::lock_guard guard(table.lock);
  const auto it = table.dataFiles.find(module);
  if (it == table.dataFiles.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

}  // namespace platform

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (module != nullptr && module != platform::MainInstance()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string native = ProgramFile();
  if (native.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  const std::string path = platform::WindowsPath(native);
  if (size == 0 || !fileName) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Strictly less, to leave room for the terminator: a path of 10 characters needs size 11 and
  // returns 10. With size 10, 9 characters and the terminator are written and 10 is returned.
  if (path.size() < size) {
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  // Too small: the text is cut to the buffer, terminated, and the answer is
  // the buffer size.
  std::memcpy(fileName, path.data(), size - 1);
  fileName[size - 1] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) return platform::MainInstance();
  auto& table = Modules();
  {
    std::lock_guard guard(table.lock);
    if (BuiltinLibrary* library = BuiltinByName(table, moduleName)) {
      if (library->alwaysLoaded || library->references > 0) return HandleOf(*library);
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  }
  // The program itself, by its file name (".exe" may be left out).
  const std::string self = platform::WindowsPath(ProgramFile());
  std::string asked(moduleName);
  const size_t cut = asked.find_last_of("\\/");
  if (cut != std::string::npos) asked.erase(0, cut + 1);
  // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept.
  std::string name = self.substr(self.rfind('\\') + 1);
  if (platform::SameNameIgnoringCase(asked, name) ||
      (asked.find('.') == std::string::npos && platform::SameNameIgnoringCase(asked + ".exe", name))) {
    return platform::MainInstance();
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE WINAPI LoadLibraryExA(LPCSTR libFileName, HANDLE, DWORD flags) {
  if (!libFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Comes before the table is touched, so an injected failure leaves no reference behind.
  if (platform::ConsumeFault(platform::Fault::LoadLibrary)) return nullptr;
  auto& table = Modules();
  {
    // This scope must end before LoadDataFile runs, because that takes the same lock and
    // std::mutex is not recursive.
    std::lock_guard guard(table.lock);
    if (BuiltinLibrary* library = BuiltinByName(table, libFileName)) {
      ++library->references;
      return HandleOf(*library);
    }
  }
  if (flags & LOAD_LIBRARY_AS_DATAFILE) return LoadDataFile(libFileName);
  // Windows code cannot run here; say so when the file is there at all.
  if (GetFileAttributesA(libFileName) != INVALID_FILE_ATTRIBUTES) {
    std::fprintf(stderr, "platform: LoadLibraryA: not supported: code library %s\n",
                 platform::Utf8FromCp932(libFileName).c_str());
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE WINAPI LoadLibraryA(LPCSTR libFileName) { return LoadLibraryExA(libFileName, nullptr, 0); }

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
  auto& table = Modules();
  std::lock_guard guard(table.lock);
  BuiltinLibrary* library = BuiltinByHandle(table, module);
  if (!library) {
    // The program and data files are valid modules without functions here, so they report a
    // missing function, not a missing module.
    const bool known = module == nullptr || module == platform::MainInstance() || table.dataFiles.count(module);
    SetLastError(known ? ERROR_PROC_NOT_FOUND : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // A procName that is really an ordinal is a small number in place of a pointer; strcmp would
  // read memory at that address.
  if (procName && !IS_INTRESOURCE(procName)) {
    for (const Function& function : library->functions) {
      if (std::strcmp(function.name, procName) == 0) return function.address;
    }
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE libModule) {
  if (libModule == platform::MainInstance()) return TRUE;
  auto& table = Modules();
  std::lock_guard guard(table.lock);
  if (BuiltinLibrary* library = BuiltinByHandle(table, libModule)) {
    // Stops at zero, so surplus calls still succeed and cannot push the count below what a later
    // load expects.
    if (library->references > 0) --library->references;
    return TRUE;
  }
  const auto it = table.dataFileReferences.find(libModule);
  if (it == table.dataFileReferences.end()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  // Both entries go together; erasing the image frees its bytes unless another shared_ptr still
  // holds them.
  if (--it->second == 0) {
    table.dataFileReferences.erase(it);
    table.dataFiles.erase(libModule);
  }
  return TRUE;
}

namespace {

// Creates every missing folder of the path up to its last separator.
BOOL WINAPI MakeSureDirectoryPathExists(PCSTR dirPath) {
  if (!dirPath || !*dirPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path(dirPath);
  size_t start = 0;
  // For "C:\a\b\file" the scan starts at 2 and skips that root separator, then handles "C:\a" and
  // "C:\a\b". "file" has no separator after it, so it is not created.
  if (path.size() >= 2 && path[1] == ':') start = 2;
  for (size_t i = start; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // The second byte of a double-byte character can have the same value as a backslash, so both
    // bytes are skipped together.
    if (platform::IsCp932LeadByte(c)) {
      ++i;
      continue;
    }
    if (c != '\\' && c != '/') continue;
    if (i == start) continue;  // the root
    const std::string folder = path.substr(0, i);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
      }
      continue;
    }
    // Another thread or process may create the folder after the check above, so finding it there
    // already counts as success.
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
  }
  return TRUE;
}

}  // namespace
