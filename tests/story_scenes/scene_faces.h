// The faces a scene's shot is about, measured as the picture shows them. A
// person of a scene is a figure drawn in it: an event object with a
// character (the hero when his model is in the scene) or an event actor. Of
// each the cloth model's nodes give the head's middle (node 6) and the hands
// (nodes 0 and 1) as the pose has them now; the record's scale gives the
// figure's size. A face is the front of that head, a disc of a tenth of a
// unit at full size (the eyes and the mouth); a body in front of it is the
// other figure's head (0.17) and, below the neck, its shoulders and arms
// (0.3 either side of its middle) down to its feet.
#pragma once

#include <d3dx8.h>

#include <string>
#include <vector>

#include "support/picture_sight.h"

namespace story_test {

struct SceneFigure {
  std::string name;  // "object 50002", "actor 1"
  uint32_t object = 0;
  bool actor = false;
  uint8_t side = 0;  // an actor's
  float scale = 1;
  D3DXVECTOR3 head{0, 0, 0};
  D3DXVECTOR3 hands[2]{};
  D3DXVECTOR3 feet{0, 0, 0};
  D3DXVECTOR3 facing{0, 0, 0};  // on the floor; zero for an actor
};

// Every figure drawn now: the visible event objects whose character's model
// is in the scene, then the actors.
std::vector<SceneFigure> DrawnFigures();

// The picture as the event camera shows it now, and what of the message
// window lies over it.
struct ScenePicture {
  D3DXMATRIX viewProjection;
  D3DXVECTOR3 eye{0, 0, 0};
  float pixelsAtUnitDepth = 0;  // how many pixels a unit spans a unit from the eye
  bool plate = false, window = false;
};
ScenePicture PictureNow();

// What keeps the figure's face from being seen in the picture, "" when
// nothing: outside the picture, under the name plate or the message window
// (where they show), or behind the head or body of another figure nearer the
// eye.
std::string FaceTrouble(const ScenePicture& picture, const SceneFigure& figure,
                        const std::vector<SceneFigure>& figures);
// The same for the figure's hands that fall inside the picture (a hand is a
// disc of 0.05): none under the plate or the window or behind a figure.
std::string HandsTrouble(const ScenePicture& picture, const SceneFigure& figure,
                         const std::vector<SceneFigure>& figures);
// "" when the head and both hands (the waist's height) fall inside the
// picture.
std::string HeadToWaistTrouble(const ScenePicture& picture, const SceneFigure& figure);
// Whether the figure's face is turned to the eye: within 30 degrees of it, so
// that the face is seen from the front, both eyes and the mouth (further
// round the far eye slips behind the head's curve and the face turns to a
// profile).
bool FacesTheEye(const ScenePicture& picture, const SceneFigure& figure);

}  // namespace story_test
