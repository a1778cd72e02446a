/*
 * Builds a scrolling list of promoted games and loads their icons from local files. The page
 * clones a row for every second game, puts cells into it and binds each cell to its game, which
 * also starts the icon request. From then on each cell works alone: it polls its own web client,
 * shows the icon once decoded and reports taps to VelCB. The page keeps the grow tweens and each
 * cell keeps its sprite and request, and both let go of them on destruction.
 */
#include "services/account/more_game_page.h"

#include <chrono>
#include <span>
#include <string>
#include <utility>

#include "bridge/tor_jni.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/rect_transform.h"
#include "engine/render/texture.h"
#include "engine/serialize/instantiate.h"
#include "engine/serialize/prefab.h"
#include "engine/tween/transform_tweens.h"
#include "framework/log.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr std::chrono::milliseconds kIconTimeout{10000};
constexpr float kGrowSeconds = 0.5f;
constexpr float kGrowStep = 0.2f;
constexpr float kIconDrop = 10;

}  // namespace

// ---- cell ----

void MoreGameCell::InitData(const VelCBItemMoreGame& itemData, bool bShowButtonFree) {
    // Binds the cell to one game. The item is copied because the icon result and the taps come
    // after the caller's list is gone. Bind a cell only once: another call would add a second
    // click listener, and without the free button it would also lower the icon by a further
    // kIconDrop.
    m_pItemData = itemData;
    engine::Text* name = m_textName.get();
    if (name != nullptr) {
        name->SetText(itemData.Name.value_or(""));
    }
    engine::Button* free = m_buttonFree.get();
    if (free != nullptr) {
        free->gameObject()->SetActive(bShowButtonFree);
    }
    // Only the button that belongs to the chosen look gets the listener; the other one stays
    // without a reaction.
    engine::Button* clicked = bShowButtonFree ? free : m_buttonOpen.get();
    if (clicked != nullptr) {
        clicked->onClick().AddListener(this, &MoreGameCell::OnClick);
    }
    if (bShowButtonFree) {
        if (name != nullptr) {
            name->SetColor(kNameInk);
        }
    } else {
        if (name != nullptr) {
            name->SetColor(engine::Color::white());
            name->SetResizeTextMaxSize(70);
        }
        if (engine::Image* icon = m_imageIcon.get()) {
            icon->transform()->Translate({0, -kIconDrop, 0});
        }
    }
    LoadIcon();
}

void MoreGameCell::LoadIcon() {
    engine::Image* icon = m_imageIcon.get();
    if (icon == nullptr) {
        return;
    }
    // Hidden until a texture is ready, so a slow or failed load never shows an empty image.
    icon->gameObject()->SetActive(false);
    m_web = std::make_unique<engine::WebClient>();
    // The callback captures this cell, which is why OnDestroy has to cancel the request.
    m_iconRequest = m_web->Get(
        "file://" + m_pItemData.LocalImagePath.value_or(""),
        [this](engine::WebResult result) { OnIconLoaded(result); }, kIconTimeout);
}

void MoreGameCell::Update() {
    // Polling stops as soon as the request is no longer pending; the client itself is kept until
    // the cell goes.
    if (m_web != nullptr && m_iconRequest.IsPending()) {
        m_web->Poll();
    }
}

// On either failure the icon just stays hidden, while the name and the button keep working.
void MoreGameCell::OnIconLoaded(const engine::WebResult& result) {
    if (!result.Succeeded()) {
        Vorn::Log::e(std::to_string(result.statusCode) + " " + result.error);
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(result.body.data());
    auto texture = engine::render::Texture::FromPng(std::span(bytes, result.body.size()),
                                                    m_pItemData.Name.value_or("MoreGameIcon"));
    engine::Image* icon = m_imageIcon.get();
    if (texture == nullptr || icon == nullptr) {
        Vorn::Log::e("MoreGameCell: the icon of {0} cannot be read",
                     m_pItemData.Package.value_or(""));
        return;
    }
    // The sprite takes over the texture and the cell owns the sprite. The image gets only a raw
    // pointer, so the sprite must live as long as the image shows it.
    m_pSpriteIcon = engine::Sprite::Create(std::move(texture));
    icon->SetSprite(m_pSpriteIcon.get());
    icon->gameObject()->SetActive(true);
}

void MoreGameCell::OnClick() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // The presentation is reported at the tap, directly before the click, and not when the cell
    // appears.
    VelCB::OnMoreGameItemDidPresent(m_pItemData);
    VelCB::OnMoreGameItemDidClick(m_pItemData);
}

void MoreGameCell::OnDestroy() {
    // The order matters: first no callback may reach the dying cell, then the image drops its raw
    // pointer, and only then is the sprite freed.
    m_iconRequest.Cancel();
    if (engine::Image* icon = m_imageIcon.get()) {
        icon->SetSprite(nullptr);
    }
    m_pSpriteIcon.reset();
}

void MoreGameCell::Describe(engine::TypeBuilder& type) {
    type.Field("m_imageIcon", &MoreGameCell::m_imageIcon)
        .Field("m_goShadow", &MoreGameCell::m_goShadow)
        .Field("m_textName", &MoreGameCell::m_textName)
        .Field("m_buttonOpen", &MoreGameCell::m_buttonOpen)
        .Field("m_buttonFree", &MoreGameCell::m_buttonFree);
}

// ---- page ----

void MoreGamePage::Show() {
    UIMgr::S().OpenUIDialog(UIDialogName::MoreGameDialog);
}

void MoreGamePage::Start() {
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &MoreGamePage::OnClickClose);
    }
    BuildList();
}

void MoreGamePage::OnClickClose() {
    UIMgr::S().CloseUIDialog(UIDialogName::MoreGameDialog);
}

void MoreGamePage::BuildList() {
    engine::ScrollRect* scroll = m_scrollRect.get();
    engine::GameObject* rowTemplate = m_goCell.get();
    const auto cellPrefab = UIMgr::S().GetUIComponentPrefab(UIComponentName::MoreGameCell);
    engine::RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    // All three parts are required. Without one of them the page stays open with no cells, and the
    // empty text keeps the state it had.
    if (content == nullptr || rowTemplate == nullptr || cellPrefab == nullptr) {
        Vorn::Log::e("MoreGamePage: the list, its row or its cell template is missing");
        return;
    }
    auto* rowRect = rowTemplate->GetComponent<engine::RectTransform>();
    // A template without a rectangle gives height 0, so the content would not grow with its rows.
    const float rowHeight = rowRect != nullptr ? rowRect->sizeDelta().y : 0;
    const std::vector<VelCBItemMoreGame> items = VelCB::GetMoreGames();
    if (engine::Text* empty = m_textEmpty.get()) {
        empty->gameObject()->SetActive(items.empty());
    }
    engine::Transform* row = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Even indexes open a row and odd ones reuse it; index 0 is even, so the row is set before
        // its first use. Five games make three rows, the content grows by three row heights, and
        // the last row holds only a left cell.
        if (i % 2 == 0) {
            row = engine::Instantiate(*rowTemplate, content)->transform();
            content->SetSizeDelta(content->sizeDelta() + engine::Vector2{0, rowHeight});
            row->gameObject()->SetActive(true);
        }
        engine::GameObject* cellObject = cellPrefab->Instantiate(row);
        cellObject->transform()->SetLocalPosition({i % 2 == 0 ? -kCellX : kCellX, 0, 0});
        if (auto* cell = cellObject->GetComponent<MoreGameCell>()) {
            cell->InitData(items[i], true);
        }
        // Starts at zero so that the cell stays invisible during its delay.
        cellObject->transform()->SetLocalScale({0, 0, 0});
        // The delay grows by kGrowStep per cell, less than one growth lasts, so neighbours
        // overlap: the first cell runs from 0.2 to 0.7 seconds, the second from 0.4 to 0.9.
        m_grows.push_back(engine::TweenScale(cellObject->transform(), 1.0f, kGrowSeconds)
                              .SetEase(engine::Ease::OutBack)
                              .SetDelay(static_cast<float>(i + 1) * kGrowStep));
    }
    // Room below the last row for the banner.
    content->SetSizeDelta(content->sizeDelta() + engine::Vector2{0, TorJni::GetAdHeight()});
}

void MoreGamePage::OnDestroy() {
    // Tweens may still be waiting or running when the page closes, and they act on cells that go
    // with it.
    for (engine::Tween& grow : m_grows) {
        grow.Kill();
    }
}

void MoreGamePage::Describe(engine::TypeBuilder& type) {
    type.Field("m_scrollRect", &MoreGamePage::m_scrollRect)
        .Field("m_goCell", &MoreGamePage::m_goCell)
        .Field("m_buttonClose", &MoreGamePage::m_buttonClose)
        .Field("m_textEmpty", &MoreGamePage::m_textEmpty);
}
