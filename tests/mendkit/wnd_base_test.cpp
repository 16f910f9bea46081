// The installer's window base names its failures in its own words: a class
// that cannot be registered, a window that cannot be made, and components
// that do not start, which the run shows and logs.
#include <gtest/gtest.h>

#include <platform/message_box.h>
#include <platform/user_testing.h>

#include <memory>
#include <string>

#include "support/exception_text.h"
#include "vornWndBase.h"

namespace {

constexpr const char* ClassName = "MendkitWndBaseTest";

// A plain window of its own class, made in the given mode.
class PlainWindow : public mendkit::CWndBase {
 public:
  PlainWindow(uint32_t mode, const char* className, bool componentsStart) : componentsStart(componentsStart) {
    creationFlags = mode;
    createParams.lpszClass = className;
    createParams.lpszName = "window";
    createParams.style = static_cast<LONG>(WS_OVERLAPPEDWINDOW);
    createParams.cx = 320;
    createParams.cy = 240;
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.lpszClassName = className;
  }
  bool SetupComponents() override { return componentsStart; }

 private:
  bool componentsStart;
};

class MendkitWndBase : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::SelectWindowBackend("headless");
    boxes = std::make_shared<platform::ScriptedMessageBoxBackend>();
    previous = platform::SetMessageBoxBackend(boxes);
  }
  void TearDown() override { platform::SetMessageBoxBackend(previous); }

  std::shared_ptr<platform::ScriptedMessageBoxBackend> boxes;
  std::shared_ptr<platform::MessageBoxBackend> previous;
};

TEST_F(MendkitWndBase, AWindowThatCannotBeMadeOrRegisteredSaysSo) {
  PlainWindow noMode(0, ClassName, true);
  const std::string made = vorn_test::ExceptionText([&] { noMode.Create(); });
  EXPECT_NE(made.find("ウィンドウの作成に失敗しました。\r\n詳細："), std::string::npos) << made;
  PlainWindow nameless(mendkit::CWndBase::CreatePlainWindow, "", true);
  const std::string registered = vorn_test::ExceptionText([&] { nameless.Register(); });
  EXPECT_NE(registered.find("ウィンドウクラスの登録に失敗しました。\r\n詳細："), std::string::npos) << registered;
}

TEST_F(MendkitWndBase, ComponentsThatDoNotStartAreShown) {
  PlainWindow window(mendkit::CWndBase::CreatePlainWindow, ClassName, false);
  window.Run(1);
  const auto shown = boxes->Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("初期化処理が失敗しました。"), std::string::npos) << shown[0].text;
}

}  // namespace
