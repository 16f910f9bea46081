/*
 * Drives the enemy book inside a complete game running without a window. SetUp brings the game to
 * the town, Kinds replaces the monster table and defeat counts, and Open runs the menu command
 * that puts the book in front. Press and Hold feed buttons frame by frame, and the text helpers
 * read back what the book has put in its lists.
 */
#include "book_fixture.h"

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "GameData/NewGameReset.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "Screen/LoadingLoopMaker.h"
#include "TMainClass.h"
#include "Screen/TEnemyBookCommand.h"
#include "Status/TStatusManager.h"

namespace book_test {

void BookTest::SetUp() {
  game = std::make_unique<vorn_test::HeadlessGame>();
  ASSERT_TRUE(game->Start()) << game->Log();
  game->Step(1);
  ResetGameData();
  GetEventManager()->RequestScene({1, "id_00.bmap", 0});
  // The scene is requested first, then the loading loop replaces the whole stack and has two
  // frames to reach the town.
  game->LoopStack().Clear();
  game->LoopStack().AddLoop(MakeLoadingLoop(&game->Game()));
  game->Step(2);
  ASSERT_NE(game->FrontLoop<TTownLoop>(), nullptr) << game->Log();
  // Copied by value, because Kinds() clears the table this record comes from.
  sampleMonster = *GetStatusManager()->GetMonsterData(1);
  // Takes and drops what start-up requested, so a later check sees only the test's own requests.
  TakeRequestedSe();
}

void BookTest::TearDown() {
  if (game) {
    EXPECT_EQ(game->Close(), 0);
  }
}

void BookTest::Kinds(const std::vector<Kind>& kinds, void (*shape)(TMonsterData&)) {
  TStatusManager& statuses = *GetStatusManager();
  statuses.GetMonsterDataTable().clear();
  for (const Kind& kind : kinds) {
    vornSDK::VTL::smart_ptr<TMonsterData> record(new TMonsterData(sampleMonster));
    record->MonsterId = kind.monsterId;
    record->BookNumber = kind.bookNumber;
    record->Name = "m" + std::to_string(kind.monsterId);
    // Called last, so the callback may override even the id, book number and name set above.
    if (shape != nullptr) shape(*record);
    statuses.GetMonsterDataTable()[kind.monsterId] = record;
  }
  // Counts are written after the reset, so none from an earlier call remain.
  TEnemyBookManager::Reset();
  for (const Kind& kind : kinds) GetEnemyBookManager()->GetEntry(kind.bookNumber)->SetDefeatCount(kind.defeats);
}

TMonsterData& BookTest::Monster(uint32_t monsterId) const { return *GetStatusManager()->GetMonsterData(monsterId); }

TEnemyBookLoop& BookTest::Open() {
  TEnemyBookCommand command;
  command.Execute();
  game->Step(1);
  TEnemyBookLoop* book = Book();
  // Throws because a function returning a reference cannot use ASSERT.
  if (book == nullptr) throw std::runtime_error("the book is not the front loop");
  return *book;
}

void BookTest::Settle() {
  // The limit stops a book that never comes to rest from hanging the test; reaching it raises no
  // failure here. A book that is no longer in front ends the wait at once.
  for (int i = 0; i < 200; ++i) {
    TEnemyBookLoop* book = Book();
    if (book == nullptr || (book->GetState() == &TEnemyBookLoop::UpdateList && book->IsIdle())) return;
    game->Step(1);
  }
}

TEnemyBookLoop& BookTest::OpenSettled() {
  TEnemyBookLoop& book = Open();
  Settle();
  return book;
}

void BookTest::Press(uint32_t word) {
  // The word is down for one frame and up for the next, so a following Press counts as a new one.
  game->ScriptButtons({word, 0});
  game->Step(2);
  Settle();
  // The first idle frame after a slide takes the cursor's row.
  game->Step(1);
}

// Does not settle afterwards, so a test can look at the list while it is still moving.
void BookTest::Hold(uint32_t word, int frames) {
  game->HoldButtons(word);
  game->Step(frames);
  game->HoldButtons(0);
}

std::vector<Row> BookTest::Texts(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) rows.push_back({text.text, text.alpha, text.x, text.y});
  return rows;
}

std::vector<std::string> BookTest::RowTexts() const {
  std::vector<std::string> texts;
  for (const Row& row : Texts("bugitem")) texts.push_back(row.text);
  return texts;
}

float BookTest::ArrowAlpha(size_t arrow) const { return GetInterfaceManager()->arrowMarkers[arrow].opacity; }

}  // namespace book_test
