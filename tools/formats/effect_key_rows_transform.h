// Key rows of the turning, random-move, ground-collision and scale keys of the
// effect file, laid out as their keys read them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/effect_mta_writer.h"

namespace vorn_tools {

// A frame listed in a flag row with its flag byte (only 1 counts).
using FlagRecords = std::vector<std::pair<uint16_t, uint8_t>>;

// A row of one byte column: "SetRotationAxisFromX/Y/Z", "RandMatrix",
// "RandRotationAxis" (flag form), the polygon flag keys, "PolyPointMove",
// "StepAnimation".
MtaRow MakeByteRow(const std::string& keyword, const FlagRecords& records);

// "Rotation", "RotationDirection": one value type, no keys.
MtaRow MakeTurnRow(const std::string& keyword);
// "SetRotationAngle": degrees.
MtaRow MakeSetRotationAngleRow(const FloatRecords<1>& records);
// "RandRotationAngle": a, b, step in degrees.
MtaRow MakeRandRotationAngleRow(const FloatRecords<3>& records);
// "SetRotationAxis", "SetLocalRotationAxis", "Scale", "AddWorldPolyMoveVector":
// use MakeVectorRow. Vector ranges ax, ay, az, bx, by, bz, step:
// "RandRotationAxis" (range form), "RandLocalRotationAxis", "RandMoveVector"
// (range form), "RandLocalMoveVector", "RandScale".
MtaRow MakeVectorRangeRow(const std::string& keyword, const FloatRecords<7>& records);
// One speed: "RandMoveVector", "RandMoveVectorPlane" (speed forms).
MtaRow MakeSpeedRow(const std::string& keyword, const FloatRecords<1>& records);
// "RandMoveVectorPlane" range form: min, max, step.
MtaRow MakeSpeedRangeRow(const FloatRecords<3>& records);
// "AddRandMoveVector": dirMin xyz, dirMax xyz, dirStep, lenMin, lenMax, lenStep.
MtaRow MakeAddRandMoveVectorRow(const FloatRecords<10>& records);
// "RandGroundCollisionMoveVector" / "RandGCMoveVector": spread, step (degrees).
MtaRow MakeRandGroundCollisionMoveVectorRow(const std::string& keyword, const FloatRecords<2>& records);
// "GroundCollision": the contact definition and the height, one entry.
MtaRow MakeGroundCollisionRow(uint32_t definitionId, float height);
// "SetOrientation": forward xyz, up xyz.
MtaRow MakeSetOrientationRow(const FloatRecords<6>& records);

}  // namespace vorn_tools
