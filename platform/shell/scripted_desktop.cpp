// The scripted desktop: plays the user from queued answers and writes down
// everything the program showed.
#include <platform/codepage.h>
#include <platform/desktop.h>

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

#include "shell_internal.h"

namespace platform {

// Plays the user for dialogs, folder browsers and message boxes, and records what they showed as
// lines of text. The backends share one Core, which holds the answer queues and the transcript. A
// dialog passes through Open and Initialized before Pump acts on it; Pump then takes an answer and
// sends it as a window message, and the program's reaction comes back through Changed and Close.
// The mutex guards the queues, the transcript and the opened requests. The options are set before
// the backends exist and are read without it.
struct ScriptedDesktop::Core {
  // When close is set, id is ignored.
  struct DialogAnswer {
    bool close = false;
    int id = 0;
  };
  struct FolderAnswer {
    // kChoose selects the path and then presses OK, kSelect leaves the browser open after
    // selecting, and kCancel presses Cancel and ignores the path.
    enum Kind { kChoose, kSelect, kCancel } kind = kCancel;
    std::string path;  // empty: an item without a file-system path
  };

  Options options;
  mutable std::mutex mutex;
  // Order holds only within one queue: a box answer queued after a button press waits for the next
  // message box, whenever that comes.
  std::deque<DialogAnswer> dialogAnswers;
  std::deque<FolderAnswer> folderAnswers;
  std::deque<int> boxAnswers;
  std::vector<std::string> transcript;
  std::vector<ShellOpenRequest> opened;

  // Takes the mutex itself, so a caller must not hold it. The lock ends before the output, so slow
  // file writing keeps no other thread from its answer.
  void Say(const std::string& line) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      transcript.push_back(line);
    }
    if (options.echoToStderr) std::fprintf(stderr, "platform: desktop: %s\n", line.c_str());
    if (!options.transcriptFile.empty()) {
      // Opened and closed for each line, so the lines written so far are in the file even if the
      // program ends abruptly. A file that cannot be opened is skipped.
      if (FILE* file = std::fopen(options.transcriptFile.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
      }
    }
  }
  template <class T>
  bool Take(std::deque<T>& queue, T& out) {
    // The test and the removal share one lock, so two threads cannot take the same answer. On an
    // empty queue out keeps its value.
    std::lock_guard<std::mutex> lock(mutex);
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
  }
};

namespace {

using Core = ScriptedDesktop::Core;

std::string Quote(const std::string& cp932) {
  std::string out = "\"";
  // Converted to UTF-8 before escaping: there the bytes of a multi-byte character are all above
  // 0x7F, so none can be mistaken for a quote or a line break. Backslashes pass unchanged.
  for (char c : Utf8FromCp932(cp932)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  // One byte more than the length, for the terminator that GetWindowTextA writes; the resize below
  // cuts it off again.
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// Reads the window's own style bit. IsWindowVisible would also ask the parents, and report every
// control as hidden while its dialog is not shown yet.
bool OwnVisible(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// What one open dialog showed, for the transcript's change lines.
struct Watched {
  // The defaults are also what Read returns for an id without a window: no text, enabled and
  // visible.
  struct Item {
    std::string text;
    bool enabled = true;
    bool visible = true;
  };
  HWND dialog = nullptr;
  std::string prefix;  // "dialog 102" or "browser"
  bool browser = false;
  std::vector<int> ids;
  // Set at the end of Snapshot. Until then Diff writes nothing and Front passes the dialog over.
  bool initialized = false;
  std::string caption;
  std::map<int, Item> items;
  // Pump turns that found no answer, counted over the dialog's whole life; an answer in between
  // does not reset it.
  int idleTurns = 0;
  std::deque<std::string> reports;  // browser: folders shown, to report as selected

  std::string Name(int id) const {
    if (!browser) return std::to_string(id);
    switch (id) {
      case kFolderBrowserTitle: return "title";
      case kFolderBrowserTree: return "tree";
      case kFolderBrowserStatus: return "status";
      case IDOK: return "ok";
      case IDCANCEL: return "cancel";
      default: return std::to_string(id);
    }
  }
  Item Read(int id) const {
    Item item;
    if (HWND window = GetDlgItem(dialog, id)) {
      item.text = WindowText(window);
      item.enabled = IsWindowEnabled(window) != FALSE;
      item.visible = OwnVisible(window);
    }
    return item;
  }
  // Writes the full first state and keeps it as the baseline that Diff compares with.
  void Snapshot(Core& core) {
    caption = WindowText(dialog);
    core.Say(prefix + " caption " + Quote(caption));
    for (int id : ids) {
      Item item = Read(id);
      core.Say(prefix + " item " + Name(id) + " " + Quote(item.text) + (item.enabled ? " enabled" : " disabled") +
               (item.visible ? "" : " hidden"));
      items[id] = item;
    }
    initialized = true;
  }
  // Compares the caption and every watched control with the last known state, and writes a line
  // for each difference. If control 1 of dialog 102 was only disabled, the result is the single
  // line "dialog 102 enable 1 off".
  void Diff(Core& core) {
    if (!initialized) return;
    if (std::string now = WindowText(dialog); now != caption) {
      caption = now;
      core.Say(prefix + " caption " + Quote(caption));
    }
    for (int id : ids) {
      Item now = Read(id);
      Item& was = items[id];
      if (now.text != was.text) core.Say(prefix + " text " + Name(id) + " " + Quote(now.text));
      if (now.enabled != was.enabled) core.Say(prefix + " enable " + Name(id) + (now.enabled ? " on" : " off"));
      if (now.visible != was.visible) core.Say(prefix + " show " + Name(id) + (now.visible ? " on" : " off"));
      // Without this update the same change would be written again at the next call.
      was = now;
    }
  }
};

// Open dialogs of one backend, newest last. Dialogs of several threads may
// share the backend; each dialog's own record is touched by its thread only.
class Watchlist {
 public:
  Watched& Add(HWND dialog) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each record has its own allocation, so the reference returned here stays valid while the
    // list grows, until Remove erases the record.
    list_.push_back(std::make_unique<Watched>());
    list_.back()->dialog = dialog;
    return *list_.back();
  }
  Watched* Find(HWND dialog) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& watched : list_)
      if (watched->dialog == dialog) return watched.get();
    return nullptr;
  }
  void Remove(HWND dialog) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = list_.begin(); it != list_.end(); ++it)
      if ((*it)->dialog == dialog) {
        list_.erase(it);
        return;
      }
  }
  // The dialog the user of this thread acts on: the newest one that has
  // finished its WM_INITDIALOG and is not disabled under a modal dialog.
  Watched* Front() {
    // Collected under the lock, newest first, so that the window calls below run without it.
    std::vector<Watched*> candidates;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = list_.rbegin(); it != list_.rend(); ++it)
        if ((*it)->initialized) candidates.push_back(it->get());
    }
    const DWORD self = GetCurrentThreadId();
    for (Watched* watched : candidates)
      if (GetWindowThreadProcessId(watched->dialog, nullptr) == self) {
        // The search ends at this thread's newest initialized dialog even when it is disabled; an
        // older one is not tried in its place.
        return IsWindowEnabled(watched->dialog) ? watched : nullptr;
      }
    return nullptr;
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Watched>> list_;
};

// A dialog nobody answers is closed; one that stays open is destroyed.
void CloseUnanswered(Core& core, Watched& watched, WPARAM cancelCommand) {
  const HWND dialog = watched.dialog;
  // The first three unanswered turns ask the dialog to close, and the fourth destroys it, so a
  // dialog that ignores the request cannot hold the program forever.
  if (++watched.idleTurns > 3) {
    core.Say(watched.prefix + " no answer: destroyed");
    DestroyWindow(dialog);
    return;
  }
  // Zero means there is no cancel command to send, and the dialog gets the system menu's close
  // instead.
  if (cancelCommand) {
    core.Say(watched.prefix + " no answer: cancel");
    SendMessageA(dialog, WM_COMMAND, cancelCommand, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  } else {
    core.Say(watched.prefix + " no answer: close");
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

// Presses a control the way a user can: only while it is enabled and shown.
bool Press(Core& core, Watched& watched, int id) {
  const HWND dialog = watched.dialog;
  HWND item = GetDlgItem(dialog, id);
  // The first reason that applies is reported, in the order missing, disabled, hidden. Pump has
  // already taken the answer by then, so a refused press is used up.
  const char* refused = !item ? "missing" : !IsWindowEnabled(item) ? "disabled" : !OwnVisible(item) ? "hidden" : nullptr;
  if (refused) {
    core.Say(watched.prefix + " press " + watched.Name(id) + " refused (" + refused + ")");
    return false;
  }
  // Written before the message is sent: the handler may close the dialog, which removes the record
  // behind watched.
  core.Say(watched.prefix + " press " + watched.Name(id));
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
  return true;
}

// Backend for the program's own dialogs. Its records live in list_ from Open to Close.
class ScriptedDialogs final : public DialogBackend {
 public:
  explicit ScriptedDialogs(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  bool Open(HWND dialog, WORD templateId, const DialogTemplate& dialogTemplate) override {
    Watched& watched = list_.Add(dialog);
    watched.prefix = "dialog " + std::to_string(templateId);
    // The template decides which controls are watched; controls created later are not in the
    // transcript.
    for (const auto& item : dialogTemplate.items) watched.ids.push_back(item.id);
    core_->Say(watched.prefix + " open");
    return true;
  }
  void Initialized(HWND dialog) override {
    if (Watched* watched = list_.Find(dialog)) watched->Snapshot(*core_);
  }
  // The second window is not needed, because Diff looks at the whole dialog.
  void Changed(HWND dialog, HWND) override {
    if (Watched* watched = list_.Find(dialog)) watched->Diff(*core_);
  }
  void Close(HWND dialog) override {
    if (Watched* watched = list_.Find(dialog)) core_->Say(watched->prefix + " closed");
    // Frees the record, so a pointer from Find or Front must not be used after this.
    list_.Remove(dialog);
  }
  // Gives the front dialog at most one answer per call. The message may open a further dialog
  // before it returns; nested calls then act on that one, since Front prefers the newest.
  void Pump() override {
    Watched* watched = list_.Front();
    if (!watched) return;
    const HWND dialog = watched->dialog;
    Core::DialogAnswer answer;
    if (!core_->Take(core_->dialogAnswers, answer)) {
      CloseUnanswered(*core_, *watched, 0);
      return;
    }
    if (answer.close) {
      core_->Say(watched->prefix + " close-button");
      SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      Press(*core_, *watched, answer.id);
    }
  }

 private:
  std::shared_ptr<Core> core_;
  Watchlist list_;
};

// Backend for the folder browser. Besides the queued answers, it reports folders the program asked
// to show back to the dialog as selections.
class ScriptedFolders final : public FolderChooser {
 public:
  explicit ScriptedFolders(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  bool Open(HWND dialog, WORD, const DialogTemplate& dialogTemplate) override {
    Watched& watched = list_.Add(dialog);
    watched.prefix = "browser";
    watched.browser = true;
    for (const auto& item : dialogTemplate.items) watched.ids.push_back(item.id);
    core_->Say("browser open");
    return true;
  }
  void Initialized(HWND dialog) override {
    if (Watched* watched = list_.Find(dialog)) watched->Snapshot(*core_);
  }
  void Changed(HWND dialog, HWND) override {
    if (Watched* watched = list_.Find(dialog)) watched->Diff(*core_);
  }
  void Close(HWND dialog) override {
    if (list_.Find(dialog)) core_->Say("browser closed");
    list_.Remove(dialog);
  }
  void ShowFolder(HWND dialog, const std::string& path) override {
    Watched* watched = list_.Find(dialog);
    if (!watched) return;
    // A missing folder is only noted; no selection message follows for it.
    if (!shell::IsFolder(path)) {
      core_->Say("browser show " + Quote(path) + " (no such folder)");
      return;
    }
    core_->Say("browser show " + Quote(path));
    // Queued here and sent by a later Pump, so the dialog does not receive the selection inside
    // its own ShowFolder call.
    watched->reports.push_back(path);
  }
  void Pump() override {
    Watched* watched = list_.Front();
    if (!watched) return;
    const HWND dialog = watched->dialog;
    // Reports go ahead of the user's answers, one per turn, so an answer meets a browser that
    // already knows its shown folder.
    if (!watched->reports.empty()) {
      // A copy, because the message carries a pointer to the text and handling it may free the
      // record.
      const std::string path = watched->reports.front();
      watched->reports.pop_front();
      SendMessageA(dialog, kFolderSelectionMessage, 0, reinterpret_cast<LPARAM>(path.c_str()));
      return;
    }
    Core::FolderAnswer answer;
    if (!core_->Take(core_->folderAnswers, answer)) {
      // IDCANCEL is 2 and BN_CLICKED is 0, so the value is 2, and CloseUnanswered takes its
      // command branch.
      CloseUnanswered(*core_, *watched, MAKEWPARAM(IDCANCEL, BN_CLICKED));
      return;
    }
    if (answer.kind == Core::FolderAnswer::kCancel) {
      Press(*core_, *watched, IDCANCEL);
      return;
    }
    if (answer.path.empty()) {
      core_->Say("browser select (no file-system path)");
      // wParam 1 without a text marks an item that has no path; with wParam 0, lParam points to
      // the path.
      SendMessageA(dialog, kFolderSelectionMessage, 1, 0);
    } else if (!shell::IsFolder(answer.path)) {
      core_->Say("browser select " + Quote(answer.path) + " (no such folder)");
    } else {
      core_->Say("browser select " + Quote(answer.path));
      SendMessageA(dialog, kFolderSelectionMessage, 0, reinterpret_cast<LPARAM>(answer.path.c_str()));
    }
    if (answer.kind == Core::FolderAnswer::kChoose) {
      // Looked up again because handling the selection may have closed the dialog and freed the
      // record.
      if (Watched* still = list_.Find(dialog)) Press(*core_, *still, IDOK);
    }
  }

 private:
  std::shared_ptr<Core> core_;
  Watchlist list_;
};

class ScriptedBoxes final : public MessageBoxBackend {
 public:
  explicit ScriptedBoxes(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  // Returns at once without a window. A queued answer is returned unchanged, so it has to name a
  // button the box really offers; otherwise the default for the style is used and the line says
  // so.
  int Show(HWND, const char* text, const char* caption, UINT style) override {
    int answer = 0;
    const bool queued = core_->Take(core_->boxAnswers, answer);
    if (!queued) answer = DefaultMessageBoxAnswer(style);
    // Enough for "0x", eight hex digits and the terminator, 11 bytes in all.
    char styleText[16];
    std::snprintf(styleText, sizeof styleText, "0x%x", style);
    const std::string given = text ? text : "";
    const std::string shown = DesktopFormOfMessage(given);
    core_->Say("box caption " + Quote(caption ? caption : "") + " text " + Quote(given) +
               (shown != given ? " shown " + Quote(shown) : std::string()) + " style " + styleText + " answer " +
               std::to_string(answer) + (queued ? "" : " (no answer queued)"));
    return answer;
  }

 private:
  std::shared_ptr<Core> core_;
};

// Accepts a button name or its number: "yes" and "6" both give 6. The result 0 means no button, so
// "0" is refused too.
int BoxButton(const std::string& word) {
  static const std::map<std::string, int> names = {{"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT},
                                                    {"retry", IDRETRY}, {"ignore", IDIGNORE}, {"yes", IDYES},
                                                    {"no", IDNO}};
  if (auto it = names.find(word); it != names.end()) return it->second;
  // At most four digits, which keeps stoi within int.
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 4) return 0;
  return std::stoi(word);
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // For "  a b " first is 2 and the last match is 4, so 3 characters are kept.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::shared_ptr<ScriptedDesktop> ScriptedDesktop::Make() { return Make(Options{}); }

std::shared_ptr<ScriptedDesktop> ScriptedDesktop::Make(Options options) {
  return std::shared_ptr<ScriptedDesktop>(new ScriptedDesktop(std::move(options)));
}

ScriptedDesktop::ScriptedDesktop(Options options) : core_(std::make_shared<Core>()) {
  core_->options = std::move(options);
  dialogs_ = std::make_shared<ScriptedDialogs>(core_);
  folders_ = std::make_shared<ScriptedFolders>(core_);
  // Without this option boxes_ stays null, and MessageBoxes returns that null.
  if (core_->options.answerMessageBoxes) boxes_ = std::make_shared<ScriptedBoxes>(core_);
}

// Reads answers separated by semicolons, such as "press:1; box:yes; cancel", which adds one to
// each queue. The lists are filled locally and appended only at the end, so a bad token returns
// false and leaves the queues as they were.
bool ScriptedDesktop::QueueAnswers(const std::string& script) {
  std::vector<Core::DialogAnswer> dialogs;
  std::vector<Core::FolderAnswer> folders;
  std::vector<int> boxes;
  size_t start = 0;
  // With "<=" an empty script runs once, skips its empty token and succeeds. The last token sets
  // start to size + 1, which ends the loop.
  while (start <= script.size()) {
    size_t end = script.find(';', start);
    if (end == std::string::npos) end = script.size();
    const std::string token = Trim(script.substr(start, end - start));
    start = end + 1;
    if (token.empty()) continue;
    // Only the first colon splits, so a path may contain more of them. Spaces after it are not
    // trimmed: "press: 1" is refused.
    const size_t colon = token.find(':');
    const std::string word = token.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : token.substr(colon + 1);
    if (word == "press" && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos &&
        value.size() <= 5) {
      dialogs.push_back({false, std::stoi(value)});
    } else if (token == "close") {
      dialogs.push_back({true, 0});
    } else if ((word == "folder" || word == "select") && colon != std::string::npos) {
      std::string path;
      // "folder:" with nothing after it means an item without a path, while "folder" without the
      // colon is refused.
      if (!value.empty()) {
        // Scripts give native paths, unlike ChooseFolder and SelectFolder, which take Windows
        // paths. A name without a code page 932 form fails the whole script.
        auto windows = shell::WindowsPathOfNative(value);
        if (!windows) return false;
        path = shell::NormalizeWindowsPath(*windows);
      }
      folders.push_back({word == "folder" ? Core::FolderAnswer::kChoose : Core::FolderAnswer::kSelect, path});
    } else if (token == "cancel") {
      folders.push_back({Core::FolderAnswer::kCancel, ""});
    } else if (word == "box" && BoxButton(value) != 0) {
      boxes.push_back(BoxButton(value));
    } else {
      return false;
    }
  }
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->dialogAnswers.insert(core_->dialogAnswers.end(), dialogs.begin(), dialogs.end());
  core_->folderAnswers.insert(core_->folderAnswers.end(), folders.begin(), folders.end());
  core_->boxAnswers.insert(core_->boxAnswers.end(), boxes.begin(), boxes.end());
  return true;
}

void ScriptedDesktop::PressButton(int controlId) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->dialogAnswers.push_back({false, controlId});
}

void ScriptedDesktop::CloseDialog() {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->dialogAnswers.push_back({true, 0});
}

void ScriptedDesktop::ChooseFolder(const std::string& windowsPath) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  // An empty path stays empty, because NormalizeWindowsPath would turn it into the current folder.
  core_->folderAnswers.push_back(
      {Core::FolderAnswer::kChoose, windowsPath.empty() ? "" : shell::NormalizeWindowsPath(windowsPath)});
}

void ScriptedDesktop::SelectFolder(const std::string& windowsPath) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->folderAnswers.push_back(
      {Core::FolderAnswer::kSelect, windowsPath.empty() ? "" : shell::NormalizeWindowsPath(windowsPath)});
}

void ScriptedDesktop::CancelFolder() {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->folderAnswers.push_back({Core::FolderAnswer::kCancel, ""});
}

void ScriptedDesktop::AnswerBox(int button) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->boxAnswers.push_back(button);
}

std::vector<std::string> ScriptedDesktop::Transcript() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return core_->transcript;
}

std::vector<ShellOpenRequest> ScriptedDesktop::Opened() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return core_->opened;
}

// Sums the three queues under one lock. Folder reports waiting in an open browser are not
// included.
size_t ScriptedDesktop::PendingAnswers() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return core_->dialogAnswers.size() + core_->folderAnswers.size() + core_->boxAnswers.size();
}

std::string ScriptedDesktop::Name() const { return core_->options.name; }
std::shared_ptr<DialogBackend> ScriptedDesktop::Dialogs() { return dialogs_; }
std::shared_ptr<FolderChooser> ScriptedDesktop::Folders() { return folders_; }
std::shared_ptr<MessageBoxBackend> ScriptedDesktop::MessageBoxes() { return boxes_; }

INT_PTR ScriptedDesktop::Open(const ShellOpenRequest& request) {
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    // The block ends the lock before Say, which takes the same mutex.
    core_->opened.push_back(request);
  }
  core_->Say("open " + Quote(request.file) + " verb " + Quote(request.verb) + " parameters " +
             Quote(request.parameters) + " directory " + Quote(request.directory));
  if (core_->options.startPrograms) return shell::OpenWithOpener(request);
  // ShellExecuteA reports success with values above 32, so only a failing answer is logged.
  if (core_->options.openAnswer <= 32)
    shell::LogNotSupported("ShellExecuteA", "no desktop to open files and addresses with");
  return core_->options.openAnswer;
}

}  // namespace platform
