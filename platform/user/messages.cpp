// Message queues and the default window procedure. Each thread has its own
// queue of posted messages, messages sent to it by other threads, and events
// of the display backend for its windows; all three are worked off while the
// thread peeks, gets or waits.
#include <cstring>

#include "user_internal.h"

namespace platform::user {
namespace {

// Guards the window state shared by all threads; each ThreadQueue has a mutex of its own.
std::recursive_mutex& Mutex() { return GetState().mutex; }

DWORD NowMs() { return GetTickCount(); }

// Answers null for an unknown window and for one of another process, and then leaves owner
// untouched. The lock ends with the call, so callers run the procedure without it.
WNDPROC ProcOf(HWND handle, DWORD* owner) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window || window->remote) return nullptr;
  if (owner) *owner = window->threadId;
  return window->proc;
}

// Runs on the receiving thread. A window that is gone by now yields 0, so the sender is released
// all the same.
void RunSent(const std::shared_ptr<SentMessage>& message) {
  WNDPROC proc = ProcOf(message->window, nullptr);
  LRESULT result = proc ? CallWindowProcA(proc, message->window, message->message, message->wParam, message->lParam) : 0;
  // The sender reads result and done under its own queue mutex, so they are written under that one
  // and not the receiver's.
  std::lock_guard<std::mutex> lock(message->sender->mutex);
  message->result = result;
  message->done = true;
  message->sender->changed.notify_all();
  WakeQueue(*message->sender);
}

// Runs the messages other threads sent to this one; answers whether any ran.
bool ProcessSent(ThreadQueue& queue) {
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> message;
    {
      // The message is taken out under the lock but run without it, because its procedure may post
      // or send and so need this same mutex.
      std::lock_guard<std::mutex> lock(queue.mutex);
      if (queue.sent.empty()) return any;
      message = queue.sent.front();
      queue.sent.pop_front();
    }
    RunSent(message);
    any = true;
  }
}

// Works like ProcessSent: the lock covers only the removal, since applying an event runs window
// procedures.
bool ProcessEvents(ThreadQueue& queue) {
  bool any = false;
  for (;;) {
    BackendEvent event;
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      if (queue.events.empty()) return any;
      event = queue.events.front();
      queue.events.pop_front();
    }
    ApplyBackendEvent(event);
    any = true;
  }
}

// One turn of the thread's inputs; answers whether anything happened.
bool PumpThread(ThreadQueue& queue) {
  // Comes first, so the WM_CLOSE messages are already queued when the caller looks for a posted
  // message.
  if (TakeInterrupt()) PostCloseToThreadWindows();
  Backend& backend = GetBackend();
  // Only the display's event thread may pump the backend; other threads find their events in their
  // queue.
  if (backend.IsEventThread()) backend.Pump();
  PumpDialogBackends();
  bool any = ProcessSent(queue);
  // The call stands left of || so that it runs even when any is already true. Sent messages get a
  // second turn after it, as some may have arrived while events were applied.
  any = ProcessEvents(queue) || any;
  return ProcessSent(queue) || any;
}

// Climbs from the window through its parents and counts the window itself. The climb ends at a
// top-level window, whatever its parent field holds; a null or unknown handle gives false.
bool IsSelfOrDescendant(HWND handle, HWND ancestor) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  for (auto window = LookupWindow(handle); window; window = window->TopLevel() ? nullptr : LookupWindow(window->parent))
    if (window->handle == ancestor) return true;
  return false;
}

bool Matches(const MSG& msg, HWND filter, UINT low, UINT high) {
  // The handle -1 asks for messages without a window, while a null filter accepts every window.
  if (filter == reinterpret_cast<HWND>(-1)) {
    if (msg.hwnd) return false;
  } else if (filter && !IsSelfOrDescendant(msg.hwnd, filter)) {
    return false;
  }
  // Two zeroes mean no range; otherwise both ends are included.
  if (low == 0 && high == 0) return true;
  return msg.message >= low && msg.message <= high;
}

// Takes the first posted message that matches and falls back to the quit flag only when there is
// none. Without remove the queue and the flag stay as they are.
bool TakePosted(ThreadQueue& queue, LPMSG out, HWND filter, UINT low, UINT high, bool remove) {
  std::unique_lock<std::mutex> lock(queue.mutex);
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    MSG candidate = *it;
    // Matches may take the window-state lock, so the queue's mutex is released first and the two
    // are not held together.
    lock.unlock();
    const bool match = Matches(candidate, filter, low, high);
    lock.lock();
    if (!match) continue;
    // The queue may have changed while unlocked; take the message by value.
    *out = candidate;
    if (remove) {
      // Looks the message up by its contents; if it has been taken in the meantime, nothing is
      // erased.
      for (auto again = queue.posted.begin(); again != queue.posted.end(); ++again) {
        if (std::memcmp(&*again, &candidate, sizeof(MSG)) == 0) {
          queue.posted.erase(again);
          break;
        }
      }
    }
    return true;
  }
  // Quit is a flag and not a queue entry, so matching posted messages are delivered before it. The
  // window filter does not apply to it, but a message range must include WM_QUIT.
  if (queue.quit && (low == 0 && high == 0 ? true : (WM_QUIT >= low && WM_QUIT <= high))) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, NowMs(), {0, 0}};
    if (remove) queue.quit = false;
    return true;
  }
  return false;
}

// Blocks until something arrives for the thread (posted or sent message,
// backend event), or until the timeout.
void WaitForInput(ThreadQueue& queue, uint64_t seenWakes, int timeoutMs) {
  Backend& backend = GetBackend();
  // Dialog backends and the event loop of another thread's display are
  // polled; a thread's own queue wakes it at once.
  int slice = AnyDialogBackendOpen() ? 10 : timeoutMs;
  // The event thread waits inside the backend, so the wake count is compared first; a message
  // queued since the caller read it must not be slept on.
  if (backend.IsEventThread()) {
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      if (queue.wakes != seenWakes) return;
    }
    // No wait exceeds 100 ms, so the caller's loop regularly gets back to PumpThread and its
    // interrupt check. A timeout of -1 becomes 100, or 10 while a dialog backend is open.
    backend.WaitEvents(slice < 0 ? 100 : std::min(slice, 100));
    return;
  }
  std::unique_lock<std::mutex> lock(queue.mutex);
  // Compares with the count read before pumping, so a wake that came in between ends the wait at
  // once instead of being lost.
  auto ready = [&] { return queue.wakes != seenWakes; };
  if (slice < 0) slice = 100;
  queue.changed.wait_for(lock, std::chrono::milliseconds(slice), ready);
}

uint64_t Wakes(ThreadQueue& queue) {
  std::lock_guard<std::mutex> lock(queue.mutex);
  return queue.wakes;
}

}  // namespace

// Turns a display event into the state changes and messages a Windows program expects. Events for
// a window that no longer exists are dropped.
void ApplyBackendEvent(const BackendEvent& event) {
  auto window = LookupWindow(event.window);
  if (!window) return;
  const HWND handle = event.window;
  switch (event.kind) {
    case BackendEvent::kActivate:
      ActivateWindow(handle);
      break;
    case BackendEvent::kDeactivate:
      // If another window has already become the foreground one, a late deactivation must not take
      // that away.
      if (GetForegroundWindow() == handle) ActivateWindow(nullptr);
      break;
    case BackendEvent::kMinimize:
      // Skips a window already in that state, so the event does not repeat a change the program
      // made itself.
      if (!IsIconic(handle)) ShowWindow(handle, SW_MINIMIZE);
      break;
    case BackendEvent::kRestore:
      if (IsIconic(handle)) ShowWindow(handle, SW_RESTORE);
      break;
    case BackendEvent::kMaximize:
      ShowWindow(handle, SW_SHOWMAXIMIZED);
      break;
    case BackendEvent::kResize: {
      RECT rect;
      GetWindowRect(handle, &rect);
      const RECT frame = FrameFor(window->style, window->exStyle, false);
      // The event carries the client size, while the stored rectangle includes the frame: a width
      // of 640 with 4 on each side gives 648.
      const int width = event.width + frame.left + frame.right, height = event.height + frame.top + frame.bottom;
      // An event that repeats the known size sends no second WM_SIZE.
      if (rect.right - rect.left != width || rect.bottom - rect.top != height) {
        {
          // The lock covers only the rectangle and is released before SendMessageA, which may run
          // the program's code or wait for another thread.
          std::lock_guard<std::recursive_mutex> lock(Mutex());
          window->rect.right = window->rect.left + width;
          window->rect.bottom = window->rect.top + height;
        }
        if (!IsIconic(handle))
          SendMessageA(handle, WM_SIZE, window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                       MAKELPARAM(event.width, event.height));
      }
      break;
    }
    case BackendEvent::kMove: {
      const RECT frame = FrameFor(window->style, window->exStyle, false);
      {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        const LONG w = window->rect.right - window->rect.left, h = window->rect.bottom - window->rect.top;
        // The event gives the client origin, so the frame is subtracted: x 100 with a left frame
        // of 4 stores 96, while WM_MOVE still carries 100. Width and height are kept.
        window->rect.left = event.x - frame.left;
        window->rect.top = event.y - frame.top;
        window->rect.right = window->rect.left + w;
        window->rect.bottom = window->rect.top + h;
      }
      SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(event.x, event.y));
      break;
    }
    case BackendEvent::kCloseButton:
      // Goes through WM_SYSCOMMAND so that the program can step in; DefWindowProcA otherwise turns
      // it into WM_CLOSE and then into DestroyWindow.
      SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case BackendEvent::kKey: {
      // Must be read before SetKeyDown, or every press would look like a repeat.
      const bool wasDown = IsKeyDown(event.virtualKey);
      // Pressing Alt counts as Alt held. On its release the old state is still in place here, so
      // that gives WM_SYSKEYUP as well.
      const bool alt = IsKeyDown(VK_MENU) || (event.virtualKey == VK_MENU && event.down);
      SetKeyDown(event.virtualKey, event.down);
      if (event.sidedKey) SetKeyDown(event.sidedKey, event.down);
      const bool system = alt || event.virtualKey == VK_F10;
      const UINT message = event.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
      // Packs the key's lParam: repeat count 1, scan code from bit 16, extended bit 24, Alt bit
      // 29, previous state bit 30, release bit 31. Scan code 0x1E without Alt gives 0x001E0001 on
      // the first press and 0xC01E0001 on release.
      const DWORD bits = 1u | (static_cast<DWORD>(event.scanCode & 0xFF) << 16) | (event.extended ? 1u << 24 : 0) |
                         (alt && system ? 1u << 29 : 0) | ((event.down ? wasDown : true) ? 1u << 30 : 0) |
                         (event.down ? 0 : 1u << 31);
      // Posted rather than sent, so keys pass through the program's message loop, where
      // TranslateMessage can see them.
      PostMessageA(handle, message, static_cast<WPARAM>(event.virtualKey), static_cast<LPARAM>(bits));
      break;
    }
    case BackendEvent::kShowRequest:
      ShowWindow(handle, event.showCommand);
      break;
    case BackendEvent::kRaiseRequest:
      SetForegroundWindow(handle);
      break;
  }
}

}  // namespace platform::user

using namespace platform::user;

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!procedure) return 0;
  return procedure(window, message, wParam, lParam);
}

LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto window = LookupWindow(handle);
  if (!window) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The name can be a resource number in place of a pointer, which must not be read as a
      // string.
      if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
        std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
        window->text = create->lpszName;
      }
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF063 masks to 0xF060, which is SC_CLOSE.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(handle, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(handle, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(handle, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(handle, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 is the Alt bit set by ApplyBackendEvent, so only Alt+F4 closes the window.
      if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      {
        // Released before the backend and the dialogs are told of the new text.
        std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
        window->text = text ? text : "";
      }
      if (window->TopLevel() && window->sdlWindow) GetBackend().SetTitle(*window, text ? text : "");
      NotifyDialogChanged(handle);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
      // wParam counts the terminator too: ten bytes of text with wParam 5 copy four, add the zero
      // and return 4.
      const size_t count = std::min(window->text.size(), static_cast<size_t>(wParam - 1));
      std::memcpy(out, window->text.data(), count);
      out[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
      return static_cast<LRESULT>(window->text.size());
    }
    case WM_NCACTIVATE:
    case WM_ERASEBKGND:
      // Answers TRUE without drawing anything.
      return TRUE;
    default:
      return 0;
  }
}

BOOL WINAPI PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue;
  // Without a window the message goes to the calling thread itself.
  if (!handle) {
    queue = CurrentQueue();
  } else {
    DWORD owner = 0;
    if (!ProcOf(handle, &owner)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    queue = QueueOf(owner);
  }
  if (!queue) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(queue->mutex);
  // Checked under the same lock as the push, so the queue cannot be marked dead by a holder of
  // that lock in between.
  if (!queue->alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  queue->posted.push_back(MSG{handle, message, wParam, lParam, NowMs(), {0, 0}});
  WakeQueue(*queue);
  return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  auto queue = threadId == GetCurrentThreadId() ? CurrentQueue() : QueueOf(threadId);
  if (!queue) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(queue->mutex);
  if (!queue->alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  // The null window means DispatchMessageA ignores it; the thread's own loop has to handle it.
  queue->posted.push_back(MSG{nullptr, message, wParam, lParam, NowMs(), {0, 0}});
  WakeQueue(*queue);
  return TRUE;
}

// Only sets the flag that TakePosted turns into WM_QUIT. A second call before that replaces the
// exit code.
void WINAPI PostQuitMessage(int exitCode) {
  auto queue = CurrentQueue();
  std::lock_guard<std::mutex> lock(queue->mutex);
  queue->quit = true;
  queue->quitCode = exitCode;
  WakeQueue(*queue);
}

LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto window = LookupWindow(handle);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (window->remote) {
    LogNotSupported("SendMessageA", "messages to another process's window");
    return 0;
  }
  DWORD owner = 0;
  WNDPROC proc = ProcOf(handle, &owner);
  // On the window's own thread the procedure is called directly, ahead of anything waiting in the
  // queue.
  if (owner == GetCurrentThreadId()) return CallWindowProcA(proc, handle, message, wParam, lParam);

  auto target = QueueOf(owner);
  auto self = CurrentQueue();
  if (!target) return 0;
  // Shared by this call and the target's queue. The sender stays here until the result is in, so
  // pointers to its locals in wParam or lParam remain valid meanwhile.
  auto sent = std::make_shared<SentMessage>();
  sent->window = handle;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->sender = self;
  {
    std::lock_guard<std::mutex> lock(target->mutex);
    if (!target->alive) return 0;
    target->sent.push_back(sent);
    WakeQueue(*target);
  }
  // While waiting, messages sent to this thread still run, so that two
  // threads sending to each other do not lock up.
  for (;;) {
    ProcessSent(*self);
    std::unique_lock<std::mutex> lock(self->mutex);
    // RunSent sets done under this same mutex, so it cannot change between this check and the
    // wait. The 50 ms limit makes the loop look again even without a notification.
    if (sent->done) return sent->result;
    self->changed.wait_for(lock, std::chrono::milliseconds(50),
                           [&] { return sent->done || !self->sent.empty(); });
    if (sent->done) return sent->result;
  }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (!msg) return FALSE;
  auto queue = CurrentQueue();
  // Pumps first, so sent messages and display events are handled even if no posted message
  // matches. This call does not wait for input.
  PumpThread(*queue);
  return TakePosted(*queue, msg, window, filterMin, filterMax, (removeMessage & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  // The handle -1 is a filter value and not a window, so it skips the lookup. The error answer of
  // -1 counts as true in a plain while condition.
  if (!msg || (window && window != reinterpret_cast<HWND>(-1) && !LookupWindow(window))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  auto queue = CurrentQueue();
  for (;;) {
    // Read before pumping, so anything that arrives during or after the pump makes WaitForInput
    // return at once.
    const uint64_t seen = Wakes(*queue);
    PumpThread(*queue);
    if (TakePosted(*queue, msg, window, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // Also returns when its time slice runs out, and the loop then pumps and looks again.
    WaitForInput(*queue, seen, -1);
  }
}

BOOL WINAPI WaitMessage() {
  auto queue = CurrentQueue();
  for (;;) {
    const uint64_t seen = Wakes(*queue);
    // Handled sent messages or display events end the wait too, even if they leave nothing in the
    // posted queue.
    if (PumpThread(*queue)) return TRUE;
    {
      std::lock_guard<std::mutex> lock(queue->mutex);
      // Messages already waiting end the call at once; they are left for the caller to fetch.
      if (!queue->posted.empty() || queue->quit) return TRUE;
    }
    WaitForInput(*queue, seen, -1);
    std::lock_guard<std::mutex> lock(queue->mutex);
    if (queue->wakes != seen) return TRUE;
  }
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const int key = static_cast<int>(msg->wParam);
  const bool shift = IsKeyDown(VK_SHIFT);
  int ch = 0;
  // Letter key codes equal the capital letters, and 32 leads to the small ones: 65 becomes 97.
  // Shift and Caps Lock cancel each other out.
  if (key >= 'A' && key <= 'Z') {
    const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    ch = (shift != caps) ? key : key + 32;
  } else if (key >= '0' && key <= '9' && !shift) {
    ch = key;
  } else if (key == VK_SPACE || key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE) {
    ch = key;
  }
  // Keys without a character here, such as a digit with Shift, post nothing yet still return TRUE.
  // The character joins the end of the queue with the key's lParam.
  if (ch) PostMessageA(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch), msg->lParam);
  return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  DWORD owner = 0;
  WNDPROC proc = ProcOf(msg->hwnd, &owner);
  // The window may have been destroyed between fetching the message and dispatching it.
  if (!proc) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A window procedure runs only on the thread that owns the window, which is also why
  // SendMessageA hands its message over.
  if (owner != GetCurrentThreadId()) {
    SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
    return 0;
  }
  return CallWindowProcA(proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
