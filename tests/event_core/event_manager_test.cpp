// The event manager as the loops drive it: dispatch over the channels,
// barriers and dispatcher waits, events started by name and by triggers, the
// main menu, the end of an event, the scene request and the lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Event/TEventCommandQueue.h"
#include "Event/TEventObject.h"
#include "Event/TScriptManager.h"
#include "Event/TWaitCommands.h"
#include "Menu/TPauseMenu.h"
#include "Event/FieldMenuFactory.h"
#include "Common/vornException.h"
#include "Global/GameState.h"
#include "event_fixture.h"
#include "support/log_in_temp_dir.h"

namespace event_test {
namespace {

using Command = smart_ptr<TEventCommand>;

// Scripts are plain functions without access to the fixture, so they reach the running test's
// trace through the static pointer.
FrameTrace& Trace_() { return *EventTest::current; }

// A needs three executions on the main channel. The barrier behind it keeps B in the manager's
// pending list until A is done, although B's own channel is free all the time.
void FileMainBarrierMessage(uint32_t, std::string) {
  File(Trace_(), "A", EventChannelMain, 3);
  GetEventManager()->AddCommand(Command(new TWaitCommand(EventChannelBarrier, 0)));
  File(Trace_(), "B", EventChannelMessage);
}
void FileDispatcherWaitThenMain(uint32_t, std::string) {
  GetEventManager()->AddCommand(Command(new TWaitCommand(EventChannelDispatch, 20)));
  File(Trace_(), "C", EventChannelMain);
}
void FileNothing(uint32_t, std::string) {}
// The flag goes up while the manager is still inside the Update that fired the trigger, which is
// the case the stop test needs.
void FileAndStop(uint32_t, std::string) {
  File(Trace_(), "stopping", EventChannelMain);
  FieldStopFlag = 1;
}
void FileLow(uint32_t, std::string) { File(Trace_(), "low", EventChannelMain); }
void FileHigh(uint32_t, std::string) { File(Trace_(), "high", EventChannelMain); }
// The reset happens inside the command's own execution, while its queue is being run and another
// command waits behind it. The callback is a plain function pointer, so the lambda captures
// nothing and fetches the manager again.
void FileResetter(uint32_t, std::string) {
  Command resetter(new ProbeCommand(Trace_(), "reset", EventChannelMain));
  static_cast<ProbeCommand&>(*resetter).onDone = [] { GetEventManager()->Reset(); };
  GetEventManager()->AddCommand(resetter);
  File(Trace_(), "after", EventChannelMain);
}

class EventManagerTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    TScriptManager::Register("TestMainBarrierMessage", FileMainBarrierMessage);
    TScriptManager::Register("TestDispatcherWait", FileDispatcherWaitThenMain);
    TScriptManager::Register("TestNothing", FileNothing);
    TScriptManager::Register("TestStopping", FileAndStop);
    TScriptManager::Register("TestLow", FileLow);
    TScriptManager::Register("TestHigh", FileHigh);
    TScriptManager::Register("TestResetter", FileResetter);
  }
  // An object whose trigger fires every second pass and whose statement
  // starts the script.
  void PlaceTriggered(uint32_t number, const std::string& script) {
    smart_ptr<TEventObject> object(new TEventObject(number));
    // Counting frames from 0, interval 1 makes the trigger fire in frames 1 and 3 unless an event
    // holds it back.
    object->CreateTrigger().SetInterval(1);
    object->SetEventStatements({{script, ""}});
    GetEventManager()->AddEventObject(object);
  }
  TEventManager& Manager() { return *GetEventManager(); }
};

TEST_F(EventManagerTest, BarrierHoldsLaterCommandsUntilEveryChannelIsIdle) {
  // Starting by name dispatches at once: A leaves for its queue, while the barrier and B stay
  // pending, which makes 2. A then takes frames 0 to 2 and B frame 3, hence four frames until
  // idle.
  Manager().StartEvent("TestMainBarrierMessage", "");
  EXPECT_TRUE(Manager().IsEventRunning());
  EXPECT_EQ(Manager().GetPendingCount(), 2u) << "A went to the main queue, the barrier stopped the dispatch";
  EXPECT_EQ(RunUntilIdle(trace), 4u);
  EXPECT_EQ(trace.Take(), (Trace{{0, "A", Step::Executed},
                                 {1, "A", Step::Executed},
                                 {2, "A", Step::Executed},
                                 {2, "A", Step::Done},
                                 {3, "B", Step::Executed},
                                 {3, "B", Step::Done}}));
  EXPECT_FALSE(Manager().IsEventRunning());
}

TEST_F(EventManagerTest, DispatcherWaitHoldsTheRestForItsFramesPlusOneDispatches) {
  Manager().StartEvent("TestDispatcherWait", "");  // the first dispatch
  // StartEvent made dispatch 1 and these 19 frames make 2 to 20. The wait of 20 lets go at the
  // next one, in frame 19. Update dispatches after it has run the queues, so C executes a frame
  // later, in frame 20.
  for (int frame = 0; frame < 19; ++frame) RunFrame(trace);
  EXPECT_EQ(Manager().GetPendingCount(), 2u) << "20 dispatches";
  RunFrame(trace);  // the 21st hands C over
  EXPECT_EQ(Manager().GetPendingCount(), 0u);
  RunUntilIdle(trace);
  EXPECT_EQ(trace.Take(), (Trace{{20, "C", Step::Executed}, {20, "C", Step::Done}}));
}

// Both triggers are due in frame 1, and the object number decides which is asked first. That is
// why object 2 is placed before object 1: the order of placing must not matter.
TEST_F(EventManagerTest, TheLowestFiringTriggerThatFilesCommandsStartsTheEvent) {
  struct Case {
    const char* lowScript;
    Trace expected;
  };
  const Case cases[] = {
      // Filing nothing, the low trigger lets the high one start in the same frame.
      {"TestNothing",
       {{1, "high", Step::Executed}, {1, "high", Step::Done}, {3, "high", Step::Executed}, {3, "high", Step::Done}}},
      // Starting an event, it keeps the high one from being asked in that
      // frame: the high one fires on its next pass, a frame later.
      {"TestLow",
       {{1, "low", Step::Executed},
        {1, "low", Step::Done},
        {2, "high", Step::Executed},
        {2, "high", Step::Done},
        {3, "low", Step::Executed},
        {3, "low", Step::Done}}},
  };
  for (const Case& c : cases) {
    // Each case needs a manager without the objects of the case before. The trace is assigned in
    // place, so its address stays valid for the probes and its frame counter starts at 0 again.
    ReleaseEventManager();
    trace = FrameTrace();
    PlaceTriggered(2, "TestHigh");
    PlaceTriggered(1, c.lowScript);
    for (int frame = 0; frame < 4; ++frame) RunFrame(trace);
    EXPECT_EQ(trace.Take(), c.expected) << c.lowScript;
  }
}

// Both triggers fire in frame 1. Normally the queues run later in that same Update, so "low"
// executes in frame 1. When the script sets the stop flag, Update leaves the queues alone, and the
// command waits for frame 2, where RunFrame takes the stopped path.
TEST_F(EventManagerTest, ATriggeredScriptThatStopsTheFieldRunsItsCommandsFromTheNextFrame) {
  struct Case {
    const char* script;
    Trace expected;
  };
  const Case cases[] = {
      {"TestLow", {{1, "low", Step::Executed}, {1, "low", Step::Done}}},
      {"TestStopping", {{2, "stopping", Step::Executed}, {2, "stopping", Step::Done}}},
  };
  for (const Case& c : cases) {
    ReleaseEventManager();
    trace = FrameTrace();
    FieldStopFlag = 0;
    PlaceTriggered(1, c.script);
    for (int frame = 0; frame < 3; ++frame) RunFrame(trace);
    EXPECT_EQ(trace.Take(), c.expected) << c.script;
  }
  // The stopping script leaves this global set, and it outlives the test.
  FieldStopFlag = 0;
}

TEST_F(EventManagerTest, AnEventEndsInTheFrameItsLastCommandFinishesAndItsObjectsForgetTheirCommands) {
  smart_ptr<TEventObject> target(new TEventObject(7));
  GetEventManager()->AddEventObject(target);
  Command forObject(new ProbeCommand(trace, "object", EventChannelObject, 2));
  // The dispatcher finds the receiver through this raw pointer, so the object must outlive the
  // command; the local smart pointer sees to that.
  static_cast<ProbeCommand&>(*forObject).object = target.get();
  Manager().BeginEvent();
  Manager().AddCommand(forObject);
  // With 100 executions the idle command could not finish by itself within the test. If it is
  // missing from frame 3, the end of the event has dropped it.
  target->SetIdleCommand(Command(new ProbeCommand(trace, "idle", EventChannelObject, 100)));
  RunFrame(trace);  // the idle command runs while the queue is empty; then the dispatch
  RunFrame(trace);
  EXPECT_TRUE(Manager().IsEventRunning());
  RunFrame(trace);  // the object's last command finishes: nothing pending, every channel idle
  EXPECT_FALSE(Manager().IsEventRunning());
  RunFrame(trace);
  EXPECT_EQ(trace.Take(), (Trace{{0, "idle", Step::Executed},
                                 {1, "object", Step::Executed},
                                 {2, "object", Step::Executed},
                                 {2, "object", Step::Done}}))
      << "the end of the event dropped the idle command";
}

TEST_F(EventManagerTest, MainMenuRunsOutsideTheChannelsUntilItIsDoneAndADropClosesIt) {
  // Static, so that the lambda below can count without a capture; cleared on the next line because
  // it would keep its value if the test were repeated in one process.
  static int closes = 0;
  closes = 0;
  FieldMenuFactory.makeMainMenu = []() -> TEventCommand* {
    return new ProbeCommand(*EventTest::current, "menu", EventChannelMain, 2);
  };
  FieldMenuFactory.closeFieldMenu = [] { ++closes; };
  Manager().StartEvent("MainMenu", "ignored");
  // The menu is held apart from events: no event counts as running, yet IsBusy covers the menu
  // too, so a loop that waits on IsBusy waits for the menu as well.
  EXPECT_FALSE(Manager().IsEventRunning());
  EXPECT_TRUE(Manager().IsBusy());
  RunFrame(trace);
  EXPECT_TRUE(Manager().IsBusy());
  RunFrame(trace);
  EXPECT_FALSE(Manager().IsBusy());
  EXPECT_EQ(trace.Take(), (Trace{{0, "menu", Step::Executed}, {1, "menu", Step::Executed}, {1, "menu", Step::Done}}));
  EXPECT_EQ(closes, 0) << "a menu that ends closes itself";

  // The second menu is dropped before its first execution. The reset still has to call the close
  // hook, once, because the menu did not get to its own end.
  Manager().StartEvent("MainMenu", "");
  Manager().Reset();
  EXPECT_FALSE(Manager().IsBusy());
  EXPECT_EQ(closes, 1);

  // An empty factory makes the start raise an exception that names the maker. The manager must not
  // be left busy with a menu that was not made.
  FieldMenuFactory = TFieldMenuFactory();
  try {
    Manager().StartEvent("MainMenu", "");
    ADD_FAILURE() << "no factory";
  } catch (const vornSDK::Common::CNullPointerException& e) {
    EXPECT_NE(std::string(e.what()).find("MakeMainMenu"), std::string::npos);
  }
  EXPECT_FALSE(Manager().IsBusy());
}

// What the open menu looked like to a trigger's statements.
struct MenuSeen {
  int closes = 0;
  bool busy = false;
  bool ran = false;
};
MenuSeen menuSeen;
int menuCloses = 0;
// Takes the state at the moment the statements run, because a look after the frame could not tell
// whether the menu closed before or after them.
void SeeMenuFilingNothing(uint32_t, std::string) { menuSeen = {menuCloses, GetEventManager()->IsBusy(), true}; }
void SeeMenuThenFile(uint32_t number, std::string argument) {
  SeeMenuFilingNothing(number, argument);
  File(Trace_(), "event", EventChannelMain);
}

TEST_F(EventManagerTest, AFiringTriggerClosesTheOpenMenuBeforeItsStatementsRun) {
  TScriptManager::Register("TestSeeMenu", SeeMenuFilingNothing);
  TScriptManager::Register("TestSeeMenuThenFile", SeeMenuThenFile);
  FieldMenuFactory.makeMainMenu = []() -> TEventCommand* {
    // 100 executions keep the menu open far beyond the frames run here, so it can only go away by
    // being closed.
    return new ProbeCommand(*EventTest::current, "menu", EventChannelMain, 100);
  };
  FieldMenuFactory.closeFieldMenu = [] { ++menuCloses; };
  // Statements that start no event close the menu as well as those that do.
  for (const char* script : {"TestSeeMenu", "TestSeeMenuThenFile"}) {
    SCOPED_TRACE(script);
    ReleaseEventManager();
    trace = FrameTrace();
    menuSeen = MenuSeen();
    menuCloses = 0;
    PlaceTriggered(1, script);
    Manager().StartEvent("MainMenu", "");
    RunFrame(trace);  // the trigger's first pass: the menu runs
    ASSERT_FALSE(menuSeen.ran);
    ASSERT_TRUE(Manager().IsBusy());
    RunFrame(trace);  // the trigger fires
    ASSERT_TRUE(menuSeen.ran);
    EXPECT_EQ(menuSeen.closes, 1) << "the menu was closed before the statements";
    EXPECT_FALSE(menuSeen.busy) << "and the command released";
    EXPECT_EQ(menuCloses, 1);
    // The trigger fires again in these frames, now with no menu open, and the close hook must not
    // be called a second time.
    for (int frame = 0; frame < 4; ++frame) RunFrame(trace);
    EXPECT_EQ(menuCloses, 1) << "a closed menu is not closed again";
    const Trace seen = trace.Take();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& step) { return step.command == "menu"; }), 1)
        << "the menu ran in the first frame only";
  }
  FieldMenuFactory = TFieldMenuFactory();
}

TEST_F(EventManagerTest, UnknownNamesRunNothingAndStartNoEvent) {
  vorn_test::LogWatch log;
  // Names match exactly: another case, a trailing blank and an empty name all fail to find
  // "TestNothing". A failed lookup is logged and does not raise, so a wrong name in event data
  // does not stop the game.
  for (const char* name : {"testnothing", "TestNothing ", ""}) {
    Manager().StartEvent(name, "");
    EXPECT_FALSE(Manager().IsBusy()) << '"' << name << '"';
  }
  EXPECT_NE(log.Added().find("Error TScriptManager::GetScript \"testnothing\""), std::string::npos);
  // A known script that files nothing ends its event in the next frame.
  Manager().StartEvent("TestNothing", "");
  EXPECT_TRUE(Manager().IsBusy());
  RunFrame(trace);
  EXPECT_FALSE(Manager().IsBusy());
}

TEST_F(EventManagerTest, CommandsWithoutReceiverOrChannelAreSkippedAndLogged) {
  vorn_test::LogWatch log;
  // BeginEvent does not dispatch as StartEvent does. The four commands stay pending until the end
  // of frame 0, so "main" executes in frame 1. The three that cannot be delivered must not hold it
  // up.
  Manager().BeginEvent();
  File(trace, "no object", EventChannelObject);
  File(trace, "no actor", EventChannelActor);
  File(trace, "nowhere", 9);
  File(trace, "main", EventChannelMain);
  RunUntilIdle(trace);
  EXPECT_EQ(trace.Take(), (Trace{{1, "main", Step::Executed}, {1, "main", Step::Done}}));
  const std::string added = log.Added();
  for (const char* why : {"it has no event object", "it has no actor", "its channel is unknown"}) {
    EXPECT_NE(added.find(why), std::string::npos) << why;
  }
  // The two lookups fail differently: a missing object answers null, which the caller has to
  // check, while a missing point answers a usable point at the origin and logs its number.
  EXPECT_EQ(Manager().GetEventObject(42), nullptr);
  const EventPoint& point = Manager().GetEventPoint(42);
  EXPECT_EQ(point.position, D3DXVECTOR3(0, 0, 0));
  EXPECT_NE(log.Added().find("no point 42"), std::string::npos);
}

TEST_F(EventManagerTest, ACommandThatResetsTheManagerEndsItsRunSafely) {
  Manager().StartEvent("TestResetter", "");
  RunFrame(trace);
  EXPECT_FALSE(Manager().IsBusy());
  EXPECT_EQ(Manager().GetPendingCount(), 0u);
  RunFrame(trace);
  // The probe notes Done before it calls onDone, so both of its rows are there although the reset
  // comes from within it.
  EXPECT_EQ(trace.Take(), (Trace{{0, "reset", Step::Executed}, {0, "reset", Step::Done}}))
      << "the command behind it went with the reset";
}

TEST_F(EventManagerTest, FinishedCommandsBeyondTheLatestKeptAreLetGoAndHeldOnesStayFiled) {
  constexpr size_t Kept = TEventManager::FinishedCommandsKept;
  constexpr size_t Batch = 64;
  const Command held(new ProbeCommand(Trace_(), "held", EventChannelMain));
  // The local smart pointer keeps this command alive through all batches. It is filed before them,
  // so it is the oldest of all, and only being held elsewhere can save it from being let go.
  const uint32_t heldSerial = Manager().AddCommand(held);
  uint32_t first = 0;
  std::vector<uint32_t> lastBatch;
  size_t mostFiled = 0;
  // Together the batches file about three times Kept, enough to push the first ones out. Each
  // event ends before the next begins, so the commands are finished and may be let go.
  for (size_t batch = 0; batch < 3 * Kept / Batch; ++batch) {
    Manager().BeginEvent();
    lastBatch.clear();
    for (size_t i = 0; i < Batch; ++i) lastBatch.push_back(File(Trace_(), "talk", EventChannelMain));
    if (first == 0) first = lastBatch.front();
    // Drives Update directly since no frame numbers are compared; the bound of 1000 turns an event
    // that does not end into a failure instead of a hang.
    for (int frame = 0; frame < 1000 && Manager().IsEventRunning(); ++frame) Manager().Update();
    ASSERT_FALSE(Manager().IsEventRunning()) << "batch " << batch;
    mostFiled = std::max(mostFiled, Manager().GetFiledCount());
  }
  // Letting go need not happen at each command: up to twice Kept may pile up in between, plus one
  // for the held command.
  EXPECT_LE(mostFiled, 2 * Kept + 1);
  EXPECT_GE(Manager().GetFiledCount(), Kept);
  EXPECT_EQ(Manager().GetCommand(first), nullptr) << "the oldest finished command is let go";
  EXPECT_EQ(Manager().GetCommand(heldSerial), held.get()) << "a command held elsewhere stays filed";
  for (const uint32_t serial : lastBatch) EXPECT_NE(Manager().GetCommand(serial), nullptr) << serial;

  TEventCommandQueue queue;
  // The wait names a serial that no longer finds a command. It must take that as finished, or a
  // wait for an old command would block its queue for good.
  queue.Push(Command(new TWaitForCommand(EventChannelMessage, first)), true);
  EXPECT_TRUE(queue.Run()) << "a wait for a command let go ends at once";
}

TEST_F(EventManagerTest, StoppedFieldRunsOnlyTheQueuesAndTheLastSceneRequestWins) {
  FieldStopFlag = 1;
  PlaceTriggered(1, "TestLow");
  Manager().BeginEvent();
  File(trace, "main", EventChannelMain);
  // There is one slot for a request: the second overwrites the first, and taking it empties the
  // slot, so the next question answers SceneNone.
  Manager().RequestScene({SceneLeaveField, "", 0});
  Manager().RequestScene({SceneDungeon, "dun01_01_00.bmap", 3});
  const SceneRequest taken = RunFrame(trace);
  EXPECT_EQ(taken.code, SceneDungeon);
  EXPECT_EQ(taken.mapName, "dun01_01_00.bmap");
  EXPECT_EQ(taken.entry, 3u);
  EXPECT_EQ(Manager().TakeSceneRequest().code, SceneNone);
  // "main" ran in frame 0 already, because the stopped path hands pending commands over before it
  // runs the queues. These frames show that neither the finished event ends nor the waiting
  // trigger fires while the field stands still.
  for (int frame = 0; frame < 4; ++frame) RunFrame(trace);
  EXPECT_TRUE(Manager().IsEventRunning()) << "only Update ends an event";
  EXPECT_EQ(trace.Take(), (Trace{{0, "main", Step::Executed}, {0, "main", Step::Done}})) << "no trigger was asked";
}

TEST_F(EventManagerTest, PauseMenuLetsTheStoppedFieldRunAgain) {
  FieldStopFlag = 1;
  Manager().BeginEvent();
  const uint32_t menu = Manager().AddCommand(Command(new TPauseMenu(1)));
  RunFrame(trace);  // stopped: the queues alone; the quick view opens
  EXPECT_EQ(FieldStopFlag, 1);
  // The press is held for one frame and then let go; the view needs the frame after the press to
  // close.
  Hold(0x20);  // cancel
  RunFrame(trace);
  Hold(0);
  RunFrame(trace);  // the view closes
  // The menu clears the flag itself. The next RunFrame therefore takes the Update path again, and
  // that one can end the event.
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_TRUE(Manager().GetCommand(menu)->GetDoneFlag());
  RunFrame(trace);
  EXPECT_FALSE(Manager().IsBusy());
}

// Four updates, one execution each: the first two finish "event", the third runs "idle", the
// fourth "background". Update answers false only while the event queue still has work, so idle and
// background commands do not hold up an event.
TEST_F(EventManagerTest, AnObjectRunsItsEventQueueFirstThenItsIdleCommandThenItsBackground) {
  smart_ptr<TEventObject> object(new TEventObject(3));
  auto probe = [this, &object](const char* name, uint32_t executions) {
    Command command(new ProbeCommand(trace, name, EventChannelObject, executions));
    static_cast<ProbeCommand&>(*command).object = object.get();
    return command;
  };
  object->AddCommand(probe("background", 2), true);
  object->AddEventCommand(probe("event", 2));
  EXPECT_FALSE(object->Update()) << "busy while the event queue holds commands";
  EXPECT_TRUE(object->Update());
  object->SetIdleCommand(probe("idle", 5));
  EXPECT_TRUE(object->Update());
  // This drops the idle command too. With four executions left it would otherwise keep the
  // background from its turn.
  object->ClearEventCommands();
  EXPECT_TRUE(object->Update());
  EXPECT_TRUE(object->HasBackgroundCommands());
  std::vector<std::string> order;
  for (const TraceRow& row : trace.Take()) {
    if (row.step == Step::Executed) order.push_back(row.command);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"event", "event", "idle", "background"}));
}

TEST_F(EventManagerTest, CameraCommandsWaitForTheCameraToBeSwitchedOn) {
  File(trace, "without camera", EventChannelCamera);
  EXPECT_ANY_THROW(Manager().DispatchCommands(false)) << "a camera must be made first";
  // The camera command could not be dispatched and is still in the manager; the reset clears it
  // away before the real run.
  Manager().Reset();
  auto frame = [](const char* name, float x) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, 0, 0);
    return vornSDK::DX8::CreateFrame(name, m);
  };
  // The scene and both camera frames are set before the camera is created.
  Manager().SetScene(frame("Scene", 0));
  Manager().SetCameraFrames(frame("Camera", 1), frame("Target", 5));
  Manager().CreateEventCamera();
  Manager().BeginEvent();
  File(trace, "camera", EventChannelCamera);
  File(trace, "main", EventChannelMain, 3);
  // Frame 0 only dispatches. In frame 1 "main" runs but "camera" stays in its queue because the
  // camera is off, without holding up the other channels. Switched on, it executes in frame 2,
  // after the main channel's turn.
  RunFrame(trace);
  RunFrame(trace);
  EXPECT_FALSE(Manager().IsEventCameraActive());
  Manager().EventCameraOn();
  EXPECT_TRUE(Manager().IsEventCameraActive());
  Manager().SetEventCameraEye(D3DXVECTOR3(2, 3, 4));
  EXPECT_EQ(Manager().GetEventCameraEye(), D3DXVECTOR3(2, 3, 4));
  EXPECT_EQ(Manager().GetCameraFrame()->GetPosition(), D3DXVECTOR3(2, 3, 4)) << "it moves the loop's eye";
  RunUntilIdle(trace);
  EXPECT_EQ(trace.Take(), (Trace{{1, "main", Step::Executed},
                                 {2, "main", Step::Executed},
                                 {2, "camera", Step::Executed},
                                 {2, "camera", Step::Done},
                                 {3, "main", Step::Executed},
                                 {3, "main", Step::Done}}));
  Manager().EventCameraOff();
  EXPECT_FALSE(Manager().IsEventCameraActive());
  Manager().SetEventCameraTarget(D3DXVECTOR3(1, 1, 1));  // nothing without a camera
}

}  // namespace
}  // namespace event_test
