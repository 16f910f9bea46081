/*
 * Plays a script's event without a player: it runs the script, steps the game one frame at a time
 * and notes when things happen. Start has the log record what the script files, then hands over to
 * Play, which for each frame asks Buttons for the pad word, steps the game and looks up the logged
 * commands by serial. The log must therefore hold the event's entries before Play begins. If the
 * event is still running when Play stops, FirstUnfinished names the first pending command not yet
 * done. PlayWatching calls Play with a cap of one frame and gathers the results under its own
 * frame numbers.
 */
#include "support/script/scene_runner.h"

#include <algorithm>

#include "Event/TChoiceCommand.h"
#include "Event/TEventManager.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "support/game/requested_sounds.h"
#include "support/script/dialogue_check.h"

namespace script_kit {

namespace {

constexpr uint32_t UpButton = 0x1, DownButton = 0x2, ConfirmButton = 0x10, FastButton = 0x20, CancelButton = 0x20;
constexpr uint32_t BarrierChannel = 3;

// A value's marks as it arrives at them.
struct Watch {
  std::string name;
  float last;
  std::vector<float> marks;
};

}  // namespace

int SceneRun::Mark(const std::string& what) const {
  // Marks are appended as frames pass, so the first exact match is also the earliest.
  for (const auto& [frame, mark] : marks) {
    if (mark == what) return frame;
  }
  return -1;
}

SceneRun SceneRunner::Start(const std::string& script, uint32_t number, const std::string& argument,
                            const RunOptions& options) {
  log.Call(script, number, argument);
  TEventManager& events = *GetEventManager();
  // A script that filed nothing pending begins no event here; Play still steps one frame before it
  // checks whether an event is running.
  if (events.GetPendingCount() > 0) events.BeginEvent();
  return Play(options);
}

std::string SceneRunner::FirstUnfinished() const {
  const TEventManager& events = *GetEventManager();
  for (const LogEntry& entry : log.Pending()) {
    const TEventCommand* command = events.GetCommand(entry.serial);
    // A command the manager no longer finds by its serial is passed over like a finished one.
    if (command == nullptr || command->GetDoneFlag()) continue;
    // A barrier is never run: it is finished once dispatching passed it.
    if (command->GetChannel() == BarrierChannel && !events.IsPending(command)) continue;
    return entry.className + " #" + std::to_string(entry.n);
  }
  return "(none of the run's commands; the event goes on)";
}

uint32_t SceneRunner::Buttons(const RunOptions& options, size_t& answered, bool& pressedLast) {
  uint32_t word = options.fast ? FastButton : 0;
  if (options.confirm == Confirm::Hold) word |= ConfirmButton;
  const TMessageWindow& window = *GetMessageWindow();
  const TEventManager& events = *GetEventManager();
  // Fresh presses only: nothing is pressed in the frame after a press.
  if (pressedLast) {
    // Let go for a frame, also a held confirm, so the next press is fresh.
    pressedLast = false;
    // Only confirm is masked out: with `fast` the shared 0x20 bit stays down through this frame
    // too.
    return word & ~ConfirmButton;
  }
  if (window.cursorShown) {
    for (const LogEntry& entry : log.Entries()) {
      if (entry.className != "TChoiceCommand") continue;
      const auto* choice = dynamic_cast<const TChoiceCommand*>(events.GetCommand(entry.serial));
      if (choice == nullptr || choice->GetDoneFlag()) continue;
      // With three options offered this is 2; with none it stays 0, as 0 - 1 cast to uint16_t
      // would give 65535.
      const uint16_t last = choice->GetOfferedCount() > 0 ? static_cast<uint16_t>(choice->GetOfferedCount() - 1) : 0;
      const uint16_t wanted =
          answered < options.answers.size() ? options.answers[answered] : options.lastWhenOut ? last : 0;
      pressedLast = true;
      // If each press moves the cursor by one, going from 0 to option 2 takes down, released,
      // down, released, confirm.
      if (choice->GetCursorPosition() < wanted) return (word & ~ConfirmButton) | DownButton;
      if (choice->GetCursorPosition() > wanted) return (word & ~ConfirmButton) | UpButton;
      // Counted at the confirm and not at the moves, so every press on the way aims at the same
      // answer.
      ++answered;
      return word | ConfirmButton;
    }
  }
  if (options.confirm == Confirm::Tap && window.pageMarkShown) {
    pressedLast = true;
    return word | ConfirmButton;
  }
  if (options.cancelMenus && !window.pageMarkShown && !window.cursorShown) {
    pressedLast = true;
    return word | CancelButton;
  }
  return word;
}

SceneRun SceneRunner::Play(const RunOptions& options) {
  SceneRun run;
  TEventManager& events = *GetEventManager();
  // Starting from the present value means a fade already at 1 gives no "fade 1" until it has left
  // 1 and come back.
  Watch fade{"fade", GetInterfaceManager()->fadeLevel, {0.0f, 1.0f}};
  Watch panel{"panel", GetInterfaceManager()->statusPanel.y, {0.0f, -128.0f}};
  std::map<uint32_t, size_t> typedFrom;  // text entry serial -> its whole length
  for (const LogEntry& entry : log.Entries()) {
    if (entry.className == "TMessageCommand") typedFrom[entry.serial] = entry.raw.at(0).text.size();
  }
  std::map<uint32_t, bool> sceneDone;
  size_t answered = 0;
  bool pressedLast = false;
  // Taken and dropped, so that sounds requested before the first step are not put down to frame 0.
  vorn_test::TakeRequestedSe();
  for (int frame = 0; frame < options.frameCap; ++frame) {
    game.HoldButtons(Buttons(options, answered, pressedLast));
    if (game.Step(1) != 1) break;
    run.frames = frame + 1;
    for (const uint32_t se : vorn_test::TakeRequestedSe()) run.sounds.emplace_back(frame, se);
    // Fetched again each frame: a scene that ends the game resets the game's
    // data, and with it makes a new interface manager.
    const TInterfaceManager& interface = *GetInterfaceManager();
    for (Watch* watch : {&fade, &panel}) {
      const float now = watch == &fade ? interface.fadeLevel : interface.statusPanel.y;
      for (const float mark : watch->marks) {
        // The comparison is exact: a value that jumps past the mark without landing on it leaves
        // no entry.
        if (now == mark && watch->last != mark) {
          run.marks.emplace_back(frame, watch->name + " " + RealText(mark));
        }
      }
      watch->last = now;
    }
    for (const LogEntry& entry : log.Entries()) {
      const TEventCommand* command = events.GetCommand(entry.serial);
      if (command == nullptr) continue;
      if (entry.className == "TMessageCommand" && run.firstTyped.count(entry.n) == 0) {
        const std::string& original = entry.raw.at(0).text;
        const std::string& left = static_cast<const TMessageCommand*>(command)->GetText();
        // The text left shrinks from the front: with 10 bytes filed and 6 left, the first 4 are
        // through, and they count once they include something shown, not pause marks alone.
        if (ShownBytes(original.substr(0, original.size() - left.size())) > 0) run.firstTyped[entry.n] = frame;
      }
      if (entry.className == "TChangeSceneCommand" && command->GetDoneFlag() && !sceneDone[entry.serial]) {
        sceneDone[entry.serial] = true;
        run.marks.emplace_back(frame, "scene " + entry.arguments);
      }
    }
    // Checked after the probes, so what happened in the last frame is noted ahead of "end".
    if (!events.IsEventRunning()) {
      run.ended = true;
      run.marks.emplace_back(frame, "end");
      break;
    }
  }
  game.HoldButtons(0);
  if (!run.ended) run.unfinished = FirstUnfinished();
  return run;
}

SceneRun PlayWatching(SceneRunner& runner, const RunOptions& options, const std::function<void(int)>& each) {
  SceneRun whole;
  RunOptions one = options;
  one.frameCap = 1;
  for (int frame = 0; frame < options.frameCap; ++frame) {
    const SceneRun step = runner.Play(one);
    // Each one-frame run reports a typed text anew while its command lives; emplace keeps the
    // frame stored first.
    for (const auto& [n, at] : step.firstTyped) whole.firstTyped.emplace(n, frame);
    for (const auto& [at, se] : step.sounds) whole.sounds.emplace_back(frame, se);
    for (const auto& [at, mark] : step.marks) whole.marks.emplace_back(frame, mark);
    whole.frames = frame + 1;
    each(frame);
    if (step.ended) {
      whole.ended = true;
      return whole;
    }
    whole.unfinished = step.unfinished;
  }
  return whole;
}

}  // namespace script_kit
