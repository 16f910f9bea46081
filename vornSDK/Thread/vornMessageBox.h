// The process-wide message-box function and the report that shows a box before
// it writes the log entry. The Direct3D device puts its own function into the
// holder while it exists (so boxes appear over a full-screen device) and puts
// MessageBoxA back when it ends.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

namespace vornSDK::Thread {

// The signature of MessageBoxA.
using MessageBoxFunction = int(WINAPI*)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
using MessageBoxFunctionCell = std::atomic<MessageBoxFunction>;

// Null until first use; deleted and set to null at exit.
extern std::atomic<MessageBoxFunctionCell*> MessageBoxFunctionHolder;

// Makes sure the holder exists (a new holder holds MessageBoxA) and answers it.
MessageBoxFunctionCell& EnsureMessageBoxFunction();
// Puts a function into the holder (null puts MessageBoxA back); answers the
// previous one.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);
// Shows a box through the holder's function; answers the pressed button.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style);

// Shows a box with the text and caption through the holder and, after it has
// been closed, writes the same entry as WriteLogLine (Common/vornLog.h). The
// parameters are those of WriteLogLine. Catch sites pass CatchReportStyle
// (0x40010) and no owner window.
void ShowMessageAndLog(const std::string& text, const std::string& caption, UINT style = 0,
                       HWND owner = nullptr);

}  // namespace vornSDK::Thread
