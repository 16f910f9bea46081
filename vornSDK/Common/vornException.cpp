/*
 * Builds the text an exception carries and turns whatever a catch site holds into a call of a
 * report function. The constructor formats the report once, and what() hands out that stored text.
 * ReportCurrentException finds the type by rethrowing, which ties it to a running handler. Both
 * keep their own failures inside, so that describing one error does not raise another.
 */
#include "Common/vornException.h"

#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornPath.h"
#include "Common/vornString.h"

namespace vornSDK::Common {

namespace {
const char* const InternalCaption = "CException Internal Exception";
}

CException::CException(const std::string& message, const std::string& file, long line)
    : std::exception() {
  // An exception escaping from here would take the place of the one being raised. The inner
  // handlers log a failed formatting, the outer one a failure of that logging.
  try {
    try {
      const std::string fileName = GetFileName(file);
      const std::string module = GetModuleFileName(nullptr);
      const std::string date = GetDateString(true);
      FormatString(report, "module : %s\r\nfile : %s(%ld)\r\ndate : %s\r\nerror : %s\r\n",
                   module.c_str(), fileName.c_str(), line, date.c_str(), message.c_str());
    } catch (const char* text) {
      WriteLogLine(text != nullptr ? text : "", InternalCaption);
    } catch (...) {
      WriteLogLine("Unknown Exception", InternalCaption);
    }
  } catch (...) {
    try {
      WriteLogLine("Unknown Exception", "CException Internal Exception(finally)");
    } catch (...) {
    }
  }
}

CException::CException(const CException& other) : std::exception(other), report(other.report) {}

CException& CException::operator=(const CException& other) {
  std::exception::operator=(other);
  report = other.report;
  return *this;
}

CException::~CException() = default;

const char* CException::what() const noexcept { return report.c_str(); }

std::string MakeCatchCaption(const char* handlerKind, const char* file, long line) {
  return MakeString("%s %s(%lu)", handlerKind, GetFileName(file != nullptr ? file : "").c_str(),
                    static_cast<unsigned long>(line));
}

void ReportCurrentException(ReportFunction report, const char* file, long line) noexcept {
  // Read first: anything below may change the thread's last error.
  const DWORD lastError = GetLastError();
  try {
    try {
      // Raises the caller's exception again so that the handlers below can sort it by type; with
      // none being handled, this would end the program through std::terminate.
      throw;
    } catch (const std::exception& caught) {
      report(caught.what(), MakeCatchCaption(ExceptionCatchHandler, file, line), CatchReportStyle,
             nullptr);
    } catch (const std::string& caught) {
      report(caught, MakeCatchCaption(StringCatchHandler, file, line), CatchReportStyle, nullptr);
    } catch (const char* caught) {
      // A null pointer can be thrown as well, and a std::string must not be built from one.
      report(caught != nullptr ? caught : "", MakeCatchCaption(TextCatchHandler, file, line),
             CatchReportStyle, nullptr);
    } catch (...) {
      report(GetErrorText(lastError), MakeCatchCaption(UnknownCatchHandler, file, line),
             CatchReportStyle, nullptr);
    }
  } catch (...) {
    // Reached when building or sending the first report threw. The text now comes from the saved
    // error code, not from the caught object.
    try {
      report(GetErrorText(lastError), MakeCatchCaption(UnknownCatchHandler, file, line),
             CatchReportStyle, nullptr);
    } catch (...) {
    }
  }
}

void RaiseNotFound(const std::string& name, const char* file, int line) {
  const std::string text = MakeString("NotFound %s", name.c_str());
  // Logged here because building a CException writes to the log only when the building itself
  // fails.
  WriteLogLine(text);
  throw CException(text, file, line);
}

}  // namespace vornSDK::Common
