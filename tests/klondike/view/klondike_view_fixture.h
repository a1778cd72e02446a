#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "klondike/round.h"
#include "klondike/view/solitaire_table_canvas.h"
#include "tests/cards/spider/view/view_fixture.h"
#include "tests/klondike/position.h"
#include "tools/sounds/synth.h"

namespace CardGame::Solitaire::Testing {

// A Klondike table on a portrait screen, every game sound recorded by name, and helpers to
// bind a round made from a layout.
class KlondikeViewTest : public ViewTest {
protected:
    using Type = SolitaireRegion::Type;

    void SetUp() override {
        ViewTest::SetUp();
        engine::AudioDevice::SetMode(engine::AudioMode::Headless);
        engine::AudioDevice::ClearRecordedPlays();
        RecordSounds();
        engine::Screen::SetSize(1080, 1920);
        canvas = SolitaireTableCanvas::Create(root());
        canvas->moveCallback.Add([this] { ++moves; });
        canvas->invalidOperationCallback.Add([this] { ++invalids; });
        canvas->animationFinishedCallback = [this](TableAnimation* animation) {
            finishedTags.push_back(animation->tag());
        };
        Step(0.01);
    }

    void TearDown() override {
        DestroyTable();
        engine::AudioDevice::SetMode(engine::AudioMode::Auto);
        ViewTest::TearDown();
    }

    // Destroys the table before the round it holds; once.
    void DestroyTable() {
        if (canvas == nullptr) {
            return;
        }
        canvas->SetGameRound(nullptr);
        engine::Object::DestroyImmediate(root()->gameObject());
        canvas = nullptr;
        round.reset();
    }

    // A started round over the layout, bound and laid out with its cards in place.
    void Bind(const Layout& layout, GameMode mode = GameMode::Draw1Card) {
        round = std::make_unique<Round>(mode, MakeTable(layout));
        round->Start();
        canvas->SetGameRound(round.get());
        canvas->Reload(false);
        for (int i = 0; i < Table::kCardCount; ++i) {
            canvas->GetCardUI(i)->SaveCurrentUIStatus();
        }
    }

    // A fresh deal of `seed`, bound, started, not yet shown.
    void BindDeal(int seed) {
        std::vector<std::uint8_t> deal(Table::kCardCount);
        for (int i = 0; i < Table::kCardCount; ++i) {
            deal[static_cast<size_t>(i)] = static_cast<std::uint8_t>((i * 7 + seed) % 52);
        }
        round = std::make_unique<Round>(GameMode::Draw1Card, Table::Deal(deal));
        round->Start();
        canvas->SetGameRound(round.get());
    }

    // Frames of 0.02 s for `seconds`.
    void Play(double seconds) { Step(0.02, static_cast<int>(seconds / 0.02 + 0.5)); }
    // Frames until the slot is empty, at most `seconds`.
    void Settle(double seconds = 10) {
        for (double t = 0; t < seconds && canvas->tableAnimation() != nullptr; t += 0.02) {
            Step(0.02);
        }
        Step(0.02);
    }

    std::string Running() const {
        return canvas->tableAnimation() != nullptr ? canvas->tableAnimation()->tag() : "";
    }
    Card& CardNamed(std::string_view name) const { return round->table().GetCard(CardIndex(name)); }
    CardUI* ViewNamed(std::string_view name) const { return canvas->GetCardUI(CardIndex(name)); }
    PileUI* PileView(Type type, int index = 0) const { return canvas->GetPileUI(type, index); }

    static std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const engine::RecordedPlay& play : engine::AudioDevice::recordedPlays()) {
            names.push_back(play.clip);
        }
        return names;
    }

    std::unique_ptr<Round> round;
    SolitaireTableCanvas* canvas = nullptr;
    int moves = 0;
    int invalids = 0;
    std::vector<std::string> finishedTags;

private:
    // Game defines naming one clip per game sound, and the audio source they play on.
    static void RecordSounds() {
        engine::GameObject* defines = engine::GameObject::Create(GameDefines::kObjectName);
        defines->AddComponent<GameDefines>();
        engine::GameObject* sounds = engine::GameObject::Create("Sounds", defines->transform());
        std::vector<std::pair<GameSound, std::string>> names{{GameSound::DealCards, "DealCards"},
                                                             {GameSound::Move, "Move"},
                                                             {GameSound::Error, "Error"},
                                                             {GameSound::WinAnimation, "Win"}};
        for (int i = 1; i <= 10; ++i) {
            names.emplace_back(
                static_cast<GameSound>(static_cast<int>(GameSound::CollectionComb1) + i - 1),
                "Comb" + std::to_string(i));
        }
        for (const auto& [sound, name] : names) {
            auto* record = sounds->AddComponent<GameSoundGroup>();
            record->type = sound;
            record->audioClip = name;
            SFXMgr::S().AddClip(name, engine::AudioClip::FromWav(
                                          name, sounds::EncodeWav(std::vector<std::int16_t>(80))));
        }
        // The sounds play on the audio source of the object named "Canvas".
        engine::GameObject::Create("Canvas")->AddComponent<engine::AudioSource>();
    }
};

// Four foundations up to the nines; the tens to kings lie on five columns and two in the
// stock, so that taps, one drag and two draws win the game.
inline Layout NearlyWon() {
    Layout layout;
    layout.foundation = {"AS 2S 3S 4S 5S 6S 7S 8S 9S", "AH 2H 3H 4H 5H 6H 7H 8H 9H",
                         "AC 2C 3C 4C 5C 6C 7C 8C 9C", "AD 2D 3D 4D 5D 6D 7D 8D 9D"};
    layout.hand = "_XD _XC";
    layout.tableau = {"_KS QH JS", "XS", "_KH QS JH XH", "_KD QC JD", "_KC QD JC", "", ""};
    return layout;
}

}  // namespace CardGame::Solitaire::Testing
