// The frame of a front-end screen's draw: when the device can draw this frame,
// clear target and depth to black (depth 1.0, stencil 0), begin the scene and
// let the render modes draw their queues; the screen then queues its sprites
// and ends the frame, which flushes them, ends the scene and presents.
#pragma once

// False when nothing is to be drawn this frame (a lost or just restored
// device, or a scene that cannot begin); then EndScreenFrame is not called.
bool BeginScreenFrame();
void EndScreenFrame();
