// Installs the scripted message-box backend for a scope: queue the answers,
// then read back every box shown. Tests using it link platform_user.
#pragma once

#include <platform/message_box.h>

#include <memory>

namespace vorn_test {

class ScriptedMessageBoxes {
 public:
  ScriptedMessageBoxes()
      : backend_(std::make_shared<platform::ScriptedMessageBoxBackend>()),
        previous_(platform::SetMessageBoxBackend(backend_)) {}
  ~ScriptedMessageBoxes() { platform::SetMessageBoxBackend(previous_); }
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

  platform::ScriptedMessageBoxBackend* operator->() const { return backend_.get(); }
  platform::ScriptedMessageBoxBackend& Backend() const { return *backend_; }

 private:
  std::shared_ptr<platform::ScriptedMessageBoxBackend> backend_;
  std::shared_ptr<platform::MessageBoxBackend> previous_;
};

}  // namespace vorn_test
