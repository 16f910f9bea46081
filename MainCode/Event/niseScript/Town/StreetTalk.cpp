// The square's talks: the shared opening, the speaker's branch by object
// number, and the end that every branch shares.
#include "Event/niseScript/Town/StreetTalk.h"

#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"
#include "Event/niseScript/Town/StreetScripts.h"

namespace niseScript {

namespace {

using namespace town;

using Branch = void (*)(StreetTalk&);

struct Person {
  uint32_t number;
  const char* plate;
  Form form;
  Branch branch;  // null: the simple words of the hunters' or the gatekeepers' table
};

constexpr Person People[] = {
    {50008, "切れ者のジウバ", Form::Standing, TowerGuide},
    {50011, "【紅蓮剣】のジッタ", Form::Facing, nullptr},
    {50012, "【鎌鼬】のカジェロ", Form::Facing, nullptr},
    {50014, "一匹狼のキリサス", Form::Standing, nullptr},
    {50018, "気楽なレック", Form::Facing, nullptr},
    {50019, "仮面の男 デルファ", Form::Facing, MaskedMan},
    {50020, "修練のティンガ", Form::Facing, nullptr},
    {50022, "【削岩斧】のゼンデ", Form::Facing, nullptr},
    {50026, "迷宮案内のマクス", Form::Facing, nullptr},
    {50024, "アレン", Form::Facing, nullptr},
    {51007, "女好きのミヒャル", Form::Standing, nullptr},
    {51008, "弁明のラメロ", Form::Facing, nullptr},
    {51009, "リアンツ帝国番兵 ディトマン", Form::Standing, nullptr},
    {51010, "リアンツ帝国番兵 ノイヴィ", Form::Facing, nullptr},
    {52007, "頑固なテオラーリ", Form::Facing, nullptr},
    {52009, "ゼメア教国番兵 デフィオ", Form::Facing, nullptr},
    {52010, "ゼメア教国番兵 マウロージ", Form::Standing, CathedralGuard},
    {52011, "ゼメア教国番兵 ジェトゥ", Form::Standing, CathedralGuard},
    {52012, "ゼメア教国番兵 アルロ", Form::Facing, CatacombGuard},
    {52013, "ゼメア教国番兵 アンジーニ", Form::Facing, nullptr},
    {53001, "調子者のダニル", Form::Facing, InformationDealer},
    {53002, "怪力のハビル", Form::Facing, nullptr},
};

void Begin(StreetTalk& talk, const Person& person) {
  talk.facing = person.form == Form::Facing && talk.frame.partner != nullptr;
  if (talk.facing) frame::FaceTheHero(talk.frame);
  frame::Opening(person.plate);
}

// The last page's mark and clear, both figures out, the window out and the
// speaker's turn back.
void End(const StreetTalk& talk) {
  WaitButton();
  frame::Epilogue(talk.frame);
  if (talk.facing) frame::TurnBack(talk.frame);
}

}  // namespace

namespace town {

void Say(std::initializer_list<std::initializer_list<std::string_view>> pages) {
  size_t left = pages.size();
  for (const std::initializer_list<std::string_view>& page : pages) {
    if (--left == 0) {
      Lines(page);
    } else {
      Page(page);
    }
  }
}

}  // namespace town

// A number the square does not know gets the opening alone: the map is
// expected to start the talk only for its people.
void TownBody(uint32_t eventNumber, std::string) {
  StreetTalk talk{frame::Prologue(eventNumber)};
  for (const Person& person : People) {
    if (person.number != eventNumber) continue;
    Begin(talk, person);
    if (person.branch != nullptr) {
      person.branch(talk);
    } else if (!HuntersSay(eventNumber)) {
      GatekeepersSay(eventNumber);
    }
    End(talk);
    if (talk.afterEnd != nullptr) talk.afterEnd();
    return;
  }
}

}  // namespace niseScript
