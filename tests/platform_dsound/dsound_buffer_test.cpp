// Buffer creation, Lock regions, cursors, status and the control ranges.
#include "dsound_fixture.h"

using dsound_test::ManualDevice;
using dsound_test::Pcm;

namespace {

// Checks secondary sound buffers on a device whose clock moves only when a test advances it, so
// cursor positions can be compared exactly. The table rows of this type drive the creation test,
// while the other tests get their buffers from the fixture's Make, which also releases them.
// Sizes, offsets and cursors are in bytes but the clock counts frames, so expected cursors are
// frames times the block align. Locks are paired with an Unlock that passes back the same pointers
// and sizes.
struct CreateCase {
  const char* name;
  WAVEFORMATEX format;
  DWORD bytes;
  DWORD flags;
  HRESULT expected;
};

class BufferTest : public ManualDevice {};

TEST_F(BufferTest, CreationChecksFormatSizeAndFlags) {
  WAVEFORMATEX badAlign = Pcm(2, 22050, 16);
  // Two channels of 16 bits need 4 bytes a frame, so 2 contradicts the other fields. That is an
  // invalid parameter, unlike the formats that are consistent but unsupported.
  badAlign.nBlockAlign = 2;
  WAVEFORMATEX notPcm = Pcm(1, 22050, 16);
  // Only the tag changes, so nothing else in the format can be the cause of the refusal.
  notPcm.wFormatTag = 3;
  const CreateCase cases[] = {
      {"mono 8-bit 11025", Pcm(1, 11025, 8), 1000, 0, DS_OK},
      {"stereo 16-bit 44100", Pcm(2, 44100, 16), 4096, DSBCAPS_CTRLVOLUME, DS_OK},
      {"24 bits", Pcm(1, 22050, 24), 3000, 0, DSERR_BADFORMAT},
      {"three channels", Pcm(3, 22050, 16), 3000, 0, DSERR_BADFORMAT},
      {"not PCM", notPcm, 3000, 0, DSERR_BADFORMAT},
      {"inconsistent block align", badAlign, 3000, 0, DSERR_INVALIDPARAM},
      {"rate above the limit", Pcm(1, 300000, 16), 3000, 0, DSERR_BADFORMAT},
      {"empty buffer", Pcm(1, 22050, 16), 0, 0, DSERR_INVALIDPARAM},
      {"smaller than a frame", Pcm(2, 22050, 16), DSBSIZE_MIN - 1, 0, DSERR_INVALIDPARAM},
      {"3D controls", Pcm(1, 22050, 16), 3000, DSBCAPS_CTRL3D, DSERR_CONTROLUNAVAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = c.flags;
    desc.dwBufferBytes = c.bytes;
    // The description wants a pointer to a non-const format, and the table rows are const, so each
    // round works on a copy.
    WAVEFORMATEX f = c.format;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, &b, nullptr), c.expected);
    // The out pointer must be set exactly when creation succeeds, and stay null on every refused
    // row.
    EXPECT_EQ(b != nullptr, c.expected == DS_OK);
    if (b) b->Release();
  }
}

TEST_F(BufferTest, CreationNeedsCooperativeLevelAndValidDescription) {
  // The fixture's device already has its cooperative level, so a second one is needed to see the
  // refusal before any level is set.
  IDirectSound8* fresh = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &fresh, nullptr), DS_OK);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwBufferBytes = 100;
  WAVEFORMATEX f = Pcm(1, 22050, 8);
  desc.lpwfxFormat = &f;
  IDirectSoundBuffer* b = nullptr;
  EXPECT_EQ(fresh->CreateSoundBuffer(&desc, &b, nullptr), DSERR_PRIOLEVELNEEDED);
  EXPECT_EQ(fresh->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DSERR_INVALIDPARAM);
  ASSERT_EQ(fresh->SetCooperativeLevel(dsound_test::FakeWindow(), DSSCL_NORMAL), DS_OK);
  desc.dwSize = 12;
  EXPECT_EQ(fresh->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
  // The valid size is put back so that the outer object is the only thing left to refuse in the
  // next call.
  desc.dwSize = sizeof(desc);
  // Any non-null outer object will do here; the device pointer merely supplies one.
  EXPECT_EQ(fresh->CreateSoundBuffer(&desc, &b, reinterpret_cast<IUnknown*>(fresh)), DSERR_NOAGGREGATION);
  EXPECT_EQ(fresh->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  b->Release();
  fresh->Release();
}

TEST_F(BufferTest, LockWrapsIntoTwoRegions) {
  auto* b = Make(Pcm(1, 22050, 16), 1000);
  void *p1, *p2;
  DWORD n1, n2;
  // From 800 there are 200 bytes to the end of the 1000, and the other 200 of the 400 come from
  // the start of the buffer.
  ASSERT_EQ(b->Lock(800, 400, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 200u);
  EXPECT_EQ(n2, 200u);
  // The second region begins at the buffer's first byte, which lies 800 bytes before the first
  // region.
  EXPECT_EQ(static_cast<char*>(p2) + 800, static_cast<char*>(p1));
  EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

  ASSERT_EQ(b->Lock(10, 20, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 20u);
  EXPECT_EQ(p2, nullptr);
  EXPECT_EQ(n2, 0u);
  EXPECT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);

  // The flag overrides both offset and size: 500 and 0 still give all 1000 bytes as one region.
  ASSERT_EQ(b->Lock(500, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 1000u);
  EXPECT_EQ(n2, 0u);
  EXPECT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);

  // A wrapping region without room for its second part, and bad ranges.
  EXPECT_EQ(b->Lock(800, 400, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  // Valid offsets run from 0 to 999, so 1000 is already outside even though a ring could wrap it.
  EXPECT_EQ(b->Lock(1000, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 1001, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  // Zero bytes are refused without the entire-buffer flag, which the call above used with the same
  // size.
  EXPECT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  int outside = 0;
  EXPECT_EQ(b->Unlock(&outside, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(BufferTest, LockFromWriteCursorStartsAtThePlayCursorWhenStopped) {
  auto* b = Make(Pcm(1, 44100, 16), 4000);
  ASSERT_EQ(b->SetCurrentPosition(1200), DS_OK);
  void *p1, *p2, *base, *q2;
  DWORD n1, n2, nb, m2;
  // Locking everything first yields the address of byte 0, against which the next lock's pointer
  // is measured.
  ASSERT_EQ(b->Lock(0, 0, &base, &nb, &q2, &m2, DSBLOCK_ENTIREBUFFER), DS_OK);
  ASSERT_EQ(b->Unlock(base, nb, nullptr, 0), DS_OK);
  // The offset argument 0 is ignored with this flag. While the buffer is stopped the write cursor
  // equals the play cursor, so the region starts at 1200.
  ASSERT_EQ(b->Lock(0, 100, &p1, &n1, &p2, &n2, DSBLOCK_FROMWRITECURSOR), DS_OK);
  EXPECT_EQ(static_cast<char*>(p1) - static_cast<char*>(base), 1200);
  ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
}

TEST_F(BufferTest, NewMemoryIsSilenceOfItsFormat) {
  for (WORD bits : {8, 16}) {
    auto* b = Make(Pcm(1, 22050, bits), 64);
    void *p1, *p2;
    DWORD n1, n2;
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    // 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit samples are signed and silent
    // at zero. A buffer cleared to zero would be wrong for 8 bits.
    EXPECT_EQ(static_cast<unsigned char*>(p1)[13], bits == 8 ? 0x80 : 0x00);
    b->Unlock(p1, n1, nullptr, 0);
  }
}

TEST_F(BufferTest, OneShotStopsAtItsEndAndLoopingGoesOn) {
  auto* once = Make(Pcm(1, 44100, 16), 200);  // 100 frames
  auto* loop = Make(Pcm(1, 44100, 16), 200);
  ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(once), DWORD{DSBSTATUS_PLAYING});
  EXPECT_EQ(Status(loop), DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
  // 60 frames of 2 bytes put the cursor at 120.
  ASSERT_TRUE(platform::AdvanceSoundClock(60));
  EXPECT_EQ(PlayCursor(once), 120u);
  // The total of 120 frames passes the end at 100. The one-shot buffer stops and its cursor
  // returns to 0, while the looping one carries the 20 extra frames over as 40 bytes.
  ASSERT_TRUE(platform::AdvanceSoundClock(60));
  EXPECT_EQ(Status(once), 0u);
  EXPECT_EQ(PlayCursor(once), 0u);
  EXPECT_EQ(Status(loop), DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
  EXPECT_EQ(PlayCursor(loop), 40u);  // 120 frames into a 100-frame ring
}

TEST_F(BufferTest, StopKeepsTheCursorAndPlayResumes) {
  auto* b = Make(Pcm(2, 44100, 16), 4000);  // 1000 frames
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // 250 frames of 4 bytes (two channels of 16 bits) are 1000 bytes.
  platform::AdvanceSoundClock(250);
  ASSERT_EQ(b->Stop(), DS_OK);
  EXPECT_EQ(PlayCursor(b), 1000u);
  // The clock keeps running, but a stopped buffer must not move with it.
  platform::AdvanceSoundClock(250);
  EXPECT_EQ(PlayCursor(b), 1000u);
  DWORD play, write;
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  EXPECT_EQ(write, play);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Playback goes on from 1000, since Play does not rewind: 100 frames add 400 bytes.
  platform::AdvanceSoundClock(100);
  EXPECT_EQ(PlayCursor(b), 1400u);
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  EXPECT_NE(write, play);  // ahead while playing
  // The position must be below the buffer size, so 4000 of 4000 is refused.
  EXPECT_EQ(b->SetCurrentPosition(4000), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetCurrentPosition(6), DS_OK);
  EXPECT_EQ(PlayCursor(b), 4u);  // down to a whole frame
  // The first argument of Play is reserved and must be zero.
  EXPECT_EQ(b->Play(1, 0, 0), DSERR_INVALIDPARAM);
}

TEST_F(BufferTest, ControlsCheckTheirRangesAndFlags) {
  auto* b = Make(Pcm(1, 22050, 16), 1000);
  LONG v = 1;
  EXPECT_EQ(b->SetVolume(DSBVOLUME_MIN - 1), DSERR_INVALIDPARAM);
  // Volume only attenuates: 0 is full level and nothing above it is accepted.
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-2500), DS_OK);
  ASSERT_EQ(b->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, -2500);
  EXPECT_EQ(b->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(DSBPAN_LEFT), DS_OK);
  ASSERT_EQ(b->GetPan(&v), DS_OK);
  EXPECT_EQ(v, DSBPAN_LEFT);
  // Make's default flags ask for volume and pan control but not for frequency control.
  EXPECT_EQ(b->SetFrequency(11025), DSERR_CONTROLUNAVAIL);

  auto* plain = Make(Pcm(1, 22050, 16), 1000, 0);
  // The value itself is in range, so the refusal comes from the missing control flag alone.
  EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->GetPan(&v), DSERR_CONTROLUNAVAIL);
  IDirectSoundNotify8* notify = nullptr;
  EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify8, reinterpret_cast<void**>(&notify)), E_NOINTERFACE);

  auto* tuned = Make(Pcm(1, 22050, 16), 1000, DSBCAPS_CTRLFREQUENCY);
  DWORD hz = 0;
  ASSERT_EQ(tuned->GetFrequency(&hz), DS_OK);
  // Until it is set, the frequency is the sample rate of the format.
  EXPECT_EQ(hz, 22050u);
  EXPECT_EQ(tuned->SetFrequency(50), DSERR_INVALIDPARAM);
  EXPECT_EQ(tuned->SetFrequency(30000), DS_OK);
  ASSERT_EQ(tuned->GetFrequency(&hz), DS_OK);
  EXPECT_EQ(hz, 30000u);
}

TEST_F(BufferTest, CapsAndFormatDescribeTheBuffer) {
  // 2205 bytes are not a whole number of 2-byte frames, yet creation accepts them and the caps
  // report the size as given.
  auto* b = Make(Pcm(2, 11025, 8), 2205, DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS);
  DSBCAPS caps{};
  caps.dwSize = sizeof(caps);
  ASSERT_EQ(sizeof(DSBCAPS), 20u);
  ASSERT_EQ(b->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwBufferBytes, 2205u);
  EXPECT_EQ(caps.dwFlags & (DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS),
            DWORD{DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS});
  caps.dwSize = 12;
  EXPECT_EQ(b->GetCaps(&caps), DSERR_INVALIDPARAM);

  WAVEFORMATEX f{};
  DWORD written = 0;
  // A null destination asks only for the size needed: 18 bytes, the packed WAVEFORMATEX including
  // cbSize.
  ASSERT_EQ(b->GetFormat(nullptr, 0, &written), DS_OK);
  EXPECT_EQ(written, 18u);
  ASSERT_EQ(b->GetFormat(&f, sizeof(f), &written), DS_OK);
  EXPECT_EQ(f.nSamplesPerSec, 11025u);
  EXPECT_EQ(f.nChannels, 2);
  EXPECT_EQ(f.wBitsPerSample, 8);
  EXPECT_EQ(b->GetFormat(&f, 10, &written), DSERR_INVALIDPARAM);
  // A secondary buffer's format is fixed at creation; only the primary buffer takes SetFormat.
  EXPECT_EQ(b->SetFormat(&f), DSERR_INVALIDCALL);
}

TEST_F(BufferTest, DuplicateSharesMemoryButNotTheCursor) {
  auto* b = Make(Pcm(1, 44100, 16), 400);
  std::vector<int16_t> samples(200, 1000);
  Fill(b, samples);
  IDirectSoundBuffer* dup = nullptr;
  ASSERT_EQ(device_->DuplicateSoundBuffer(b, &dup), DS_OK);
  ASSERT_EQ(dup->Play(0, 0, 0), DS_OK);
  // Nothing was written through the duplicate, so hearing the samples from it shows that both use
  // the same memory.
  auto out = platform::MixSoundFrames(10);
  EXPECT_FLOAT_EQ(out[0], 1000 / 32768.0f);
  DWORD play = 0;
  dup->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 20u);
  EXPECT_EQ(PlayCursor(b), 0u);
  // Made by the device and not by Make, so the fixture will not release it.
  dup->Release();

  IDirectSoundBuffer* none = nullptr;
  EXPECT_EQ(device_->DuplicateSoundBuffer(nullptr, &none), DSERR_INVALIDPARAM);
}

}  // namespace
