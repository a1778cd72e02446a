/*
 * Fills a scrolling table with one row per card face and plays the unlocking of a face across
 * several rows at once. The table asks for counts, heights and cells, and each cell draws itself
 * from an item that stays in the theme data. Taps come back through a callback carrying the row
 * number and whether the price was hit. A purchase changes the data first, then animates rows that
 * still show the old state, and a timer reloads the table at the end. Until then m_isBuyAni drops
 * further row and price taps, and scrolling is off.
 */
#include "progression/bag/card_face_table_view.h"

#include <string>
#include <utility>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/type_info.h"
#include "engine/serialize/instantiate.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tweens.h"
#include "framework/timer.h"
#include "framework/widgets/ui_parts.h"
#include "progression/bag/bag_card_face_dialog.h"
#include "services/shop/coin_shop_dialog.h"

namespace {

using Status = ThemeItem::ItemStatus;
using engine::Vector2;
using engine::Vector3;

// One beat in seconds. The shrinking row and the growing row below it both wait this long before
// they move, so sharing the value keeps them in step.
constexpr float kStep = 0.117f;

using Vorn::SetShown;

void SetAlpha(engine::CanvasGroup* group, float alpha) {
    if (group != nullptr) {
        group->SetAlpha(alpha);
    }
}

void SetImageAlpha(engine::Image* image, float alpha) {
    if (image != nullptr) {
        engine::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
}

// Adds a canvas group when the button has none, so the fades have something to work on. A null
// button gives null, which SetAlpha accepts.
engine::CanvasGroup* GroupOf(engine::Button* button) {
    if (button == nullptr) {
        return nullptr;
    }
    auto* group = button->GetComponent<engine::CanvasGroup>();
    return group != nullptr ? group : button->gameObject()->AddComponent<engine::CanvasGroup>();
}

}  // namespace

// ---- rows ----

void BagCardFaceCell::Awake() {
    UITableViewCell::Awake();
    m_buttonMInuteCanvas = GroupOf(m_buttonMinute.get());
    m_buttonPriceCanvas = GroupOf(m_priceButton.get());
    for (const engine::Ref<engine::RectTransform>& slot : m_goCardUI) {
        engine::RectTransform* place = slot.get();
        if (place == nullptr) {
            continue;
        }
        CardGame::CardUI* view = CardGame::CardUI::Create(place, true);
        view->shadeUntouchable = false;
        const Vector2 card = view->cardSize();
        // The card is fitted by height and keeps its proportions: a card 200 high in a place 140
        // high gets scale 0.7 on both axes. A card without height keeps scale 1 instead of
        // dividing by zero.
        const float scale = card.y > 0 ? place->rect().height / card.y : 1;
        view->transform()->SetLocalScale({scale, scale, 1});
        m_cardViews.emplace_back(view);
    }
    for (CardGame::Card& sample : m_samples) {
        sample.faceUp = true;
    }
    if (engine::Button* main = m_mainButton.get()) {
        // The listeners read index, themeItem and m_onClickItem at the moment of the tap, so
        // registering once is enough even though the cell is reused for other rows.
        main->onClick().AddListener([this] {
            if (m_onClickItem) {
                m_onClickItem(index, false);
            }
        });
    }
    if (engine::Button* price = m_priceButton.get()) {
        price->onClick().AddListener([this] {
            if (m_onClickItem) {
                m_onClickItem(index, true);
            }
        });
    }
    if (engine::Button* detail = m_buttonMinute.get()) {
        detail->onClick().AddListener([this] {
            if (themeItem != nullptr) {
                BagCardFaceDialog::Show(themeItem);
            }
        });
    }
}

void BagCardFaceCell::DrawSamples() {
    CardGame::CardFaceTheme* face = themeItem != nullptr ? themeItem->cardGameTheme() : nullptr;
    // Views and samples are paired by their position in m_cardViews, which skips empty places: if
    // the second place is empty, the third place shows the second sample. Both bounds are needed
    // because the number of places comes from m_goCardUI, not from kSampleCount.
    for (size_t i = 0; i < m_cardViews.size() && i < m_samples.size(); ++i) {
        if (CardGame::CardUI* view = m_cardViews[i].get()) {
            view->PresentSpecifiedThemeAndInfo(face, &m_samples[i]);
        }
    }
}

// Turns about the vertical axis: at -90 a card is edge-on and shows nothing, at 0 it faces the
// viewer.
void BagCardFaceCell::SetCardTurn(float angle, bool shown) {
    for (const engine::Ref<CardGame::CardUI>& card : m_cardViews) {
        if (CardGame::CardUI* view = card.get()) {
            view->transform()->SetLocalEulerAngles({0, angle, 0});
            view->gameObject()->SetActive(shown);
        }
    }
}

// Must set both states of each part, because a reused cell still carries the look of its last row.
// A null item stores the row and callback but leaves that look unchanged.
void BagCardFaceCell::RefreshData(ThemeItemCardFace* item, int row, OnClickItem callback) {
    themeItem = item;
    index = row;
    m_onClickItem = std::move(callback);
    if (item == nullptr) {
        return;
    }
    const bool locked = item->status == Status::Locked;
    engine::Image* selection = m_goSelect.get();
    if (selection != nullptr) {
        const bool selected = item->status == Status::Selected;
        SetShown(selection->gameObject(), selected);
        // Reads the frame as the previous refresh or animation left it, so this has to stay ahead
        // of the SetShown on m_goSelectP below. A row that was already unlocked goes straight to
        // full alpha, which also undoes the fade of PlayCheckHideAni; a row that was locked fades
        // in from its current alpha.
        if (m_goSelectP && m_goSelectP->activeSelf()) {
            SetImageAlpha(selection, 1);
        }
        engine::TweenFade(selection, 1, kStep);
    }
    SetShown(m_goSelectP.get(), !locked);
    SetShown(m_lockObj.get(), locked);
    SetAlpha(m_lockCanvas.get(), locked ? 1 : 0);
    SetAlpha(m_buttonMInuteCanvas.get(), locked ? 0 : 1);
    if (engine::Button* detail = m_buttonMinute.get()) {
        detail->SetInteractable(!locked);
        // The unlocking animation scales this button, as it does the price button below, so both
        // return to full size here.
        detail->transform()->SetLocalScale(Vector3::one());
    }
    SetShown(m_newTagObj.get(), item->status == Status::NewAvailable);
    // HeightForIndex makes the same test. Change the two together, or the row's own height and the
    // space the table keeps for it will differ.
    const bool buyable = item->index == DataMgr::S().theme().unlockCardFaceIndex();
    if (engine::Button* price = m_priceButton.get()) {
        price->gameObject()->SetActive(buyable);
        price->transform()->SetLocalScale(Vector3::one());
    }
    SetAlpha(m_buttonPriceCanvas.get(), buyable ? 1 : 0);
    if (engine::Text* text = m_priceText.get()) {
        // Written for rows without a visible price too, because HideRoutine later reveals the
        // price button without another refresh.
        text->SetText(std::to_string(item->price));
    }
    if (engine::RectTransform* rect = m_rtCell.get()) {
        rect->SetSizeDelta({kWidth, buyable ? kBuyableHeight : kHeight});
    }
    // A locked row skips the drawing since its cards are turned edge-on; PlayDisplayAni draws them
    // once the face is bought.
    if (!locked) {
        DrawSamples();
    }
    SetCardTurn(locked ? -90.0f : 0.0f, true);
}

// Drawing comes first because the row was locked until now and its samples may never have been
// drawn for this face. The cards then wait edge-on and inactive, the pose from which
// DisplayRoutine turns them.
void BagCardFaceCell::PlayDisplayAni() {
    DrawSamples();
    SetCardTurn(-90, false);
    StartCoroutine(DisplayRoutine());
}

// With four cards, the row shrinks at about 0.117 s, the first card turns at 0.284 s with the
// others 0.033 s apart, and the button, selection and frame appear at 0.467 s. The last turn
// starts at 0.383 s and ends near 0.62 s. Keep the total below kBuyAnimationSeconds, because the
// table is reloaded then.
engine::Routine BagCardFaceCell::DisplayRoutine() {
    co_await engine::WaitForSeconds{kStep};
    engine::TweenSizeDelta(m_rtCell.get(), {kWidth, kHeight}, 0.2f);
    engine::TweenFade(m_lockCanvas.get(), 0, 0.167f);
    engine::TweenFade(m_buttonPriceCanvas.get(), 0, 0.1f);
    co_await engine::WaitForSeconds{0.167f};
    for (const engine::Ref<CardGame::CardUI>& card : m_cardViews) {
        if (CardGame::CardUI* view = card.get()) {
            view->gameObject()->SetActive(true);
            engine::TweenLocalRotate(view->transform(), {0, 0, 0}, 0.233f);
        }
        // The wait sits outside the null check, so a missing view still takes its beat and the
        // later steps keep their timing.
        co_await engine::WaitForSeconds{0.033f};
    }
    co_await engine::WaitForSeconds{0.051f};
    // This brings back the look of the button; whether it takes taps is decided by RefreshData in
    // the closing reload.
    if (engine::Button* detail = m_buttonMinute.get()) {
        SetShown(detail->gameObject(), true);
        detail->transform()->SetLocalScale({0.8f, 0.8f, 1});
        SetAlpha(m_buttonMInuteCanvas.get(), 0.8f);
        engine::TweenScale(detail->transform(), 1.0f, kStep);
        engine::TweenFade(m_buttonMInuteCanvas.get(), 1, kStep);
    }
    if (engine::Image* selection = m_goSelect.get()) {
        SetShown(selection->gameObject(), true);
        SetImageAlpha(selection, 0);
        engine::TweenFade(selection, 1, kStep);
    }
    if (engine::GameObject* frame = m_goSelectP.get()) {
        SetShown(frame, true);
        frame->transform()->SetLocalScale({0.8f, 0.8f, 1});
        engine::TweenScale(frame->transform(), 1.0f, kStep);
    }
}

// The row rises by 120, which is kBuyableHeight minus kHeight: exactly the space that the bought
// row above gives up. Delay and move end at 0.5 s.
void BagCardFaceCell::PlayHideAni() {
    engine::Transform* row = transform();
    engine::TweenLocalMoveY(row, row->localPosition().y + 120, 0.383f).SetDelay(kStep);
    StartCoroutine(HideRoutine());
}

// The height grows in two stages, from 280 to 311.11 and then faster to 400, and is done at about
// 0.32 s.
engine::Routine BagCardFaceCell::HideRoutine() {
    co_await engine::WaitForSeconds{kStep};
    engine::TweenSizeDelta(m_rtCell.get(), {kWidth, 311.11f}, 0.067f);
    co_await engine::WaitForSeconds{0.067f};
    engine::TweenSizeDelta(m_rtCell.get(), {kWidth, kBuyableHeight}, 0.133f);
    if (engine::Button* price = m_priceButton.get()) {
        SetShown(price->gameObject(), true);
        price->transform()->SetLocalScale({0.6f, 0.6f, 1});
        SetAlpha(m_buttonPriceCanvas.get(), 0);
        engine::TweenScale(price->transform(), 1.04f, 0.15f);
        // The delay equals the length of the first tween, so the overshoot to 1.04 finishes before
        // the button settles at 1 and the two do not pull on the scale together.
        engine::TweenScale(price->transform(), 1.0f, 0.167f).SetDelay(0.15f);
        engine::TweenFade(m_buttonPriceCanvas.get(), 1, 0.133f);
    }
}

void BagCardFaceCell::PlayCheckHideAni() {
    engine::TweenFade(m_goSelect.get(), 0, kStep);
}

// The canvas groups of the two buttons and the card views are not registered here; Awake makes or
// finds them for each cell.
void BagCardFaceCell::Describe(engine::TypeBuilder& type) {
    UITableViewCell::Describe(type);
    type.Field("m_mainButton", &BagCardFaceCell::m_mainButton)
        .Field("m_lockObj", &BagCardFaceCell::m_lockObj)
        .Field("m_goSelectP", &BagCardFaceCell::m_goSelectP)
        .Field("m_goSelect", &BagCardFaceCell::m_goSelect)
        .Field("m_newTagObj", &BagCardFaceCell::m_newTagObj)
        .Field("m_priceButton", &BagCardFaceCell::m_priceButton)
        .Field("m_buttonMinute", &BagCardFaceCell::m_buttonMinute)
        .Field("m_priceText", &BagCardFaceCell::m_priceText)
        .Field("m_rtCell", &BagCardFaceCell::m_rtCell)
        .Field("m_goCardUI", &BagCardFaceCell::m_goCardUI)
        .Field("m_lockCanvas", &BagCardFaceCell::m_lockCanvas);
}

// ---- the table ----

void CardFaceTableView::Awake() {
    if (UITableView* table = m_tableView.get()) {
        table->Datasource = this;
        table->Delegate = this;
        table->reloadOnStart = false;
    }
    // Points into the theme data instead of copying it. Cells keep pointers to its elements, so
    // the vector must not be resized while the table is in use.
    m_themeItemCardFace = &DataMgr::S().theme().GetAllCardFaces();
}

void CardFaceTableView::Start() {
    if (engine::Button* skip = m_skipButton.get()) {
        const bool developer = TorJni::IsTestOn("Theme");
        skip->gameObject()->SetActive(developer);
        if (developer) {
            skip->onClick().AddListener([this] { m_skipBuyAni = !m_skipBuyAni; });
        }
    }
    UITableView* table = m_tableView.get();
    if (table == nullptr || m_themeItemCardFace == nullptr) {
        return;
    }
    // Looks for the first locked face, and for the selected one if nothing is locked. With faces 0
    // to 4 and 3 and 4 locked, the target is 3. If neither exists it stays -1 and the table is not
    // scrolled.
    int target = -1;
    for (const Status wanted : {Status::Locked, Status::Selected}) {
        for (const ThemeItemCardFace& face : *m_themeItemCardFace) {
            if (face.status == wanted) {
                // The face's index is used as a row number below, so it has to match the face's
                // position in the vector.
                target = face.index;
                break;
            }
        }
        if (target != -1) {
            break;
        }
    }
    table->ReloadData();
    if (target != -1) {
        table->ScrollToIndex(target);
    }
    table->ReloadData();
}

// The negative check must come before the cast to size_t, which would turn -1 into a huge
// position.
ThemeItemCardFace* CardFaceTableView::FaceAt(int row) const {
    if (m_themeItemCardFace == nullptr || row < 0 ||
        row >= static_cast<int>(m_themeItemCardFace->size())) {
        return nullptr;
    }
    return &(*m_themeItemCardFace)[static_cast<size_t>(row)];
}

std::uint32_t CardFaceTableView::NumberOfCells(UITableView& /*tableview*/) {
    return m_themeItemCardFace == nullptr ? 0
                                          : static_cast<std::uint32_t>(m_themeItemCardFace->size());
}

float CardFaceTableView::HeightForIndex(UITableView& /*tableview*/, int index) {
    const ThemeItemCardFace* face = FaceAt(index);
    const bool buyable =
        face != nullptr && face->index == DataMgr::S().theme().unlockCardFaceIndex();
    return buyable ? BagCardFaceCell::kBuyableHeight : BagCardFaceCell::kHeight;
}

UITableViewCell* CardFaceTableView::CellForIndex(UITableView& tableview, int index) {
    auto* cell = dynamic_cast<BagCardFaceCell*>(tableview.DequeueReusableCell());
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made from the template.
    if (cell == nullptr) {
        BagCardFaceCell* prototype = m_cellTemplate.get();
        engine::ScrollRect* scroll = tableview.ScrollRect();
        engine::RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
        if (prototype == nullptr || content == nullptr) {
            return nullptr;
        }
        cell = engine::Instantiate(*prototype, content);
        if (cell == nullptr) {
            return nullptr;
        }
        cell->gameObject()->SetActive(true);
    }
    cell->RefreshData(FaceAt(index), index,
                      [this](int row, bool isBuy) { OnClickedItem(row, isBuy); });
    return cell;
}

void CardFaceTableView::SetScrolling(bool vertical) {
    if (UITableView* table = m_tableView.get()) {
        if (engine::ScrollRect* scroll = table->ScrollRect()) {
            scroll->SetVertical(vertical);
        }
    }
}

// Taps during the unlocking are dropped before the sound. A plain tap selects and reloads; a price
// tap tries to buy and, if that fails, opens the coin shop.
void CardFaceTableView::OnClickedItem(int row, bool isBuy) {
    if (m_isBuyAni) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    ThemeItemCardFace* face = FaceAt(row);
    UITableView* table = m_tableView.get();
    if (face == nullptr || table == nullptr) {
        return;
    }
    Theme& theme = DataMgr::S().theme();
    if (!isBuy) {
        theme.SetSelectedCardFace(face, false);
        table->ReloadData();
        return;
    }
    if (!theme.UnlockCardFace(face)) {
        CoinShopDialog::Show();
        table->ReloadData();
        return;
    }
    // The data has changed by now but the rows have not. Reloading before the timer fires would
    // redraw them and cut the animation short.
    m_isBuyAni = true;
    SetScrolling(false);
    for (const engine::Ref<UITableViewCell>& shown : table->GetVisibleCells()) {
        if (auto* cell = dynamic_cast<BagCardFaceCell*>(shown.get()); cell && cell->index == row) {
            cell->PlayDisplayAni();
        }
    }
    for (const engine::Ref<UITableViewCell>& shown : table->GetVisibleCells()) {
        auto* cell = dynamic_cast<BagCardFaceCell*>(shown.get());
        if (cell == nullptr || cell->index == row) {
            continue;
        }
        // If row 3 is bought, row 4 grows to show its price while the other visible rows lose
        // their selection. This takes the row below as the next one for sale; the reload
        // afterwards goes by the real unlocking index.
        if (cell->index == row + 1) {
            cell->PlayHideAni();
        } else {
            cell->PlayCheckHideAni();
        }
    }
    // The callback holds a checked reference instead of a bare this, so it does nothing if the
    // page is gone when the time is up.
    Vorn::Timer::S()->Post2Scale(
        [table = engine::Ref<CardFaceTableView>(this)](int /*tick*/) {
            if (CardFaceTableView* live = table.get()) {
                live->m_isBuyAni = false;
                if (UITableView* view = live->m_tableView.get()) {
                    view->ReloadData();
                }
                live->SetScrolling(true);
            }
        },
        kBuyAnimationSeconds);
}

void CardFaceTableView::Describe(engine::TypeBuilder& type) {
    type.Field("m_skipButton", &CardFaceTableView::m_skipButton)
        .Field("m_cellTemplate", &CardFaceTableView::m_cellTemplate)
        .Field("m_tableView", &CardFaceTableView::m_tableView);
}
