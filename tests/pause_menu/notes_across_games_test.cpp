// Once-only notes belong to a game: a line its owner tells once in one game
// is told again in the next game the title starts (the status manager forgets
// its notes at its reset, a new game makes a fresh interface manager), not
// once for the whole process.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Common/TOnceLog.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Screen/TTitleLoop.h"
#include "Status/TStatusManager.h"
#include "field_loops/field_steps.h"
#include "pause_menu_fixture.h"

namespace pause_test {
namespace {

struct NoteOwner {
  const char* name;
  TOnceLog& (*notes)();
};

void PrintTo(const NoteOwner& owner, std::ostream* out) { *out << owner.name; }

const NoteOwner Owners[] = {
    {"StatusManager", []() -> TOnceLog& { return GetStatusManager()->GetNotes(); }},
    {"InterfaceManager", []() -> TOnceLog& { return GetInterfaceManager()->GetNotes(); }},
};

class NotesAcrossGames : public PauseMenuTest, public ::testing::WithParamInterface<NoteOwner> {
 protected:
  // From the field by the pause menu's return to the title, until the
  // title's menu has faded in.
  bool BackToTheTitle() {
    // The town's arrival (the opening's last words) is over first.
    for (int frame = 0; frame < 600 && GetEventManager()->IsBusy(); ++frame) Frame();
    TPauseMenu& menu = Open();
    Settle();
    for (int k = 0; k < 3; ++k) Press(Down);
    Frame(Confirm);
    Settle();
    for (int frame = 0; frame < 200 && GetMessageWindow()->HasCommands(); ++frame) Frame();
    Frame(Up);
    Frame(Confirm);
    EXPECT_EQ(menu.GetState(), &TPauseMenu::ReturnTitleGo) << "はい to the return";
    for (int frame = 0; frame < 400 && game->FrontLoop<TTitleLoop>() == nullptr; ++frame) Frame();
    Frames(181);
    return game->FrontLoop<TTitleLoop>() != nullptr;
  }
};

TEST_P(NotesAcrossGames, ALineToldOnceInAGameIsToldAgainInTheNext) {
  const std::string line = std::string("a note of the ") + GetParam().name;
  ASSERT_TRUE(game->Start());
  ASSERT_NE(field_steps::IntoTheTownFromTheTitle(*game), nullptr) << game->Log();
  EXPECT_TRUE(GetParam().notes().Write(line)) << "the first game's first time";
  EXPECT_FALSE(GetParam().notes().Write(line)) << "once in a game";

  ASSERT_TRUE(BackToTheTitle()) << game->Log();
  ASSERT_NE(field_steps::NewGameFromTheTitle(*game), nullptr) << game->Log();
  EXPECT_TRUE(GetParam().notes().Write(line)) << "the next game tells it again";
  EXPECT_FALSE(GetParam().notes().Write(line)) << "once in that game too";
}

INSTANTIATE_TEST_SUITE_P(EachOwner, NotesAcrossGames, ::testing::ValuesIn(Owners),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pause_test
