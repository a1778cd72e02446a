/*
 * Opens the wand effect, places it and turns its animation events into the calls that let the
 * table go on. Show stores the position and the callback on the component while the effect opens;
 * Start reads them later, so that hook has to run before Start. Start then gives the animator a
 * controller if it has none and hooks the widget's two callbacks: the knock leads to OnKnock, the
 * end destroys the object. The finished callback is held by the component until the knock and is
 * given up there.
 */
#include "shell/game/magic_wand_effect.h"

#include <utility>

#include "cards/spider/view/spider_table_canvas.h"
#include "data/defines/ui_names.h"
#include "data/sound/sfx_mgr.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/json/json.h"
#include "shell/game/game_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Paths are under the wand's object: it swings down onto the card, strikes, and the sparkle
// bursts at its tip.
constexpr const char* kStrikeJson = R"({
  "name": "MagicWand",
  "clips": [{"name": "Strike", "length": 1.0,
    "curves": [
      {"path": "", "property": "rotation.z", "curve": [[0, 40], [0.3, -12], [0.42, 0], [1.0, 0]]},
      {"path": "", "property": "scale.x", "curve": [[0, 0.6], [0.2, 1], [0.85, 1], [1.0, 0.4]]},
      {"path": "", "property": "scale.y", "curve": [[0, 0.6], [0.2, 1], [0.85, 1], [1.0, 0.4]]},
      {"path": "", "property": "CanvasGroup.alpha", "curve": [[0, 0], [0.1, 1], [0.85, 1], [1.0, 0]]},
      {"path": "Sparkle", "property": "scale.x", "curve": [[0, 0], [0.3, 0], [0.5, 1.5], [0.8, 0]]},
      {"path": "Sparkle", "property": "scale.y", "curve": [[0, 0], [0.3, 0], [0.5, 1.5], [0.8, 0]]}
    ],
    "events": [{"time": 0.3, "function": "OnMagicWandKnock"},
               {"time": 1.0, "function": "OnMagicWandOver"}]}],
  "layers": [{"name": "Base", "default": "Strike",
              "states": [{"name": "Strike", "motion": "Strike"}]}]
})";

}  // namespace

std::shared_ptr<engine::AnimatorController> MagicWandEffect::StrikeController() {
    // Built on the first call and shared by every wand after that. A null result is kept too, so
    // the text is parsed once at most.
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        const auto json = engine::json::Parse(kStrikeJson);
        return json ? engine::AnimatorController::FromJson(*json, "MagicWandEffect") : nullptr;
    }();
    return controller;
}

void MagicWandEffect::Show(engine::Vector3 position, Action finishedCallback) {
    // The hook captures the parameters by reference, so it must run before Show returns. It moves
    // the callback out only once the component is found.
    engine::GameObject* opened =
        UIMgr::S().OpenEffect(UIEffectName::MagicWandEffect, [&](engine::GameObject* effect) {
            if (auto* wand = effect->GetComponent<MagicWandEffect>()) {
                wand->m_position = position;
                wand->m_finishedCallback = std::move(finishedCallback);
            }
        });
    if (opened == nullptr && finishedCallback) {
        // No wand to show: the table goes on at once.
        engine::Log::Error("MagicWandEffect: the effect could not open");
        finishedCallback();
    }
}

void MagicWandEffect::Start() {
    engine::GameObject* effect = m_goEffect.get();
    if (effect != nullptr) {
        const GameMgr* mgr = GameMgr::S();
        const CardGame::Spider::SpiderTableCanvas* table =
            mgr != nullptr ? mgr->playingTableUI.get() : nullptr;
        const auto* pile = table != nullptr
                               ? table->GetPileUI(CardGame::Spider::SpiderRegion::Type::Tableau, 1)
                               : nullptr;
        // Scale x of -1 flips the effect: with the pile at x = -3, a card at -5 gets a mirrored
        // wand and a card at -3 or 2 a plain one. With no table or pile to compare with, the wand
        // stays unmirrored.
        if (pile != nullptr && m_position.x < pile->transform()->position().x) {
            effect->transform()->SetLocalScale({-1, 1, 1});
        }
        effect->transform()->SetPosition(m_position);
    }
    UI_B::MagicWandBehaviour* wand = m_magicWand.get();
    // Without the widget no animation event can arrive, so the knock is run by hand to let the
    // table go on, and the object is removed at once.
    if (wand == nullptr) {
        OnKnock();
        engine::Object::Destroy(gameObject());
        return;
    }
    // A controller already set on the animator is kept; the built-in swing only fills the gap.
    if (engine::Animator* animator = wand->m_spAnim.get();
        animator != nullptr && animator->runtimeAnimatorController() == nullptr) {
        animator->SetRuntimeAnimatorController(StrikeController());
    }
    // The callbacks hold a Ref, not a bare this, and check it when called, so an event that comes
    // after the wand is gone does nothing.
    engine::Ref<MagicWandEffect> self(this);
    wand->knockOnCallback = [self] {
        if (MagicWandEffect* live = self.get()) {
            live->OnKnock();
        }
    };
    wand->destoryCallback = [self] {
        if (MagicWandEffect* live = self.get()) {
            engine::Object::Destroy(live->gameObject());
        }
    };
}

void MagicWandEffect::OnKnock() {
    if (SFXMgr::Exists()) {
        SFXMgr::S().Effect(EffectSound::MagicWand);
    }
    // The member is emptied before the call, so a second knock finds nothing to run and the table
    // is told once.
    if (Action finished = std::exchange(m_finishedCallback, nullptr)) {
        finished();
    }
}

void MagicWandEffect::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_goEffect", &MagicWandEffect::m_goEffect)
        .Field("m_magicWand", &MagicWandEffect::m_magicWand);
}
