// The sample game's save: the title offers it, its load enters the saved town
// with everything it holds in place, saving again writes back what the game
// did not change, the pause menu shows its day of play, and the worn weapon
// and ring open the way into the dungeon, found from the lodging as the
// README tells it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Char/TCharacter.h"
#include "Common/vornMemoryStream.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Global/SaveFileIo.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/TStatusManager.h"
#include "sample_world/sample_game_writer.h"
#include "screen_steps.h"
#include "support/replay/route.h"

namespace {

using screen_steps::AtTheMenu;
using vorn_test::HeadlessGame;
using vorn_tools::Bytes;

const std::filesystem::path SampleSave =
    vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");

Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Payload(const Bytes& file) {
  const auto buffer =
      vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(file.size()), static_cast<uint32_t>(file.size()));
  std::copy(file.begin(), file.end(), buffer.get());
  vornSDK::Common::ByteBuffer payload;
  std::string fault;
  if (!DecodeSavePayload(buffer, payload, fault)) return {};
  return Bytes(payload.get(), payload.get() + payload.size());
}

// A payload cut into its blocks by walking their layouts. Socket serials
// are new on every load: each filled socket's serial is written as 1.
class Blocks {
 public:
  explicit Blocks(Bytes payload) : bytes(std::move(payload)) {
    at = 24;
    Cut("header", 0);
    Inventory();
    Cut("items");
    at += 12 + 20 * 9;
    Cut("hero");
    for (uint32_t n = U32(); n > 0; --n) boxes[U32()] = bytes[at++];
    companions = U32();
    at += 29 * companions;
    Cut("field");
    at += 5;
    Cut("shop");
    for (uint32_t n = U32(); n > 0; --n) {
      const uint32_t id = U32();
      flags[id] = U32();
    }
    Cut("flags");
    at += 6;
    at += 4 * U32();
    at += 4;
    for (uint32_t n = U32(); n > 0; --n) Item();
    Cut("request");
    for (uint32_t n = U32(); n > 0; --n) {
      const uint8_t length = bytes[at++];
      std::string name(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length - 1));
      at += length;
      const uint32_t count = U32();
      visited[name] = Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
      at += count;
    }
    Cut("map window");
    at += 10;
    Cut("shell values");
    at += 4;
    Cut("end words");
  }

  Bytes Block(const std::string& name) const {
    const auto [from, to] = ranges.at(name);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
  }
  size_t Size() const { return bytes.size(); }
  size_t End() const { return at; }

  std::map<uint32_t, uint8_t> boxes;
  uint32_t companions = 0;
  std::map<uint32_t, uint32_t> flags;
  std::map<std::string, Bytes> visited;

 private:
  uint32_t U32() {
    if (at + 4 > bytes.size()) throw std::runtime_error("the payload ends early");
    const uint32_t v = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t{bytes[at + 3]} << 24);
    at += 4;
    return v;
  }
  void Cut(const std::string& name, size_t from = SIZE_MAX) {
    ranges[name] = {from == SIZE_MAX ? last : from, at};
    last = at;
  }
  void Item() {
    at += 4 + 4 + 4 + 2 + 5 + 5;
    std::array<bool, 10> filled{};
    for (bool& socket : filled) {
      const size_t serial = at;
      socket = U32() != 0;
      if (socket) bytes[serial] = 1, bytes[serial + 1] = bytes[serial + 2] = bytes[serial + 3] = 0;
    }
    for (bool socket : filled) {
      if (socket) Item();
    }
    at += 18 * 2;
  }
  void Inventory() {
    for (int slot = 0; slot < 5; ++slot) {
      if (bytes[at++] != 0) Item();
    }
    for (int list = 0; list < 3; ++list) {
      for (uint32_t n = U32(); n > 0; --n) Item();
    }
  }

  Bytes bytes;
  size_t at = 0, last = 0;
  std::map<std::string, std::pair<size_t, size_t>> ranges;
};

// The title with the sample save in place, its load chosen, the town entered.
TTownLoop* LoadTheSampleSave(HeadlessGame& game) {
  TTitleLoop* title = AtTheMenu(game);
  if (title == nullptr || title->GetCursor() != 1) return nullptr;
  game.ScriptButtons({0x10});
  game.Step(121);
  if (game.FrontLoop<TLoadingLoop>() == nullptr) return nullptr;
  game.Step(2);
  return game.FrontLoop<TTownLoop>();
}

HeadlessGame::Options WithTheSampleSave() {
  return {[](const std::filesystem::path& folder) {
    screen_steps::WriteFile(folder / "save" / "save00.dat", ReadBytes(SampleSave));
  }};
}

const std::filesystem::path SampleBook =
    vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "saveeb.dat");

TEST(SampleSave, TheTitlesLoadEntersTheSavedTownWithAllItHolds) {
  ASSERT_TRUE(std::filesystem::exists(SampleSave)) << SampleSave;
  HeadlessGame game(WithTheSampleSave());
  ASSERT_TRUE(game.Start());
  ASSERT_NE(LoadTheSampleSave(game), nullptr) << game.Log();
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "hus00f_07_00.bmap");

  // The shell's values: a day and more of play counting on, the rotating
  // minimap, the help window off.
  EXPECT_GE(PlayTime, 90061000u);
  EXPECT_EQ(MinimapMode, 1);
  EXPECT_EQ(HelpFlag, 0);
  EXPECT_EQ(DayCounter, 2u);

  THeroStatus* hero = GetStatusManager()->GetHeroStatus();
  EXPECT_EQ(hero->GetMoney(), 12345u);
  EXPECT_EQ(hero->GetClassLevel(), 3u);
  EXPECT_EQ(hero->GetClassRecord(0x8000).level, 2u);
  std::vector<uint32_t> passives;
  for (uint32_t id = 1; id <= 34; ++id) {
    if (hero->HasPassive(id)) passives.push_back(id);
  }
  EXPECT_EQ(passives, (std::vector<uint32_t>{15, 20}));

  // Worn: each item with what its sockets hold (upper, then lower).
  TItemManager* items = GetItemManager();
  struct Worn {
    uint32_t kind, part, id;
    std::array<uint32_t, 5> upper, lower;
  };
  const Worn worn[] = {
      {8, 0, 3200, {0, 6101, 0, 6301, 0}, {5001, 0, 0, 0, 0}},
      {16, 0, 4103, {7001, 0, 0, 0, 0}, {5002, 0, 0, 0, 0}},
      {32, 0, 15050, {}, {5001, 0, 0, 0, 0}},
      {32, 1, 15100, {}, {5002, 0, 0, 0, 0}},
      {32, 2, 15200, {}, {5002, 0, 0, 0, 0}},
  };
  for (const Worn& w : worn) {
    const auto item = items->GetEquipped(w.kind, w.part);
    ASSERT_TRUE(item) << w.id;
    EXPECT_EQ(item->itemId, w.id);
    for (int s = 0; s < 5; ++s) {
      const uint32_t upper = item->socketSerials[s] ? items->GetItem(item->socketSerials[s])->itemId : 0;
      const uint32_t lower = item->lowerSocketSerials[s] ? items->GetItem(item->lowerSocketSerials[s])->itemId : 0;
      EXPECT_EQ(upper, w.upper[s]) << w.id << " upper " << s;
      EXPECT_EQ(lower, w.lower[s]) << w.id << " lower " << s;
    }
  }
  EXPECT_EQ(items->GetEquipped(8, 0)->GetParam(0), 2 + 3) << "the stone below counts";
  for (uint32_t id : {999u, 9001u, 9002u, 1u, 3000u, 4104u}) EXPECT_TRUE(items->HasItemInBag(id)) << id;
  EXPECT_TRUE(items->HasItemInStorage(15150));
  EXPECT_EQ(items->GetLearned().size(), 8u);
}

// The book beside the save holds the old well's monsters that the soldier
// fought on his way to level 3; the tower's are still unseen.
TEST(SampleSave, ItsMonsterBookHoldsTheMonstersItFought) {
  ASSERT_TRUE(std::filesystem::exists(SampleBook)) << SampleBook;
  HeadlessGame game({[](const std::filesystem::path& folder) {
    screen_steps::WriteFile(folder / "save" / "save00.dat", ReadBytes(SampleSave));
    screen_steps::WriteFile(folder / "save" / "saveeb.dat", ReadBytes(SampleBook));
  }});
  ASSERT_TRUE(game.Start());
  ASSERT_NE(LoadTheSampleSave(game), nullptr) << game.Log();
  const struct {
    uint32_t bookNumber;
    uint16_t defeats;
    uint8_t firstDrop;
  } fought[] = {{1, 12, 1}, {120, 2, 1}, {206, 1, 0}, {2, 0, 0}, {121, 0, 0}, {122, 0, 0}};
  for (const auto& f : fought) {
    const TEnemyBookEntry* entry = GetEnemyBookManager()->GetEntry(f.bookNumber);
    ASSERT_NE(entry, nullptr) << f.bookNumber;
    EXPECT_EQ(entry->GetDefeatCount(), f.defeats) << f.bookNumber;
    EXPECT_EQ(entry->drop1, f.firstDrop) << f.bookNumber;
  }
}

TEST(SampleSave, SavingAfterTheLoadWritesBackWhatTheGameKept) {
  HeadlessGame game(WithTheSampleSave());
  ASSERT_TRUE(game.Start());
  ASSERT_NE(LoadTheSampleSave(game), nullptr) << game.Log();
  SaveGame();
  const Blocks sample(Payload(ReadBytes(SampleSave)));
  const Blocks saved(Payload(ReadBytes(game.GameFolder() / "save" / "save00.dat")));
  ASSERT_EQ(sample.End(), sample.Size());
  ASSERT_EQ(saved.End(), saved.Size());

  for (const char* block : {"header", "items", "shop", "request", "end words"}) {
    EXPECT_EQ(saved.Block(block), sample.Block(block)) << block;
  }
  // The hero's hit points are full after a load; the rest stays.
  Bytes hero = saved.Block("hero"), sampleHero = sample.Block("hero");
  std::fill(hero.begin() + 4, hero.begin() + 8, 0);
  std::fill(sampleHero.begin() + 4, sampleHero.begin() + 8, 0);
  EXPECT_EQ(hero, sampleHero);
  // The game writes every box, flag and map it knows; the saved ones keep
  // their values.
  for (const auto& [id, placed] : sample.boxes) EXPECT_EQ(saved.boxes.at(id), placed) << "box " << id;
  EXPECT_EQ(saved.companions, sample.companions);
  for (const auto& [id, value] : sample.flags) EXPECT_EQ(saved.flags.at(id), value) << "flag " << id;
  for (const auto& [map, cells] : sample.visited) EXPECT_EQ(saved.visited.at(map), cells) << map;
  // Day, minimap and help as loaded; the play time counted on.
  const Bytes shell = saved.Block("shell values"), sampleShell = sample.Block("shell values");
  EXPECT_EQ(Bytes(shell.begin(), shell.begin() + 6), Bytes(sampleShell.begin(), sampleShell.begin() + 6));
  EXPECT_GT(PlayTime, 90061000u);
}

TEST(SampleSave, ThePauseMenuShowsTheSavesDayOfPlay) {
  HeadlessGame game(WithTheSampleSave());
  ASSERT_TRUE(game.Start());
  ASSERT_NE(LoadTheSampleSave(game), nullptr) << game.Log();
  game.Step(40);
  game.ScriptButtons({0x100});
  game.Step(60);
  const auto* box = GetInterfaceManager()->GetTextList("loot");
  ASSERT_TRUE(box != nullptr && !box->empty()) << "the play-time box";
  EXPECT_EQ(box->back().text.rfind("  1 日  1 時間  1 分", 0), 0u) << box->back().text;
}

// The way the README gives from the lodging's arrival to the well: past the
// foot of the inn's bed, south-east to the sand road below the hall, south
// along it past the notice board over the cross road. From there round to
// one side of the well, then at it.
struct WellSide {
  const char* side;
  std::vector<std::pair<float, float>> round;  // from the cross road to that side
  float dx, dz;                                // the side, from the well's middle
};

const std::vector<std::pair<float, float>> LodgingToTheCrossRoad = {
    {11, -6.5f}, {26, -16}, {30.5f, -18}, {30.5f, -30}};
constexpr uint32_t TownWell = 101;

// The worn weapon and ring open the way down (it asks for both), which the
// hero takes by walking into the well from any side.
TEST(SampleSave, FromTheLodgingTheWayTheReadmeGivesLeadsDownTheWellFromEachSide) {
  const WellSide sides[] = {
      {"north", {{32, -33}}, 0, 1},
      {"west", {{28, -34}, {28, -38.2f}}, -1, 0},
      {"south", {{28, -34}, {28, -42}, {32, -42}}, 0, -1},
      {"east", {{35.5f, -33}, {36, -38.2f}}, 1, 0},
  };
  for (const WellSide& side : sides) {
    SCOPED_TRACE(std::string("from the ") + side.side);
    HeadlessGame game(WithTheSampleSave());
    ASSERT_TRUE(game.Start());
    ASSERT_NE(LoadTheSampleSave(game), nullptr) << game.Log();
    vorn_test::Route route(game, 1);
    route.UntilFieldSettled();
    // Where the hero stood when the way down began.
    float startX = 0, startZ = 0;
    bool started = false;
    route.OnFrame([&](uint64_t) {
      if (!started && GetEventManager()->IsBusy() && route.HeroAt(startX, startZ)) started = true;
    });
    ASSERT_TRUE(route.GoThrough(LodgingToTheCrossRoad)) << "the town left on the way";
    ASSERT_TRUE(route.GoThrough(side.round)) << "the town left on the way round";
    started = false;
    const auto [wellX, wellZ] = route.ObjectAt(TownWell);
    route.TakeTheWay(wellX, wellZ, "dun01_01_00.bmap");
    ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
    EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "dun01_01_00.bmap");
    ASSERT_TRUE(started);
    const float off = std::hypot(startX - wellX, startZ - wellZ);
    EXPECT_GT(((startX - wellX) * side.dx + (startZ - wellZ) * side.dz) / off, 0.9f)
        << "went down at " << startX << ", " << startZ;
    EXPECT_EQ(GetItemManager()->GetEquipped(8, 0)->itemId, 3200u);
    EXPECT_EQ(GetItemManager()->GetEquipped(16, 0)->itemId, 4103u);
    EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
