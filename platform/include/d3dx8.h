// D3DX 8: the utility library over Direct3D 8 (maths, meshes, textures, core).
#pragma once

#include "d3d8.h"

#define D3DX_DEFAULT 0xFFFFFFFFu

#include "d3dx8math.h"
#include "d3dx8core.h"
#include "d3dx8mesh.h"
#include "d3dx8tex.h"
