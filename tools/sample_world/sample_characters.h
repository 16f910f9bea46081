// The sample game's character models and effect definitions, each made from
// one manifest entry's options:
//
//   model <name.tob|name.msh> [poses=1-16] [texture=pack.ptx/image]
//       a part mesh of that many poses (a quad leaning further each pose;
//       one pose makes a plain mesh)
//   motions <name.ani> frames=F[,F...] [count=N] [poses=2]
//           [keys="motion:Kind:frame:value;..."] [hits=<space>]
//       a motion list of N motions (default: one per frame count), their frame
//       counts taken from the list in turn, with the timed key rows given
//       (value "1,2" for lists, "x,y,z" a translation, "flag,length" a no-hit
//       window); with hits= (the hero's motions) every AddHit number n of
//       motion m names the row m x 256 + n of that space (numbers from 128
//       on, the ring's: the six rows n + 1 to n + 6, one per element). A
//       monster's motions name no space: the game keys their hits by the
//       monster that plays them, so each monster of EnemyStatus.tbl is
//       checked for the row of each key, whatever its number (the
//       cross-reference check)
//   cloth <name.exm> [nodes=8] [poses=2]
//       a cloth model of part nodes 0 to nodes - 1
//   effect <file.mta>/<id> [name=] [frames=30]
//       one effect definition of the effect file (all definitions of a file
//       in one file, in manifest order); an object without a model
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/effect_mta_writer.h"
#include "sample_world/figure_kit.h"
#include "sample_world/sample_manifest.h"

namespace vorn_tools {

// Refuses options and values the entry's kind does not take.
void CheckCharacterOptions(const ManifestEntry& entry);

Bytes MakeModelEntry(const ManifestEntry& entry);
// Whether a figure model entry is drawn from the cells of its texture
// (palette=yes: a faced figure dressed by each record's own fill=figure
// picture); a value other than yes or no throws naming the entry.
bool DrawsFromPalette(const ManifestEntry& entry);
Bytes MakeMotionsEntry(const ManifestEntry& entry);
// One timed key of a motions entry's keys=, on one frame: its motion, its
// kind ("Translation", "AddHit", ...), the frame and its value as written.
struct MotionKey {
  uint16_t motion = 0;
  std::string kind;
  uint16_t frame = 0;
  std::string value;
};
// The keys of a motions entry's keys="motion:Kind:frame:value;...", a key
// given for a range of frames first-last once for each of them; an item of
// another shape throws naming the entry.
std::vector<MotionKey> MotionKeys(const ManifestEntry& entry);
// Whose motions a motions entry holds: the rows its AddHit keys ask for
// follow the owner's rule.
enum class HitKeyOwner {
  // motion x 256 + hit; hits of 128 and up are the ring's, asked for with the
  // hero's attack element added (hit + 1 ... hit + 6).
  Hero,
  // monster x 65536 + (motion, low 8 bits) x 256 + hit, whatever the hit.
  Monster,
};
// The hit rows a motions entry's AddHit keys name for their owner (monster is
// the monster number of a monster's motions).
std::vector<uint32_t> MotionHitKeys(const ManifestEntry& entry, HitKeyOwner owner, uint32_t monster = 0);
Bytes MakeClothEntry(const ManifestEntry& entry);
// The definition of an effect entry; its id is the part after the slash.
EffectTable MakeEffectDefinition(const ManifestEntry& entry);
// The effects an effect entry's "AddSceneEffect" keys play (the check asks
// that each exists).
std::vector<uint32_t> EffectKeySpawns(const ManifestEntry& entry);

}  // namespace vorn_tools
