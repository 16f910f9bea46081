// Reads back a mesh file (.msh) as msh_writer.h lays it out: plain meshes
// and animated ones with their frame names. The checks read the meshes the
// build writes (or a raw file a manifest names) through it.
#pragma once

#include <stdexcept>
#include <string>

#include "formats/byte_buffer.h"
#include "formats/msh_writer.h"

namespace vorn_tools {

// Throws std::runtime_error naming what is short or wrong.
MshMesh ReadMsh(const Bytes& bytes);

}  // namespace vorn_tools
