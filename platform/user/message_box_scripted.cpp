// The scripted message-box backend of tests.
#include <platform/message_box.h>

namespace platform {

void ScriptedMessageBoxBackend::QueueAnswer(int answer) {
  std::lock_guard guard(lock_);
  answers_.push_back(answer);
}

// Returns a copy made under the lock, so a test can read it while other threads go on showing
// boxes.
std::vector<ScriptedMessageBoxBackend::Box> ScriptedMessageBoxBackend::Boxes() const {
  std::lock_guard guard(lock_);
  return boxes_;
}

size_t ScriptedMessageBoxBackend::PendingAnswers() const {
  std::lock_guard guard(lock_);
  return answers_.size();
}

int ScriptedMessageBoxBackend::Show(HWND owner, const char* text, const char* caption, UINT style) {
  std::lock_guard guard(lock_);
  int answer = DefaultMessageBoxAnswer(style);
  // Queued answers go out in order, one per box, unchecked against the style's buttons. Once they
  // run out, the default button answers.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // Recorded with the answer given.
  boxes_.push_back(Box{owner, text ? text : "", caption ? caption : "", style, answer});
  return answer;
}

}  // namespace platform
