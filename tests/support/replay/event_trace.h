// What a run of the game did, one line a happening, each line starting with
// the frame it was seen on ("1234: ..."), read from the game after every
// frame: the front loop, the map, the states (with their motion) and hit
// points of the hero and of every monster, the monsters' arrivals and
// departures, items dropped, picked up and gone, the bag, experience and
// levels, treasure boxes opened, the day, the monster book's defeat counts,
// every save and load (through the game services' hooks, passed on to the
// game's own), and the faults the game caught and logged (the first frame of a run of frames that raise the
// same; the log is read from where it stood when the trace was made). Options
// add the hit volumes' contacts, the effects started, the sound effects
// asked for, and the story: the scripts run and the end of each event, every
// message a script filed once it has been typed out (by the script and its
// order among the script's commands), the global flags that change and the
// hero's money.
//
// Monsters are named by kind and by what places them on the map: a script's
// spawn by its event point ("m3021@101": of kind 3021, spawned on point 101),
// the others by order of arrival on the map ("m2#3": the third the trace saw
// there, of kind 2); hits by order of first contact. So names depend neither
// on counters earlier games of the process moved nor on what earlier maps of
// the road happened to pop. Nothing is
// read outside a field loop, where the game's managers may not exist yet.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "VTL/smart_ptr.h"

class TCharacter;
class TCharState;
class TIMap;

namespace vorn_test {

class HeadlessGame;

class EventTrace {
 public:
  struct Options {
    bool contacts = false;  // "contact 3 hero>m1#1 row 1"
    bool effects = false;   // "effect 251"
    bool sounds = false;    // "sound 304"
    // "script Event_00 (120)", "message Event_00 #12 【百里眼】…", "event end",
    // "flag 9201 = 1", "money 300 (+100)", "load (title)", and the facilities'
    // work: "storage + 4105", "durability 3200 58/58 (+2)" (a rise: a
    // repair), "socket 3200 lower 0 = 5003", "class 0x2 ウォリアー",
    // "request 1 accepted" (then "rewarded" or "cancelled")
    bool story = false;
  };

  EventTrace();
  explicit EventTrace(Options options);
  // Gives the game services their own hooks back.
  ~EventTrace();
  EventTrace(const EventTrace&) = delete;
  EventTrace& operator=(const EventTrace&) = delete;

  // Reads the game after the frame ran.
  void Observe(HeadlessGame& game, uint64_t frame);
  const std::vector<std::string>& Lines() const { return lines; }

  // A state's class name.
  static std::string StateName(const TCharState& state);

 private:
  struct Tracked {
    std::string name;
    vornSDK::VTL::smart_ptr<TCharState> state;  // held, so that its address is not reused
    int64_t hp = -1;
  };
  struct Contact {
    uint32_t serial;
    uint32_t target;
    bool operator<(const Contact& other) const {
      return serial != other.serial ? serial < other.serial : target < other.target;
    }
  };

  void Add(uint64_t frame, const std::string& what);
  void HookServices();
  void ObserveField(HeadlessGame& game, uint64_t frame);
  void ObserveCharacter(uint64_t frame, TCharacter& body, Tracked& tracked, int64_t hp);
  void ObserveMonsters(uint64_t frame, TIMap& map);
  void ObserveContacts(uint64_t frame);
  void ObserveItems(uint64_t frame);
  void ObserveHeroFigures(uint64_t frame);
  void ObserveBoxesAndDay(uint64_t frame, bool dungeon);
  void ObserveBook(uint64_t frame);
  void ObserveEffects(uint64_t frame);
  void ObserveSounds(uint64_t frame);
  void ObserveFaults(uint64_t frame);
  void ObserveStory(uint64_t frame);
  void ObserveFlagsAndMoney(uint64_t frame);
  void ObserveStorage(uint64_t frame);
  void ObserveEquipment(uint64_t frame);
  void ObserveClassAndRequest(uint64_t frame);
  std::string NameOf(uint32_t characterId) const;

  Options options;
  std::vector<std::string> lines;
  std::string loop;
  std::string map;
  const TCharacter* heroBody = nullptr;
  uint32_t heroId = 0;
  Tracked hero;
  std::map<uint32_t, Tracked> monsters;  // by character id
  // Other hit targets by the order the trace first names them: their
  // character ids count on across the games of a process.
  mutable std::map<uint32_t, size_t> objects;
  int monstersSeen = 0;  // on this map, of those no event point placed
  std::map<uint32_t, int> hitNames;  // hit serial to its order of first contact
  std::map<Contact, uint16_t> contacts;  // re-hits left
  std::map<uint32_t, uint32_t> drops;    // item serial to item id
  std::map<uint32_t, uint32_t> bag;      // item serial to item id
  bool itemsSeen = false;
  int64_t experience = -1;
  int64_t level = -1;
  size_t boxesOpened = 0;  // on this map
  int64_t day = -1;
  std::map<uint32_t, uint16_t> defeats;  // book number to defeat count
  std::set<std::pair<const void*, uint32_t>> effects;
  size_t logOffset = 0;
  std::set<std::string> lastFaults;
  class ScriptWatch;
  std::unique_ptr<ScriptWatch> scripts;
  bool eventRunning = false;
  std::map<uint32_t, uint16_t> flags;
  bool flagsSeen = false;
  int64_t money = -1;
  std::map<uint32_t, uint32_t> storage;  // item serial to item id
  bool storageSeen = false;
  struct Equipment {
    uint32_t durability = 0;
    std::vector<uint32_t> sockets;  // the upper sockets' item ids, then the lower ones'
  };
  std::map<uint32_t, Equipment> equipment;  // by item serial, of the bag and storage
  int64_t classBit = -1;
  int64_t request = -1;
  bool requestCleared = false;
};

}  // namespace vorn_test
