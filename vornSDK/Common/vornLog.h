// The SDK's text log: log\<program>.log beside the program file, rewritten at
// each start, CR LF line ends, flushed per entry, no time stamps. From its
// opening on it also holds the platform layer's notices (platform/notices.h),
// those said before it opened first.
#pragma once

#include <windows.h>

#include <mutex>
#include <ostream>
#include <string>

namespace vornSDK::Common {

// The log's output stream, created (with its folder) on first use and closed
// at process exit. A log that cannot be opened, or is used after exit closed
// it, is a failed stream that drops every write. Code that writes reports of
// its own inserts into it directly; hold a CLogStreamLock meanwhile when other
// threads may log.
std::ostream& GetLogStream();
// The same stream, for the device, sound and file-system code.
std::ostream& LogStream();

// Keeps other threads' entries out while held (recursive).
class CLogStreamLock {
 public:
  CLogStreamLock();
  ~CLogStreamLock();
  CLogStreamLock(const CLogStreamLock&) = delete;
  CLogStreamLock& operator=(const CLogStreamLock&) = delete;
};

// Writes one entry: the caption (when not empty) on a line, then the text on a
// line; CR LF inside either becomes a single line end. The style and owner
// are not used: the parameters match ShowMessageAndLog (Thread/vornMessageBox.h)
// so that a report site can use either.
void WriteLogLine(const std::string& text, const std::string& caption = std::string(),
                  UINT style = 0, HWND owner = nullptr);

}  // namespace vornSDK::Common
