/*
 * Checks which clips the sound manager starts and how pause, resume, stop and the sound setting
 * act on the audio source. SetUp hangs sound records below a GameDefines object, gives the manager
 * silent clips by name and puts an audio source on an object named Canvas. A request goes from a
 * sound kind to its record, from there to a clip name and on to the source. The headless device
 * records the plays, which the tests compare by clip name.
 */
#include "data/sound/sfx_mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/blocks/settings.h"
#include "data/defines/game_defines.h"
#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "tests/framework/engine_fixture.h"

namespace {

// A mono 16-bit WAV of silence.
std::vector<std::uint8_t> SilentWav(std::uint32_t samples) {
    std::vector<std::uint8_t> bytes;
    // Copies exactly four characters, without the terminator; this is why the format tag needs its
    // trailing space.
    auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, so 8000, which is 0x1F40, is written as 40 1F 00 00.
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size counts what follows its own eight bytes: 36 bytes of header plus two per
    // sample. With 8000 samples that is 16036, in a file of 16044 bytes.
    u32(36 + samples * 2);
    text("WAVE");
    text("fmt ");
    u32(16);
    // Format 1 is uncompressed PCM, and the next value is the single channel.
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second: 8000 samples of 2 bytes. This must agree with the rate, block size and bit
    // depth around it.
    u32(16000);
    u16(2);
    u16(16);
    text("data");
    u32(samples * 2);
    bytes.resize(bytes.size() + samples * 2, 0);
    return bytes;
}

class SFXMgrTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioDevice::SetMode(engine::AudioMode::Headless);
        // The recorded plays are shared by the process, so those of an earlier test must go.
        engine::AudioDevice::ClearRecordedPlays();
        engine::GameObject* defines = engine::GameObject::Create("GameDefines");
        defines->AddComponent<GameDefines>();
        engine::GameObject* sounds = engine::GameObject::Create("Sounds", defines->transform());
        AddRecord<BasicSoundGroup>(sounds, BasicSound::Tap, "Tap");
        // A record with an empty clip name, which must behave as if there were no sound.
        // CloseDialog and Error get no record at all.
        AddRecord<BasicSoundGroup>(sounds, BasicSound::OpenDialog, "");
        AddRecord<GameSoundGroup>(sounds, GameSound::Move, "Move");
        AddRecord<EffectSoundGroup>(sounds, EffectSound::AddCoin, "Coin");
        for (const char* name : {"Tap", "Move", "Coin"}) {
            // 8000 samples at 8000 Hz last one second, so a clip is still running when a test asks
            // isPlaying.
            SFXMgr::S().AddClip(name, engine::AudioClip::FromWav(name, SilentWav(8000)));
        }
        source = engine::GameObject::Create("Canvas")->AddComponent<engine::AudioSource>();
    }

    void TearDown() override {
        // The mode is shared by the process, so later tests must not inherit the headless one.
        engine::AudioDevice::SetMode(engine::AudioMode::Auto);
        EngineTest::TearDown();
    }

    // Adds one record that ties a sound kind to a clip name; several records may sit on the same
    // holder.
    template <class Record, class Kind>
    static void AddRecord(engine::GameObject* holder, Kind type, const char* clip) {
        auto* record = holder->AddComponent<Record>();
        record->type = type;
        record->audioClip = clip;
    }

    // Clip names in the order they were started, which lets a test check both order and count.
    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const engine::RecordedPlay& play : engine::AudioDevice::recordedPlays()) {
            names.push_back(play.clip);
        }
        return names;
    }

    engine::AudioSource* source = nullptr;
};

TEST_F(SFXMgrTest, EachKindPlaysItsClipAndSoundsOverlap) {
    SFXMgr::S().Basic(BasicSound::Tap);
    SFXMgr::S().Game(GameSound::Move);
    SFXMgr::S().Effect(EffectSound::AddCoin);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Tap", "Move", "Coin"}));
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SFXMgrTest, MissingRecordsEmptyClipsAndNoSourcePlayNothing) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);   // empty clip
    SFXMgr::S().Basic(BasicSound::CloseDialog);  // no record
    SFXMgr::S().Game(GameSound::Error);
    EXPECT_TRUE(Played().empty());

    // The source member dangles from here on, so this test does not touch it again.
    engine::Object::DestroyImmediate(source->gameObject());
    SFXMgr::S().Basic(BasicSound::Tap);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SFXMgrTest, SoundOffStartsNothingButStopAndPauseStillAct) {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Turning sound off blocks new plays but leaves the running Tap alone, which the steps below
    // go on to pause, resume and stop.
    DataMgr::S().settings().sound(false);
    SFXMgr::S().Game(GameSound::Move);
    EXPECT_EQ(Played().size(), 1u);

    SFXMgr::S().Pause();
    EXPECT_FALSE(source->isPlaying());
    SFXMgr::S().Resume();
    EXPECT_TRUE(source->isPlaying());
    SFXMgr::S().Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SFXMgrTest, AppPauseFollowsTheResumeFlag) {
    SFXMgr::S().Basic(BasicSound::Tap);
    SFXMgr::S().OnApplicationPause(true);
    EXPECT_FALSE(source->isPlaying());
    SFXMgr::S().OnApplicationPause(false);
    EXPECT_TRUE(source->isPlaying());

    // The pause panel keeps the sounds paused across a return from the background.
    SFXMgr::S().isPauseResumed = false;
    // With the flag off, the return from the background must not resume; the explicit Resume
    // further down still does.
    SFXMgr::S().OnApplicationPause(true);
    SFXMgr::S().OnApplicationPause(false);
    EXPECT_FALSE(source->isPlaying());
    SFXMgr::S().isPauseResumed = true;
    SFXMgr::S().Resume();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SFXMgrTest, ResumeBeforeAnySoundDoesNotLookForTheSource) {
    // The clip is played on the source directly, so the manager has not yet had a reason to find
    // the source. Its Resume then leaves the source paused.
    source->PlayOneShot(SFXMgr::S().Clip("Tap"));
    source->Pause();
    SFXMgr::S().Resume();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SFXMgrTest, TheSourceIsFoundAgainAfterTheCanvasIsReplaced) {
    SFXMgr::S().Basic(BasicSound::Tap);
    engine::Object::DestroyImmediate(source->gameObject());
    // The new object has the same name as the old one, and the manager must find it instead of
    // using the destroyed source.
    source = engine::GameObject::Create("Canvas")->AddComponent<engine::AudioSource>();
    SFXMgr::S().Basic(BasicSound::Tap);
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
