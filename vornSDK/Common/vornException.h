// The exception family of the SDK and the game, and the reporting convention of
// every guarded place.
//
// Raising:   VORN_THROW(CRuntimeException, "CDSound8::CreateSoundBuffer");
//            throw CException(ErrorInquiryMessage, __FILE__, __LINE__);
// Reporting: try { ... } VORN_CATCH_REPORT(WriteLogLine)
//            try { ... } VORN_CATCH_REPORT(ShowMessageAndLog)   (Thread/vornMessageBox.h)
// The catch reports "<handler kind> <file name>(<line>)" as the caption and the
// caught text as the text, and never lets a failure of its own escape.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

// Raise and report sites build their texts with these.
#include "Common/vornPath.h"
#include "Common/vornString.h"

namespace vornSDK::Common {

// The one message of plain CException throws: the place of failure is told by
// the report's file and line. Defined inline so that it is built before any
// static object of a source file that includes this header.
inline const std::string ErrorInquiryMessage = "エラー詳細を沿えて製作元へお問い合わせください。";

// Built from a message, the raising source file's path and the line. The report
// reads "module : %s\r\nfile : %s(%ld)\r\ndate : %s\r\nerror : %s\r\n" (program
// path, source file name, line, local date and time, message) and is what
// what() answers. Building an exception never raises: a failure on the way is
// logged and leaves the report as far as it got.
class CException : public std::exception {
 public:
  CException(const std::string& message, const std::string& file, long line);
  CException(const CException& other);
  CException& operator=(const CException& other);
  ~CException() override;

  const char* what() const noexcept override;
  const std::string& GetReport() const { return report; }

 protected:
  std::string report;
};

// Subclasses differ only in the prefix put before the message: the class name
// and a line break.
#define VORN_DECLARE_EXCEPTION(name)                                              \
  class name : public CException {                                                \
   public:                                                                        \
    name(const std::string& message, const std::string& file, long line)          \
        : CException(#name "\r\n" + message, file, line) {}                       \
  }
VORN_DECLARE_EXCEPTION(CRuntimeException);
VORN_DECLARE_EXCEPTION(CSyntaxException);
VORN_DECLARE_EXCEPTION(CNullPointerException);
VORN_DECLARE_EXCEPTION(CIndexOutOfBoundsException);
VORN_DECLARE_EXCEPTION(CInterruptedException);
VORN_DECLARE_EXCEPTION(CIllegalMonitorStateException);
#undef VORN_DECLARE_EXCEPTION

// ---- Catch sites -----------------------------------------------------------

// Where a catch site sends its report: WriteLogLine (log only) or
// ShowMessageAndLog (message box, then log); both have this shape.
using ReportFunction = void (*)(const std::string& text, const std::string& caption, UINT style,
                                HWND owner);

// The style catch sites pass: error icon, topmost.
inline constexpr UINT CatchReportStyle = MB_ICONERROR | MB_TOPMOST;

// The four handler kinds, tried in this order.
inline constexpr const char* ExceptionCatchHandler = "exception CatchHandler";
inline constexpr const char* StringCatchHandler = "std::string CatchHandler";
inline constexpr const char* TextCatchHandler = "char* CatchHandler";
inline constexpr const char* UnknownCatchHandler = "unknown CatchHandler";

// "%s %s(%lu)" of the handler kind, the file name of `file` and the line.
std::string MakeCatchCaption(const char* handlerKind, const char* file, long line);

// To be called inside a catch (...) handler: classifies what is being handled
// (std::exception, std::string, char*, anything else) and reports it through
// `report` with the caption of the catching file and line. For anything else
// the text is the system's text for the thread's last Win32 error. When the
// report itself fails it is retried once as "unknown CatchHandler"; nothing
// escapes.
void ReportCurrentException(ReportFunction report, const char* file, long line) noexcept;

// A resource that no file system yields: logs "NotFound <name>" and raises it
// as a CException of the given source file and line.
[[noreturn]] void RaiseNotFound(const std::string& name, const char* file, int line);

}  // namespace vornSDK::Common

// Raises an exception of the family with this source file and line.
#define VORN_THROW(ExceptionClass, message) throw ExceptionClass((message), __FILE__, __LINE__)

// The handlers of a guarded block, reporting through `report`.
#define VORN_CATCH_REPORT(report) \
  catch (...) { ::vornSDK::Common::ReportCurrentException((report), __FILE__, __LINE__); }
