/*
 * Gives animation tests a bound table canvas, a clock that moves in fixed frames and a record of
 * the sounds played. SetUp prepares audio and sounds, deals a round, shows it and saves the card
 * statuses; a test then starts an animation with Play and moves time forward with RunTo. The
 * finish callback counts into one shared counter, and sounds are counted from the audio device's
 * recorded plays. Tests that change the model have to reload the views themselves before they
 * animate.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cards/spider/round.h"
#include "cards/spider/table.h"
#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "tests/cards/spider/table_builder.h"
#include "tests/cards/spider/view/view_fixture.h"
#include "tools/sounds/synth.h"

namespace CardGame::Spider::testing {

// A table canvas bound to a fresh two-suit deal, frames of 5 ms and every game sound recorded
// by name.
class AnimationTest : public ViewTest {
protected:
    using Type = SpiderRegion::Type;
    static constexpr double kFrame = 0.005;

    void SetUp() override {
        ViewTest::SetUp();
        engine::AudioDevice::SetMode(engine::AudioMode::Headless);
        // The recorded plays are kept by the device class, not by this object, so plays from an
        // earlier test would otherwise be counted here.
        engine::AudioDevice::ClearRecordedPlays();
        RecordSounds();
        canvas = SpiderTableCanvas::Create(root());
        ASSERT_TRUE(round.InitByDatas(IdentityDeal(), GameMode::TwoSuit));
        canvas->SetGameRound(&round);
        canvas->Reload();
        SaveAll();
        Step(kFrame);
    }

    void TearDown() override {
        // The audio mode is static as well and would carry over into tests that do not use this
        // fixture.
        engine::AudioDevice::SetMode(engine::AudioMode::Auto);
        ViewTest::TearDown();
    }

    // Starts the animation, counting its finishes.
    void Play(TableAnimation& animation) {
        // The callback captures this fixture, and the count keeps growing over several animations
        // in one test.
        animation.DoAnimation(canvas, [this] { ++finished; });
    }

    // Runs frames until `seconds` have passed since the last call of Play or Reset.
    void RunTo(double seconds) {
        // Times are absolute on the clock: RunTo(0.02) and then RunTo(0.18) steps 4 frames and
        // then 32. The half-frame margin keeps rounding errors in the running sum from adding or
        // losing a frame.
        while (m_elapsed + kFrame / 2 < seconds) {
            Step(kFrame);
            m_elapsed += kFrame;
        }
    }
    // This alone zeroes the clock; Play leaves it running. Call it before a second animation whose
    // times should count from its own start.
    void ResetClock() { m_elapsed = 0; }

    std::vector<CardUI::Status> CaptureAll() const {
        std::vector<CardUI::Status> statuses;
        // The result is indexed by card id, not by pile or position.
        for (int id = 0; id < Table::kCardCount; ++id) {
            statuses.push_back(canvas->GetCardUI(id)->GetCurrentUIStatus());
        }
        return statuses;
    }
    void SaveAll() const {
        for (int id = 0; id < Table::kCardCount; ++id) {
            canvas->GetCardUI(id)->SaveCurrentUIStatus();
        }
    }
    // Reloads the views from the model and saves their real statuses.
    void ReloadAndSave() const {
        canvas->Reload();
        SaveAll();
    }

    CardUI* ViewOf(const Card* card) const { return canvas->GetCardUI(card->cardID); }
    CardUI* ViewAt(Type type, int pile, int position) const {
        return canvas->GetPileUI(type, pile)->cardUIs()[static_cast<size_t>(position)].get();
    }
    static engine::Vector3 Where(const CardUI* view) { return view->transform()->position(); }

    static int Plays(const std::string& clip) {
        int count = 0;
        for (const engine::RecordedPlay& play : engine::AudioDevice::recordedPlays()) {
            count += play.clip == clip ? 1 : 0;
        }
        return count;
    }

    Round round;
    SpiderTableCanvas* canvas = nullptr;
    int finished = 0;

private:
    // Game defines naming one clip per game sound, and the audio source they play on.
    void RecordSounds() {
        engine::GameObject* defines = engine::GameObject::Create(GameDefines::kObjectName);
        defines->AddComponent<GameDefines>();
        engine::GameObject* sounds = engine::GameObject::Create("Sounds", defines->transform());
        for (const auto& [sound, name] : kSoundNames) {
            // The record ties the sound to a clip name and SFXMgr holds a clip under that same
            // name, which is also the name Plays looks for. The clip itself is 80 zero samples.
            auto* record = sounds->AddComponent<GameSoundGroup>();
            record->type = sound;
            record->audioClip = name;
            SFXMgr::S().AddClip(name, engine::AudioClip::FromWav(
                                          name, sounds::EncodeWav(std::vector<std::int16_t>(80))));
        }
        engine::GameObject::Create("Canvas")->AddComponent<engine::AudioSource>();
    }

    static inline const std::vector<std::pair<GameSound, std::string>> kSoundNames{
        {GameSound::Error, "Error"},
        {GameSound::Collection, "Collection"},
        {GameSound::WinAnimation, "WinAnimation"}};

    double m_elapsed = 0;
};

}  // namespace CardGame::Spider::testing
