// MessageBoxA and the choice of its backend.
#include <windows.h>

#include <platform/message_box.h>

#include <cstdio>

namespace platform {
int DefaultMessageBoxAnswer(UINT) { return IDOK; }
std::shared_ptr<MessageBoxBackend> MakeSdlMessageBoxBackend() { return nullptr; }
std::shared_ptr<MessageBoxBackend> MakeLogMessageBoxBackend() { return nullptr; }
std::shared_ptr<MessageBoxBackend> MakeDefaultMessageBoxBackend() { return nullptr; }
std::shared_ptr<MessageBoxBackend> CurrentMessageBoxBackend() { return nullptr; }
std::shared_ptr<MessageBoxBackend> SetMessageBoxBackend(std::shared_ptr<MessageBoxBackend>) { return nullptr; }
void ScriptedMessageBoxBackend::QueueAnswer(int) {}
std::vector<ScriptedMessageBoxBackend::Box> ScriptedMessageBoxBackend::Boxes() const { return {}; }
size_t ScriptedMessageBoxBackend::PendingAnswers() const { return 0; }
int ScriptedMessageBoxBackend::Show(HWND, const char*, const char*, UINT) { return IDOK; }
}  // namespace platform

int WINAPI MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
  std::fprintf(stderr, "platform: MessageBoxA: not supported: not finished\n");
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return 0;
}
