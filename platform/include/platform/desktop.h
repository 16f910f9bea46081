// The desktop behind the program's dialogs, the folder browser and
// ShellExecuteA. One desktop serves at a time:
//  - gtk: GTK 3 windows on the display, the desktop's opener (xdg-open), the
//    user layer's message boxes;
//  - scripted (tests): queued answers, and a transcript of every dialog, box,
//    enable state and started program; nothing is shown or started;
//  - log (no display): like scripted without answers (dialogs are closed,
//    the browser cancelled), the transcript on stderr; ShellExecuteA starts
//    nothing and answers SE_ERR_NOASSOC (a text browser could take over the
//    terminal).
// Chosen on first use: VORN_DIALOG_BACKEND=gtk|scripted|log, else gtk when
// DISPLAY or WAYLAND_DISPLAY is set and GTK starts, else log. A scripted
// desktop chosen this way takes its answers from VORN_DIALOG_ANSWERS, answers
// the message boxes too, and appends its transcript to the file named by
// VORN_DIALOG_TRANSCRIPT (see ScriptedDesktop).
#pragma once

#include <windows.h>

#include <platform/desktop_paths.h>
#include <platform/dialogs.h>
#include <platform/message_box.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

// What ShellExecuteA hands to the desktop (texts in code page 932, as given).
struct ShellOpenRequest {
  std::string verb;
  std::string file;
  std::string parameters;
  std::string directory;
  int show = 0;
};

// The folder browser's dialog is the layer's own template; its items are the
// title, the folder view, the status line, OK and Cancel.
constexpr WORD kFolderBrowserTemplate = 0xFE01;
constexpr int kFolderBrowserTitle = 0x0100;
constexpr int kFolderBrowserTree = 0x0101;
constexpr int kFolderBrowserStatus = 0x0102;
// A folder chooser sends this to the browser's dialog when the selection
// moved: lParam points to the folder's Windows path (code page 932, NUL
// ended), wParam is 1 when the folder has no Windows path.
constexpr UINT kFolderSelectionMessage = WM_APP + 0x3F01;

class FolderChooser : public DialogBackend {
 public:
  // The program moved the selection (BFFM_SETSELECTION); the chooser reports
  // the folder back with kFolderSelectionMessage once it shows it.
  virtual void ShowFolder(HWND dialog, const std::string& windowsPath) = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual std::string Name() const = 0;
  // Shows the dialogs built from the program's templates.
  virtual std::shared_ptr<DialogBackend> Dialogs() = 0;
  // Shows the folder browser's dialog.
  virtual std::shared_ptr<FolderChooser> Folders() = 0;
  // ShellExecuteA's work once the verb was accepted: answers its result.
  virtual INT_PTR Open(const ShellOpenRequest& request) = 0;
  // The message boxes that go with this desktop; null keeps the user layer's.
  virtual std::shared_ptr<MessageBoxBackend> MessageBoxes() { return nullptr; }
};

// Null (reason in the log) when GTK cannot start.
std::shared_ptr<Desktop> MakeGtkDesktop();
std::shared_ptr<Desktop> MakeLogDesktop();
// The desktop the environment asks for (see above).
std::shared_ptr<Desktop> MakeDefaultDesktop();

// The desktop in use, chosen from the environment on first use.
std::shared_ptr<Desktop> CurrentDesktop();
// Puts a desktop in place (null: choose from the environment again on next
// use) and answers the previous one. Its dialogs serve every template that has
// no backend of its own, and its message boxes, when it has them, replace the
// user layer's (null puts those back to the environment's choice).
std::shared_ptr<Desktop> SetDesktop(std::shared_ptr<Desktop> desktop);

// Starts the opener program with the target as its one argument; answers
// ShellExecuteA's result (42 when started, SE_ERR_NOASSOC when the opener
// cannot run). The child is reaped in the background.
INT_PTR RunOpener(const std::string& targetUtf8);
// The opener program, "xdg-open" unless set (a name looked up on PATH, or a path).
void SetOpenerProgram(std::string program);

// Plays the user. Answers wait in three queues, each used in order:
//  - program dialogs: a press of a control (WM_COMMAND with BN_CLICKED, only
//    while the control is enabled and visible) or the title bar's close button;
//  - the folder browser: choose a folder (select it, then press OK), only
//    select one, or press Cancel;
//  - message boxes: the button pressed.
// A dialog with no answer left is closed, a browser cancelled and a box
// answers its default button; the transcript says so. One answer is acted on
// per pump turn of the dialog's thread.
//
// Transcript lines (UTF-8; texts quoted, with \" \r \n escaped):
//   dialog 102 open                          when the dialog is made; after its
//   dialog 102 caption "..."                 WM_INITDIALOG the caption and one
//   dialog 102 item 1000 "text" enabled|disabled [hidden]    line per item;
//   then changes: dialog 102 caption "..." | text 1000 "..." | enable 1000 on|off | show 1000 on|off
//   and the user: dialog 102 press 1000 | press 1000 refused (disabled|hidden|missing)
//                 | close-button | no answer: close | no answer: destroyed
//   dialog 102 closed
//   The folder browser writes the same lines with "browser" for "dialog 102"
//   and its items named title, tree, status, ok, cancel, and also:
//   browser show "\path" [(no such folder)]   the program moved the selection
//   browser select "\path" | select (no file-system path)    the user did
//   browser press ok | press cancel | no answer: cancel
//   box caption "..." text "..." [shown "..."] style 0x40044 answer 6 [(no answer queued)]
//     (shown: the text as the desktops show it, when its paths read otherwise)
//   open "file" verb "" parameters "" directory ""
class ScriptedDesktop : public Desktop, public std::enable_shared_from_this<ScriptedDesktop> {
 public:
  struct Options {
    bool answerMessageBoxes = true;  // MessageBoxes() gives the scripted boxes
    bool startPrograms = false;      // Open runs the real opener after recording
    INT_PTR openAnswer = 42;         // else Open answers this (> 32: success)
    std::string name = "scripted";
    bool echoToStderr = false;       // each transcript line also goes to stderr
    std::string transcriptFile;      // native path; each line is appended
  };
  static std::shared_ptr<ScriptedDesktop> Make();
  static std::shared_ptr<ScriptedDesktop> Make(Options options);
  // Answers from a text such as "press:1000;close;folder:/games/x;select:/tmp;cancel;box:yes"
  // (folders as native UTF-8 paths; boxes by number or ok, cancel, yes, no,
  // abort, retry, ignore). False for a word it does not know (nothing queued).
  bool QueueAnswers(const std::string& script);

  void PressButton(int controlId);
  void CloseDialog();
  void ChooseFolder(const std::string& windowsPath);  // code page 932
  void SelectFolder(const std::string& windowsPath);
  void CancelFolder();
  void AnswerBox(int button);

  std::vector<std::string> Transcript() const;
  // Every ShellExecuteA that reached the desktop.
  std::vector<ShellOpenRequest> Opened() const;
  size_t PendingAnswers() const;

  std::string Name() const override;
  std::shared_ptr<DialogBackend> Dialogs() override;
  std::shared_ptr<FolderChooser> Folders() override;
  INT_PTR Open(const ShellOpenRequest& request) override;
  std::shared_ptr<MessageBoxBackend> MessageBoxes() override;

  struct Core;

 private:
  explicit ScriptedDesktop(Options options);
  std::shared_ptr<Core> core_;
  std::shared_ptr<DialogBackend> dialogs_;
  std::shared_ptr<FolderChooser> folders_;
  std::shared_ptr<MessageBoxBackend> boxes_;
};

}  // namespace platform
