// Hand-made files that once broke the readers, built with the writers. The
// regression tests, the benchmark of what they cost and the fuzz seeds share
// them.
#pragma once

#include <cstdint>

#include "formats/byte_buffer.h"

namespace vorn_tools {

// An effect file of one definition (id 1, kind "null") of 65,535 frames whose
// "SetRotationAngle" row keys frames 0 and 65,534 (0 and 65,534 degrees).
Bytes LongTrackEffectFile();

// An animation list that gives the numbers 0 to count - 1 one motion "Walk",
// keyed at frames 0 ("P0") and 65,535 ("P1").
Bytes SharedMotionAni(uint16_t count);

// An animation list of `count` distinct motions "M0", "M1", ..., each keyed
// at frames 0 ("P0") and 65,535 ("P1").
Bytes LongMotionsAni(uint16_t count);

// One zlib stream of `bytes` zeros (a whole number of MiB), about a
// thousandth of that stored.
Bytes ZerosZlibStream(uint64_t bytes);

// A RIFF WAVE file (16-bit mono, 22,050 Hz) of `sampleBytes` bytes of
// samples, cut in the middle of its data chunk.
Bytes CutWaveFile(uint32_t sampleBytes);

// A texture pack of one entry "a" (type 1) that declares 65,536 x 65,536
// pixels and ends after its size: no palette, no planes.
Bytes OversizedTexturePack();

}  // namespace vorn_tools
