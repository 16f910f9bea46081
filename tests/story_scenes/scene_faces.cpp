/*
 * Works out whether a character's face and hands can be seen in the current frame, and says in
 * words what is in the way; an empty text means nothing was found. PictureNow takes the camera's
 * matrices and the state of the message window, and DrawnFigures takes the places of the field
 * objects and actors being shown. The checks then project balls around head and hands into pixels
 * and compare them with the picture's edges, the window and the other figures. Picture and figures
 * have to be taken in the same frame, since both copy live state.
 */
#include "scene_faces.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventActor.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornExtensionFrame.h"

namespace story_test {

namespace {

// The figures' proportions at full size (the sample's humanoid build).
constexpr float FullHeight = 1.62f;  // the head's middle above the soles
// The face that must stay visible is a smaller ball than the head that can hide another, so hair
// or an ear may be covered without a complaint. All sizes are for scale 1 and are multiplied by
// the figure's scale.
constexpr float FaceRadius = 0.1f, HeadRadius = 0.17f, BodyHalfWidth = 0.3f, NeckDrop = 0.2f;
constexpr float HandRadius = 0.05f;
// Node numbers in the model's extension frame; TakeNodes stores the right hand as hands[0] and the
// left as hands[1].
constexpr uint32_t RightHandNode = 0, LeftHandNode = 1;
// A figure counts as in front of a face when it is this much nearer the eye.
constexpr float InFront = 0.05f;
constexpr float FacingCosine = 0.866f;  // 30 degrees

// These matrices work on row vectors, so the position is in the fourth row.
D3DXVECTOR3 Translation(const D3DXMATRIX& m) { return {m._41, m._42, m._43}; }
D3DXVECTOR3 WorldPosition(const vornSDK::DX8::CFrame& frame) { return Translation(*frame.GetWorldMatrix()); }
// A rotation leaves the first row at length 1, so its length is the scale, provided the scaling is
// the same on all axes.
float RowLength(const D3DXMATRIX& m) { return std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13); }

std::string Number(float value) {
  std::ostringstream out;
  out.precision(0);
  out << std::fixed << value;
  return out.str();
}

// The head and the hands from the cloth model's nodes, else the head above
// the feet at the figure's height and the hands beside the waist.
void TakeNodes(const vornSDK::DX8::CExtensionFrame* nodes, SceneFigure& figure) {
  const vornSDK::DX8::CFrame* head = nodes != nullptr ? nodes->GetFrame(TEventActor::FaceNode) : nullptr;
  // Feet and scale must be set before this call. Without a head node, a figure at scale 0.5 gets
  // its head 0.81 above its feet.
  figure.head = head != nullptr ? WorldPosition(*head) : figure.feet + D3DXVECTOR3(0, FullHeight * figure.scale, 0);
  const uint32_t handNodes[2] = {RightHandNode, LeftHandNode};
  for (int i = 0; i < 2; ++i) {
    const vornSDK::DX8::CFrame* hand = nodes != nullptr ? nodes->GetFrame(handNodes[i]) : nullptr;
    figure.hands[i] = hand != nullptr ? WorldPosition(*hand) : (figure.head + figure.feet) * 0.5f;
  }
}

// The radius stays 0 for a point behind the eye, so callers ask centre.InFront() before they use
// the disc.
struct Disc {
  vorn_test::PictureSight centre;
  float radius = 0;  // pixels
};

// A ball of the radius about the point, as the picture shows it: its middle,
// and its radius at its depth (the projection's scale over the depth).
Disc DiscOf(const ScenePicture& picture, const D3DXVECTOR3& at, float radius) {
  Disc disc;
  disc.centre = vorn_test::SightOf(picture.viewProjection, at);
  // Only a point in front has a depth to divide by. With 600 pixels at unit depth, a radius of 0.1
  // at depth 3 becomes 20 pixels.
  if (disc.centre.InFront()) disc.radius = radius * picture.pixelsAtUnitDepth / disc.centre.depth;
  return disc;
}

// Clamping the centre to the rectangle gives its nearest point. With edges at 100 and 200, a
// centre at x 210 level with the rectangle is 10 away, so a radius of 15 overlaps; a disc that
// just touches does not.
bool Overlaps(const Disc& disc, float x0, float y0, float x1, float y1) {
  const float x = std::clamp(disc.centre.x, x0, x1), y = std::clamp(disc.centre.y, y0, y1);
  return std::hypot(disc.centre.x - x, disc.centre.y - y) < disc.radius;
}

// The clamp keeps the nearest point on the segment: for (0,0) to (10,0) and the point (13,4), t
// falls from 1.3 to 1 and the distance is 5. A segment of no length is measured from its first
// point.
float DistanceToSegment(float x, float y, const vorn_test::PictureSight& a, const vorn_test::PictureSight& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length2 = dx * dx + dy * dy;
  const float t = length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

std::string At(const Disc& disc) { return " (at " + Number(disc.centre.x) + ", " + Number(disc.centre.y) + ")"; }

// What keeps a disc of the figure (its face or a hand) from being seen.
std::string DiscTrouble(const ScenePicture& picture, const SceneFigure& figure, const D3DXVECTOR3& at, float radius,
                        const std::vector<SceneFigure>& figures) {
  // The tests run from the eye outwards to the other figures and the first trouble found is
  // returned, so the text names one cause even where several apply.
  const Disc disc = DiscOf(picture, at, radius * figure.scale);
  if (!disc.centre.InFront()) return "behind the eye";
  const float r = disc.radius;
  const vorn_test::PictureSight& c = disc.centre;
  // The whole disc has to lie inside, not just its middle.
  if (c.x - r < 0 || c.x + r > vorn_test::PictureWidth || c.y - r < 0 || c.y + r > vorn_test::PictureHeight) {
    return "outside the picture" + At(disc);
  }
  TMessageWindow& window = *GetMessageWindow();
  if (picture.plate &&
      Overlaps(disc, TMessageWindow::PlateX, TMessageWindow::PlateY,
               TMessageWindow::PlateX + static_cast<float>(window.namePlate.texture.GetWidth()),
               TMessageWindow::PlateY + static_cast<float>(window.namePlate.texture.GetHeight()))) {
    return "under the name plate" + At(disc);
  }
  if (picture.window &&
      Overlaps(disc, TMessageWindow::FrameX, TMessageWindow::FrameY,
               TMessageWindow::FrameX + static_cast<float>(window.windowFrame.texture.GetWidth()),
               TMessageWindow::FrameY + static_cast<float>(window.windowFrame.texture.GetHeight()))) {
    return "under the message window" + At(disc);
  }
  for (const SceneFigure& other : figures) {
    // The name tells figures apart here, so a figure is never reported as hiding itself.
    if (other.name == figure.name) continue;
    // The actors are drawn over the finished field, whatever its depth.
    if (figure.actor && !other.actor) continue;
    const Disc head = DiscOf(picture, other.head, HeadRadius * other.scale);
    if (!head.centre.InFront()) continue;
    // Depth decides only between two of a kind. For a face at depth 5, a head at 4.97 is not in
    // front but one at 4.9 is. An actor counts against a field object at any depth, because it is
    // drawn later.
    if (figure.actor == other.actor && head.centre.depth > c.depth - InFront) continue;
    if (std::hypot(head.centre.x - c.x, head.centre.y - c.y) < head.radius + r) {
      return "behind " + other.name + "'s head" + At(disc);
    }
    // The neck lies 0.2 of 1.62 of the way from head to feet, which keeps the drop in proportion
    // to the figure's scale.
    const D3DXVECTOR3 neck = other.head + (other.feet - other.head) * (NeckDrop / FullHeight);
    const Disc shoulders = DiscOf(picture, neck, BodyHalfWidth * other.scale);
    const vorn_test::PictureSight feet = vorn_test::SightOf(picture.viewProjection, other.feet);
      // The body is taken as a band from shoulders to feet, as wide all the way down as the
      // shoulders appear.
      if (DistanceToSegment(c.x, c.y, shoulders.centre, feet) < shoulders.radius + r) {
      return "behind " + other.name + "'s body" + At(disc);
    }
  }
  return "";
}

}  // namespace

// Field objects come first, then actors. An object without a character, not visible or with its
// model out of the scene is left out, so it can neither be judged nor hide another.
std::vector<SceneFigure> DrawnFigures() {
  std::vector<SceneFigure> figures;
  TEventManager& events = *GetEventManager();
  for (const auto& [number, object] : events.GetEventObjects()) {
    TCharacter* character = object->GetCharacter();
    if (character == nullptr || !object->IsVisible() || !character->GetModel().IsInScene()) continue;
    const TCharacterModel& model = character->GetModel();
    SceneFigure figure;
    figure.name = "object " + std::to_string(number);
    figure.object = number;
    figure.feet = WorldPosition(*object->GetFrame());
    const vornSDK::DX8::CFrame* visual = object->GetVisualNode();
    // The object's own visual node is preferred, then the model's; with neither, the figure counts
    // as full size.
    if (visual == nullptr) visual = model.GetVisualNode().get();
    figure.scale = visual != nullptr ? RowLength(*visual->GetWorldMatrix()) : 1.0f;
    TakeNodes(model.GetExtensionFrame().get(), figure);
    const D3DXVECTOR3 direction = character->GetDirection();
    // The height is dropped, since FacesTheEye compares directions on the ground only.
    figure.facing = D3DXVECTOR3(direction.x, 0, direction.z);
    figures.push_back(figure);
  }
  for (const auto& actor : events.GetActors()) {
    SceneFigure figure;
    figure.side = actor->GetSide();
    figure.name = "actor " + std::to_string(figure.side);
    figure.actor = true;
    figure.feet = WorldPosition(*actor->GetBody());
    figure.scale = RowLength(*actor->GetVisual()->GetWorldMatrix());
    TakeNodes(actor->GetFrameSet().get(), figure);
    figures.push_back(figure);
  }
  return figures;
}

ScenePicture PictureNow() {
  ScenePicture picture;
  vornSDK::DX8::CCamera& view = *GetCurrentCamera()->GetViewCamera();
  // The view has to be brought up to the eye node's present place before its matrices are read, or
  // they could belong to an earlier frame.
  view.Update(*GetCameraEyeNode());
  picture.viewProjection = view.GetViewProjectionMatrix();
  picture.eye = WorldPosition(*GetCameraEyeNode());
  // _22 is the projection's vertical scale, and half the picture's height turns it into pixels: a
  // _22 of 2 in a picture 480 high gives 480 pixels for one unit at depth 1.
  picture.pixelsAtUnitDepth = view.GetProjectionMatrix()._22 * vorn_test::PictureHeight / 2;
  const TMessageWindow& window = *GetMessageWindow();
  // Even a faint plate counts as covering, but one without a speaker's name does not.
  picture.plate = window.namePlateOpacity > 0 && !window.speakerName.empty();
  picture.window = window.windowOpacity > 0;
  return picture;
}

std::string FaceTrouble(const ScenePicture& picture, const SceneFigure& figure,
                        const std::vector<SceneFigure>& figures) {
  return DiscTrouble(picture, figure, figure.head, FaceRadius, figures);
}

// Returns the first hand's trouble. A hand whose middle is in the picture but whose edge crosses
// the border is still reported by DiscTrouble.
std::string HandsTrouble(const ScenePicture& picture, const SceneFigure& figure,
                         const std::vector<SceneFigure>& figures) {
  for (const D3DXVECTOR3& hand : figure.hands) {
    // A close view leaves the hands below the picture, where nothing lies over them.
    if (!vorn_test::SightOf(picture.viewProjection, hand).InThePicture()) continue;
    const std::string trouble = DiscTrouble(picture, figure, hand, HandRadius, figures);
    if (!trouble.empty()) return "a hand " + trouble;
  }
  return "";
}

// Asks only whether the picture is framed wide enough, not whether something covers the figure.
// The hands stand for the waist, and the top of the head is one head radius above its middle.
std::string HeadToWaistTrouble(const ScenePicture& picture, const SceneFigure& figure) {
  if (!vorn_test::SightOf(picture.viewProjection, figure.head + D3DXVECTOR3(0, HeadRadius * figure.scale, 0))
           .InThePicture()) {
    return "the top of the head outside the picture";
  }
  for (const D3DXVECTOR3& hand : figure.hands) {
    if (!vorn_test::SightOf(picture.viewProjection, hand).InThePicture()) return "the waist outside the picture";
  }
  return "";
}

bool FacesTheEye(const ScenePicture& picture, const SceneFigure& figure) {
  const D3DXVECTOR3 toEye(picture.eye.x - figure.head.x, 0, picture.eye.z - figure.head.z);
  const float lengths = std::hypot(toEye.x, toEye.z) * std::hypot(figure.facing.x, figure.facing.z);
  // Testing the lengths first avoids a division by zero: a figure without a direction, or right
  // under the eye, does not face it. With the eye towards (0,-4), a facing of (1,-2) gives 0.89
  // and passes, while (1,-1) gives 0.71 and fails.
  return lengths > 0 && (toEye.x * figure.facing.x + toEye.z * figure.facing.z) / lengths > FacingCosine;
}

}  // namespace story_test
