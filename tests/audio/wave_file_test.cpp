// SPDX-License-Identifier: MIT
// Reading WAV images from the package and from the embedded clip, and loading them as Sounds.
#include <cstring>
#include <optional>

#include "audio_fixture.h"
#include "platform/program.h"

namespace audio_test {
namespace {

using audio::LoadSound;
using audio::Sound;
using audio::audioOut;

// Builds WAV images in memory, stores them in a test package and checks what LoadSound makes of
// them. The table below drives one parameterised test over chunk layouts and false sizes, and the
// fixture tests after it cover truncation, missing names and the state shared through audioOut:
// the reference sound, the device and the list of live sounds. The first load sets that state up,
// so each of those tests arranges its package and device count before loading. The last test reads
// the embedded clip byte by byte, then again through OpenWave and ReadWaveData.
struct WavCase {
  const char* name;
  Bytes wav;
  uint32_t result;
  bool loaded;
  Bytes clip;  // what the Sound holds when loaded
  uint16_t cbSize = 0;
};

// 220 bytes are 110 mono samples of 16 bits. The table copies this value, so it has to stay
// defined above WavCases.
const Bytes kSamples = Pattern(220, 3);

// Rows fill WavCase by position, so a new field belongs at the end with a default, as cbSize has.
// Result and loaded separate two outcomes: a data chunk claiming more than the image holds is
// refused with 1, while an image where no data chunk is reached loads with 0 and an empty clip.
std::vector<WavCase> WavCases() {
  // Little-endian 110, the number of samples in kSamples.
  const Bytes fact = {110, 0, 0, 0};
  const Bytes list = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 0};
  return {
      {"Fmt16", Wav({Chunk("data", kSamples)}), 0, true, kSamples},
      {"Fmt18", Wav({Chunk("data", kSamples)}, {.fmtSize = 18}), 0, true, kSamples},
      {"Fmt40", Wav({Chunk("data", kSamples)}, {.fmtSize = 40, .cbSize = 22}), 0, true,
       kSamples, 22},
      {"FactBeforeData", Wav({Chunk("fact", fact), Chunk("data", kSamples)}), 0, true, kSamples},
      {"ListBeforeData", Wav({Chunk("LIST", list), Chunk("data", kSamples)}), 0, true, kSamples},
      // Sizes are used as they are: no pad byte follows an odd chunk.
      {"OddChunkUnpadded", Wav({Chunk("JUNK", {1, 2, 3}), Chunk("data", kSamples)}), 0, true,
       kSamples},
      {"EmptyDataThenData", Wav({Chunk("data", {}), Chunk("data", kSamples)}), 0, true, kSamples},
      {"NoDataChunk", Wav({Chunk("fact", fact)}), 0, true, {}},
      {"DataIdIsCaseExact", Wav({Chunk("DATA", kSamples)}), 0, true, {}},
      {"DataShortByOne", Wav({ChunkClaiming("data", 221, kSamples)}), 1, false, {}},
      {"DataClaimsAGigabyte", Wav({ChunkClaiming("data", 1u << 30, kSamples)}), 1, false, {}},
      {"ChunkPastTheEnd", Wav({ChunkClaiming("LIST", 5000, {1, 2, 3})}), 0, true, {}},
      // As a signed seek this size would step back onto its own header for ever.
      {"ChunkSizeWrapsBackwards",
       Wav({ChunkClaiming("JUNK", 0xFFFFFFF8u, {}), Chunk("data", kSamples)}), 0, true, {}},
  };
}

class WavLoad : public AudioTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavLoad, LoadsWhatTheImageHolds) {
  const WavCase& c = GetParam();
  // The neighbouring entry's bytes must never be taken for the clip's.
  OpenTestPackage({{"CLIP.WAV", c.wav}, {"NEXT.BIN", Pattern(300, 0xA5)}});
  Sound sound;
  EXPECT_EQ(LoadSound(&sound, &package, "CLIP.WAV", 1), c.result);
  EXPECT_EQ(sound.loaded, c.loaded ? 1 : 0);
  // Checked for the refused images too: the priority is stored whether or not the clip loads.
  EXPECT_EQ(sound.priority, 1u);
  // A damaged image is refused silently; the message box belongs to a name that is not found.
  EXPECT_TRUE(messageBoxCalls.empty());
  if (c.loaded) {
    ASSERT_EQ(sound.clipBytes, c.clip.size());
    EXPECT_EQ(Bytes(sound.clip.get(), sound.clip.get() + sound.clipBytes), c.clip);
    // The format pointer leads into the Sound itself. It is asserted because the checks below
    // dereference it.
    ASSERT_EQ(sound.format, &sound.source.waveFormat);
    EXPECT_EQ(sound.format->formatTag, 1);
    EXPECT_EQ(sound.format->channels, 1);
    EXPECT_EQ(sound.format->samplesPerSec, 11025u);
    EXPECT_EQ(sound.format->avgBytesPerSec, 22050u);
    EXPECT_EQ(sound.format->blockAlign, 2);
    EXPECT_EQ(sound.format->bitsPerSample, 16);
    EXPECT_EQ(sound.format->cbSize, c.cbSize);
  } else {
    // Refused before any buffer was allocated for what the entry cannot hold.
    EXPECT_EQ(sound.clip, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, WavLoad, ::testing::ValuesIn(WavCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, AnEntryShorterThanItsHeaderTakesNothingFromBeyondIt) {
  Bytes wav = Wav({Chunk("data", kSamples)});
  // 12 bytes of RIFF header, 4 of chunk id and 4 of chunk size make 20, so the format's own bytes
  // are all missing.
  wav.resize(20);  // ends right after the "fmt " size
  OpenTestPackage({{"CLIP.WAV", wav}, {"NEXT.BIN", Pattern(300, 0xA5)}});
  Sound sound;
  EXPECT_EQ(LoadSound(&sound, &package, "CLIP.WAV", 0), 0u);
  EXPECT_EQ(sound.clipBytes, 0u);
  const platform::WaveFormat& f = sound.source.waveFormat;
  // The OR of the fields is zero only if each one is, so a single comparison covers the whole
  // format.
  EXPECT_EQ(f.formatTag | f.channels | f.samplesPerSec | f.avgBytesPerSec | f.blockAlign |
                f.bitsPerSample | f.cbSize,
            0u);
}

TEST_F(AudioTest, AMissingClipShowsTheMessageAndPlaysNothing) {
  OpenTestPackage({{"C2.WAV", ShortClip()}});
  Sound sound;
  EXPECT_EQ(LoadSound(&sound, &package, "BANANA.WAV", 1), 1u);
  EXPECT_EQ(sound.loaded, 0);
  ASSERT_EQ(messageBoxCalls.size(), 1u);
  EXPECT_EQ(messageBoxCalls[0].caption, "File I/O Error");
  EXPECT_EQ(messageBoxCalls[0].text, "Unable to find the data file.  Please re-install Korvane.");
  // Playing a Sound that did not load returns 1 and queues nothing.
  EXPECT_EQ(audio::PlaySample(&sound, 0, nullptr), 1u);
  EXPECT_EQ(device.QueuedBuffers(), 0u);
}

TEST_F(AudioTest, NamesAreFoundWhateverTheirCase) {
  OpenTestPackage({{"C2.WAV", ShortClip()}});
  Sound sound;
  EXPECT_EQ(LoadSound(&sound, &package, "c2.wav", 0), 0u);
  EXPECT_EQ(sound.loaded, 1);
}

TEST_F(AudioTest, TheFirstLoadBringsTheReferenceSoundAndOpensTheDeviceInItsFormat) {
  // The clip's 22050 differs from the reference's 11025 on purpose: the checks below can then tell
  // whose format opened the device.
  OpenTestPackage({{"LOUD.WAV", Wav({Chunk("data", kSamples)}, {.samplesPerSec = 22050})}});
  Sound sound;
  ASSERT_EQ(LoadSound(&sound, &package, "LOUD.WAV", 1), 0u);
  Sound* reference = audioOut.referenceSound.get();
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->loaded, 1);
  EXPECT_EQ(reference->priority, 0u);
  EXPECT_EQ(reference->clipBytes, 220u);
  EXPECT_EQ(audioOut.package, &package);
  EXPECT_NE(audioOut.device.load(), nullptr);
  EXPECT_TRUE(device.IsOpen());
  EXPECT_EQ(device.OpenedFormat().samplesPerSec, 11025u);
  EXPECT_EQ(device.OpenedFormat().channels, 1);
  EXPECT_EQ(device.OpenedFormat().bitsPerSample, 16);
  // Every Sound is on the live list, the newest first.
  EXPECT_EQ(audioOut.soundList, reference);
  // The reference is made inside LoadSound, after the local sound, and so stands in front of it.
  EXPECT_EQ(reference->next, &sound);
}

TEST_F(AudioTest, WithoutAnyDeviceSoundsStillLoad) {
  // Has to precede the load, because the first load is what opens the device.
  device.SetDeviceCount(0);
  OpenTestPackage({{"C2.WAV", ShortClip()}});
  Sound sound;
  EXPECT_EQ(LoadSound(&sound, &package, "C2.WAV", 0), 0u);
  EXPECT_EQ(sound.loaded, 1);
  EXPECT_EQ(audioOut.device.load(), nullptr);
  // Playing then fails at the first call made without a device, and nothing stays counted.
  EXPECT_EQ(audio::PlaySample(&sound, 8, nullptr), platform::kWaveInvalidHandle);
  EXPECT_EQ(audioOut.queuedCount, 0u);
}

TEST_F(AudioTest, DestroyingTheFirstSoundClosesTheDeviceAndUnlinksEverySound) {
  OpenTestPackage({{"C2.WAV", ShortClip()}});
  // An optional lets each Sound be destroyed at a chosen point instead of at the end of the scope.
  std::optional<Sound> first, second;
  first.emplace();
  second.emplace();
  ASSERT_EQ(LoadSound(&*first, &package, "C2.WAV", 0), 0u);
  ASSERT_EQ(LoadSound(&*second, &package, "C2.WAV", 0), 0u);
  // The list before this is reference, second, first. Destroying first also drops the reference
  // and closes the device, which leaves second alone on the list.
  first.reset();
  EXPECT_EQ(audioOut.referenceSound, nullptr);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(audioOut.device.load(), nullptr);
  EXPECT_EQ(audioOut.soundList, &*second);
  EXPECT_EQ(second->next, nullptr);
  second.reset();
  EXPECT_EQ(audioOut.soundList, nullptr);
}

// The embedded clip: the tunes' rest, and the format the device is opened with.
TEST(EmbeddedClip, IsAWaveImageOf110QuietSamplesInTheDeviceFormat) {
  const platform::Resource clip = platform::FindWaveResource(101);
  ASSERT_NE(clip.bytes, nullptr);
  const uint8_t* b = clip.bytes;
  // Little-endian reads: bytes 0x11 0x2B give 0x2B11, which is 11025. The cast to unsigned keeps
  // the 16-bit shift in u32 from overflowing a signed int.
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); };
  auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
  EXPECT_EQ(std::memcmp(b, "RIFF", 4), 0);
  // The RIFF size leaves out the id and the size field itself, 8 bytes together.
  EXPECT_EQ(u32(4), clip.size - 8);
  EXPECT_EQ(std::memcmp(b + 8, "WAVEfmt ", 8), 0);
  // A 40-byte format body starting at 20 ends at 60, where "fact" begins. Its 8-byte header and
  // 4-byte body put "data" at 72 and the samples at 80.
  EXPECT_EQ(u32(16), 40u);
  EXPECT_EQ(u16(20), 1u);
  EXPECT_EQ(u16(22), 1u);
  EXPECT_EQ(u32(24), 11025u);
  EXPECT_EQ(u32(28), 22050u);
  EXPECT_EQ(u16(32), 2u);
  EXPECT_EQ(u16(34), 16u);
  EXPECT_EQ(u16(36), 22u);
  EXPECT_EQ(std::memcmp(b + 60, "fact", 4), 0);
  EXPECT_EQ(u32(64), 4u);
  EXPECT_EQ(std::memcmp(b + 72, "data", 4), 0);
  // Asserted because the loop reads 110 samples of 2 bytes from offset 80, up to 300.
  ASSERT_EQ(u32(76), 220u);
  for (size_t i = 0; i < 110; ++i) {
    const int16_t sample = static_cast<int16_t>(u16(80 + 2 * i));
    EXPECT_TRUE(sample >= -1 && sample <= 1) << "sample " << i << " is " << sample;
  }
  EXPECT_GT(clip.size, 300u) << "further chunks follow the data";
  EXPECT_EQ(platform::FindWaveResource(102).bytes, nullptr);

  audio::WaveFile wave;
  // A null package and a null name select the embedded clip. Success is 1 here, whereas LoadSound
  // returns 0 for it.
  ASSERT_EQ(audio::OpenWave(&wave, nullptr, nullptr), 1u);
  EXPECT_EQ(wave.dataSize, 220u);
  EXPECT_EQ(wave.waveFormat.cbSize, 22);
  // Larger than the data on purpose: the read has to stop at 220 bytes and not run on into the
  // chunks that follow.
  uint8_t data[300] = {};
  EXPECT_EQ(audio::ReadWaveData(&wave, data, sizeof data), 220u);
  EXPECT_EQ(std::memcmp(data, b + 80, 220), 0);
}

}  // namespace
}  // namespace audio_test
