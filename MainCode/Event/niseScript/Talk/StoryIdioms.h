// The story scenes' idioms: each files the commands of one step of a scene
// as the story scripts tell them (frames are the field loops' 40 a second).
// The waits, lines and object and actor commands of TalkSteps.h are the
// same in every vocabulary; what the story scenes add is here.
//
//   using namespace niseScript;
//   ScriptRun run("Event_00");
//   story::SceneCast cast = story::OpenScene({0, 50001}, {{50001, 0}}, /*forbidMap=*/true);
//   story::SetMotion(cast.Object(1), 0, 1);  ...
//   story::CameraOn(); story::Shot(eye, target); story::FadeIn(); story::Barrier();
//   story::Page("カル", {";20...", "..."}, story::PageEnd);
//   story::Gesture(cast.Actor(0), 6);         // one motion, held
//   story::SceneChange("id_00.bmap", 0, SceneTown);
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"

namespace niseScript::story {

// ---- waits -----------------------------------------------------------------------------
using niseScript::Barrier;
// Everything behind it waits the frames.
inline uint32_t Pause(uint16_t frames) { return Hold(frames); }
using niseScript::ObjectWaits;
using niseScript::WaitFor;
using niseScript::WindowWait;

// ---- the message window -------------------------------------------------------------------
using niseScript::Line;
using niseScript::RunOn;
using niseScript::Speaker;
inline uint32_t WindowIn() { return WindowFade(WindowAndPlate, true); }
inline uint32_t WindowOut() { return WindowFade(WindowAndPlate, false); }
inline uint32_t PlateIn() { return WindowFade(PlateAlone, true); }
inline uint32_t PlateOut() { return WindowFade(PlateAlone, false); }
inline uint32_t WindowOnlyIn() { return WindowFade(WindowAlone, true); }
// The page mark, then the lines cleared.
void PageEnd();
// Page end, plate out, window wait 20: the window stays open.
void PageBreak();
enum PageEnding { EndsWithPageEnd, EndsWithPageBreak };
// Speaker, window in, barrier, the lines, then the ending.
void Page(std::string_view speaker, std::initializer_list<std::string_view> lines, PageEnding ending);

// ---- the event camera ----------------------------------------------------------------------
uint32_t Shot(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
uint32_t Cut(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
uint32_t CameraMove(uint16_t frames, const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
// Sound effect 32 with it.
uint32_t Shake(float amplitude, uint16_t frames);
uint32_t CameraOn();
uint32_t CameraOff();

// ---- the main queue ----------------------------------------------------------------------------
// 20 frames; the slow forms take the step (0.01 or 0.005).
uint32_t FadeOut();
uint32_t FadeIn();
uint32_t SlowFadeOut(float step);
uint32_t SlowFadeIn(float step);
// 0x00RRGGBB.
uint32_t FadeColour(uint32_t colour);
uint32_t PanelIn();
uint32_t PanelOut();
uint32_t StopField();
uint32_t ReleaseField();
// The music that plays fades out.
uint32_t MusicOut();
uint32_t AmbientSound(const std::string& file);
uint32_t Sound(uint32_t soundEffect);
uint32_t Smash();
uint32_t SpawnEnemy(uint32_t enemyId, uint32_t level, uint32_t pointId);
// The hand-over to the loading loop, then the map's scene (SceneTown,
// SceneDungeon ...) at the entry.
void SceneChange(const std::string& map, uint32_t entry, uint32_t code);

// ---- event objects and actors ----------------------------------------------------------------------
using niseScript::SetMotion;
// Plays the motion (once, holding its last frame, by default).
inline uint32_t Motion(TEventObject* object, uint32_t motion, uint16_t count = 1, uint8_t loop = 0) {
  return PlayMotion(object, motion, count, loop);
}
using niseScript::ShowObject;
using niseScript::TurnToFacing;
using niseScript::TurnToward;
using niseScript::WaitMotion;
// Motion 3, then 4, to the point.
inline uint32_t Walk(TEventObject* object, uint32_t pointId) { return WalkTo(object, pointId); }
inline uint32_t ActorIn(TEventActor* actor) { return ActorSlide(actor, true); }
inline uint32_t ActorOut(TEventActor* actor) { return ActorSlide(actor, false); }
// The actor plays the motion once and holds its last frame.
inline uint32_t Gesture(TEventActor* actor, uint32_t motion) { return ActorMotion(actor, motion, 1, 0); }
// Back in the looping motion 0.
inline uint32_t ToIdle(TEventActor* actor) { return ActorSetMotion(actor, 0, 1); }

// ---- what a scene writes directly, while it builds -------------------------------------------------------
void StopFieldNow();           // FieldStopFlag := 1
void ForbidMap();              // MapAllowedFlag := 0
void ForbidReturnItem();       // ReturnItemAllowedFlag := 0
void CoverScreen();            // the screen fade value := 1.0
void HidePanel();              // the status panel offset := -128
void DrawWindowOverInterface();  // the message window's draw-order flag := 0

// The scene opening: the screen covered and the panel hidden, the map
// forbidden when asked, a fresh event camera; each animated object (null
// for a missing one) holds its motion while idle; an actor of each actor
// object (side 0 or 1 as given) animates while idle.
struct ActorCast {
  uint32_t object;
  uint8_t side;
};
struct SceneCast {
  std::vector<TEventObject*> objects;  // in the order named
  std::vector<TEventActor*> actors;    // in the order named
  TEventObject* Object(size_t index) const { return index < objects.size() ? objects[index] : nullptr; }
  TEventActor* Actor(size_t index) const { return index < actors.size() ? actors[index] : nullptr; }
};
SceneCast OpenScene(std::initializer_list<uint32_t> animated, std::initializer_list<ActorCast> actors,
                    bool forbidMap);

}  // namespace niseScript::story
