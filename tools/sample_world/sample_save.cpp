/*
 * Turns the text source of a sample save into the bytes of the game's save files. LoadSaveSource
 * feeds a SaveSourceReader line by line; each statement is checked and collected in fields, and
 * Finish encodes the collected state into blocks once the last line is in. The result also keeps
 * plain copies of some values, which the chapter save needs, and lists of references with their
 * places, which are recorded but not looked up here. The Sample...File functions then wrap a
 * finished SampleSave as a whole save, an enemy book or a chapter save. Socket items must be given
 * above the item that holds them; for most other statements the order doesn't matter.
 */
#include "sample_world/sample_save.h"

#include "formats/chapter_save_writer.h"

#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace vorn_tools {
namespace {

// One bit for each class, 0x1 to 0x80000; the bit's position is the index into the class records.
constexpr int ClassCount = 20;

// Holds the state of one save source: Line for each line in order, then Finish once. `place`,
// `statement`, `values` and `options` describe the current line only, while the other fields grow
// over the whole source.
class SaveSourceReader {
 public:
  explicit SaveSourceReader(std::string display) : displayName(std::move(display)) {
    // Finish builds this block from the collected hero and class values, so nothing from before
    // reaches the save.
    save.contents.heroStatusBlock.clear();
  }

  // Sorts the words after the statement into values and key=value options by whether they hold an
  // '='. Blank and comment lines leave the state as it is, apart from the place.
  void Line(const std::string& text, int number) {
    place = {displayName, number};
    std::vector<std::string> words = SplitManifestWords(StripManifestComment(text), place);
    if (words.empty()) return;
    // Set before the options are read, because Fail puts it in front of its message.
    statement = words[0];
    options.clear();
    values.clear();
    for (size_t i = 1; i < words.size(); ++i) {
      const size_t eq = words[i].find('=');
      if (eq == std::string::npos) {
        values.push_back(words[i]);
      } else if (!options.emplace(words[i].substr(0, eq), words[i].substr(eq + 1)).second) {
        Fail("the option " + words[i].substr(0, eq) + "= is given twice");
      }
    }
    Dispatch();
  }

  // Encodes what the lines collected. It moves the save out of the reader, so it can be called
  // only once.
  SampleSave Finish() {
    // `used` holds only labels that exist, each once, so equal sizes mean that each socket item
    // has found its socket. Otherwise the loop finds the first one left over and blames the line
    // that gave it.
    if (labels.size() != used.size()) {
      for (const auto& [label, at] : labels) {
        if (!used.count(label)) throw ManifestError(at.place, "the socket item " + label + " is set into no socket");
      }
    }
    save.contents.heroStatusBlock = HeroStatusBlock(money, hitPoints, classBit, classes);
    // These values are in the hero block already; the plain copies are what SampleChapterSaveFile
    // reads.
    save.money = money;
    save.hitPoints = hitPoints;
    save.classBit = classBit;
    for (const HeroClassRecord& record : classes) save.classLevels.push_back(record.level);
    save.flags.assign(flags.begin(), flags.end());
    save.contents.itemBlock = ItemManagerBlock(save.inventory);
    std::vector<TreasureBoxState> rows;  // in ascending id, as the game writes them
    for (const auto& [id, placed] : boxes) rows.push_back({id, placed});
    save.boxes = rows;
    save.contents.fieldBlock = FieldBlock(rows, companions);
    // The game writes its flags in ascending id.
    save.contents.eventBlock = EventFlagBlock({flags.begin(), flags.end()});
    save.contents.questBlock = QuestBlock(acceptedId, countdown, board, pendingMoney, save.rewards);
    save.contents.mapWindowBlock = MapWindowBlock(maps);
    if (!save.rewards.empty() && acceptedId == 0) {
      throw ManifestError({displayName, 0}, "reward items are given, but no request is accepted (request accepted=)");
    }
    return std::move(save);
  }

 private:
  // A socket item waiting to be set into another item, with its line for the message when that
  // doesn't happen.
  struct Labelled {
    SavedItem item;
    ManifestPlace place;
  };

  [[noreturn]] void Fail(const std::string& message) const { throw ManifestError(place, statement + ": " + message); }

  void Values(size_t count) const {
    if (values.size() != count) Fail("takes " + std::to_string(count) + " value(s), not " + std::to_string(values.size()));
  }
  void Allow(std::initializer_list<const char*> known) const {
    for (const auto& [key, value] : options) {
      bool found = false;
      for (const char* k : known) found = found || key == k;
      if (!found) Fail("unknown option " + key + "=");
    }
  }
  // Notes that this line names an id of some space, together with the place to blame. Hexadecimal
  // input is noted in decimal: 0x10 becomes "16".
  void Refer(const std::string& space, uint64_t id) { save.references.push_back({space, std::to_string(id), place}); }

  // Reads decimal, or hexadecimal after 0x. The whole text must be used up, so "12a", "-1" and a
  // bare "0x" all fail. With max 65535, 0xFFFF passes and 65536 fails. Callers cast the result
  // down, which loses nothing because max fits their type.
  uint64_t Number(const std::string& text, uint64_t max) const {
    uint64_t value = 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value, hex ? 16 : 10);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
      Fail(text + " is not a number from 0 to " + std::to_string(max));
    }
    return value;
  }
  // Decimal only, with an optional minus sign; from_chars accepts no leading plus.
  int64_t Signed(const std::string& text, int64_t min, int64_t max) const {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
      Fail(text + " is not a number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
  }
  uint64_t Option(const char* key, uint64_t fallback, uint64_t max) const {
    const auto it = options.find(key);
    return it == options.end() ? fallback : Number(it->second, max);
  }
  // The fallback 0 is not reached, as the key is known to be there.
  uint64_t Required(const char* key, uint64_t max) const {
    if (!options.count(key)) Fail("the option " + std::string(key) + "= is missing");
    return Option(key, 0, max);
  }
  // An empty part between two commas is kept, but one after a last comma is not: "1,,2" gives
  // three parts and "1,2," gives two.
  static std::vector<std::string> List(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
  }

  void Dispatch() {
    if (statement == "hero") {
      Values(0);
      Allow({"money", "hp", "class"});
      money = static_cast<uint32_t>(Required("money", UINT32_MAX));
      hitPoints = static_cast<uint32_t>(Required("hp", UINT32_MAX));
      classBit = static_cast<uint32_t>(Required("class", UINT32_MAX));
      // The class is recorded as its bit, not its index, just as the class statement does.
      Refer("class", classBit);
    } else if (statement == "class") {
      Values(1);
      Allow({"level", "exp", "available"});
      const uint64_t bit = Number(values[0], UINT32_MAX);
      // Finds the one bit that equals the value: 0x4 stops at index 2. Zero and sums of bits such
      // as 0x3 match none and run to ClassCount, which fails. The 64-bit shift fits the type of
      // `bit`.
      int index = 0;
      while (index < ClassCount && (uint64_t{1} << index) != bit) ++index;
      if (index == ClassCount) Fail(values[0] + " is not one of the twenty class bits");
      Refer("class", bit);
      // Overwrites the new game's record for this class; classes without a statement keep theirs.
      // An exp left out writes 0 and an available left out writes 1.
      HeroClassRecord& record = classes[static_cast<size_t>(index)];
      record.level = static_cast<uint32_t>(Required("level", UINT32_MAX));
      record.third = static_cast<uint32_t>(Option("exp", 0, UINT32_MAX));
      record.first = static_cast<uint8_t>(Option("available", 1, 1));
    } else if (statement == "item") {
      Item();
    } else if (statement == "box") {
      Values(1);
      Allow({"placed"});
      const uint32_t id = static_cast<uint32_t>(Number(values[0], UINT32_MAX));
      // The map rejects a second line for the same box and gives Finish the boxes in ascending id.
      if (!boxes.emplace(id, static_cast<uint8_t>(Required("placed", 1))).second) Fail("box " + values[0] + " is given twice");
      Refer("treasurebox", id);
    } else if (statement == "companion") {
      Values(1);
      Allow({"level", "hp", "protected", "days", "follow", "offset", "flag", "area"});
      // The order and widths of these puts are the record's layout, so an option can't be moved or
      // widened without changing the block. Companions are kept in the order of their lines.
      Bytes record;
      const uint32_t monster = static_cast<uint32_t>(Number(values[0], UINT32_MAX));
      Refer("monster", monster);
      PutU32(record, monster);
      PutU32(record, static_cast<uint32_t>(Required("level", UINT32_MAX)));
      PutU32(record, static_cast<uint32_t>(Required("hp", UINT32_MAX)));
      PutU8(record, static_cast<uint8_t>(Option("protected", 0, 255)));
      PutU16(record, static_cast<uint16_t>(Option("days", 0, 65535)));
      PutU8(record, static_cast<uint8_t>(Option("follow", 0, 1)));
      const auto offset = options.find("offset");
      // The cast keeps the bit pattern of a negative offset: -1 is written as 0xFFFFFFFF.
      PutU32(record, static_cast<uint32_t>(offset == options.end() ? 0 : Signed(offset->second, INT32_MIN, INT32_MAX)));
      PutU32(record, static_cast<uint32_t>(Option("flag", 0, UINT32_MAX)));
      PutU8(record, static_cast<uint8_t>(Option("area", 0, 255)));
      PutU32(record, 0);
      companions.push_back(std::move(record));
    } else if (statement == "shop") {
      Values(0);
      Allow({"experience", "level"});
      save.contents.shopBlock =
          ShopBlock(static_cast<uint32_t>(Required("experience", UINT32_MAX)), static_cast<uint8_t>(Required("level", 255)));
    } else if (statement == "flag") {
      Values(2);
      Allow({});
      // The game keeps flags as 16-bit values.
      const uint32_t id = static_cast<uint32_t>(Number(values[0], UINT32_MAX));
      if (!flags.emplace(id, static_cast<uint32_t>(Number(values[1], 65535))).second) Fail("flag " + values[0] + " is given twice");
    } else if (statement == "request") {
      Values(0);
      Allow({"accepted", "countdown", "board", "money"});
      // 0 stands for no accepted request, so it is not recorded as a reference, and Finish then
      // refuses reward items.
      acceptedId = static_cast<uint32_t>(Option("accepted", 0, UINT32_MAX));
      if (acceptedId != 0) Refer("quest", acceptedId);
      countdown = static_cast<uint16_t>(Option("countdown", 0, 65535));
      pendingMoney = static_cast<uint32_t>(Option("money", 0, UINT32_MAX));
      // A later request statement replaces the board instead of adding to it.
      board.clear();
      if (options.count("board")) {
        // The set sorts the ids and drops repeats: board=7,3,7 is stored as 3, 7.
        std::set<uint32_t> ids;
        for (const std::string& id : List(options.at("board"))) ids.insert(static_cast<uint32_t>(Number(id, UINT32_MAX)));
        for (uint32_t id : ids) {
          board.push_back(id);
          Refer("quest", id);
        }
      }
    } else if (statement == "visited") {
      Values(2);
      Allow({});
      // Cells are stored one after another without their row breaks: "10/01" gives 1, 0, 0, 1.
      MapVisits map{values[0], {}};
      for (char c : values[1]) {
        if (c == '/') continue;
        if (c != '0' && c != '1') Fail("cells are rows of 0 and 1 separated by /, not " + values[1]);
        map.cells.push_back(static_cast<uint8_t>(c - '0'));
      }
      save.references.push_back({"file", values[0], place});
      // The cell count is kept with its place, since this reader doesn't know how large the map
      // is.
      save.visited.push_back({values[0], map.cells.size(), place});
      maps.push_back(std::move(map));
    } else if (statement == "book") {
      Values(1);
      Allow({"defeats", "drops"});
      const uint32_t monster = static_cast<uint32_t>(Number(values[0], UINT32_MAX));
      Refer("monster", monster);
      SampleBookLine line{monster, static_cast<uint16_t>(Required("defeats", 9999)), {}, place};
      if (options.count("drops")) {
        const std::vector<std::string> drops = List(options.at("drops"));
        if (drops.size() != 3) Fail("drops= gives the three drops, each 0 or 1");
        for (size_t d = 0; d < 3; ++d) line.drops[d] = static_cast<uint8_t>(Number(drops[d], 1));
      }
      // Looks for the monster only; two monsters sharing one book number come to light in
      // SampleBookFile, which has the numbers.
      for (const SampleBookLine& earlier : save.book) {
        if (earlier.monster == monster) Fail("monster " + values[0] + " is given twice");
      }
      save.book.push_back(line);
    } else if (statement == "day") {
      Values(1);
      save.contents.dayCounter = static_cast<uint32_t>(Number(values[0], UINT32_MAX));
    } else if (statement == "minimap") {
      Values(1);
      save.contents.minimapMode = static_cast<uint8_t>(Number(values[0], 2));
    } else if (statement == "help") {
      Values(1);
      save.contents.helpFlag = static_cast<uint8_t>(Number(values[0], 1));
    } else if (statement == "playtime") {
      Values(1);
      save.contents.playTime = static_cast<uint32_t>(Number(values[0], UINT32_MAX));
    } else {
      Fail("unknown statement (known: hero, class, item, box, companion, shop, flag, request, visited, book, day,"
           " minimap, help, playtime)");
    }
  }

  // Reads a list with one part for each socket, by position. "-" leaves the socket closed, "open"
  // opens it empty, and a label opens it and fills it. So open,-,ruby opens sockets 0 and 2 and
  // puts ruby into the latter. Sockets past the end of the list are left as they were.
  void Sockets(const char* key, std::array<uint8_t, 5>& open, std::array<std::vector<SavedItem>, 5>& items) {
    const auto it = options.find(key);
    if (it == options.end()) return;
    const std::vector<std::string> sockets = List(it->second);
    if (sockets.size() > 5) Fail(std::string(key) + "= lists at most five sockets");
    for (size_t s = 0; s < sockets.size(); ++s) {
      if (sockets[s] == "-") continue;
      open[s] = 1;
      if (sockets[s] == "open") continue;
      const auto label = labels.find(sockets[s]);
      if (label == labels.end()) Fail("no socket item " + sockets[s] + " is given above");
      // One socket item is one thing, so a second use of its label is refused, whether in the same
      // item or a later one.
      if (!used.insert(sockets[s]).second) Fail("the socket item " + sockets[s] + " is already set into a socket");
      // Puts in a copy, complete with whatever the socket item holds in its own sockets.
      items[s].push_back(label->second.item);
    }
  }

  // Values are label, place and item id. The label must be unique among all items, though only
  // those placed in "socket" can be referred to by it.
  void Item() {
    Values(3);
    Allow({"max", "now", "base", "params", "upper", "lower"});
    const std::string& label = values[0];
    const std::string& where = values[1];
    SavedItem item;
    item.id = static_cast<uint32_t>(Number(values[2], UINT32_MAX));
    Refer("item", item.id);
    item.maxDurability = static_cast<uint32_t>(Option("max", 0, UINT32_MAX));
    // Without now= the durability is the maximum, so max=50 alone gives 50 of 50.
    item.durability = static_cast<uint32_t>(Option("now", item.maxDurability, UINT32_MAX));
    if (options.count("base")) item.baseValue = static_cast<int16_t>(Signed(options.at("base"), INT16_MIN, INT16_MAX));
    if (options.count("params")) {
      const std::vector<std::string> params = List(options.at("params"));
      if (params.size() > item.params.size()) Fail("params= lists at most 18 values");
      for (size_t i = 0; i < params.size(); ++i) item.params[i] = static_cast<int16_t>(Signed(params[i], INT16_MIN, INT16_MAX));
    }
    // Runs before this item's own label is stored, so an item can't be set into itself and sockets
    // can't form a loop.
    Sockets("upper", item.upperOpen, item.upper);
    Sockets("lower", item.lowerOpen, item.lower);
    if (labels.count(label) || !itemLabels.insert(label).second) Fail("the label " + label + " is already given");
    // The number is both the index into the inventory's worn slots and the slot noted in
    // save.worn.
    static const std::map<std::string, int> slots = {{"weapon", 0}, {"ring", 1}, {"body", 2}, {"hands", 3}, {"legs", 4}};
    if (const auto slot = slots.find(where); slot != slots.end()) {
      auto& worn = save.inventory.worn[static_cast<size_t>(slot->second)];
      // A worn slot is a list, but this check holds it to one item.
      if (!worn.empty()) Fail("the " + where + " slot is already filled");
      worn.push_back(item);
      save.worn.push_back({slot->second, item.id, place});
    } else if (where == "bag") {
      save.inventory.bag.push_back(item);
    } else if (where == "storage") {
      save.inventory.storage.push_back(item);
    } else if (where == "learned") {
      save.inventory.learned.push_back(item);
    } else if (where == "reward") {
      save.rewards.push_back(item);
    } else if (where == "socket") {
      // Kept aside instead of going into the inventory; it reaches the save only as part of the
      // item whose socket names it.
      labels.emplace(label, Labelled{item, place});
    } else {
      Fail("unknown place " + where + " (known: weapon, ring, body, hands, legs, bag, storage, learned, reward, socket)");
    }
  }

  std::string displayName;
  ManifestPlace place;
  std::string statement;
  std::vector<std::string> values;
  std::map<std::string, std::string> options;
  SampleSave save;
  std::map<std::string, Labelled> labels;
  std::set<std::string> used, itemLabels;
  // The values for a source without a hero statement; a hero statement must give all three.
  uint32_t money = 200, hitPoints = 0, classBit = 0x1;
  std::vector<HeroClassRecord> classes = NewGameClassRecords();
  std::map<uint32_t, uint8_t> boxes;
  std::vector<Bytes> companions;
  std::map<uint32_t, uint32_t> flags;
  uint32_t acceptedId = 0, pendingMoney = 0;
  uint16_t countdown = 0;
  std::vector<uint32_t> board;
  std::vector<MapVisits> maps;
};

}  // namespace

SampleSave LoadSaveSource(const std::filesystem::path& file, const std::string& displayName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ManifestError({displayName, 0}, "cannot open the save source " + file.string());
  SaveSourceReader reader(displayName);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // The file is opened in binary mode, so lines ending in CR LF still carry the CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    reader.Line(line, ++number);
  }
  return reader.Finish();
}

Bytes SampleSavePayload(const SampleSave& save) { return SaveGamePayload(save.contents); }

Bytes SampleSaveFile(const SampleSave& save) { return SaveFileBytes(SampleSavePayload(save)); }

// Builds the enemy book from the save's book lines. bookNumbers maps a monster id to its number in
// the book; a monster that is missing there or has number 0 can't be written and is reported at
// its line.
Bytes SampleBookFile(const SampleSave& save, const std::map<uint32_t, uint32_t>& bookNumbers) {
  std::map<uint32_t, EnemyBookRecord> records;  // the game writes them in ascending book number
  for (const SampleBookLine& line : save.book) {
    const auto number = bookNumbers.find(line.monster);
    if (number == bookNumbers.end() || number->second == 0) {
      throw ManifestError(line.place, "book: monster " + std::to_string(line.monster) + " has no number in the book");
    }
    // Assigning to the map would silently replace the earlier monster's record, so a number in use
    // is an error.
    if (records.count(number->second)) {
      throw ManifestError(line.place, "book: number " + std::to_string(number->second) + " is another monster's too");
    }
    records[number->second] = {number->second, line.defeats, line.drops[0], line.drops[1], line.drops[2]};
  }
  std::vector<EnemyBookRecord> rows;
  // The map yields the records by number, whatever the order of the lines: monsters numbered 5 and
  // 2 are written as 2, 5.
  for (const auto& [number, record] : records) rows.push_back(record);
  return SaveFileBytes(EnemyBookPayload(rows));
}

// Uses only the part of the save listed here; companions, maps, requests and shop are not passed
// on. The item block is taken over already encoded, while the other values come from the plain
// copies that Finish made.
Bytes SampleChapterSaveFile(const SampleSave& save) {
  ChapterSaveContents contents;
  contents.itemBlock = save.contents.itemBlock;
  contents.money = save.money;
  contents.hitPoints = save.hitPoints;
  contents.classBit = save.classBit;
  contents.classLevels = save.classLevels;
  contents.boxes = save.boxes;
  contents.flags = save.flags;
  return SaveFileBytes(ChapterSavePayload(contents));
}

}  // namespace vorn_tools
