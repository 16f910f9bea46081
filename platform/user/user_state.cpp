// The user layer's process-wide state, the choice of display backend and the
// per-thread message queues.
#include <cstdio>
#include <cstdlib>

#include "user_internal.h"

namespace platform::user {

// Owns the state the whole user layer shares, picks the display backend and gives each thread its
// message queue. The backend is chosen on first use and then kept in the state. A thread's queue
// is registered under its thread id when first asked for and withdrawn as the thread ends. Backend
// events travel from window handle to owning thread to that thread's queue, which is then woken.
State& GetState() {
  static State* state = new State;  // never destroyed: see State
  return *state;
}

namespace {

// A forced name wins over the environment variable. Asking for "sdl" tries SDL even with no
// display set; an unknown name is reported and then treated as no choice. A failed SDL start falls
// back to headless.
std::unique_ptr<Backend> ChooseBackend(const std::string& forced) {
  std::string wanted = forced;
  if (wanted.empty()) {
    if (const char* env = std::getenv("VORN_WINDOW_BACKEND")) wanted = env;
  }
  if (wanted == "headless") return MakeHeadlessBackend();
  if (!wanted.empty() && wanted != "sdl") {
    std::fprintf(stderr, "platform: window backend: unknown VORN_WINDOW_BACKEND \"%s\"; choosing by display\n",
                 wanted.c_str());
    wanted.clear();
  }
  const bool display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (wanted == "sdl" || display) {
    if (auto sdl = MakeSdlBackend()) return sdl;
    std::fprintf(stderr, "platform: window backend: SDL video unavailable; windows are headless\n");
  }
  return MakeHeadlessBackend();
}

}  // namespace

Backend& GetBackend() {
  State& state = GetState();
  // Held while the backend is built, so two threads cannot build two. The mutex is not recursive,
  // so building a backend must not call back into GetBackend or WakeQueue.
  std::lock_guard<std::mutex> lock(state.backendMutex);
  if (!state.backend) state.backend = ChooseBackend(state.forcedBackend);
  return *state.backend;
}

// Does not create a backend, but any earlier GetBackend call, even for a screen size, makes this
// true.
bool BackendChosen() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.backendMutex);
  return state.backend != nullptr;
}

std::shared_ptr<Window> LookupWindow(HWND handle) {
  if (!handle) return nullptr;
  State& state = GetState();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  auto it = state.windows.find(handle);
  return it == state.windows.end() ? nullptr : it->second;
}

namespace {

// Unregisters the thread's queue when the thread ends; senders still waiting
// on it are released with a zero result.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    State& state = GetState();
    {
      std::lock_guard<std::mutex> lock(state.queuesMutex);
      auto it = state.queues.find(queue->threadId);
      // Thread ids can be reused, so the entry is removed only if it is still this queue.
      if (it != state.queues.end() && it->second == queue) state.queues.erase(it);
    }
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      std::lock_guard<std::mutex> lock(queue->mutex);
      // Marked dead under the same lock that empties the sent list, so no message can slip in
      // between the two steps.
      queue->alive = false;
      pending.swap(queue->sent);
    }
    for (auto& message : pending) {
      // Each waiting sender is released under its own queue's mutex, after this queue's lock has
      // been dropped.
      std::lock_guard<std::mutex> lock(message->sender->mutex);
      message->done = true;
      message->sender->changed.notify_all();
    }
  }
};

thread_local QueueHolder t_queue;

}  // namespace

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!t_queue.queue) {
    auto queue = std::make_shared<ThreadQueue>();
    queue->threadId = GetCurrentThreadId();
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.queuesMutex);
    state.queues[queue->threadId] = queue;
    t_queue.queue = queue;
  }
  return t_queue.queue;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.queuesMutex);
  auto it = state.queues.find(threadId);
  return it == state.queues.end() ? nullptr : it->second;
}

void WakeQueue(ThreadQueue& queue) {
  // The caller holds queue.mutex.
  ++queue.wakes;
  queue.changed.notify_all();
  State& state = GetState();
  Backend* backend = nullptr;
  {
    // Reads the pointer directly instead of calling GetBackend, so that waking a queue never
    // forces the choice of a backend.
    std::lock_guard<std::mutex> lock(state.backendMutex);
    backend = state.backend.get();
  }
  if (backend) backend->Wake();
}

// An event for an unknown window, or for a thread without a queue, is dropped.
void PostBackendEvent(const BackendEvent& event) {
  auto window = LookupWindow(event.window);
  if (!window) return;
  DWORD owner;
  {
    std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
    owner = window->threadId;
  }
  auto queue = QueueOf(owner);
  if (!queue) return;
  std::lock_guard<std::mutex> lock(queue->mutex);
  queue->events.push_back(event);
  WakeQueue(*queue);
}

}  // namespace platform::user
