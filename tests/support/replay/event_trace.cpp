/*
 * Writes down what happens in a replayed game as lines of text, by comparing each observed frame
 * with the values kept from the one before. Observe is called once a frame: it empties the queue
 * filled by the save and load hooks and the script watch, reads new errors from the log and notes
 * the front loop. When a field loop with a hero body is in front, ObserveField runs the detailed
 * observers, and their order is the order of lines within a frame. The queue and the kept services
 * are shared by the whole process, so two traces must not live at once.
 */
#include "support/replay/event_trace.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "Char/TCharacter.h"
#include "Char/charstate/TCharState.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Event/TMessageCommand.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TFieldRecord.h"
#include "Global/GameServices.h"
#include "Global/GameState.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TFieldLoop.h"
#include "Map/TMapPart.h"
#include "Quest/TQuestManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "support/game/requested_sounds.h"
#include "support/game/headless_game.h"
#include "support/log_in_temp_dir.h"
#include "support/replay/filing_relay.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectManager.h"
#include "platform/codepage.h"

namespace vorn_test {

namespace {

// The save and load reach the trace through the game services' hooks, which
// are plain functions: one trace at a time holds them.
TGameServices realServices;
// The hooks and the script watch do not know the frame, so they leave their text here and the next
// Observe puts the frame number to it. Both the constructor and the destructor clear it, so
// nothing passes from one trace to the next.
std::vector<std::string> pendingHappenings;

// Queued before the call, so the line stands for the request and says nothing of its outcome. The
// kept function is not null here: HookServices takes its place only after storing one.
void TracedSave() {
  pendingHappenings.push_back("save");
  realServices.saveGame();
}

// The real load runs first because its result picks the text. Whatever is queued during the load
// therefore comes before the load's own line.
bool TracedLoad() {
  const bool loaded = realServices.loadGame();
  pendingHappenings.push_back(loaded ? "load" : "load failed");
  return loaded;
}

// One line of a message: its pause codes as the script wrote them, line ends
// as "/".
std::string MessageLine(const std::string& cp932) {
  std::string text = platform::Utf8FromCp932(cp932);
  // Each character is replaced by itself, so a "\r\n" pair becomes two slashes: "a\r\nb" reads
  // "a//b".
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = '/';
  }
  return text;
}

// Item serial to item id.
std::map<uint32_t, uint32_t> ItemIds(const TItemManager::ItemMap& place) {
  // Plain ids are copied out, so that a later frame can name an item that has left its place. The
  // serial as key keeps two items of the same kind apart; empty entries are skipped.
  std::map<uint32_t, uint32_t> ids;
  for (const auto& [serial, item] : place) {
    if (item) ids[serial] = item->itemId;
  }
  return ids;
}

// The placement of the map a script spawned the enemy on (its start is the
// point's place), 0 for one a pop point made or none found.
uint32_t SpawnPointOf(const TEnemyStatus& status, TIMap& map) {
  const TMapPart* part = map.GetMapPart().get();
  if (status.PopPoint != nullptr || part == nullptr) return 0;
  const TEventManager& events = *GetEventManager();
  for (const auto& [id, placement] : part->placements) {
    // A placement's id need not be an event point, so this is asked before the point is fetched.
    if (!events.HasEventPoint(id)) continue;
    const D3DXVECTOR3 at = events.GetEventPoint(id).position;
    // Height is not compared. Each of the two axes may be off by less than 0.01, and the first
    // placement that fits is taken.
    if (std::fabs(at.x - status.StartPoint.x) < 0.01f && std::fabs(at.z - status.StartPoint.z) < 0.01f) return id;
  }
  return 0;
}

// The demangled text is allocated by the runtime and must be released with free, after it has been
// copied; free accepts the null of a failed call. On failure the raw type name is used, and then
// the comparisons with loop names in Observe would no longer match.
std::string ClassName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable != nullptr ? readable : type.name();
  std::free(readable);
  return name;
}

}  // namespace

// The scripts as they run and the message commands they file.
class EventTrace::ScriptWatch : public FilingRelay {
 public:
  // What is needed to write the line later, when the command itself may be gone: the script that
  // filed it, its place among that run's commands, and the text still in CP932.
  struct Message {
    std::string script;
    int order = 0;
    std::string text;
  };

  // An option's commands are filed again at the front once it is chosen:
  // only then are they noted.
  void Filed(const TEventCommand& command, bool atBack) override {
    Note(command);
    FilingRelay::Filed(command, atBack);
  }
  void ScriptRun(const std::string& name, uint32_t number, const std::string& argument) override {
    script = name;
    // Starts the count again, so that the order of a message is its place within this run of the
    // script.
    filed = 0;
    pendingHappenings.push_back("script " + name + " (" + std::to_string(number) + ")" +
                                (argument.empty() ? "" : " " + MessageLine(argument)));
    FilingRelay::ScriptRun(name, number, argument);
  }

  // The messages filed and not yet seen typed out, by command serial.
  std::map<uint32_t, Message> messages;

 private:
  void Note(const TEventCommand& command) {
    // Counts every command, not just messages: a message filed after two other commands is #3. It
    // must therefore come before the early return.
    ++filed;
    const auto* message = dynamic_cast<const TMessageCommand*>(&command);
    if (message == nullptr || message->GetText().empty()) return;
    // Keyed by serial, so a command that is filed again replaces its earlier note and does not
    // give a second line.
    messages[command.GetSerial()] = Message{script.empty() ? "(none)" : script, filed, message->GetText()};
  }

  std::string script;
  int filed = 0;
};

EventTrace::EventTrace() : EventTrace(Options()) {}

// The offset starts at the present end of the log, so errors written before the trace are not
// reported. The script watch exists only with the story option, and ObserveStory uses it without
// asking. The save and load hooks are not set here but by the first Observe.
EventTrace::EventTrace(Options chosen) : options(chosen), logOffset(ReadLog().size()) {
  pendingHappenings.clear();
  if (options.story) scripts = std::make_unique<ScriptWatch>();
}

// A service is put back only while the trace's own function still stands there; one that was set
// anew in the meantime is left alone.
EventTrace::~EventTrace() {
  if (GameServices.saveGame == &TracedSave) GameServices.saveGame = realServices.saveGame;
  if (GameServices.loadGame == &TracedLoad) GameServices.loadGame = realServices.loadGame;
  pendingHappenings.clear();
}

std::string EventTrace::StateName(const TCharState& state) { return ClassName(typeid(state)); }

// Frame 12 with "loop TFieldLoop" becomes "12: loop TFieldLoop".
void EventTrace::Add(uint64_t frame, const std::string& what) { lines.push_back(std::to_string(frame) + ": " + what); }

// Called every frame, so services that are filled in or replaced later are hooked too. The test
// against the trace's own function is vital: storing TracedSave as the real service would make it
// call itself without end. A null service stays null.
void EventTrace::HookServices() {
  if (GameServices.saveGame != nullptr && GameServices.saveGame != &TracedSave) {
    realServices.saveGame = GameServices.saveGame;
    GameServices.saveGame = &TracedSave;
  }
  if (GameServices.loadGame != nullptr && GameServices.loadGame != &TracedLoad) {
    realServices.loadGame = GameServices.loadGame;
    GameServices.loadGame = &TracedLoad;
  }
}

void EventTrace::Observe(HeadlessGame& game, uint64_t frame) {
  for (const std::string& happening : pendingHappenings) Add(frame, happening);
  // Emptied as soon as it is written, or the same happenings would be added again next frame.
  pendingHappenings.clear();
  HookServices();
  ObserveFaults(frame);
  auto& stack = game.LoopStack();
  const std::string front = stack.IsEmpty() ? "none" : ClassName(typeid(*stack.Front()));
  if (front != loop) {
    // The title's load reads the save itself, not through the services: it
    // shows as the title handing over to the loading loop.
    if (options.story && loop == "TTitleLoop" && front == "TLoadingLoop") Add(frame, "load (title)");
    loop = front;
    Add(frame, "loop " + loop);
  }
  if (!stack.IsEmpty()) {
    if (auto* field = dynamic_cast<TFieldLoop*>(stack.Front().get())) {
      const TCharacter* body = field->GetHeroCharacter();
      // Without a hero body there is nothing to follow yet. ObserveField fetches the loop and the
      // body again without testing them, so it must be called only behind these checks.
      if (body != nullptr) ObserveField(game, frame);
    }
  }
}

void EventTrace::ObserveField(HeadlessGame& game, uint64_t frame) {
  auto* field = dynamic_cast<TFieldLoop*>(game.LoopStack().Front().get());
  TCharacter* body = field->GetHeroCharacter();
  TFieldManager* fields = GetFieldManager();
  const TFieldRecord* record = fields->GetCurrentField();
  const std::string current = record != nullptr ? record->mapFile : "";
  // A new body on the same map also starts the tracking afresh, but without a map line. The bag,
  // the storage, the flags and the hero's figures are kept, so changes to them across a map change
  // still show. The numbers given to hits and objects run on as well.
  if (current != map || body != heroBody) {
    // A new map: what stood on the last one is not followed there.
    if (current != map) Add(frame, "map " + current);
    map = current;
    heroBody = body;
    heroId = body->GetId();
    hero = Tracked();
    hero.name = "hero";
    monsters.clear();
    monstersSeen = 0;
    contacts.clear();
    drops.clear();
    effects.clear();
    itemsSeen = false;
    boxesOpened = 0;
  }
  if (options.story) ObserveStory(frame);
  ObserveCharacter(frame, *body, hero, GetStatusManager()->GetHeroStatus()->GetHp());
  // Must run before ObserveContacts: NameOf finds a monster's name only once it is followed, and
  // would otherwise number it as an object.
  ObserveMonsters(frame, field->GetMap());
  if (options.contacts) ObserveContacts(frame);
  ObserveItems(frame);
  ObserveHeroFigures(frame);
  ObserveBoxesAndDay(frame, dynamic_cast<TBattleLoop*>(field) != nullptr);
  ObserveBook(frame);
  if (options.story) {
    ObserveFlagsAndMoney(frame);
    ObserveStorage(frame);
    ObserveEquipment(frame);
    ObserveClassAndRequest(frame);
  }
  if (options.effects) ObserveEffects(frame);
  if (options.sounds) ObserveSounds(frame);
}

// Shared by the hero and the monsters. States are compared by object and not by class, so entering
// the same kind of state anew gives another line.
void EventTrace::ObserveCharacter(uint64_t frame, TCharacter& body, Tracked& tracked, int64_t hp) {
  const vornSDK::VTL::smart_ptr<TCharState> state = body.GetState();
  if (state && state.get() != tracked.state.get()) {
    tracked.state = state;
    const uint32_t motion = body.GetMainMesh() != nullptr ? body.GetMainMesh()->motion : 0;
    Add(frame, tracked.name + " " + StateName(*state) + " m" + std::to_string(motion));
  }
  if (hp != tracked.hp) {
    // A negative stored value means no earlier figure, so the first one is only kept. From 80 to
    // 65 the line reads "hp 65 (-15)"; the minus comes from the number itself and only the plus is
    // added.
    if (tracked.hp >= 0) {
      const int64_t change = hp - tracked.hp;
      Add(frame, tracked.name + " hp " + std::to_string(hp) + " (" + (change > 0 ? "+" : "") + std::to_string(change) +
                     ")");
    }
    tracked.hp = hp;
  }
}

// Follows enemies first, then allies, gathering the ids met in a set; monsters not in that set at
// the end are reported gone. A monster that changes sides between frames keeps its entry and name,
// and gets no second line for arriving.
void EventTrace::ObserveMonsters(uint64_t frame, TIMap& map) {
  TFieldManager* fields = GetFieldManager();
  TStatusManager* statuses = GetStatusManager();
  std::set<uint32_t> present;
  auto follow = [&](const TFieldManager::CharacterMap* group, bool allies) {
    if (group == nullptr) return;
    for (const auto& [id, body] : *group) {
      if (!body || id == heroId) continue;
      present.insert(id);
      const bool enemy = statuses->HasEnemyStatus(id);
      const bool ally = statuses->HasAllyStatus(id);
      auto found = monsters.find(id);
      if (found == monsters.end()) {
        uint32_t kind = 0, point = 0;
        if (enemy) {
          kind = statuses->GetEnemyStatus(id)->MonsterId;
          point = SpawnPointOf(*statuses->GetEnemyStatus(id), map);
        } else if (ally) {
          kind = statuses->GetAllyStatus(id)->MonsterId;
        }
        Tracked tracked;
        // Kind 12 spawned by a script at placement 305 is "m12@305"; any other is numbered as it
        // is met, such as "m12#3". The counter moves only in the second case and starts again with
        // a new map or hero body.
        tracked.name = "m" + std::to_string(kind) +
                       (point != 0 ? "@" + std::to_string(point) : "#" + std::to_string(++monstersSeen));
        found = monsters.emplace(id, tracked).first;
        Add(frame, found->second.name + (allies ? " joins the hero's side" : " appears"));
      }
      // A body with neither status keeps its stored value, so ObserveCharacter sees no change and
      // writes no hp line for it.
      int64_t hp = found->second.hp;
      if (enemy) hp = statuses->GetEnemyStatus(id)->Hp;
      else if (ally) hp = statuses->GetAllyStatus(id)->Hp;
      ObserveCharacter(frame, *body, found->second, hp);
    }
  };
  follow(fields->GetEnemies(), false);
  follow(fields->GetAllies(), true);
  for (auto monster = monsters.begin(); monster != monsters.end();) {
    if (present.count(monster->first) != 0) {
      ++monster;
      continue;
    }
    Add(frame, monster->second.name + " gone");
    // erase returns the next entry; the iterator to the removed one must not be used again.
    monster = monsters.erase(monster);
  }
}

std::string EventTrace::NameOf(uint32_t characterId) const {
  if (characterId == heroId) return "hero";
  const auto found = monsters.find(characterId);
  if (found != monsters.end()) return found->second.name;
  // The first unknown id becomes "object1", the next "object2". try_emplace leaves a known id
  // untouched, so it keeps its number.
  const auto named = objects.try_emplace(characterId, objects.size() + 1).first;
  return "object" + std::to_string(named->second);
}

void EventTrace::ObserveContacts(uint64_t frame) {
  for (const auto& hit : GetHitManager()->GetLiveHits()) {
    if (!hit || hit->GetTargetRecord() == nullptr) continue;
    for (const auto& [target, entry] : hit->GetTargetRecord()->GetEntries()) {
      const Contact key{hit->GetSerial(), target};
      const auto seen = contacts.find(key);
      // A contact is new when the pair of hit and target is new, or when its rehits have gone
      // down: from 3 to 2 gives a line, 3 seen again does not.
      if (seen != contacts.end() && seen->second <= entry.rehitsLeft) continue;
      contacts[key] = entry.rehitsLeft;
      auto name = hitNames.find(hit->GetSerial());
      // Hits are numbered by their first contact, so serials 570 and 574 show as 1 and 2.
      if (name == hitNames.end()) name = hitNames.emplace(hit->GetSerial(), static_cast<int>(hitNames.size()) + 1).first;
      // Owner 0 reads "effect" only if the hit has one; otherwise 0 is named like any other id.
      const std::string owner = hit->GetOwnerId() == 0 && hit->effect != nullptr ? "effect" : NameOf(hit->GetOwnerId());
      Add(frame, "contact " + std::to_string(name->second) + " " + owner + ">" + NameOf(target) + " row " +
                     std::to_string(hit->record != nullptr ? hit->record->key : 0));
    }
  }
}

void EventTrace::ObserveItems(uint64_t frame) {
  TItemManager* items = PeekItemManager();
  if (items == nullptr) return;
  std::map<uint32_t, uint32_t> nowBag = ItemIds(items->GetBag());
  std::map<uint32_t, uint32_t> nowDrops;
  if (GetFieldManager()->HasObjectManager()) {
    for (const auto& dropped : GetFieldManager()->GetObjectManager()->GetDroppedItems()) {
      if (dropped && dropped->GetItem()) nowDrops[dropped->GetItem()->serial] = dropped->GetItem()->itemId;
    }
  }
  // On the first look after a reset the drops already lying there are taken without lines. The bag
  // is taken so only if none is held from before, so that items gained or lost between maps are
  // still reported.
  if (!itemsSeen) {
    itemsSeen = true;
    if (bag.empty()) bag = nowBag;
    drops = nowDrops;
  }
  for (const auto& [serial, itemId] : nowDrops) {
    if (drops.count(serial) == 0) Add(frame, "drop " + std::to_string(itemId));
  }
  for (const auto& [serial, itemId] : drops) {
    if (nowDrops.count(serial) != 0) continue;
    // A drop that left the floor counts as picked up if its serial is now in the bag. An item new
    // to the bag then gets two lines, "pickup 41" and "bag + 41".
    Add(frame, (nowBag.count(serial) != 0 ? "pickup " : "drop gone ") + std::to_string(itemId));
  }
  for (const auto& [serial, itemId] : nowBag) {
    if (bag.count(serial) == 0) Add(frame, "bag + " + std::to_string(itemId));
  }
  for (const auto& [serial, itemId] : bag) {
    if (nowBag.count(serial) == 0) Add(frame, "bag - " + std::to_string(itemId));
  }
  // Replaced only now, since the loops above need both the old and the new contents.
  drops = std::move(nowDrops);
  bag = std::move(nowBag);
}

void EventTrace::ObserveHeroFigures(uint64_t frame) {
  const THeroStatus* status = GetStatusManager()->GetHeroStatus();
  const int64_t exp = status->GetExp();
  const int64_t lvl = status->GetLevel();
  // Below zero means not seen yet. From 120 to 150 the line reads "exp 150 (+30)".
  if (experience >= 0 && exp != experience) {
    Add(frame, "exp " + std::to_string(exp) + " (" + (exp > experience ? "+" : "") + std::to_string(exp - experience) + ")");
  }
  if (level >= 0 && lvl != level) Add(frame, "level " + std::to_string(lvl));
  experience = exp;
  level = lvl;
}

void EventTrace::ObserveBoxesAndDay(uint64_t frame, bool dungeon) {
  // Only a dungeon floor has an object manager.
  if (dungeon) {
    size_t opened = 0;
    for (const auto& box : GetFieldManager()->GetObjectManager()->GetTreasureBoxes()) {
      if (box && box->IsOpened()) ++opened;
    }
    // Only the number of open boxes is compared, so two opened in the same frame share one line.
    if (opened > boxesOpened) Add(frame, "box opened");
    boxesOpened = opened;
  }
  if (day >= 0 && DayCounter != day) Add(frame, "day " + std::to_string(DayCounter));
  day = DayCounter;
}

void EventTrace::ObserveBook(uint64_t frame) {
  for (const auto& [number, entry] : GetEnemyBookManager()->GetAllEntries()) {
    if (!entry) continue;
    const uint16_t count = entry->GetDefeatCount();
    const auto known = defeats.find(number);
    // The first sight of an entry only stores its count; lines come from later changes.
    if (known == defeats.end()) {
      defeats[number] = count;
      continue;
    }
    if (known->second == count) continue;
    known->second = count;
    Add(frame, "book " + std::to_string(number) + " defeats " + std::to_string(count));
  }
}

void EventTrace::ObserveEffects(uint64_t frame) {
  TEventManager* events = GetEventManager();
  if (!events->IsEffectSetLoaded()) return;
  std::set<std::pair<const void*, uint32_t>> running;
  for (const auto& effect : events->GetEffectSet().GetRunningEffects()) {
    if (!effect) continue;
    // The address alone would not do, as memory freed by one effect can be given to another; the
    // definition id tells the two apart. The address is only compared, never followed.
    const std::pair<const void*, uint32_t> key{effect.get(), effect->GetDefinitionId()};
    running.insert(key);
    if (effects.count(key) == 0) Add(frame, "effect " + std::to_string(key.second));
  }
  effects = std::move(running);
}

void EventTrace::ObserveFaults(uint64_t frame) {
  const std::string added = ReadLogFrom(logOffset);
  // Moves on by exactly what was read, so each byte of the log is searched once.
  logOffset += added.size();
  std::set<std::string> faults;
  constexpr const char* ErrorMark = "error : ";
  // Stepping past the mark gives the start of the text and also lets the next search move forward.
  // The text ends at the line's end, or at the end of what was read.
  for (size_t at = added.find(ErrorMark); at != std::string::npos; at = added.find(ErrorMark, at)) {
    at += std::char_traits<char>::length(ErrorMark);
    const size_t end = added.find_first_of("\r\n", at);
    faults.insert(added.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  for (const std::string& fault : faults) {
    // An error repeated frame after frame gives one line; after a frame without it, it is reported
    // again. Within a frame the set drops duplicates and sorts the texts.
    if (lastFaults.count(fault) == 0) Add(frame, "fault " + fault);
  }
  lastFaults = std::move(faults);
}

void EventTrace::ObserveStory(uint64_t frame) {
  TEventManager* events = GetEventManager();
  for (auto message = scripts->messages.begin(); message != scripts->messages.end();) {
    const TEventCommand* command = events->GetCommand(message->first);
    // Still being typed out or waiting its turn: it stays noted for a later frame.
    if (command != nullptr && !command->GetDoneFlag()) {
      ++message;
      continue;
    }
    // A command gone before it was done (a map load dropped it) was not shown whole.
    const ScriptWatch::Message& shown = message->second;
    Add(frame, std::string(command != nullptr ? "message " : "message dropped ") + shown.script + " #" +
                   std::to_string(shown.order) + " " + MessageLine(shown.text));
    // Erased only after the line is written, as the reference above points into this entry.
    message = scripts->messages.erase(message);
  }
  if (events->IsEventRunning() != eventRunning) {
    eventRunning = events->IsEventRunning();
    if (!eventRunning) Add(frame, "event end");
  }
}

void EventTrace::ObserveFlagsAndMoney(uint64_t frame) {
  const TEventManager::FlagMap& now = GetEventManager()->GetGlobalFlags();
  if (flagsSeen) {
    // Absent flags read 0.
    auto value = [](const TEventManager::FlagMap& map, uint32_t id) {
      const auto found = map.find(id);
      return found == map.end() ? 0 : found->second;
    };
    for (const auto& [id, flag] : now) {
      // A flag that appears with the value 0 is no change, since it read 0 while absent.
      if (value(flags, id) != flag) Add(frame, "flag " + std::to_string(id) + " = " + std::to_string(flag));
    }
    for (const auto& [id, flag] : flags) {
      // A flag removed from the map now reads 0, which is a change only if it held something else.
      if (now.count(id) == 0 && flag != 0) Add(frame, "flag " + std::to_string(id) + " = 0");
    }
  }
  // The map is copied only when it differs, which spares a copy in frames where no flag moved.
  if (!flagsSeen || flags != now) flags = now;
  flagsSeen = true;
  const int64_t held = GetStatusManager()->GetHeroStatus()->GetMoney();
  if (money >= 0 && held != money) {
    Add(frame, "money " + std::to_string(held) + " (" + (held > money ? "+" : "") + std::to_string(held - money) + ")");
  }
  money = held;
}

void EventTrace::ObserveStorage(uint64_t frame) {
  TItemManager* items = PeekItemManager();
  if (items == nullptr) return;
  std::map<uint32_t, uint32_t> now = ItemIds(items->GetStorage());
  // The first look only stores the contents. Later, an item moved from the bag to the storage
  // shows as "bag -" followed by "storage +", because ObserveItems runs earlier in the frame.
  if (storageSeen) {
    for (const auto& [serial, itemId] : now) {
      if (storage.count(serial) == 0) Add(frame, "storage + " + std::to_string(itemId));
    }
    for (const auto& [serial, itemId] : storage) {
      if (now.count(serial) == 0) Add(frame, "storage - " + std::to_string(itemId));
    }
  }
  storageSeen = true;
  storage = std::move(now);
}

void EventTrace::ObserveEquipment(uint64_t frame) {
  TItemManager* items = PeekItemManager();
  if (items == nullptr) return;
  // 0 stands for an empty socket, and also for a serial that leads to no item.
  const auto idOf = [items](uint32_t serial) -> uint32_t {
    if (serial == 0) return 0;
    const TItemManager::ItemPtr item = items->GetItem(serial);
    return item ? item->itemId : 0;
  };
  std::map<uint32_t, Equipment> now;
  // Both places are read into one map, so a piece that moves between them is still compared with
  // its earlier state.
  for (const TItemManager::ItemMap* place : {&items->GetBag(), &items->GetStorage()}) {
    for (const auto& [serial, item] : *place) {
      if (!item || (item->kind & TItem::KindEquipment) == 0) continue;
      Equipment& seen = now[serial];
      seen.durability = item->GetDurability();
      // Upper sockets go in before lower ones; the lines below tell the two apart by position
      // alone.
      for (uint32_t socket : item->socketSerials) seen.sockets.push_back(idOf(socket));
      for (uint32_t socket : item->lowerSocketSerials) seen.sockets.push_back(idOf(socket));
    }
  }
  for (const auto& [serial, seen] : now) {
    const auto before = equipment.find(serial);
    // A piece not held the frame before has nothing to be compared with, so it gives no line yet.
    if (before == equipment.end()) continue;
    const uint32_t itemId = idOf(serial);
    // Only a rise is reported, not wear: from 65 to 90 of 100 reads "90/100 (+25)".
    if (seen.durability > before->second.durability) {
      const TItemManager::ItemPtr item = items->GetItem(serial);
      Add(frame, "durability " + std::to_string(itemId) + " " + std::to_string(seen.durability) + "/" +
                     std::to_string(item->GetMaxDurability()) + " (+" +
                     std::to_string(seen.durability - before->second.durability) + ")");
    }
    for (size_t k = 0; k < seen.sockets.size() && k < before->second.sockets.size(); ++k) {
      if (seen.sockets[k] == before->second.sockets[k]) continue;
      const size_t upper = static_cast<size_t>(TItem::SocketCount);
      // Positions from SocketCount on are lower sockets and count from 0 again: were it 3,
      // position 4 would read "lower 1".
      Add(frame, "socket " + std::to_string(itemId) + (k < upper ? " upper " : " lower ") +
                     std::to_string(k % upper) + " = " + std::to_string(seen.sockets[k]));
    }
  }
  equipment = std::move(now);
}

void EventTrace::ObserveClassAndRequest(uint64_t frame) {
  const THeroStatus* status = GetStatusManager()->GetHeroStatus();
  const int64_t bit = status->GetCurrentClassBit();
  if (classBit >= 0 && bit != classBit) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(bit));
    Add(frame, std::string("class ") + hex + " " + platform::Utf8FromCp932(status->GetCurrentClass().name));
  }
  classBit = bit;
  const TQuestManager* quests = PeekQuestManager();
  if (quests == nullptr) return;
  const int64_t accepted = quests->GetAcceptedQuest();
  if (request >= 0 && accepted != request) {
    // Paid, the request's clear condition held up to the frame before.
    if (request != 0) Add(frame, "request " + std::to_string(request) + (requestCleared ? " rewarded" : " cancelled"));
    if (accepted != 0) Add(frame, "request " + std::to_string(accepted) + " accepted");
  }
  request = accepted;
  // IsCleared is asked only while a request is accepted; the answer is kept for the frame in which
  // that request ends.
  requestCleared = accepted != 0 && quests->IsCleared();
}

void EventTrace::ObserveSounds(uint64_t frame) {
  // Nothing is compared with an earlier frame here: every id handed over gives its own line.
  for (uint32_t id : TakeRequestedSe()) Add(frame, "sound " + std::to_string(id));
}

}  // namespace vorn_test
