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
// The tutorial's stops must look at their facilities. The dreams and the
// plea are also read to their end, page by page, and each speaker's face
// measured as their lines show it (below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventActor.h"
#include "Event/TEventCamera.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "field_steps.h"
#include "formats/crfs_writer.h"
#include "handover_world.h"
#include "sample_world/sample_manifest.h"
#include "sample_world/sample_world.h"
#include "scene_faces.h"
#include "scene_worlds.h"
#include "support/picture_sight.h"
#include "support/replay/route.h"
#include "support/script/script_world.h"

namespace {

using story_test::DrawnFigures;
using story_test::FaceTrouble;
using story_test::HandsTrouble;
using story_test::HeadToWaistTrouble;
using story_test::PictureNow;
using story_test::SceneFigure;
using story_test::ScenePicture;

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

// The first dream: the two at the walk's end, then her alone in the pendant
// shot.
Scene TheFirstDream() {
  const Actor Sija = Object(50002);
  return {"Dream_00", "dream_00.bmap", SceneTown, {0}, 60, {}, {{Sija, Walker(50001, 1)}, {Sija, Walker(50001, 1)}, {Sija}}};
}

// The second dream: all three, then from the one eye of rows C1 to C4 the
// sister on her lines and the brother where he arrives on his.
Scene TheSecondDream() {
  const Actor Sija = Object(50002), Milldore = Object(50001), KalThere = Walker(50003, 2);
  const std::vector<Actor> all = {Milldore, Sija, KalThere};
  return {"Dream_01",
          "dream_01.bmap",
          SceneTown,
          {0},
          60,
          {},
          {all, {Sija}, {KalThere}, {Sija}, {KalThere}, {KalThere}, {KalThere}, {Sija}, {Milldore}, all, all}};
}

// The plea: its one shot holds both men.
Scene ThePlea() {
  return {"Event_05_02", "id_05_02.bmap", SceneTown, {0}, 60, {}, {{Object(Hero), Facing(50001)}}};
}

TEST(SceneFraming, EachCameraPlaceShowsThePeopleOfItsShotWhenTheSceneStartsAsTheGameStartsIt) {
  const std::vector<Actor> Table = {Object(50001), Object(50002)};
  const std::vector<Actor> AtTable = {Object(50001), Object(50002), Walker(Hero, 1)};
  const Actor Demon = Object(50001), TheHero = Object(Hero);
  const Scene scenes[] = {
      TheFirstDream(),
      TheSecondDream(),
      {"Event_00", "hus00f_11_00.bmap", SceneTown, {0}, 60, {}, {{Object(50001), Walker(Hero, 1)}}},
      {"Event_01", "hus00f_07_00.bmap", SceneTown, {0}, 60, {{9201, 1}}, {Table, AtTable, Table}},
      TheAmbush(),
      {"Event_03", "dun03_00_02.bmap", SceneDungeon, {1000}, 60, {}, {{TheHero, Object(50001)}, {Facing(50001)}}},
      {"Event_04", "dun03_02_00.bmap", SceneDungeon, {1000, 0}, 63, {}, {{TheHero}}},
      {"Event_05", "dun03_03_00.bmap", SceneDungeon, {1000, 0}, 60, {}, {{TheHero, Walker(50001, 1)}}},
      ThePlea(),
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

// The faces the talking scenes' shots are about, on their lines. Each scene
// is walked into as above and played to its end as a player reads it: one
// press at each page's mark, once the event camera stands still on a place
// the script filed. There the speaker, when the shot is about them, must
// show their face: inside the picture, clear of the name plate and the
// message window, not behind another figure's head or body; in the point of
// view shot of the one spoken to, turned to the eye; where the scene has
// actors, the speaker's actor's face as well. A shot whose eye stands where a
// hidden person stands is that person's own view: on his lines he is the
// eye.
constexpr uint32_t Confirm = 0x10;
constexpr int NoActor = -1;
// Frames a page may wait for the camera to come to rest.
constexpr int RestCap = 400;
constexpr int SceneCap = 12000;

struct Speaker {
  std::string name;  // as the name plate shows it
  uint32_t object;
  int actorSide;
};

struct TalkingScene {
  Scene scene;
  std::vector<Speaker> speakers;
  std::vector<size_t> hiddenEyes;    // camera places whose eye stands where a hidden person stands
  std::vector<size_t> facingShots;   // of those, the ones whose speaker turns to that person
  std::vector<size_t> handsShown;    // camera places that must show the speaker's hands too
  bool headToWaist = false;          // each person of the shot from head to waist
};

bool Among(const std::vector<size_t>& places, size_t place) {
  return std::find(places.begin(), places.end(), place) != places.end();
}

bool Near(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const D3DXVECTOR3 gap = a - b;
  return D3DXVec3Length(&gap) < 0.01f;
}

// The first place from `from` on that the event camera stands on now, or
// places.size() when it stands on none (it is moving).
size_t PlaceNow(const std::vector<Place>& places, size_t from) {
  const TEventManager& events = *GetEventManager();
  const D3DXVECTOR3 eye = events.GetEventCameraEye(), target = events.GetEventCameraTarget();
  for (size_t place = from; place < places.size(); ++place) {
    if (Near(places[place].eye, eye) && Near(places[place].target, target)) return place;
  }
  return places.size();
}

const SceneFigure* FigureOf(const std::vector<SceneFigure>& figures, uint32_t object, bool actor, int side = 0) {
  for (const SceneFigure& figure : figures) {
    if (figure.actor == actor && (actor ? figure.side == side : figure.object == object)) return &figure;
  }
  return nullptr;
}

// What one page's shot shows wrong of the faces it is about, a line each.
std::vector<std::string> PageTroubles(const TalkingScene& talk, size_t place, const std::string& where) {
  std::vector<std::string> troubles;
  // A page read over the covered screen shows nobody.
  if (GetInterfaceManager()->fadeLevel >= 1.0f) return troubles;
  const std::vector<SceneFigure> figures = DrawnFigures();
  const ScenePicture picture = PictureNow();
  const std::vector<Actor>& shot = talk.scene.shots.at(place);
  const auto note = [&](const std::string& who, const std::string& trouble) {
    if (!trouble.empty()) troubles.push_back(where + ": " + who + " " + trouble);
  };
  if (talk.headToWaist) {
    for (const Actor& person : shot) {
      const SceneFigure* figure = FigureOf(figures, person.object, false);
      note("object " + std::to_string(person.object), figure == nullptr ? "not drawn" : HeadToWaistTrouble(picture, *figure));
    }
  }
  const std::string speakerName = GetMessageWindow()->speakerName;
  const auto speaker = std::find_if(talk.speakers.begin(), talk.speakers.end(),
                                    [&](const Speaker& s) { return s.name == speakerName; });
  if (speaker == talk.speakers.end()) return troubles;
  if (speaker->actorSide != NoActor) {
    const SceneFigure* actor = FigureOf(figures, 0, true, speaker->actorSide);
    note("actor " + std::to_string(speaker->actorSide) + "'s face",
         actor == nullptr ? "not drawn" : FaceTrouble(picture, *actor, figures));
  }
  const bool about = std::any_of(shot.begin(), shot.end(), [&](const Actor& a) { return a.object == speaker->object; });
  if (!about) return troubles;
  const SceneFigure* figure = FigureOf(figures, speaker->object, false);
  const std::string who = "object " + std::to_string(speaker->object);
  if (figure == nullptr) {
    // Hidden where the point of view's eye stands, the speaker is the eye.
    if (!Among(talk.hiddenEyes, place)) note(who, "not drawn");
    return troubles;
  }
  note(who + "'s face", FaceTrouble(picture, *figure, figures));
  if (Among(talk.handsShown, place)) note(who + "'s", HandsTrouble(picture, *figure, figures));
  if (Among(talk.facingShots, place) && !FacesTheEye(picture, *figure)) {
    note(who, "turns the face away from the point of view's eye");
  }
  return troubles;
}

// The scene walked into and read to its end; what its pages showed wrong.
std::vector<std::string> FaceTroubles(const TalkingScene& talk, vorn_test::HeadlessGame::Options options = {}) {
  const Scene& scene = talk.scene;
  vorn_test::HeadlessGame game(std::move(options));
  script_kit::FilingLog log;
  std::string why;
  if (!WalkIntoTheScene(game, log, scene, scene.entries.at(0), why)) return {why + "\n" + game.Log()};
  const std::vector<Place> places = CameraPlaces(log);
  if (places.size() != scene.shots.size()) return {"the script filed " + std::to_string(places.size()) + " places"};
  std::vector<std::string> troubles;
  size_t place = 0;
  int page = 0, waited = 0;
  bool pressed = false;
  for (int frame = 0; frame < SceneCap && vorn_test::Route::MapNow() == scene.map; ++frame) {
    const bool mark = GetMessageWindow()->pageMarkShown;
    bool press = false;
    if (mark && !pressed) {
      const size_t now = PlaceNow(places, place);
      if (now < places.size() || ++waited > RestCap) {
        if (now == places.size()) {
          troubles.push_back(std::string(scene.script) + " page " + std::to_string(page) + ": the camera never rests");
        } else {
          place = now;
          const std::string where = std::string(scene.script) + " page " + std::to_string(page) + ", camera place " +
                                    std::to_string(place);
          for (const std::string& trouble : PageTroubles(talk, place, where)) troubles.push_back(trouble);
        }
        press = true;
        waited = 0;
        ++page;
      }
    }
    game.HoldButtons(press ? Confirm : 0);
    pressed = press || (pressed && mark);
    game.Step();
  }
  game.HoldButtons(0);
  if (vorn_test::Route::MapNow() == scene.map) troubles.push_back(std::string(scene.script) + " did not end");
  if (page == 0) troubles.push_back(std::string(scene.script) + " showed no page");
  if (game.Close() != 0) troubles.push_back("the game did not close");
  return troubles;
}

std::vector<TalkingScene> TalkingScenes() {
  const std::vector<Speaker> dreamers = {{"ミルドーレ", 50001, NoActor}, {"シージャ", 50002, NoActor}, {"カル", 50003, NoActor}};
  // The first dream's pendant shot (C2) is the hidden ミルドーレ's view of
  // シージャ, turned to him, nothing over her hands where the picture holds
  // them; the second dream's rows C1 to C4 look from where he stands hidden,
  // at the brother and the sister as they turn to each other.
  return {{TheFirstDream(), dreamers, {2}, {2}, {2}, false},
          {TheSecondDream(), dreamers, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, false},
          {ThePlea(),
           {{"ミルドーレ", Hero, TEventActor::LeftSide}, {"【雷鳴剣】のラーショ", 50001, TEventActor::RightSide}},
           {},
           {},
           {},
           true}};
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(SceneFraming, TheDreamsAndThePleaShowEachSpeakersFaceOnTheirLines) {
  for (const TalkingScene& talk : TalkingScenes()) {
    const std::vector<std::string> troubles = FaceTroubles(talk);
    EXPECT_TRUE(troubles.empty()) << Lines(troubles);
  }
}

// Where the sample first laid them: the first dream's シージャ turned from
// the pendant shot's eye, close under the name plate; the second dream's
// カル arriving between the opening shot's eye and his sister; the hero of
// the plea so near the low eye that his head stood above the picture. The
// maps are written again from their lines as they stood, in the game's
// patch archive; the check must say so of each.
struct FormerPlaces {
  TalkingScene talk;
  const char* placements;
  const char* events;
  std::vector<std::string> troubles;  // what the check must find, each in one of its lines
};

vorn_test::HeadlessGame::Options WithTheMapAsItWas(const FormerPlaces& former) {
  vorn_tools::ManifestEntry entry;
  for (const vorn_tools::ManifestContainer& container : vorn_tools::LoadManifest(VORN_SAMPLE_MANIFEST).containers) {
    for (const vorn_tools::ManifestEntry& e : container.entries) {
      if (e.kind == "map" && e.name == former.talk.scene.map) entry = e;
    }
  }
  if (entry.name.empty()) {
    throw std::runtime_error(std::string("no map ") + former.talk.scene.map + " in " + VORN_SAMPLE_MANIFEST);
  }
  entry.options["placements"] = former.placements;
  entry.options["events"] = former.events;
  vorn_test::HeadlessGame::Options options;
  options.prepare = [entry](const std::filesystem::path& folder) {
    vorn_tools::CrfsWriter archive;
    archive.AddFile(entry.name, vorn_tools::MakeMapFile(entry));
    archive.WriteFile(folder / "cr" / script_kit::PatchArchive);
  };
  return options;
}

TEST(SceneFraming, FindsTheHiddenFacesWhereTheSampleFirstLaidTheDreamsAndThePlea) {
  const std::vector<TalkingScene> talks = TalkingScenes();
  const FormerPlaces cases[] = {
      {talks[0], "0:9,0,-17:0,0,-1;1:5.1,0,-21.3:-0.7,0,-0.7;2:4,0,-22.3:0.7,0,0.7",
       "50001:story.pev:1:7.6,0,-19.2:-0.68,0,-0.73;50002:story.pev:2:4,0,-22.3:0,0,-1;60:story.pev:10:9,0,-17",
       {"object 50002's face under the name plate", "object 50002 turns the face away"}},
      {talks[1], "0:10,0,-17:0,0,-1;2:5.4,0,-22.2:-1,0,0.1;3:3.8,0,-21.5:0.2,0,1",
       "50001:story.pev:1:3.3,0,-22.6:0.5,0,0.85;50002:story.pev:2:3.8,0,-21.5:-0.3,0,-0.95;"
       "50003:story.pev:3:9.5,0,-20:-0.9,0,-0.4;60:story.pev:11:10,0,-17",
       {"object 50002's face behind object 50003's head"}},
      {talks[2], "0:86.5,0,-129:0,0,-1", "50001:tower.pev:8:87.7,0,-132.3:0.34,0,-0.94;60:tower.pev:33:86.5,0,-129",
       {"object 0 the top of the head outside the picture"}},
  };
  for (const FormerPlaces& former : cases) {
    SCOPED_TRACE(former.talk.scene.map);
    const std::string troubles = Lines(FaceTroubles(former.talk, WithTheMapAsItWas(former)));
    for (const std::string& trouble : former.troubles) {
      EXPECT_NE(troubles.find(trouble), std::string::npos) << trouble << " in\n" << troubles;
    }
  }
}

}  // namespace
