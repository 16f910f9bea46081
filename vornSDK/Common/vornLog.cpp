#include "Common/vornLog.h"

#include <platform/notices.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Common/vornModule.h"
#include "Common/vornPath.h"
#include "Common/vornString.h"

namespace vornSDK::Common {

namespace {

// Never destroyed, so that entries written by other objects' exit processing
// find the lock and the sink still there.
std::recursive_mutex& LogMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

std::ostream& ClosedSink() {
  static auto* sink = [] {
    auto* stream = new std::ostream(nullptr);
    stream->setstate(std::ios::badbit);
    return stream;
  }();
  return *sink;
}

std::ostream* logStream = nullptr;
bool logClosed = false;

void CloseLog() {
  std::lock_guard<std::recursive_mutex> guard(LogMutex());
  delete logStream;
  logStream = nullptr;
  logClosed = true;
}

std::ostream* OpenLog() {
  const std::string folder = NormalizeFolderPath(GetModuleDirectory() + "log", '\\');
  if (!DirectoryExists(folder)) CreateDirectoryTree(folder, FILE_ATTRIBUTE_NORMAL);
  const std::string file = folder + ReplaceExtension(GetModuleFileName(), "log");
  std::ostream* stream = platform::OpenOutputFileStream(file.c_str(), true).release();
  // Entries are then dropped; say so once where a developer looks.
  if (stream != nullptr && !stream->good()) std::fprintf(stderr, "vornSDK: log file cannot be opened; entries are dropped\n");
  return stream;
}

void WriteNotice(const std::string& line) { WriteLogLine(line); }

}  // namespace

std::ostream& GetLogStream() {
  std::lock_guard<std::recursive_mutex> guard(LogMutex());
  if (logClosed) return ClosedSink();
  if (logStream == nullptr) {
    logStream = OpenLog();
    if (logStream == nullptr) return ClosedSink();
    std::atexit(CloseLog);
    // What the platform layer stood in with (silence for a missing sound
    // output) belongs beside the log's own entries.
    platform::SetNoticeSink(&WriteNotice);
  }
  return *logStream;
}

std::ostream& LogStream() { return GetLogStream(); }

CLogStreamLock::CLogStreamLock() { LogMutex().lock(); }

CLogStreamLock::~CLogStreamLock() { LogMutex().unlock(); }

void WriteLogLine(const std::string& text, const std::string& caption, UINT, HWND) {
  std::lock_guard<std::recursive_mutex> guard(LogMutex());
  std::ostream& stream = GetLogStream();
  if (!caption.empty()) stream << ReplaceString(caption, "\r\n", "\n") << '\n';
  stream << ReplaceString(text, "\r\n", "\n") << '\n';
  // flush sets badbit itself when the file refuses the data.
  stream.flush();
}

}  // namespace vornSDK::Common
