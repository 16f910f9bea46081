// Process snapshots over /proc.
#include <windows.h>
#include <tlhelp32.h>

#include <dirent.h>
#include <unistd.h>

#include <platform/codepage.h>
#include <platform/handles.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Takes a list of the running processes once and then hands it out entry by entry.
// CreateToolhelp32Snapshot walks the numeric folders of /proc, turns each into a record and stores
// the records in an object behind a handle. Process32First and Process32Next both go through Fill,
// which copies the record at the object's cursor and moves the cursor on. Processes that start or
// end later do not change an existing snapshot.
struct ProcessRecord {
  DWORD id;
  DWORD parentId;
  DWORD threads;
  std::string exeName;  // code page 932
};

class SnapshotObject : public platform::KernelObject {
 public:
  const char* TypeName() const override { return "snapshot"; }
  std::vector<ProcessRecord> processes;
  // Index of the record the next Fill call returns. It belongs to the snapshot, so all users of
  // one handle share the position.
  size_t next = 0;
};

// The program file's name: from the exe link when it can be read, else the
// kernel's short command name.
std::string ExeName(const std::string& folder) {
  char target[4096];
  // readlink adds no terminator, so the string is built from the returned length. It fails for
  // kernel threads and for processes whose link may not be read, and then the comm file is used.
  const ssize_t n = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    std::string path(target, static_cast<size_t>(n));
    // Linux adds this suffix to the link when the program file has been removed or replaced; it is
    // cut so that the name still matches.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
      path.resize(path.size() - deleted.size());
    }
    return path.substr(path.rfind('/') + 1);
  }
  std::ifstream comm(folder + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

bool ReadRecord(DWORD id, ProcessRecord* record) {
  const std::string folder = "/proc/" + std::to_string(id);
  std::ifstream statFile(folder + "/stat");
  std::string stat;
  // A process may end between the listing and this read; the caller then leaves it out.
  if (!std::getline(statFile, stat)) return false;
  // The command name in parentheses may hold blanks; fields follow the last ')'.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  long parent = 0;
  fields >> state >> parent;
  std::string skip;
  // After the state and the parent come 15 fields that are not needed, stat fields 5 to 19; the
  // thread count is field 20.
  for (int i = 0; i < 15 && fields >> skip; ++i) {
  }
  long threads = 1;
  fields >> threads;
  record->id = id;
  record->parentId = static_cast<DWORD>(parent);
  record->threads = static_cast<DWORD>(threads > 0 ? threads : 1);
  record->exeName = platform::Cp932FromUtf8(ExeName(folder));
  return true;
}

BOOL Fill(HANDLE snapshot, LPPROCESSENTRY32 entry, bool first) {
  const auto object = platform::LookupHandleAs<SnapshotObject>(snapshot);
  if (!object) return FALSE;
  if (!entry || entry->dwSize < sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  // Process32First rewinds, so a snapshot can be walked again.
  if (first) object->next = 0;
  if (object->next >= object->processes.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ProcessRecord& record = object->processes[object->next++];
  // The caller's dwSize is kept across the clearing, so the same structure passes the size check
  // in the next call.
  const DWORD size = entry->dwSize;
  std::memset(entry, 0, sizeof(PROCESSENTRY32));
  entry->dwSize = size;
  entry->th32ProcessID = record.id;
  entry->th32ParentProcessID = record.parentId;
  entry->cntThreads = record.threads;
  entry->pcPriClassBase = 8;  // normal priority
  // Copies at most MAX_PATH - 1 bytes; the cleared structure supplies the terminator.
  std::strncpy(entry->szExeFile, record.exeName.c_str(), MAX_PATH - 1);
  return TRUE;
}

}  // namespace

HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (!(flags & TH32CS_SNAPPROCESS)) {
    std::fprintf(stderr, "platform: CreateToolhelp32Snapshot: not supported: flags 0x%x\n",
                 static_cast<unsigned>(flags));
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  DIR* proc = opendir("/proc");
  if (!proc) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<SnapshotObject>();
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(entry->d_name, &end, 10);
    // Keeps only names made up wholly of a number: "123" passes, while "self" and "12a" do not.
    if (!end || *end != '\0' || end == entry->d_name) continue;
    ProcessRecord record;
    if (ReadRecord(static_cast<DWORD>(id), &record)) snapshot->processes.push_back(std::move(record));
  }
  closedir(proc);
  return platform::RegisterHandle(std::move(snapshot));
}

BOOL WINAPI Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) { return Fill(snapshot, entry, true); }

BOOL WINAPI Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) { return Fill(snapshot, entry, false); }
