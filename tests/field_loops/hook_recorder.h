// The field loops' hooks recorded in the order a loop calls them, each
// passed on to the game's own, with what stood when some of them ran.
#pragma once

#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Loop/FieldLoopServices.h"
#include "Map/TIMap.h"

namespace hook_recorder {

// Stands between a field loop and its hook table: each replaced hook first writes its name to
// Trace, some then test the state the loop should have reached by that point, and all pass the
// call on to the copy of the table kept in Real. A test installs the recorder before the loop
// runs, then reads Trace for the order and Faults for the tests that failed. All three are shared
// by the whole program, so they hold what has gathered since the last install.
inline TFieldLoopServices Real;
inline std::vector<std::string> Trace;
inline std::vector<std::string> Faults;
// A failed test is only noted and the call still goes on, so one run can gather several faults; an
// empty Faults means that no test that ran failed.
inline void Check(bool ok, const char* what) {
  if (!ok) Faults.push_back(what);
}

// Must find the game's own hooks in the table: installed over itself, it would copy the recorders
// into Real and each would call itself without end. Assigning Real back to FieldLoopServices takes
// the recorder out.
inline void InstallRecorder() {
  Real = FieldLoopServices;
  Trace.clear();
  Faults.clear();
  TFieldLoopServices& s = FieldLoopServices;
  s.clearHits = [] {
    Trace.push_back("clearHits");
    Check(FieldKind == 0 && BackFromDungeonFlag == 1 && MapAllowedFlag == 1, "flags before the hits");
    Real.clearHits();
  };
  // The worlds are compared by pointer, so an equal but separate collision world counts as a
  // fault.
  s.loadMapEvents = [](TIMap& map, const FieldFrame& scene, const FieldFrame& camera, const FieldFrame& target) {
    Trace.push_back("loadMapEvents");
    Check(GetBodyRegistry().GetBodyWorld().get() == map.GetBodyCollision().get(), "worlds current");
    Check(scene->GetName() == "Scene" && camera->GetName() == "Camera" && target->GetName() == "Target", "frames");
    Real.loadMapEvents(map, scene, camera, target);
  };
  s.placeEventObjects = [] {
    Trace.push_back("placeEventObjects");
    Real.placeEventObjects();
  };
  s.runLoadScripts = [] {
    Trace.push_back("runLoadScripts");
    Check(GetFieldManager()->HasObjectManager(), "objects set up before the load scripts");
    Real.runLoadScripts();
  };
  s.updateEventEffects = [] {
    Trace.push_back("updateEventEffects");
    Real.updateEventEffects();
  };
  s.createHero = [](bool dungeon, const D3DXVECTOR3& p, const D3DXVECTOR3& d, FieldFrame& parent, TCharacter** c) {
    Trace.push_back(dungeon ? "createHero dungeon" : "createHero town");
    Check(parent->GetName() == "Scene", "the hero under the scene");
    return Real.createHero(dungeon, p, d, parent, c);
  };
  s.loadVoices = [](TCharacter* hero, const std::string& table) {
    Trace.push_back("loadVoices " + table);
    Real.loadVoices(hero, table);
  };
  s.setTob = [](TCharacter* hero, uint32_t part, const std::string& mesh, const std::string& a, const std::string& t) {
    Trace.push_back("setTob " + std::to_string(part) + " " + a);
    Real.setTob(hero, part, mesh, a, t);
  };
  // The id is widened to a number by to_string, so part 3 with mesh "m" reads "setPart 3 m", not a
  // raw character.
  s.setPart = [](TCharacter* hero, uint8_t id, const std::string& mesh, const std::string& a, const std::string& t) {
    Trace.push_back("setPart " + std::to_string(id) + " " + mesh);
    Real.setPart(hero, id, mesh, a, t);
  };
  s.setWeapon = [](TCharacter* hero, const std::string& mesh, const std::string& texture) {
    Trace.push_back("setWeapon");
    Real.setWeapon(hero, mesh, texture);
  };
  // With addHitTarget this brackets the body's registration: not yet registered here, registered
  // by the time of that call.
  s.addHeroEventObject = [](TCharacter* hero, TIMap* map) {
    Trace.push_back("addHeroEventObject");
    Check(!IsBodyRegistered(hero->GetId()), "event object before the body");
    Real.addHeroEventObject(hero, map);
  };
  s.addHitTarget = [](TCharacter* hero) {
    Trace.push_back("addHitTarget");
    Check(IsBodyRegistered(hero->GetId()), "body before the hit target");
    Real.addHitTarget(hero);
  };
  s.setEventHero = [](const FieldCharacter& hero) {
    Trace.push_back("setEventHero");
    Check(GetFieldManager()->GetHeroSide().count(hero->GetId()) == 1, "field manager before the event hero");
    Real.setEventHero(hero);
  };
  // The game's answer is handed back, so the loop decides as it would unrecorded.
  s.classSkillCountdown = [] {
    Trace.push_back("classSkillCountdown");
    return Real.classSkillCountdown();
  };
  s.updateEventCharacters = [] {
    Trace.push_back("updateEventCharacters");
    Real.updateEventCharacters();
  };
  s.resetClassCounters = [] {
    Trace.push_back("resetClassCounters");
    Real.resetClassCounters();
  };
  s.updateObjectVisuals = [] {
    Trace.push_back("updateObjectVisuals");
    Real.updateObjectVisuals();
  };
  s.updateEvents = [] {
    Trace.push_back("updateEvents");
    Real.updateEvents();
  };
  s.updateHealOverTime = [] {
    Trace.push_back("updateHealOverTime");
    Real.updateHealOverTime();
  };
  s.updateHits = [] {
    Trace.push_back("updateHits");
    Real.updateHits();
  };
  s.checkTriggers = [] {
    Trace.push_back("checkTriggers");
    Real.checkTriggers();
  };
  s.isEventCameraActive = [] {
    Trace.push_back("isEventCameraActive");
    return Real.isEventCameraActive();
  };
}

}  // namespace hook_recorder
