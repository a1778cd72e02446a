/*
 * Checks clip loading, playback state and the list of recorded plays, with WAV files built in
 * memory so that no sound assets are needed. Each test picks an audio mode, plays clips through a
 * source and then reads the source's state, the device's recorded plays and the captured log
 * lines. In headless mode the test host's frames drive the playback time; other tests select an
 * SDL driver through the environment before the device is opened. The mode and the recorded plays
 * are static, so the fixture resets them for each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/host/test_host.h"

namespace engine {
namespace {

// A mono 16-bit PCM WAV file of silence.
std::vector<std::uint8_t> Wav(float seconds, int frequency = 8000) {
    // The count is cut to whole samples: 0.5 s at 8000 Hz gives 4000 samples, hence 8000 data
    // bytes.
    const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(frequency));
    const std::uint32_t dataBytes = samples * 2;
    std::vector<std::uint8_t> bytes;
    // Copies exactly four characters, so a tag needs at least four; "fmt " is padded with a space
    // for that reason.
    auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    // WAV numbers are little-endian, so the lowest byte goes first whatever the byte order of the
    // machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(frequency));
    // Bytes per second: one channel of 2 bytes per sample, so 8000 Hz gives 16000.
    u32(static_cast<std::uint32_t>(frequency) * 2);
    // Bytes per frame over all channels, followed by the bits per sample.
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    bytes.resize(bytes.size() + dataBytes, 0);
    return bytes;
}

// Sets SDL_AUDIODRIVER while it lives.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        had_ = previous != nullptr;
        // The value is copied because the pointer from getenv may no longer be valid after setenv.
        saved_ = had_ ? previous : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        // A variable that was unset is removed again and not left behind as an empty string, which
        // SDL could read differently.
        if (had_) {
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    bool had_ = false;
    std::string saved_;
};

// The host is a member, so an engine already exists when the constructor body creates the source's
// object. The host is also declared first and thus destroyed last, after the log vector is gone;
// the destructor body must therefore unsubscribe the listener that writes to that vector.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        Log::SetEchoLevel(LogType::Exception);
        listener_ = Log::Subscribe([this](const LogEntry& entry) { logged.push_back(entry); });
        AudioDevice::SetMode(AudioMode::Auto);
        AudioDevice::ClearRecordedPlays();
        source = GameObject::Create("Canvas")->AddComponent<AudioSource>();
    }
    ~AudioTest() override {
        AudioDevice::SetMode(AudioMode::Auto);
        Log::Unsubscribe(listener_);
        Log::SetEchoLevel(LogType::Warning);
    }

    int Count(LogType type) const {
        int count = 0;
        for (const LogEntry& entry : logged) {
            count += entry.type == type ? 1 : 0;
        }
        return count;
    }

    TestHost host;  // 60 frames a second
    AudioSource* source = nullptr;
    std::vector<LogEntry> logged;

private:
    int listener_ = 0;
};

TEST_F(AudioTest, ClipsReadTheirLengthAndRefuseBadFiles) {
    const auto clip = AudioClip::FromWav("Tap", Wav(0.5f));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Tap");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frequency(), 8000);

    std::vector<std::uint8_t> broken = Wav(0.5f);
    // Offset 8 holds the "WAVE" tag, after "RIFF" and the 4-byte size.
    std::memcpy(broken.data() + 8, "JUNK", 4);
    EXPECT_EQ(AudioClip::FromWav("Broken", broken), nullptr);
    EXPECT_EQ(AudioClip::FromWav("Empty", {}), nullptr);
    EXPECT_EQ(AudioClip::FromWavFile("/nonexistent/Move.wav"), nullptr);
    // One error for each of the three refused inputs: the wrong tag, the empty data and the
    // missing file.
    EXPECT_EQ(Count(LogType::Error), 3);
}

TEST_F(AudioTest, HeadlessRecordsEveryPlayWithItsVolumeAndTime) {
    AudioDevice::SetMode(AudioMode::Headless);
    const auto tap = AudioClip::FromWav("Tap", Wav(0.5f));
    const auto deal = AudioClip::FromWav("DealCards", Wav(1.0f));
    source->SetVolume(0.8f);
    // Six frames of 1/60 s put the first play at 0.1 s.
    host.Step(6);
    source->PlayOneShot(tap.get(), 0.5f);
    source->PlayOneShot(deal.get());
    source->SetClip(tap.get());
    source->Play();
    // A null clip adds no play and no warning, so the list stays at three.
    source->PlayOneShot(nullptr);

    const auto& plays = AudioDevice::recordedPlays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "Tap");
    // The recorded volume is the source's times the shot's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_NEAR(plays[0].time, 0.1, 1e-9);
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_EQ(plays[1].clip, "DealCards");
    EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
    EXPECT_FALSE(plays[2].oneShot);
    EXPECT_TRUE(AudioDevice::recording());
    EXPECT_EQ(Count(LogType::Warning), 0);
}

TEST_F(AudioTest, HeadlessPlaybackEndsStopsPausesAndResumes) {
    AudioDevice::SetMode(AudioMode::Headless);
    const auto clip = AudioClip::FromWav("Move", Wav(0.5f));
    source->PlayOneShot(clip.get());
    EXPECT_TRUE(source->isPlaying());
    // The clip lasts 30 frames. 15 before the pause and 14 after it make 29, still playing; two
    // more make 31, past the end.
    host.Step(15);  // 0.25 s
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    host.Step(60);  // paused time does not count
    source->Resume();
    EXPECT_TRUE(source->isPlaying());
    host.Step(14);
    EXPECT_TRUE(source->isPlaying());
    host.Step(2);
    EXPECT_FALSE(source->isPlaying());

    // Two shots overlap on one source, and a single Stop has to end both.
    source->PlayOneShot(clip.get());
    source->PlayOneShot(clip.get());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->SetClip(clip.get());
    source->SetLoop(true);
    source->Play();
    // 120 frames are 2 s, four times the clip's length, so only looping keeps it playing.
    host.Step(120);
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, WithoutADeviceItWarnsOnceAndRecords) {
    // Has to be in place before the device is opened, as SDL reads the driver's name at that
    // point.
    const AudioDriver missing("no_such_driver");
    AudioDevice::SetMode(AudioMode::Device);
    const auto clip = AudioClip::FromWav("Error", Wav(0.2f));
    source->PlayOneShot(clip.get());
    source->PlayOneShot(clip.get());
    EXPECT_TRUE(AudioDevice::recording());
    // Both plays fall back to recording, but only one warning is logged for them.
    EXPECT_EQ(Count(LogType::Warning), 1);
    EXPECT_EQ(AudioDevice::recordedPlays().size(), 2u);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, TheDummyDriverRecordsUnlessTheDeviceIsAskedFor) {
    const AudioDriver dummy("dummy");
    // In Auto mode the dummy driver does not count as a device, so EnsureOpen returns false;
    // Device mode accepts the same driver.
    EXPECT_FALSE(AudioDevice::EnsureOpen());
    EXPECT_TRUE(AudioDevice::recording());
    AudioDevice::SetMode(AudioMode::Device);
    EXPECT_TRUE(AudioDevice::EnsureOpen());
    EXPECT_FALSE(AudioDevice::recording());
    EXPECT_EQ(Count(LogType::Warning), 0);
}

TEST_F(AudioTest, OnTheDummyDeviceSoundsReallyPlay) {
    const AudioDriver dummy("dummy");
    AudioDevice::SetMode(AudioMode::Device);
    ASSERT_TRUE(AudioDevice::EnsureOpen());
    // Five seconds leave ample time for the checks below, since nothing here steps the host to
    // move the playback on.
    const auto clip = AudioClip::FromWav("WinAnimation", Wav(5.0f));
    AudioSource* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    source->PlayOneShot(clip.get());
    source->PlayOneShot(clip.get(), 0.5f);
    other->PlayOneShot(clip.get());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(AudioDevice::recording());
    // Plays are listed on an open device too, although recording() is false there.
    ASSERT_EQ(AudioDevice::recordedPlays().size(), 3u);
    EXPECT_FLOAT_EQ(AudioDevice::recordedPlays()[1].volume, 0.5f);
    // Pause, Resume and Stop act on this source's sounds only; the other source keeps playing
    // through them.
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    source->Resume();
    EXPECT_TRUE(source->isPlaying());
    source->SetVolume(0.25f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    Object::DestroyImmediate(other->gameObject());
    // Passing -1 counts the playing channels of the whole mixer, so this also shows that
    // destroying the other object released its channel.
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Count(LogType::Warning), 0);
}

}  // namespace
}  // namespace engine
