// The loading loop between two scenes on the sample game: what each scene
// code builds, the close of a dungeon run before a town, and a waiting frame.
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>

#include <cmath>

#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEndingLoop.h"
#include "Screen/TTitleLoop.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "field_steps.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

// Passes only when the front loop is of the wanted type and is alone on the stack, so another loop
// left on the stack fails the check too.
template <class Loop>
bool Front(HeadlessGame& game) {
  return game.FrontLoop<Loop>() != nullptr && game.LoopStack().GetCount() == 1;
}

TEST(LoadingLoop, EachDestinationCodeBuildsItsLoopAndTheOthersWait) {
  struct Case {
    uint32_t code;
    // The loop type is a template argument, so each row carries its own instantiation of Front to
    // call at run time.
    bool (*front)(HeadlessGame&);
  };
  const Case cases[] = {
      {0, &Front<TBattleLoop>}, {1, &Front<TTownLoop>},   {2, &Front<TTownLoop>},
      {4, &Front<TTitleLoop>},  {5, &Front<TEndingLoop>},
      {3, &Front<TLoadingLoop>}, {6, &Front<TLoadingLoop>}, {7, &Front<TLoadingLoop>},
  };
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Step(1);
  ResetGameData();
  WearWeaponAndRing();
  for (const Case& c : cases) {
    Request(game, c.code, DungeonMap);
    game.Step(2);
    EXPECT_TRUE(c.front(game)) << "code " << c.code << "\n" << game.Log();
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(LoadingLoop, ATownAfterADungeonClosesTheRunOnlyWhenTheDungeonWasVisited) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Step(1);
  for (const uint8_t visited : {1, 0}) {
    // Advanced again on each pass: the first is expected to leave the clock at zero, where a kept
    // clock would look the same as a reset one.
    for (int i = 0; i < 50; ++i) AdvanceFieldClock();
    const uint32_t clock = GetFieldClock();
    BackFromDungeonFlag = visited;
    Request(game, 2, TownMap);
    game.Step(1);
    EXPECT_EQ(BackFromDungeonFlag, 0);
    // The cast makes the flag print as a number, since a uint8_t would stream as a character.
    EXPECT_EQ(GetFieldClock(), visited ? 0u : clock) << "visited " << int(visited);
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(LoadingLoop, AWaitingFrameSetsTheLoadingStateAndPresentsNothing) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Step(1);
  vornSDK::DX8::CD3D8& d3d = vornSDK::DX8::CD3D8::GetInstance();
  // Fog and the draw order flag start opposite to the values expected below, so those checks
  // cannot pass on leftover state.
  d3d.fogEnabled = true;
  GetMessageWindow()->drawOrderFlag = false;
  Request(game, 6, "");
  TLoadingLoop* loading = game.FrontLoop<TLoadingLoop>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(FieldKind, TLoadingLoop::LoadingFieldKind);
  EXPECT_FALSE(d3d.fogEnabled);
  const D3DXMATRIX& projection = loading->GetCamera().GetProjectionMatrix();
  // With near plane 0.1 and far plane 20, _33 is far / (far - near) = 20 / 19.9 and _43 is -near *
  // far / (far - near) = -2 / 19.9.
  EXPECT_NEAR(projection._33, 20.0f / 19.9f, 1e-5f);
  EXPECT_NEAR(projection._43, -2.0f / 19.9f, 1e-5f);
  // Dividing by 360 both halves the 50 degree vertical angle and converts it to radians: 1 /
  // tan(25 degrees) is about 2.14.
  EXPECT_NEAR(projection._22, 1.0f / std::tan(50.0f * 3.14159265f / 360.0f), 1e-4f);
  // Drops the calls recorded so far, so the count below covers just the three waiting frames.
  platform::ClearD3DCalls();
  game.Step(3);
  EXPECT_EQ(game.FrontLoop<TLoadingLoop>(), loading);
  EXPECT_TRUE(GetMessageWindow()->drawOrderFlag);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::Present"), 0u);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
