// Every camera place of the story scenes, the extra dungeon's guide and the
// save tutorial frames what it shows on the sample's own map, as a player
// sees it. A scene is started the way the game starts it: a new game's
// loading loop builds the map at each entry the story arrives by, and the
// hero walks from there toward the scene's record until its trigger starts
// the script; then each eye and look-at the script filed is put on the event
// camera and seen through the field loop's projection. For each person a shot
// is about (where the map stands them when the scene starts, the hero where
// he stopped, or the point a walker walks to), the point seen is their chest,
// at their own height, and it must be:
// - inside the 640 x 480 picture, in front of the eye;
// - nearer than the map's far plane, and on a fogged map no more than two
//   thirds hidden by the fog (the fog thickens from its start to the far
//   plane);
// - for a person marked so, facing the eye: the shot shows their face, not
//   their back.
// And in no shot may the hero, where he is drawn, have his head in the
// picture less than two units from the eye, whether the shot is about him or
// not: the scenes see him over his shoulder, and nearer the picture (0.83
// units high a unit away) holds little but the back of his head (the
// close-ups are of the others, turned to the eye).
// The tutorial's stops must look at their facilities.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventCamera.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "field_steps.h"
#include "handover_world.h"
#include "scene_worlds.h"
#include "support/picture_sight.h"
#include "support/replay/route.h"

namespace {

// The hero's chest and head; a scene figure's chest is his at its scale.
constexpr float HeroChest = 1.32f, HeroHead = 1.62f;
// The hero nearer than this fills the picture with the back of his head.
constexpr float NearestDepth = 2.0f;
// The most of a person the fog may hide.
constexpr float MostFog = 2.0f / 3;
constexpr uint32_t Hero = 0;
constexpr uint32_t Seed = 7;
// Frames a walk in may take before the scene is taken as never starting.
constexpr int WalkCap = 1500;

// A person of a shot: an event object where it stands when the scene starts,
// or where it walks to (an event point).
struct Actor {
  uint32_t object = 0;
  uint32_t point = 0;  // 0: where it stands
  bool facesTheEye = false;
};
Actor Object(uint32_t number) { return {number, 0, false}; }
Actor Walker(uint32_t number, uint32_t point) { return {number, point, false}; }
Actor Facing(uint32_t number) { return {number, 0, true}; }

struct Scene {
  const char* script;
  const char* map;
  uint32_t code;                 // the loop the map is entered in
  std::vector<uint32_t> entries;  // each entry the story arrives by
  uint32_t record;               // the event object whose trigger starts it
  std::vector<std::pair<uint32_t, uint16_t>> flags;  // the story's flags on the way in
  std::vector<std::vector<Actor>> shots;  // per camera place, in filing order
};

struct Place {
  D3DXVECTOR3 eye, target;
};

std::vector<float> Numbers(const std::string& arguments) {
  std::vector<float> numbers;
  std::stringstream in(arguments);
  for (std::string item; std::getline(in, item, ',');) numbers.push_back(std::stof(item));
  return numbers;
}

// The camera places in filing order: a set eye with the set look-at after
// it, and each camera move's end.
std::vector<Place> CameraPlaces(const script_kit::FilingLog& log) {
  std::vector<Place> places;
  D3DXVECTOR3 eye(0, 0, 0);
  for (const script_kit::LogEntry& entry : log.Pending()) {
    const std::string& name = entry.className;
    if (name != "TSetCameraEyeCommand" && name != "TSetCameraTargetCommand" && name != "TMoveCameraCommand") continue;
    const std::vector<float> v = Numbers(entry.arguments);
    const D3DXVECTOR3 first(v.at(0), v.at(1), v.at(2));
    if (name == "TSetCameraEyeCommand") eye = first;
    if (name == "TSetCameraTargetCommand") places.push_back({eye, first});
    if (name == "TMoveCameraCommand") places.push_back({first, D3DXVECTOR3(v.at(3), v.at(4), v.at(5))});
  }
  return places;
}

// The view of the place as the event camera turns the field loop's eye node
// toward the look-at, through the loop camera's projection.
D3DXMATRIX ViewProjection(const Place& place) {
  TEventCamera camera;
  camera.Start(GetCameraEyeNode(), GetCameraTarget());
  camera.SetEye(&place.eye);
  camera.SetTarget(&place.target);
  camera.Update();
  vornSDK::DX8::CCamera& view = *GetCurrentCamera()->GetViewCamera();
  view.Update(*GetCameraEyeNode());
  return view.GetViewProjectionMatrix();
}

std::string Number(float value) {
  std::ostringstream out;
  out.precision(3);
  out << std::fixed << value;
  return out.str();
}

// The scene's people as they stand when it starts.
struct Person {
  D3DXVECTOR3 chest;
  D3DXVECTOR3 facing;  // zero for one without a character
  std::string name;
};

// The scale the record gives the object's figure (its visual node's).
float FigureScale(const TEventObject& object) {
  const vornSDK::DX8::CFrame* visual = object.GetVisualNode();
  if (visual == nullptr) return 1;
  const D3DXMATRIX& m = *visual->GetWorldMatrix();
  return std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13);
}

Person Find(const Actor& actor) {
  TEventManager& events = *GetEventManager();
  const TEventObject& object = *events.GetEventObject(actor.object);
  const float chest = actor.object == Hero ? HeroChest : HeroChest * FigureScale(object);
  Person person;
  person.name = "object " + std::to_string(actor.object);
  D3DXVECTOR3 at = object.GetFrame()->GetPosition();
  if (actor.point != 0) {
    at = events.GetEventPoint(actor.point).position;
    person.name += " at point " + std::to_string(actor.point);
  }
  person.chest = at + D3DXVECTOR3(0, chest, 0);
  const TCharacter* character = object.GetCharacter();
  person.facing = character != nullptr ? character->GetDirection() : D3DXVECTOR3(0, 0, 0);
  return person;
}

bool FacesTheEye(const Place& place, const Person& person) {
  const D3DXVECTOR3 toEye = place.eye - person.chest;
  return toEye.x * person.facing.x + toEye.z * person.facing.z > 0;
}

using Sight = vorn_test::PictureSight;

std::string At(const Sight& sight) {
  return " (at " + Number(sight.x) + ", " + Number(sight.y) + ", " + Number(sight.depth) + " deep)";
}

// Where a point falls in the picture of the place.
Sight Look(const Place& place, const D3DXVECTOR3& world) { return vorn_test::SightOf(ViewProjection(place), world); }

// What is wrong with the person as the place shows them, "" when nothing.
std::string Unseen(const Place& place, const Person& person) {
  const Sight sight = Look(place, person.chest);
  if (!sight.InFront()) return "behind the eye";
  const std::string at = At(sight);
  if (!sight.InThePicture()) return "outside the picture" + at;
  if (sight.beyondFar) return "beyond the far plane" + at;
  const vornSDK::DX8::CD3D8& device = vornSDK::DX8::CD3D8::GetInstance();
  if (device.fogEnabled && device.fogEnd > device.fogStart) {
    const float fog = (sight.depth - device.fogStart) / (device.fogEnd - device.fogStart);
    if (fog > MostFog) return "hidden by the fog to " + Number(fog) + at;
  }
  return "";
}

// "" unless the hero, drawn, has his head in the picture nearer than two
// units, whether the shot is about him or not.
std::string HeroInTheWay(const Place& place) {
  TEventManager& events = *GetEventManager();
  if (!events.HasHero() || !events.GetHero()->GetModel().IsInScene()) return "";
  const D3DXVECTOR3 head = events.GetEventObject(Hero)->GetFrame()->GetPosition() + D3DXVECTOR3(0, HeroHead, 0);
  const Sight sight = Look(place, head);
  if (!sight.InThePicture() || sight.depth >= NearestDepth) return "";
  return "the back of the hero's head fills the picture" + At(sight);
}

// The map built at the entry as a new game's loading loop builds it, and the
// hero walked toward the record until its trigger has started the scene's
// script; false (and why) when it did not start.
bool WalkIntoTheScene(vorn_test::HeadlessGame& game, script_kit::FilingLog& log, const Scene& scene, uint32_t entry,
                      std::string& why) {
  if (!field_steps::NewGame(game)) return why = "no new game", false;
  for (const auto& [flag, value] : scene.flags) GetEventManager()->SetGlobalFlag(flag, value);
  if (std::string(scene.script) == "Event_62") handover_test::WriteOtherChapter({});
  log.Clear();
  log.Record();
  field_steps::Request(game, scene.code, scene.map, entry);
  game.Step(2);
  vorn_test::Route route(game, Seed);
  for (int frame = 0; CameraPlaces(log).empty(); ++frame) {
    if (frame == WalkCap) return why = "the scene did not start", false;
    const TEventManager& events = *GetEventManager();
    if (vorn_test::Route::MapNow() != scene.map || !events.HasEventObject(scene.record)) {
      route.Wait(1);
      continue;
    }
    const D3DXVECTOR3 record = events.GetEventObject(scene.record)->GetFrame()->GetPosition();
    if (events.IsBusy() || !route.StepToward(record.x, record.z)) route.Wait(1);
  }
  log.Stop();
  return true;
}

std::string Where(const D3DXVECTOR3& at) { return "(" + Number(at.x) + ", " + Number(at.z) + ")"; }

// The thieves' ambush: the hero and the first thief, then the camera's move
// as all five close in on the points round him.
Scene TheAmbush() {
  const std::vector<Actor> closing = {Object(Hero),       Walker(50001, 101), Walker(50002, 102),
                                      Walker(50003, 103), Walker(50004, 104), Walker(50005, 105)};
  return {"Event_02", "dun03_00_01.bmap", SceneDungeon, {0}, 60, {}, {{Object(Hero), Walker(50001, 101)}, closing}};
}

TEST(SceneFraming, EachCameraPlaceShowsThePeopleOfItsShotWhenTheSceneStartsAsTheGameStartsIt) {
  const Actor Sija = Object(50002), Milldore = Object(50001), KalThere = Walker(50003, 2);
  const std::vector<Actor> Dream2All = {Milldore, Sija, KalThere};
  const std::vector<Actor> Table = {Object(50001), Object(50002)};
  const std::vector<Actor> AtTable = {Object(50001), Object(50002), Walker(Hero, 1)};
  const Actor Demon = Object(50001), TheHero = Object(Hero);
  const Scene scenes[] = {
      {"Dream_00", "dream_00.bmap", SceneTown, {0}, 60, {}, {{Sija, Walker(50001, 1)}, {Sija, Walker(50001, 1)}, {Sija}}},
      {"Dream_01",
       "dream_01.bmap",
       SceneTown,
       {0},
       60,
       {},
       {Dream2All, {Sija}, {KalThere}, {Sija}, {KalThere}, {KalThere}, {KalThere}, {Sija}, {Milldore}, Dream2All,
        Dream2All}},
      {"Event_00", "hus00f_11_00.bmap", SceneTown, {0}, 60, {}, {{Object(50001), Walker(Hero, 1)}}},
      {"Event_01", "hus00f_07_00.bmap", SceneTown, {0}, 60, {{9201, 1}}, {Table, AtTable, Table}},
      TheAmbush(),
      {"Event_03", "dun03_00_02.bmap", SceneDungeon, {1000}, 60, {}, {{TheHero, Object(50001)}, {Facing(50001)}}},
      {"Event_04", "dun03_02_00.bmap", SceneDungeon, {1000, 0}, 63, {}, {{TheHero}}},
      {"Event_05", "dun03_03_00.bmap", SceneDungeon, {1000, 0}, 60, {}, {{TheHero, Walker(50001, 1)}}},
      {"Event_05_02", "id_05_02.bmap", SceneTown, {0}, 60, {}, {{Facing(50001)}}},
      {"Event_06",
       "dun03_04_00.bmap",
       SceneDungeon,
       {1000, 0},
       63,
       {},
       {{TheHero}, {Demon}, {Demon}, {TheHero}, {Demon}, {TheHero}, {Demon}, {TheHero}}},
      {"Event_06_02", "id_06_02.bmap", SceneTown, {0}, 60, {}, {{Demon}, {TheHero}, {Demon}, {TheHero}, {TheHero}}},
      {"Event_07", "id_07.bmap", SceneTown, {0}, 60, {}, {Table, AtTable, AtTable, AtTable, Table}},
      // The first place lies under the black of the long fade-in; the
      // glide's end holds the couple as they speak and the girl's run.
      {"Event_60", "id_60.bmap", SceneTown, {0}, 60, {}, {{}, {Object(50001), Object(50002), Walker(50001, 1)}}},
      {"Event_61", "id_61.bmap", SceneTown, {0}, 60, {}, {{}, {Object(50001), Object(50002), Walker(50001, 1)}}},
      {"Event_62", "id_62.bmap", SceneTown, {0}, 60, {}, {{TheHero, Object(50001)}}},
      {"ExtraMapIn", "dun05_ext00.bmap", SceneTown, {0}, 60, {}, {{TheHero, Walker(50001, 1)}}},
  };
  for (const Scene& scene : scenes) {
    for (const uint32_t entry : scene.entries) {
      const std::string where = std::string(scene.script) + " on " + scene.map + " from entry " + std::to_string(entry);
      vorn_test::HeadlessGame game;
      script_kit::FilingLog log;
      std::string why;
      ASSERT_TRUE(WalkIntoTheScene(game, log, scene, entry, why)) << where << ": " << why << "\n" << game.Log();
      const std::vector<Place> places = CameraPlaces(log);
      ASSERT_EQ(places.size(), scene.shots.size()) << where;
      for (size_t shot = 0; shot < places.size(); ++shot) {
        EXPECT_EQ(HeroInTheWay(places[shot]), "") << where << ", camera place " << shot;
        for (const Actor& actor : scene.shots[shot]) {
          const Person person = Find(actor);
          const std::string seen = Unseen(places[shot], person);
          EXPECT_EQ(seen, "") << where << ", camera place " << shot << ": " << person.name << " at "
                              << Where(person.chest);
          if (!actor.facesTheEye) continue;
          EXPECT_TRUE(FacesTheEye(places[shot], person))
              << where << ", camera place " << shot << ": " << person.name << " turns his back on the eye";
        }
      }
      EXPECT_EQ(game.Close(), 0) << where;
    }
  }
}

TEST(SceneFraming, TheSaveTutorialsStopsLookAtTheirFacilitiesOnTheLoadedGamesTown) {
  // The save point, the storage keeper's counter, the inn's bed and the
  // monster book, as the map's event objects.
  const uint32_t facilities[] = {104, 114, 105, 106};
  vorn_test::HeadlessGame game;
  script_kit::FilingLog log;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, "hus00f_07_00.bmap"), nullptr) << game.Log();
  story_test::DropEvent();
  log.Clear();
  log.Call("ExpSave");
  const std::vector<Place> places = CameraPlaces(log);
  ASSERT_EQ(places.size(), std::size(facilities));
  for (size_t stop = 0; stop < places.size(); ++stop) {
    const D3DXVECTOR3 at = GetEventManager()->GetEventObject(facilities[stop])->GetFrame()->GetPosition();
    EXPECT_LT(std::hypot(places[stop].target.x - at.x, places[stop].target.z - at.z), 0.05f)
        << "stop " << stop << ": object " << facilities[stop];
    Person facility;
    facility.chest = at + D3DXVECTOR3(0, 0.5f, 0);
    EXPECT_EQ(Unseen(places[stop], facility), "") << "stop " << stop;
  }
  EXPECT_EQ(game.Close(), 0);
}

// Where the sample first laid them, two thieves' points stood between the eye
// of the closing move and the hero: the fifth thief there stands at the
// picture's right edge, and the fourth, at the half size the sample first
// gave the thieves, below it. The check must say so; where the points and
// figures stand now it must not.
TEST(SceneFraming, FindsTheAmbushsThievesOutOfThePictureWhereTheSampleFirstLaidThem) {
  struct Case {
    Actor thief;
    float x, z, scale;
  };
  const Case cases[] = {{Walker(50005, 105), 35.5f, -80, 1}, {Walker(50004, 104), 30.5f, -80, 0.5f}};
  vorn_test::HeadlessGame game;
  script_kit::FilingLog log;
  std::string why;
  ASSERT_TRUE(WalkIntoTheScene(game, log, TheAmbush(), 0, why)) << why << "\n" << game.Log();
  const std::vector<Place> places = CameraPlaces(log);
  ASSERT_EQ(places.size(), 2u);
  const Place& closing = places[1];
  for (const Case& c : cases) {
    Person thief = Find(c.thief);
    SCOPED_TRACE(thief.name);
    EXPECT_EQ(Unseen(closing, thief), "");
    thief.chest = D3DXVECTOR3(c.x, HeroChest * c.scale, c.z);
    const std::string seen = Unseen(closing, thief);
    EXPECT_EQ(seen.rfind("outside the picture", 0), 0u) << seen;
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
