// Every camera place of the story scenes and of the save tutorial frames what
// it shows on the sample's own map: the map is entered as the game builds
// it, the script is called there, and each eye and look-at it files is put
// on the event camera and seen through the field loop's projection. The
// people of a shot (where the map stands them, or the point a walker walks
// to) must fall inside the 640 x 480 view; the tutorial's stops must look at
// their facilities.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Event/TEventCamera.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "handover_world.h"
#include "scene_worlds.h"

namespace {

constexpr float ViewWidth = 640, ViewHeight = 480;

// An event object where the map stands it, or an event point's position
// (where a walker arrives).
struct Actor {
  uint32_t number = 0;
  bool point = false;
};
Actor Object(uint32_t number) { return {number, false}; }
Actor Point(uint32_t id) { return {id, true}; }

struct Scene {
  const char* script;
  const char* map;
  float chest;  // the height of the point seen on each actor: about its chest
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

// "" when the point falls inside the view, else where it falls.
std::string OutsideTheView(const D3DXMATRIX& viewProjection, const D3DXVECTOR3& world) {
  D3DXVECTOR4 p;
  D3DXVec3Transform(&p, &world, &viewProjection);
  if (p.w <= 0) return "behind the eye";
  const float x = (p.x / p.w + 1) * ViewWidth / 2, y = (1 - p.y / p.w) * ViewHeight / 2;
  if (x >= 0 && x <= ViewWidth && y >= 0 && y <= ViewHeight) return "";
  return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

D3DXVECTOR3 Where(const Actor& actor) {
  TEventManager& events = *GetEventManager();
  if (actor.point) return events.GetEventPoint(actor.number).position;
  return events.GetEventObject(actor.number)->GetFrame()->GetPosition();
}

std::string Name(const Actor& actor) { return (actor.point ? "point " : "object ") + std::to_string(actor.number); }

// The map entered at entry 0 as a new game's loading loop builds it, its
// scene dropped, and the script called there.
bool CallOnItsMap(vorn_test::HeadlessGame& game, script_kit::FilingLog& log, const Scene& scene) {
  if (field_steps::NewGameIn<TTownLoop>(game, 1, scene.map) == nullptr) return false;
  story_test::DropEvent();
  if (std::string(scene.script) == "Event_62") handover_test::WriteOtherChapter({});
  log.Clear();
  log.Call(scene.script);
  return true;
}

TEST(SceneFraming, EachCameraPlaceShowsThePeopleOfItsShotOnTheSampleMap) {
  const Actor Sija = Object(50002), Milldore = Object(50001), KalThere = Point(2);
  const std::vector<Actor> Dream2All = {Milldore, Sija, KalThere};
  const std::vector<Actor> Table = {Object(50001), Object(50002)}, AtTable = {Object(50001), Object(50002), Point(1)};
  const Scene scenes[] = {
      {"Dream_00", "dream_00.bmap", 1.0f, {{Sija, Point(1)}, {Sija, Point(1)}, {Sija}}},
      {"Dream_01",
       "dream_01.bmap",
       1.0f,
       {Dream2All, {Sija}, {KalThere}, {Sija}, {KalThere}, {KalThere}, {KalThere}, {Sija}, {Milldore}, Dream2All,
        Dream2All}},
      {"Event_00", "hus00f_11_00.bmap", 1.2f, {{Object(50001), Point(1)}}},
      {"Event_01", "hus00f_07_00.bmap", 1.2f, {Table, AtTable, Table}},
      {"Event_07", "id_07.bmap", 1.2f, {Table, AtTable, AtTable, AtTable, Table}},
      {"Event_62", "id_62.bmap", 1.2f, {{Object(0), Object(50001)}}},
  };
  for (const Scene& scene : scenes) {
    vorn_test::HeadlessGame game;
    script_kit::FilingLog log;
    ASSERT_TRUE(CallOnItsMap(game, log, scene)) << scene.script << "\n" << game.Log();
    const std::vector<Place> places = CameraPlaces(log);
    ASSERT_EQ(places.size(), scene.shots.size()) << scene.script;
    for (size_t shot = 0; shot < places.size(); ++shot) {
      const D3DXMATRIX viewProjection = ViewProjection(places[shot]);
      for (const Actor& actor : scene.shots[shot]) {
        const D3DXVECTOR3 chest = Where(actor) + D3DXVECTOR3(0, scene.chest, 0);
        EXPECT_EQ(OutsideTheView(viewProjection, chest), "")
            << scene.script << " on " << scene.map << ", camera place " << shot << ": " << Name(actor);
      }
    }
    EXPECT_EQ(game.Close(), 0);
  }
}

TEST(SceneFraming, TheSaveTutorialsStopsLookAtTheirFacilitiesOnTheLoadedGamesTown) {
  // The save point, the storage keeper's counter, the inn's bed and the
  // monster book, as the map's event objects.
  const uint32_t facilities[] = {104, 114, 105, 106};
  vorn_test::HeadlessGame game;
  script_kit::FilingLog log;
  ASSERT_TRUE(CallOnItsMap(game, log, {"ExpSave", "hus00f_07_00.bmap", 0, {}})) << game.Log();
  const std::vector<Place> places = CameraPlaces(log);
  ASSERT_EQ(places.size(), std::size(facilities));
  for (size_t stop = 0; stop < places.size(); ++stop) {
    const D3DXVECTOR3 at = Where(Object(facilities[stop]));
    EXPECT_LT(std::hypot(places[stop].target.x - at.x, places[stop].target.z - at.z), 0.05f)
        << "stop " << stop << ": object " << facilities[stop];
    EXPECT_EQ(OutsideTheView(ViewProjection(places[stop]), at + D3DXVECTOR3(0, 0.5f, 0)), "") << "stop " << stop;
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
