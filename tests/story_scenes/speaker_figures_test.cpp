// Every speaker's figure in tk00 stands out above the message window, as the
// hero's does: on every map of the sample, the statement list of each event
// object is run as its trigger runs it (the scenes' records, the talk points
// and the people), and every figure a script makes of a speaker is slid in as
// the scenes slide it and seen through the field camera's projection. Its
// face and the top of its chest must fall above the window's top edge, so the
// player sees its head, its shoulders and its gestures.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Event/TEventActor.h"
#include "Event/TEventActorCommands.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Global/GameState.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "scene_worlds.h"

namespace {

constexpr float ViewHeight = 480;
// The nodes of a figure's frame set: the face, and the top of the chest just
// below the shoulders.
constexpr uint32_t FaceNode = TEventActor::FaceNode, ChestNode = 4;

// Where a world point falls on the 640 x 480 screen, top 0.
float ScreenY(const D3DXMATRIX& viewProjection, const D3DXVECTOR3& world) {
  D3DXVECTOR4 p;
  D3DXVec3Transform(&p, &world, &viewProjection);
  return (1 - p.y / p.w) * ViewHeight / 2;
}

D3DXMATRIX FieldViewProjection() {
  vornSDK::DX8::CCamera& view = *GetCurrentCamera()->GetViewCamera();
  view.Update(*GetCameraEyeNode());
  return view.GetViewProjectionMatrix();
}

// "" when the figure, slid in and posed, shows its face and chest above the
// window; else how high they stand.
std::string HiddenByTheWindow(TEventActor& actor) {
  TActorSlideCommand in(&actor, 1);
  while (!in.Execute()) {
  }
  actor.Update();
  const D3DXMATRIX viewProjection = FieldViewProjection();
  std::ostringstream out;
  for (const uint32_t id : {FaceNode, ChestNode}) {
    const vornSDK::DX8::CFrame* node = actor.GetFrameSet()->GetFrame(id);
    if (node == nullptr) return "no node " + std::to_string(id);
    D3DXVECTOR3 at;
    node->GetPositionRelativeTo(nullptr, at);
    const float y = ScreenY(viewProjection, at);
    if (y >= TMessageWindow::FrameY) out << "node " << id << " at y " << y << "; ";
  }
  return out.str();
}

// The map built by the town loop, the scene that its arrival started let go.
bool Enter(vorn_test::HeadlessGame& game, const std::string& map) {
  field_steps::Request(game, SceneTown, map);
  game.Step(2);
  story_test::DropEvent();
  const TFieldRecord* field = GetFieldManager()->GetCurrentField();
  return game.FrontLoop<TTownLoop>() != nullptr && field != nullptr && field->mapFile == map;
}

TEST(SpeakerFigures, EverySpeakerOfEveryMapShowsHeadAndShouldersAboveTheMessageWindow) {
  vorn_test::HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  std::vector<std::string> maps;
  for (const auto& [name, field] : *GetFieldManager()->GetFieldRecords()) {
    if (field.mapFile != "null.bmap") maps.push_back(field.mapFile);
  }
  ASSERT_FALSE(maps.empty());

  script_kit::FilingLog log;
  log.Record();
  size_t figures = 0;
  bool referenced = false;
  for (const std::string& map : maps) {
    SCOPED_TRACE(map);
    ASSERT_TRUE(Enter(game, map)) << game.Log();
    TEventManager& events = *GetEventManager();
    if (!referenced && events.HasEventObject(0)) {
      referenced = true;
      // The reference: the hero's own figure, as every scene makes it.
      TEventActor& hero = *CreateEventActor(&events.GetEventObject(0)->GetCharacter()->GetModel(), TEventActor::LeftSide);
      ASSERT_EQ(HiddenByTheWindow(hero), "") << "the hero's figure";
    }
    const size_t before = log.Actors().size();
    std::vector<std::pair<uint32_t, size_t>> madeFrom;  // object, the first figure its statements made
    for (const auto& [number, object] : TEventManager::EventObjectMap(events.GetEventObjects())) {
      madeFrom.emplace_back(number, log.Actors().size());
      object->RunEventScript();
      story_test::DropEvent();
      // An after-fight scene stops the field as it is called; the next map
      // must run.
      FieldStopFlag = 0;
    }
    for (size_t a = before; a < log.Actors().size(); ++a) {
      uint32_t by = 0;
      for (const auto& [number, first] : madeFrom) {
        if (first <= a) by = number;
      }
      const auto [made, side] = log.Actors()[a];
      TEventActor& figure = *const_cast<TEventActor*>(static_cast<const TEventActor*>(made));
      EXPECT_EQ(HiddenByTheWindow(figure), "") << "a figure of object " << by << "'s statements, side " << int(side);
      ++figures;
    }
  }
  EXPECT_TRUE(referenced);
  EXPECT_GT(figures, 20u) << "the scenes and the talks of the sample make figures";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
