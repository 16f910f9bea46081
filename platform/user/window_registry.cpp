// The user's window registry: every top-level window of a process that uses
// this layer is listed as a file in a private folder of the user's runtime
// directory, and every such process listens on a local socket, so that
// another process can find its windows and ask it to show or raise one (a
// second copy of a program brings the first one's window to the front).
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "user_internal.h"

namespace platform::user {
namespace {

// Each published window becomes a small text file, written by PublishWindow and deleted by
// WithdrawWindow or by the exit handler. AppendRemoteWindows reads the files of other processes,
// drops entries whose process is gone, and gives each remaining window a local proxy handle in the
// shared State. SendRemoteRequest turns an operation on such a proxy into one line sent to the
// owner's socket, where Serve posts it as a backend event and answers OK or NO. Published holds
// this process's paths and the listening flag under its own mutex, separate from the State mutex.
// The first PublishWindow call starts the socket.
std::string RegistryFolder() {
  static const std::string folder = [] {
    std::string base;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && access(runtime, W_OK) == 0) {
      base = runtime;
    } else {
      base = "/tmp/vorn-" + std::to_string(getuid());
      mkdir(base.c_str(), 0700);
    }
    std::string path = base + "/vorn-windows";
    mkdir(path.c_str(), 0700);
    return path;
  }();
  return folder;
}

// The start time of a process (clock ticks since boot), so that a reused
// process id is not taken for the process that wrote an entry.
std::string StartTime(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The command name in parentheses may itself contain spaces or parentheses, so the search runs
  // from the end of the line. Skipping ") " leaves the state letter, field 3, as the first token.
  const size_t paren = line.rfind(')');
  if (paren == std::string::npos) return {};
  std::istringstream fields(line.substr(paren + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) return field;
  return {};
}

// Pid in decimal and handle in hex: pid 4321 with handle 0x1a4 gives "4321-1a4". Writer,
// withdrawal and RemoteWindowAlive must all build the same name to reach the same file.
std::string EntryName(pid_t pid, HWND handle) {
  char name[64];
  std::snprintf(name, sizeof name, "%d-%llx", static_cast<int>(pid),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
  return name;
}

std::string SocketName(pid_t pid) {
  return "vorn-windows-" + std::to_string(getuid()) + "-" + std::to_string(pid);
}

sockaddr_un SocketAddress(pid_t pid, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = SocketName(pid);
  // Abstract name: no file to leave behind.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // The length covers the leading zero byte and the name but no terminator, because each counted
  // byte is part of an abstract name. For user 1000 and pid 4321 the name has 22 characters, so
  // the length is 2 + 1 + 22 = 25.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

struct Published {
  std::mutex mutex;
  std::set<std::string> paths;
  bool listening = false;
};

Published& Own() {
  // Never deleted, so the mutex and the set are still usable when the exit handler runs among the
  // static destructors.
  static Published* published = new Published;
  return *published;
}

// Runs through atexit. A process that is killed never gets here; its files stay until another
// process finds them in AppendRemoteWindows.
void RemoveOwnEntries() {
  Published& own = Own();
  std::lock_guard<std::mutex> lock(own.mutex);
  for (const auto& path : own.paths) unlink(path.c_str());
  own.paths.clear();
}

bool ReadLine(int fd, std::string& line) {
  line.clear();
  char c;
  // Reads byte by byte so nothing past the newline is consumed. The longest accepted line has 255
  // characters; a longer one, an end of stream, an error or a timeout returns false.
  while (line.size() < 256) {
    const ssize_t got = read(fd, &c, 1);
    if (got <= 0) return false;
    if (c == '\n') return true;
    line.push_back(c);
  }
  return false;
}

// Continues after short writes and gives up silently on an error; SendRemoteRequest notices a lost
// request by the missing reply.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) return;
    done += static_cast<size_t>(wrote);
  }
}

// "SHOW <handle> <command>" or "RAISE <handle> 0"; only from the same user.
void Serve(int client) {
  // Clients are served one after another on a single thread, so a silent one must not block the
  // read indefinitely.
  timeval timeout{2, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
    WriteAll(client, "NO\n");
    return;
  }
  std::string line;
  if (!ReadLine(client, line)) return;
  std::istringstream request(line);
  std::string verb;
  unsigned long long handleValue = 0;
  int argument = 0;
  // The handle is hex and the argument decimal: "SHOW 1a4 9" gives handle 0x1a4 and argument 9.
  // The std::dec is needed because std::hex stays in force on the stream.
  request >> verb >> std::hex >> handleValue >> std::dec >> argument;
  const HWND handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(handleValue));
  auto window = LookupWindow(handle);
  bool ok = false;
  if (window && !window->remote && window->TopLevel() && (verb == "SHOW" || verb == "RAISE")) {
    BackendEvent event;
    event.kind = verb == "SHOW" ? BackendEvent::kShowRequest : BackendEvent::kRaiseRequest;
    event.window = handle;
    event.showCommand = argument;
    // This is the listener thread, not the window's own, so the change is posted instead of made
    // here. OK therefore means the request was queued, not that the window has already changed.
    PostBackendEvent(event);
    ok = true;
  }
  WriteAll(client, ok ? "OK\n" : "NO\n");
}

// Binds and listens before the thread starts, so clients can connect as soon as this returns. On
// failure it logs and the process goes on without a socket.
void Listen() {
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0) {
    std::fprintf(stderr, "platform: window registry: socket: %s\n", std::strerror(errno));
    return;
  }
  socklen_t length;
  sockaddr_un address = SocketAddress(getpid(), length);
  if (bind(server, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(server, 8) != 0) {
    std::fprintf(stderr, "platform: window registry: listen: %s\n", std::strerror(errno));
    close(server);
    return;
  }
  std::thread([server] {
    for (;;) {
      const int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      Serve(client);
      close(client);
    }
  }).detach();
}

bool ProcessAlive(pid_t pid, const std::string& startTime) {
  // Signal 0 only probes for existence. EPERM means the process exists but belongs to someone
  // else, so it counts as alive.
  if (kill(pid, 0) != 0 && errno != EPERM) return false;
  return startTime.empty() || StartTime(pid) == startTime;
}

struct Entry {
  pid_t pid = 0;
  DWORD threadId = 0;
  uint64_t handle = 0;
  std::string startTime;
  std::string className;
  std::string title;
};

bool ReadEntry(const std::string& path, Entry& entry) {
  std::ifstream in(path, std::ios::binary);
  std::string header;
  if (!std::getline(in, header)) return false;
  std::istringstream fields(header);
  unsigned long long handle = 0;
  // Must match the header PublishWindow writes: pid, thread id, hex handle, start time. A header
  // lacking one of them rejects the entry, while a missing class or title line just leaves that
  // string empty.
  if (!(fields >> entry.pid >> entry.threadId >> std::hex >> handle >> std::dec >> entry.startTime)) return false;
  entry.handle = handle;
  std::getline(in, entry.className);
  std::getline(in, entry.title);
  return true;
}

}  // namespace

void PublishWindow(const Window& window) {
  Published& own = Own();
  std::string className, title;
  {
    // Copies the strings under the State lock and releases it before file work, so the lock is not
    // held during disk access or while own.mutex is taken.
    std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
    className = window.windowClass ? window.windowClass->name : "";
    title = window.text;
  }
  // The title is a single line of the file; a line break inside it would cut it short for readers.
  for (auto& c : title)
    if (c == '\n' || c == '\r') c = ' ';
  const std::string path = RegistryFolder() + "/" + EntryName(getpid(), window.handle);
  // Written under a temporary name and then renamed, which replaces the entry in one step. Readers
  // skip ".new" files and so never see a half-written entry.
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << getpid() << ' ' << window.threadId << ' ' << std::hex
        << reinterpret_cast<uintptr_t>(window.handle) << std::dec << ' ' << StartTime(getpid()) << '\n'
        << className << '\n'
        << title << '\n';
    out.flush();
    if (!out) {
      std::fprintf(stderr, "platform: window registry: cannot write %s\n", temporary.c_str());
      return;
    }
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "platform: window registry: cannot rename %s to %s: %s\n", temporary.c_str(), path.c_str(),
                 std::strerror(errno));
  }
  std::lock_guard<std::mutex> lock(own.mutex);
  own.paths.insert(path);
  if (!own.listening) {
    // Set whether or not Listen succeeds, so the exit handler is registered once and the socket is
    // tried once.
    own.listening = true;
    std::atexit(RemoveOwnEntries);
    Listen();
  }
}

void WithdrawWindow(HWND handle) {
  const std::string path = RegistryFolder() + "/" + EntryName(getpid(), handle);
  Published& own = Own();
  std::lock_guard<std::mutex> lock(own.mutex);
  // Only a path recorded by PublishWindow is unlinked; a window that was never published is a
  // no-op.
  if (own.paths.erase(path)) unlink(path.c_str());
}

void AppendRemoteWindows(std::vector<HWND>& out) {
  const std::string folder = RegistryFolder();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  // Entries are collected first and the State lock taken afterwards, so file reads and process
  // probes do not stall other threads.
  std::vector<Entry> entries;
  while (dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    if (name.empty() || name[0] == '.' || name.find('-') == std::string::npos ||
        (name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0))
      continue;
    Entry entry;
    const std::string path = folder + "/" + name;
    if (!ReadEntry(path, entry) || entry.pid == getpid()) continue;
    if (!ProcessAlive(entry.pid, entry.startTime)) {
      unlink(path.c_str());  // left behind by a process that ended without cleaning up
      continue;
    }
    entries.push_back(entry);
  }
  closedir(dir);

  State& state = GetState();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  for (const Entry& entry : entries) {
    const auto key = std::make_pair(static_cast<DWORD>(entry.pid), entry.handle);
    // Keyed by process and remote handle, so a window keeps the same local handle across
    // enumerations. A new key starts as a null handle, which leads to the creation below.
    HWND& proxy = state.remoteProxies[key];
    std::shared_ptr<Window> window = LookupWindow(proxy);
    if (!window) {
      window = std::make_shared<Window>();
      window->remote = true;
      window->handle = reinterpret_cast<HWND>(state.nextHandle);
      state.nextHandle += 4;
      window->order = state.nextOrder++;
      window->windowClass = std::make_shared<WindowClass>();
      window->remoteProcessId = static_cast<DWORD>(entry.pid);
      window->remoteHandle = entry.handle;
      state.windows[window->handle] = window;
      proxy = window->handle;
    }
    // Refreshed on every pass, for existing proxies too, since the entry may have been rewritten.
    window->remoteThreadId = entry.threadId;
    window->windowClass->name = entry.className;
    window->text = entry.title;
    window->visible = true;
    out.push_back(proxy);
  }
}

// Checks the disk, not the proxy: a withdrawn window has no file, and a file left by an ended
// process fails the start time check.
bool RemoteWindowAlive(const Window& proxy) {
  const std::string path = RegistryFolder() + "/" +
                           EntryName(static_cast<pid_t>(proxy.remoteProcessId),
                                     reinterpret_cast<HWND>(static_cast<uintptr_t>(proxy.remoteHandle)));
  Entry entry;
  return ReadEntry(path, entry) && ProcessAlive(entry.pid, entry.startTime);
}

bool SendRemoteRequest(const Window& proxy, const char* verb, int argument) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  timeval timeout{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // On Linux the send timeout also limits connect when the listener's backlog is full.
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  socklen_t length;
  sockaddr_un address = SocketAddress(static_cast<pid_t>(proxy.remoteProcessId), length);
  bool ok = false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
    char request[96];
    std::snprintf(request, sizeof request, "%s %llx %d\n", verb, static_cast<unsigned long long>(proxy.remoteHandle),
                  argument);
    WriteAll(fd, request);
    std::string reply;
    ok = ReadLine(fd, reply) && reply == "OK";
  }
  close(fd);
  // A failed connection, a timeout and a NO reply all give the caller the same error code.
  if (!ok) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return ok;
}

}  // namespace platform::user
