// A whole save file of the sample game from a source text (the entry
// `save save00.dat source=saves/save00.txt` of a [save] section). UTF-8, one
// statement a line, '#' at the start of a word begins a comment; a statement
// is a word, its values and key=value options:
//
//   hero money=<n> hp=<n> class=<bit>      the hero status's first fields
//   class <bit> level=<n> [exp=<n>] [available=0|1]
//                                          one class record's progress (the
//                                          twenty records are those of a new
//                                          game, class 0x1 available, level 1)
//   item <label> <place> <id> [max=<n>] [now=<n>] [base=<n>] [params=<a>,<b>,...]
//        [upper=<s>,...] [lower=<s>,...]
//       place: weapon ring body hands legs (worn), bag, storage, learned,
//       reward (made for the accepted request's reward, held by the request
//       board), or socket (set into the socket of a later item); a socket is "-"
//       (closed), "open" (open and empty) or the label of a socket item;
//       up to five sockets a row and 18 parameters, the rest closed and 0
//   box <id> placed=0|1                    a treasure box's placed flag
//   companion <monster> level=<n> hp=<n> [protected=] [days=] [follow=]
//             [offset=] [flag=] [area=]    a hired companion's record
//   shop experience=<n> level=<n>
//   flag <id> <value>                      a global event flag
//   request [accepted=<id>] [countdown=<n>] [board=<id>,...] [money=<n>]
//   visited <map.bmap> <cells>             the map screen's walked cells, rows
//                                          of 0 and 1 separated by '/'
//   book <monster> defeats=<n> [drops=<0|1>,<0|1>,<0|1>]
//                                          the monster book's count of the
//                                          monster and which of its three
//                                          drops came (the entry `book
//                                          saveeb.dat source=...` writes them)
//   day <n>   minimap <0-2>   help <0|1>   playtime <ms>
//
// Every id it names is recorded with its place for the cross-reference
// check: items (space "item"), class bits ("class"), boxes ("treasurebox"),
// monsters ("monster"), requests ("quest") and maps ("file").
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/item_table_writer.h"
#include "formats/save_file_writer.h"
#include "sample_world/sample_manifest.h"

namespace vorn_tools {

struct SaveReference {
  std::string space;
  std::string name;
  ManifestPlace place;
};

// A worn item with the slot it is worn in (0 weapon, 1 ring, 2 body, 3 hands,
// 4 legs), for the check that the slot takes the item's kind.
struct WornSaveItem {
  int slot = 0;
  uint32_t id = 0;
  ManifestPlace place;
};

// A map of the map screen with the number of walked-cell bytes given.
struct VisitedSaveMap {
  std::string mapName;
  size_t cells = 0;
  ManifestPlace place;
};

// One monster of the monster book, by monster id.
struct SampleBookLine {
  uint32_t monster = 0;
  uint16_t defeats = 0;
  uint8_t drops[3] = {};
  ManifestPlace place;
};

struct SampleSave {
  SaveGameContents contents;
  // The hero status's and the flags' values as given, for another
  // chapter's save written from the same source.
  uint32_t money = 0, hitPoints = 0, classBit = 0;
  std::vector<uint32_t> classLevels;  // the twenty classes in ascending bit
  std::vector<TreasureBoxState> boxes;
  std::vector<std::pair<uint32_t, uint32_t>> flags;  // ascending id
  SavedInventory inventory;
  // The accepted request's reward items, in the order given.
  std::vector<SavedItem> rewards;
  std::vector<SaveReference> references;
  std::vector<WornSaveItem> worn;
  std::vector<VisitedSaveMap> visited;
  std::vector<SampleBookLine> book;
};

// Reads a save source; throws ManifestError naming the line of the first fault.
SampleSave LoadSaveSource(const std::filesystem::path& file, const std::string& displayName);

// The payload (header, the seven blocks, the shell's values, the end words)
// and the file as the game writes it.
Bytes SampleSavePayload(const SampleSave& save);
Bytes SampleSaveFile(const SampleSave& save);
// The monster book "saveeb.dat" of the source's book lines, each under the
// book number `bookNumbers` gives its monster (throws ManifestError for a
// monster without one).
Bytes SampleBookFile(const SampleSave& save, const std::map<uint32_t, uint32_t>& bookNumbers);
// The same source as the other chapter's save this chapter carries over
// (chapter_save_writer.h): its items, hero status, boxes and flags.
Bytes SampleChapterSaveFile(const SampleSave& save);

}  // namespace vorn_tools
