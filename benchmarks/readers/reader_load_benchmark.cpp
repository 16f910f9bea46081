// CPU time of one load. The sample game's own effect file and animation lists
// (from its main archive, decoded once beforehand); representative data: an
// effect file of 120 definitions (30 to 180 frames, five to eight key rows
// each) and a character's animation list (60 motions of 8 keys over 20 to 200
// frames). Hostile files: each must cost under 10 ms, however much it claims.
#include <benchmark/benchmark.h>
#include <platform/dsound_testing.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/vornCompress.h"
#include "Common/vornMemoryStream.h"
#include "Common/vornSaveBlock.h"
#include "Utility/vornCRFileSystem.h"
#include "dx/dx8_3d/vornMeshAnimation.h"
#include "dx/dx8_3d/vornMeshFile.h"
#include "dx/dx8_sound/vornDSound8.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectManager.h"
#include "formats/ani_writer.h"
#include "formats/crfs_writer.h"
#include "formats/effect_key_rows_transform.h"
#include "formats/effect_mta_writer.h"
#include "formats/hostile_files.h"
#include "formats/save_block_writer.h"

namespace {

using namespace vorn_tools;
using vornSDK::Common::CMemoryStream;
using vornSDK::DX8::CMeshAnimation;
using vornSDK::DX8::PoseNameTable;

// Copies the bytes into a buffer of the stream's own, so each caller gets a fresh stream from the
// start and the source bytes can be loaded again on the next pass.
CMemoryStream StreamOver(const Bytes& bytes) {
  auto buffer = vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(bytes.size()));
  std::memcpy(buffer.get(), bytes.data(), bytes.size());
  return CMemoryStream(buffer, GENERIC_READ, CMemoryStream::GrowFixed);
}

// The 120 ids give 120 different frame counts, because 151 is prime and 37 is not a multiple of
// it. Id 1 has 30 + 37 = 67 frames, so its middle key is at 33 and its last at 66.
Bytes RepresentativeEffectFile() {
  std::vector<EffectTable> tables;
  for (uint32_t id = 1; id <= 120; ++id) {
    const uint16_t frames = static_cast<uint16_t>(30 + (id * 37) % 151);
    // Frames count from 0, so the last key sits one below the frame count.
    const uint16_t last = frames - 1;
    const uint16_t middle = frames / 2;
    EffectTable table{id, "fx" + std::to_string(id), frames, {MakeObjectNameRow({{0, "null"}, {1, "1.0"}})}};
    table.rows.push_back(MakeVectorRow("MoveVector", {{0, {0.1f, 0, 0}}}));
    table.rows.push_back(MakeVectorRow("AddMoveVector", {{0, {0, 0.01f, 0}}, {middle, {0, 0, 0}}, {last, {0, -0.01f, 0}}}));
    table.rows.push_back(MakeSetRotationAngleRow({{0, {0}}, {middle, {90}}, {last, {360}}}));
    table.rows.push_back(MakeTurnRow("Rotation"));
    table.rows.push_back(MakeMoveRow());
    // These three rows vary the row count: id 1 gets none of them and keeps five key rows beside
    // the object name, id 12 gets all three and has eight.
    if (id % 2 == 0) table.rows.push_back(MakeVectorRow("Scale", {{0, {1, 1, 1}}, {last, {2, 2, 2}}}));
    if (id % 3 == 0) table.rows.push_back(MakeVectorRow("Translation", {{0, {0, 0, 0}}, {last, {0, 4, 0}}}));
    if (id % 4 == 0) table.rows.push_back(MakeVector4Row("AddMovePoint", {{0, {0, 10, 0, 0.01f}}, {last, {0, 10, 0, 0.02f}}}));
    tables.push_back(std::move(table));
  }
  return WriteEffectMta(tables).bytes;
}

// Maps "P0" to "P(count-1)" to their own numbers. The count has to cover the pose names used by
// the animation file it is paired with.
PoseNameTable Poses(uint32_t count) {
  PoseNameTable poses;
  for (uint32_t p = 0; p < count; ++p) poses.emplace("P" + std::to_string(p), p);
  return poses;
}

Bytes RepresentativeAni() {
  std::vector<AniMotion> motions;
  for (uint16_t m = 0; m < 60; ++m) {
    const uint16_t length = static_cast<uint16_t>(20 + (m * 53) % 181);
    AniMotion motion{m, "motion" + std::to_string(m), {}, {}};
    // Multiplying before dividing spreads the eight keys from frame 0 to the length itself: motion
    // 1 is 73 frames long and has keys at 0, 10, 20, 31, 41, 52, 62 and 73. The shortest length is
    // 20, so no two keys share a frame. Pose names wrap at 64: motion 59 uses P59 to P63, then P0
    // to P2.
    for (uint16_t k = 0; k < 8; ++k) {
      motion.keys.emplace_back(static_cast<uint16_t>(length * k / 7), "P" + std::to_string((m + k) % 64));
    }
    motions.push_back(std::move(motion));
  }
  return WriteAni(motions);
}

// Copying the bytes and destroying the manager fall inside the timed loop too. Whether the file
// was accepted is not looked at, so the same loop serves good and hostile files.
void LoadEffects(benchmark::State& state, const Bytes& file) {
  for (auto _ : state) {
    CMemoryStream stream = StreamOver(file);
    vornEffect::CEffectManager manager;
    manager.Load(stream);
    benchmark::DoNotOptimize(manager.GetDefinitionCount());
  }
}

void LoadAnimation(benchmark::State& state, const Bytes& file, uint32_t poses) {
  // Built before the loop, so the table's cost stays out of the figure.
  const PoseNameTable names = Poses(poses);
  for (auto _ : state) {
    CMemoryStream stream = StreamOver(file);
    CMeshAnimation animation(stream, names);
    benchmark::DoNotOptimize(animation.GetMotionCount());
  }
}

// The decoded bytes of an entry of the sample game's main archive.
Bytes SampleEntry(vornSDK::Utility::CRFileSystem& archive, const std::string& name) {
  auto stream = archive.OpenFile(name);
  // An entry that cannot be opened gives empty bytes, which the sample benchmarks take as the sign
  // to skip.
  Bytes bytes(stream ? stream->GetSize() : 0);
  if (!bytes.empty()) stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

struct SampleFiles {
  Bytes effects;
  std::vector<Bytes> animations;
  PoseNameTable poses;  // the frame names of every animated mesh of the archive
};

// Filled once, on the first call. The benchmarks make that call in their emptiness check ahead of
// the loop, so decoding the archive is not timed. If the archive does not open, all members stay
// empty.
const SampleFiles& Sample() {
  static const SampleFiles files = [] {
    SampleFiles out;
    vornSDK::Utility::CRFileSystem archive;
    if (!archive.Open(std::string(VORN_SAMPLE_GAME_DIR) + "/main/cr/main.cr")) return out;
    out.effects = SampleEntry(archive, "effect.mta");
    for (const auto& [extension, group] : archive.GetIndex()) {
      for (const auto& [name, entry] : group) {
        // The index groups names by extension and holds them without it, so the full name is put
        // together again here.
        if (extension == ".ani") out.animations.push_back(SampleEntry(archive, name + extension));
        if (extension != ".msh") continue;
        CMemoryStream stream = StreamOver(SampleEntry(archive, name + extension));
        vornSDK::DX8::CMeshFileReader reader(stream, false);
        try {
          // Only the head is read, as the frame names are all that is wanted. A mesh whose head
          // throws is passed over and the others still add their names.
          reader.ReadHead();
        } catch (const std::exception&) {
          continue;
        }
        if (!reader.GetFrameNames()) continue;
        // Names of all meshes go into one table, since every animation list is loaded against the
        // same poses.
        for (const auto& [pose, number] : *reader.GetFrameNames()) out.poses.emplace(pose, number);
      }
    }
    return out;
  }();
  return files;
}

void BM_EffectLoad_Sample(benchmark::State& state) {
  // With the error set before the loop begins, the loop makes no passes, so the call below loads
  // nothing.
  if (Sample().effects.empty()) state.SkipWithError("no sample effect file");
  LoadEffects(state, Sample().effects);
}

void BM_AnimationLoad_Sample(benchmark::State& state) {
  if (Sample().animations.empty()) state.SkipWithError("no sample animation lists");
  // One iteration loads every list of the archive, so the time is for the whole set and not for
  // one file.
  for (auto _ : state) {
    for (const Bytes& file : Sample().animations) {
      CMemoryStream stream = StreamOver(file);
      CMeshAnimation animation(stream, Sample().poses);
      benchmark::DoNotOptimize(animation.GetMotionCount());
    }
  }
}

void BM_EffectLoad_Representative(benchmark::State& state) { LoadEffects(state, RepresentativeEffectFile()); }
// The 64 poses match the wrap at 64 in RepresentativeAni, so every key finds its name.
void BM_AnimationLoad_Representative(benchmark::State& state) { LoadAnimation(state, RepresentativeAni(), 64); }
void BM_Hostile_LongTrackEffect(benchmark::State& state) { LoadEffects(state, LongTrackEffectFile()); }
void BM_Hostile_SharedMotionAni(benchmark::State& state) { LoadAnimation(state, SharedMotionAni(4000), 2); }
void BM_Hostile_OverboundAni(benchmark::State& state) {
  // The smallest count that, times 65536, exceeds FrameLimit, even for an exact multiple: a limit
  // of 131072 would give 3. It follows the limit if that changes.
  LoadAnimation(state, LongMotionsAni(CMeshAnimation::FrameLimit / 65536 + 1), 2);
}

void BM_Hostile_SaveBlockOfZeros(benchmark::State& state) {
  const Bytes block = WrapSaveBlock(ZerosZlibStream(1536ull << 20), 0);
  for (auto _ : state) {
    const auto payload = vornSDK::Common::UnscrambleBlock(block.data(), static_cast<uint32_t>(block.size()));
    vornSDK::Common::CCompressor compressor(1024, 1024, -1);
    const auto data = compressor.Uncompress(payload.get(), vornSDK::Common::ByteCount(payload),
                                            vornSDK::Common::SaveDataLimit);
    // Getting data back is the failure here: 1.5 GB of zeros must be refused under the limit
    // passed in.
    if (data) state.SkipWithError("inflated");
  }
}

// A folder of this run for the files opened by name, removed at exit.
struct ScratchFolder {
  ScratchFolder()
      : path(std::filesystem::temp_directory_path() / ("readers_benchmark_" + std::to_string(GetCurrentProcessId()))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw, which matters in a destructor, where an
    // exception would end the program.
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

const std::filesystem::path& Scratch() {
  static const ScratchFolder folder;
  return folder.path;
}

void BM_Hostile_CrfsEntryOfZeros(benchmark::State& state) {
  CrfsWriter writer;
  writer.AddRaw("zeros.tbl", ZerosZlibStream(1536ull << 20), kCrfsZlib);
  // Must be changed before WriteFile to reach the archive on disk.
  writer.Groups().back().entries.back().field2 = 100;
  const std::filesystem::path archive = Scratch() / "bomb.cr";
  writer.WriteFile(archive);
  vornSDK::Utility::CRFileSystem fs;
  if (!fs.Open(archive.string())) state.SkipWithError("archive not opened");
  for (auto _ : state) {
    // OpenFile has to return nothing for this entry; the archive itself was opened once, outside
    // the timing.
    if (fs.OpenFile("zeros.tbl")) state.SkipWithError("inflated");
  }
}

void BM_Hostile_CutWave(benchmark::State& state) {
  // The driver is chosen before Initialize brings the device up.
  platform::SetSoundDriver(platform::SoundDriver::Manual);
  auto& device = vornSDK::Sound::CDSound8::GetInstance();
  if (!device.Initialize(reinterpret_cast<HWND>(uintptr_t{1}), DSBCAPS_GLOBALFOCUS)) {
    state.SkipWithError("no sound device");
    return;
  }
  const Bytes cut = CutWaveFile(400000);
  const std::string path = (Scratch() / "cut.wav").string();
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(cut.data(), 1, cut.size(), out);
  // Closing flushes the buffered bytes, so the whole file is on disk before LoadSound opens it by
  // name.
  std::fclose(out);
  for (auto _ : state) {
    auto sound = device.LoadSound(path, false, 0x80000);
    sound->Play();
  }
  device.Terminate();
}

}  // namespace

// Process CPU time counts the work of all threads, so a loader cannot hide its cost on another
// thread.
BENCHMARK(BM_EffectLoad_Sample)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_AnimationLoad_Sample)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_EffectLoad_Representative)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_AnimationLoad_Representative)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Hostile_LongTrackEffect)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Hostile_SharedMotionAni)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Hostile_OverboundAni)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Hostile_SaveBlockOfZeros)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Hostile_CrfsEntryOfZeros)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Hostile_CutWave)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

BENCHMARK_MAIN();
