// The exception family's reports and the catch-site convention.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornModule.h"

using namespace vornSDK::Common;

namespace {

// Text with n pairs of CR LF gives n + 1 elements, because the rest after the last pair is pushed
// even when it is empty: "a\r\nb\r\n" becomes "a", "b" and "". A CR or LF standing alone stays
// inside its line.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find("\r\n", start)) != std::string::npos; start = found + 2) {
    lines.push_back(text.substr(start, found - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// E must derive from CException, or the throw passes the handler by. The handler takes a
// reference, so the thrown object is not sliced, and the text becomes a std::string before that
// object dies at the end of the handler.
template <class E>
std::string ReportOf(const std::string& message, const std::string& file, long line) {
  try {
    throw E(message, file, line);
  } catch (const CException& caught) {
    return caught.what();
  }
}

TEST(Exceptions, ReportLines) {
  const std::string report = ReportOf<CRuntimeException>("abc", "C:\\src\\include\\x.h", 49);
  const auto lines = SplitCrLf(report);
  // An ASSERT, because the checks below index up to lines[5] and must not run on a shorter vector.
  ASSERT_EQ(lines.size(), 6u) << report;
  EXPECT_EQ(lines[0], "module : " + GetModuleFileName());
  EXPECT_EQ(lines[1], "file : x.h(49)");
  // The time changes from run to run, so only the digit pattern is compared; regex_match has to
  // cover the whole line.
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(date : \d{4}/\d\d/\d\d \d\d:\d\d:\d\d)"))) << lines[2];
  EXPECT_EQ(lines[3], "error : CRuntimeException");
  EXPECT_EQ(lines[4], "abc");
  EXPECT_EQ(lines[5], "");  // the report ends in CR LF
}

// A plain CException puts its message straight behind "error : ", while the derived classes put
// their own name there and leave the message to the next line. Index 3 is the error line in both
// layouts.
TEST(Exceptions, EachClassPutsItsNameBeforeTheMessage) {
  struct Case {
    std::string report;
    const char* errorLine;
  };
  const Case cases[] = {
      {ReportOf<CException>("plain", "a.cpp", 1), "error : plain"},
      {ReportOf<CRuntimeException>("m", "a.cpp", 1), "error : CRuntimeException"},
      {ReportOf<CSyntaxException>("m", "a.cpp", 1), "error : CSyntaxException"},
      {ReportOf<CNullPointerException>("m", "a.cpp", 1), "error : CNullPointerException"},
      {ReportOf<CIndexOutOfBoundsException>("m", "a.cpp", 1), "error : CIndexOutOfBoundsException"},
      {ReportOf<CInterruptedException>("m", "a.cpp", 1), "error : CInterruptedException"},
      {ReportOf<CIllegalMonitorStateException>("m", "a.cpp", 1), "error : CIllegalMonitorStateException"},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCrLf(c.report)[3], c.errorLine);
}

TEST(Exceptions, NegativeLineKeepsItsSign) {
  EXPECT_EQ(SplitCrLf(ReportOf<CException>("m", "dir/f.cpp", -12))[1], "file : f.cpp(-12)");
}

TEST(Exceptions, ErrorInquiryMessage) {
  EXPECT_EQ(ErrorInquiryMessage, "エラー詳細を沿えて製作元へお問い合わせください。");
  EXPECT_EQ(SplitCrLf(ReportOf<CException>(ErrorInquiryMessage, "f.cpp", 3))[3],
            "error : " + ErrorInquiryMessage);
}

// The report contains a time to the second, so every way of catching or copying must hand on the
// text already made; a report built anew could show another time.
TEST(Exceptions, CaughtAsBaseOrCopiedGivesTheSameReport) {
  const CNullPointerException original("null", "smart_ptr.h", 131);
  const std::string expected = original.what();
  try {
    throw original;
  } catch (const std::exception& caught) {
    EXPECT_EQ(caught.what(), expected);
  }
  try {
    throw original;
  } catch (const CException& caught) {
    EXPECT_EQ(caught.what(), expected);
    // Copying as CException cuts off the derived part, so the whole report has to live in the base
    // class.
    const CException copy(caught);
    EXPECT_EQ(copy.what(), expected);
  }
  try {
    // The macro fills in file and line itself. The check stops at the opening bracket so that
    // moving this line does not break it.
    VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  } catch (const CIndexOutOfBoundsException& caught) {
    EXPECT_NE(std::string(caught.what()).find("file : exception_test.cpp("), std::string::npos);
  }
}

// ---- Catch sites -------------------------------------------------------------

struct Report {
  std::string text;
  std::string caption;
  UINT style;
  HWND owner;
};
std::vector<Report> reports;
// Number of coming RecordReport calls that throw instead of recording; each throwing call takes
// one off.
int failingReportsLeft = 0;

// Stands in for the message box and has the parameters the catch macro passes. A failing call
// stores nothing, so the size of reports counts the successful calls.
void RecordReport(const std::string& text, const std::string& caption, UINT style, HWND owner) {
  if (failingReportsLeft > 0) {
    --failingReportsLeft;
    throw std::runtime_error("report failed");
  }
  reports.push_back({text, caption, style, owner});
}

// The recorder's state is global and outlives a test, so it is put back before each one.
class CatchSites : public ::testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    failingReportsLeft = 0;
  }
};

// The macro supplies the catch handlers, and the assignment after them shares their source line,
// so the returned number equals the one in the caption. Putting the assignment on a line of its
// own would break the caption checks.
template <class Raise>
long GuardAndReport(Raise raise) {
  long line = 0;
  // The handler's line is the line of the macro.
  try { raise(); } VORN_CATCH_REPORT(RecordReport) line = __LINE__;
  return line;
}

TEST_F(CatchSites, EachKindOfThrownValue) {
  const CRuntimeException exception("broken", "f.cpp", 7);
  // Static, so the lambda can name it without a capture and the thrown pointer stays valid in the
  // handler. It is thrown as char*, the literal as const char*, and both must end in the same
  // caption.
  static char mutableText[] = "mutable text";
  struct Case {
    std::function<void()> raise;
    const char* kind;
    std::string text;
  };
  SetLastError(ERROR_ACCESS_DENIED);
  const std::string accessDenied = GetErrorText(ERROR_ACCESS_DENIED);
  // The int matches no typed handler, so its report takes the text of the last error code. Its
  // lambda sets that code right before the throw because the earlier cases may have changed it.
  const Case cases[] = {
      {[&] { throw exception; }, "exception CatchHandler", exception.what()},
      {[] { throw std::runtime_error("standard"); }, "exception CatchHandler", "standard"},
      {[] { throw std::string("a string"); }, "std::string CatchHandler", "a string"},
      {[] { throw "a text"; }, "char* CatchHandler", "a text"},
      {[] { throw static_cast<char*>(mutableText); }, "char* CatchHandler", "mutable text"},
      {[] { SetLastError(ERROR_ACCESS_DENIED); throw 42; }, "unknown CatchHandler", accessDenied},
  };
  for (const auto& c : cases) {
    reports.clear();
    const long line = GuardAndReport(c.raise);
    ASSERT_EQ(reports.size(), 1u) << c.kind;
    EXPECT_EQ(reports[0].caption, MakeString("%s exception_test.cpp(%lu)", c.kind, static_cast<unsigned long>(line)));
    EXPECT_EQ(reports[0].text, c.text) << c.kind;
    EXPECT_EQ(reports[0].style, 0x40010u);
    EXPECT_EQ(reports[0].owner, nullptr);
  }
}

// The first recorder call lowers the counter to 0 and throws, the second one records. What arrives
// has the caption of the unknown handler and the text of the last error; the thrown "lost" is
// gone.
TEST_F(CatchSites, AFailingReportIsRetriedAsUnknown) {
  failingReportsLeft = 1;
  SetLastError(ERROR_FILE_NOT_FOUND);
  const long line = GuardAndReport([] { throw std::string("lost"); });
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].caption, MakeCatchCaption(UnknownCatchHandler, __FILE__, line));
  EXPECT_EQ(reports[0].text, GetErrorText(ERROR_FILE_NOT_FOUND));

  failingReportsLeft = 2;  // nothing escapes even then
  EXPECT_NO_THROW(GuardAndReport([] { throw 1; }));
}

TEST_F(CatchSites, CaptionUsesTheFileNameOnly) {
  EXPECT_EQ(MakeCatchCaption(ExceptionCatchHandler, "/src/MainCode/TMainClass.cpp", 552),
            "exception CatchHandler TMainClass.cpp(552)");
  EXPECT_EQ(MakeCatchCaption(TextCatchHandler, "C:\\a\\b.cpp", 0), "char* CatchHandler b.cpp(0)");
}

}  // namespace
