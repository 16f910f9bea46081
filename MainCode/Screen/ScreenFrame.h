// The frame of a front-end screen's draw: when the device can draw this frame,
// clear target and depth to black (depth 1.0, stencil 0), begin the scene and
// let the render modes draw their queues; the screen then queues its sprites
// and ends the frame, which flushes them, ends the scene and presents.
#pragma once

#include <cstdint>

// False when nothing is to be drawn this frame (a lost or just restored
// device, or a scene that cannot begin); then EndScreenFrame is not called.
bool BeginScreenFrame();
void EndScreenFrame();

namespace vornSDK::DX8 {
class CCamera;
}

// What every front-end screen sets up once: the device's fog off (colour 0,
// start 20, end 30) and a camera with near 0.1, far 20, the field of view and
// the back buffer's aspect, viewing from the identity. Nothing of the screens
// is drawn through it.
void SetUpScreenCamera(vornSDK::DX8::CCamera& camera, float fieldOfView = 45.0f);

// An alpha fraction (0 to 1) as a sprite's alpha byte, truncated.
inline uint32_t AlphaByte(float fraction) { return static_cast<uint32_t>(fraction * 255.0f); }
