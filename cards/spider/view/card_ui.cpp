/*
 * Builds and draws one card view and runs its shake, fade and move animations. ReloadCard turns
 * the card's data and the themes into pictures, tints and shading. One sequence is held at a time:
 * each animation first cancels the running one in place, and on completion forgets the sequence
 * before it calls back. A move needs the real status saved beforehand with SaveCurrentUIStatus,
 * since it ends there; without one the current state is taken as the goal. Clicks and drags are
 * passed on through callbacks.
 */
#include "cards/spider/view/card_ui.h"

#include <string>

#include "bridge/haptic_mgr.h"
#include "cards/data/data_mgr.h"
#include "cards/spider/view/movable_button.h"
#include "cards/spider/view/view_parts.h"
#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "framework/adapt/adapt_mgr.h"

namespace CardGame {

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kUntouchableAlpha = 0.3f;
constexpr float kFadeTail = 0.3f;
constexpr float kShakeOffset = 8;
constexpr float kLargeMainSuitScale = 0.85f;
constexpr float kMediumNumberScale = 0.85f;
// One threshold serves distances, angles and alpha values, so rounding noise does not start a
// tween.
constexpr float kTolerance = 1e-3f;

// Picture boxes in canvas units (the art is drawn at twice these sizes).
constexpr Vector2 kNumberSize{32, 36};
constexpr Vector2 kSubSuitSize{20, 20};
constexpr Vector2 kMainSize{80, 100};
// Both positions are measured from the top left corner with y pointing up. At full scale the
// number spans x 4 to 36 and the suit x 10 to 30, so both are centred on x 20, and the suit starts
// 2 units below the number.
constexpr Vector2 kNumberPosition{4, -4};
constexpr Vector2 kSubSuitPosition{10, -42};

bool Differ(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b) > kTolerance;
}

bool Differ(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b) > kTolerance;
}

Ostra::DynamicRawImage* AddPicture(const std::string& name, engine::Transform* parent, bool raycast,
                                   Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    // The same anchor is used for both corners, which keeps the picture at a fixed size.
    engine::RectTransform* rect = MakeViewRect(name, parent, anchor, anchor, pivot, position, size);
    auto* image = rect->gameObject()->AddComponent<Ostra::DynamicRawImage>();
    image->rawImage()->SetRaycastTarget(raycast);
    return image;
}

Ostra::DynamicRawImage* AddFullPicture(const std::string& name, engine::Transform* parent,
                                       bool raycast) {
    auto* image =
        MakeFillingRect(name, parent)->gameObject()->AddComponent<Ostra::DynamicRawImage>();
    image->rawImage()->SetRaycastTarget(raycast);
    return image;
}

void SetAlpha(Ostra::DynamicRawImage* image, float alpha) {
    if (image != nullptr) {
        engine::Color color = image->rawImage()->color();
        color.a = alpha;
        image->rawImage()->SetColor(color);
    }
}

void SetTint(Ostra::DynamicRawImage* image, engine::Color tint) {
    // The present alpha is kept, so tinting a picture does not undo a fade or the shading.
    tint.a = image->rawImage()->color().a;
    image->rawImage()->SetColor(tint);
}

}  // namespace

CardUI* CardUI::Create(engine::Transform* parent, bool isUseUI) {
    const Vector2 cardSize = DefaultCardSize();

    engine::GameObject* root =
        MakeViewRect("Card", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, cardSize)
            ->gameObject();
    auto* button = root->AddComponent<MovableButton>();
    button->SetTransition(engine::Transition::None);

    // Back and front are siblings, while the number and suits are children of the front, so
    // switching the front off hides them too. The overlay comes last to lie over the face, and
    // takes no raycasts so that touches reach the card below it.
    Ostra::DynamicRawImage* back = AddFullPicture("Back", root->transform(), true);
    Ostra::DynamicRawImage* front = AddFullPicture("Front", root->transform(), true);
    engine::Transform* face = front->transform();
    // The corner number and small suit are drawn over the main picture.
    Ostra::DynamicRawImage* mainSuit =
        AddPicture("MainSuit", face, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kMainSize);
    Ostra::DynamicRawImage* number =
        AddPicture("Num", face, false, {0, 1}, {0, 1}, kNumberPosition, kNumberSize);
    Ostra::DynamicRawImage* subSuit =
        AddPicture("SubSuit", face, false, {0, 1}, {0, 1}, kSubSuitPosition, kSubSuitSize);
    Ostra::DynamicRawImage* overlay = AddFullPicture("Disable", root->transform(), false);
    // Transparent black: later only the alpha changes, so raising it darkens the card.
    overlay->rawImage()->SetColor({0, 0, 0, 0});

    CardUI* view = root->AddComponent<CardUI>();
    view->m_rectTransform = root->GetComponent<engine::RectTransform>();
    view->m_button = button;
    view->m_imageCardBack = back;
    view->m_imageCardFront = front;
    view->m_imageCardNum = number;
    view->m_imageCardMainSuit = mainSuit;
    view->m_imageCardSubSuit = subSuit;
    view->m_imageDisable = overlay;
    view->m_isUseUI = isUseUI;
    // Called by hand once the picture fields are set, because Awake copies them into m_allImages.
    view->Awake();
    return view;
}

void CardUI::Awake() {
    // The overlay is left out, so fading the card's images does not touch its shading.
    m_allImages = {m_imageCardBack, m_imageCardFront, m_imageCardNum, m_imageCardMainSuit,
                   m_imageCardSubSuit};
    for (const auto& image : m_allImages) {
        if (image != nullptr) {
            image->SetUseUI(m_isUseUI);
        }
    }
    // The overlay wears the face picture, so a preview shows it whole as well.
    if (m_imageDisable != nullptr) {
        m_imageDisable->SetUseUI(m_isUseUI);
    }
}

void CardUI::Start() {
    if (MovableButton* button = m_button.get()) {
        button->onClick().AddListener(this, &CardUI::OnClickCard);
        button->onBeginDrag().AddListener(this, &CardUI::OnBeginDrag);
        button->onEndDrag().AddListener(this, &CardUI::OnEndDrag);
    }
    // A preview gets its theme and card from PresentSpecifiedThemeAndInfo; a reload here with null
    // themes would draw it in the theme in use.
    if (!m_isUseUI) {
        ReloadCard(nullptr, nullptr);
    }
}

void CardUI::OnDestroy() {
    if (MovableButton* button = m_button.get()) {
        button->onBeginDrag().RemoveListener(this, &CardUI::OnBeginDrag);
        button->onEndDrag().RemoveListener(this, &CardUI::OnEndDrag);
    }
    cardDidClickedCallback = nullptr;
    cardWillDragedCallback = nullptr;
    cardDidDragedCallback = nullptr;
    // Must come before the real status is dropped, because snapping back reads it.
    CancelAnimation(false);
    m_realUIStatus.reset();
}

Vector2 CardUI::cardSize() const {
    const engine::Rect rect = m_rectTransform->rect();
    return {rect.width, rect.height};
}

bool CardUI::movable() const {
    return m_button != nullptr && m_button->movable;
}

void CardUI::SetMovable(bool value) {
    if (m_button != nullptr) {
        m_button->movable = value;
    }
}

void CardUI::SetPicture(Ostra::DynamicRawImage* image, const Picture& picture,
                        const std::string& abName) {
    // A picture that is missing leaves the one already shown in place.
    if (image != nullptr && picture != nullptr) {
        image->SetImage(picture->texture(), abName);
    }
}

void CardUI::ReloadCard(CardFaceTheme* cardFace, CardBackTheme* cardBack) {
    DataMgr& data = DataMgr::S();
    if (cardBack == nullptr) {
        cardBack = data.GetUsingCardBackTheme();
    }
    if (cardBack != nullptr) {
        SetPicture(m_imageCardBack.get(), cardBack->resource(), cardBack->abName());
    }
    // Without a card only the back is refreshed and shown; the face, shading and rotation stay as
    // they were.
    if (cardInfo == nullptr) {
        SetFaceUp(false);
        return;
    }

    SetFaceUp(cardInfo->faceUp);
    // The overlay shows at 0.3 only when the card cannot be touched and shading is on; otherwise
    // it is fully transparent.
    SetDisableAlpha(cardInfo->beCanTouch || !shadeUntouchable ? 0.0f : kUntouchableAlpha);
    // Clears what a stopped flip or fade may have left behind: a turned card or half transparent
    // pictures.
    transform()->SetLocalRotation(Quaternion::identity());
    SetImagesAlpha(1);

    const int suit = cardInfo->suit;
    const int value = cardInfo->value;
    if (cardFace == nullptr) {
        // Suit and value are joined into one card index: with 13 values per suit, suit 2 and value
        // 5 give 2 * 13 + 5 = 31.
        cardFace = data.GetUsingCardFaceTheme(suit * Card::kValueCount + value);
    }
    if (cardFace != nullptr) {
        const bool red = cardInfo->IsRed();
        const engine::Color tint =
            red ? cardFace->cardColor.redColor : cardFace->cardColor.blackColor;
        if (const Picture face = cardFace->cardFace.resource()) {
            SetPicture(m_imageCardFront.get(), face, cardFace->cardFace.abFileName);
            SetPicture(m_imageDisable.get(), face, cardFace->cardFace.abFileName);
            SetTint(m_imageCardNum.get(), tint);
        }

        CardFaceTheme::CardSuit& suits = cardFace->cardSuit;
        const bool court = value > Card::V10;
        // Values above ten use the theme's head pictures, counted from the jack as 0, provided the
        // theme type has any. Red and black heads are separate pictures, so they get a white tint;
        // other cards show their suit as the main picture.
        if (court && CardFaceTheme::CardSuit::cardsuitNum != 0) {
            const int head = value - Card::VJ;
            SetPicture(m_imageCardMainSuit.get(),
                       red ? suits.GetHeadRedResources(head) : suits.GetHeadBlackResources(head),
                       suits.abName);
            SetTint(m_imageCardMainSuit.get(), engine::Color::white());
        } else {
            SetPicture(m_imageCardMainSuit.get(), suits.GetMainSuitResources(suit), suits.abName);
        }

        if (data.settings().cardSize == Setting::CardSize::Large) {
            CardFaceTheme::CardNumLarge& large = cardFace->cardNumLarge;
            SetPicture(m_imageCardNum.get(), large.GetSpriteResources(value),
                       CardFaceTheme::CardNumLarge::GetSpriteFileName());
            // Undoes the 0.85 scale that the other card size sets, since a view can be reloaded
            // after the setting changes.
            m_imageCardNum->transform()->SetLocalScale(Vector3::one());
            SetPicture(m_imageCardSubSuit.get(), large.GetSubSuitResources(suit),
                       CardFaceTheme::CardNumLarge::GetSubSuitAbName());
            SetTint(m_imageCardSubSuit.get(), tint);
        } else {
            SetPicture(m_imageCardNum.get(), cardFace->cardNum.GetSpriteResources(value),
                       cardFace->cardNum.abName);
            m_imageCardNum->transform()->SetLocalScale({kMediumNumberScale, kMediumNumberScale, 1});
            SetPicture(m_imageCardSubSuit.get(), suits.GetSubSuitResources(suit), suits.abName);
            // White shows the suit picture in its own colours and removes the tint left by the
            // large size.
            SetTint(m_imageCardSubSuit.get(), engine::Color::white());
        }
    }
    RelayoutMainSuit(AdaptMgr::isPortrait());
}

void CardUI::SetFaceUp(bool isUp) {
    m_imageCardFront->gameObject()->SetActive(isUp);
    m_imageCardBack->gameObject()->SetActive(!isUp);
}

bool CardUI::isFaceUp() const {
    // The front object's active flag is the only record of the side shown, so SetFaceUp must be
    // the way to turn a card.
    return m_imageCardFront->gameObject()->activeSelf();
}

void CardUI::SetPosition(float x, float y) {
    m_rectTransform->SetAnchoredPosition({x, y});
    Vector3 local = m_rectTransform->localPosition();
    local.z = 0;
    m_rectTransform->SetLocalPosition(local);
}

void CardUI::SetToParent(engine::Transform* parent) {
    // The card keeps its place in the world and only changes its parent.
    transform()->SetParent(parent, true);
}

void CardUI::CopyFromAnother(const CardUI& another) {
    // The card must be set before the reload, which draws from it.
    cardInfo = another.cardInfo;
    ReloadCard(nullptr, nullptr);
    transform()->SetPosition(another.transform()->position());
}

void CardUI::RelayoutMainSuit(bool isPortrait) {
    // Only large cards in portrait shrink the main picture, to 0.85, and lift it by 2 units; any
    // other case restores full size and centre. It therefore has to run again when the orientation
    // changes.
    const bool shrink = DataMgr::S().settings().cardSize == Setting::CardSize::Large && isPortrait;
    auto* mainSuit = static_cast<engine::RectTransform*>(m_imageCardMainSuit->transform());
    mainSuit->SetAnchoredPosition(shrink ? Vector2{0, 2} : Vector2{0, 0});
    mainSuit->SetLocalScale(shrink ? Vector3{kLargeMainSuitScale, kLargeMainSuitScale, 1}
                                   : Vector3::one());
    static_cast<engine::RectTransform*>(m_imageCardNum->transform())
        ->SetAnchoredPosition(kNumberPosition);
}

void CardUI::PresentSpecifiedThemeAndInfo(CardFaceTheme* theme, Card* info) {
    cardInfo = info;
    if (m_button != nullptr) {
        m_button->SetInteractable(false);
    }
    ReloadCard(theme, nullptr);
}

float CardUI::DisableAlpha() const {
    return m_imageDisable != nullptr ? m_imageDisable->Alpha() : 0.0f;
}

void CardUI::SetDisableAlpha(float alpha) {
    SetAlpha(m_imageDisable.get(), alpha);
}

void CardUI::SetImagesAlpha(float alpha) {
    for (const auto& image : m_allImages) {
        SetAlpha(image.get(), alpha);
    }
}

CardUI::Status CardUI::GetCurrentUIStatus() const {
    auto status = std::make_shared<CardUIStatus>();
    const engine::Transform* self = transform();
    status->parent = self->parent();
    status->worldPosition = self->position();
    status->worldRotation = self->rotation();
    // The scale comes from the table's card scale, not from the transform, so a capture taken in
    // the middle of a scale tween still holds the full table size.
    status->localScale = Vector3::one() * TableCardScale();
    status->order = self->GetSiblingIndex();
    status->faceUp = isFaceUp();
    status->alphaDisable = DisableAlpha();
    // The front stands for all five pictures, whose alphas are set together.
    status->alpha = m_imageCardFront->Alpha();
    return status;
}

void CardUI::RevertToRealStatus() {
    if (m_realUIStatus == nullptr) {
        return;
    }
    const CardUIStatus& real = *m_realUIStatus;
    engine::Transform* self = transform();
    // The parent goes first: keeping the world placement while changing parents can alter the
    // local values, so position, rotation and scale are written afterwards.
    self->SetParent(real.parent.get(), true);
    self->SetPosition(real.worldPosition);
    self->SetRotation(real.worldRotation);
    self->SetLocalScale(real.localScale);
    SetFaceUp(real.faceUp);
    SetDisableAlpha(real.alphaDisable);
    SetImagesAlpha(real.alpha);
}

void CardUI::CancelAnimation(bool keepStatus) {
    if (!m_animationSeq.IsAlive()) {
        return;
    }
    // The member is cleared before the kill, so isAnimating is already false from then on.
    engine::Sequence running = m_animationSeq;
    ForgetAnimation();
    running.Kill(false);
    if (!keepStatus) {
        RevertToRealStatus();
    }
}

void CardUI::DoShakeAnimation(float duration, ActionVoid<> finishedCallback) {
    CancelAnimation(true);
    HapticMgr::S().Occurre(HapticType::Error);

    engine::Transform* self = transform();
    const Vector3 start = self->localPosition();
    const float left = start.x - kShakeOffset;
    const float right = start.x + kShakeOffset;
    engine::Sequence sequence = engine::Sequence::Create();
    // The parts add up to the duration: for 0.5 s, 0.05 s to the left, four passes of 0.1 s, and
    // 0.05 s back. An even number of yoyo passes ends on the left again, where the last move picks
    // the card up and returns it to its start.
    sequence
        .Append(engine::TweenLocalMoveX(self, left, duration / 10).SetEase(engine::Ease::Linear))
        .Append(
            engine::TweenLocalPath(self, {{left, start.y, 0}, {right, start.y, 0}}, duration / 5)
                .SetEase(engine::Ease::Linear)
                .SetLoops(4, engine::LoopType::Yoyo))
        .Append(engine::TweenLocalMoveX(self, start.x, duration / 10).SetEase(engine::Ease::Linear))
        .OnComplete([this, callback = std::move(finishedCallback)] {
            // Forgetting first matters to a callback that cancels all the shaking cards: this one
            // has ended at its start position, so CancelAnimation leaves it alone.
            ForgetAnimation();
            callback();
        });
    m_animationSeq = sequence;
}

void CardUI::DoFadeAnimation(bool fadeIn, float duration, ActionVoid<> finishedCallback) {
    CancelAnimation(true);
    const float alpha = fadeIn ? 1.0f : 0.0f;
    engine::Sequence sequence = engine::Sequence::Create();
    for (const auto& image : m_allImages) {
        engine::Color color = image->rawImage()->color();
        color.a = alpha;
        // All five tweens start at time 0 and run together, and the tail is appended after them.
        // Only the alpha of each colour changes, so the tints survive the fade.
        sequence.Insert(0, engine::TweenColor(image->rawImage(), color, duration));
    }
    sequence.AppendInterval(kFadeTail).OnComplete([this, callback = std::move(finishedCallback)] {
        ForgetAnimation();
        if (callback) {
            callback();
        }
    });
    m_animationSeq = sequence;
}

void CardUI::DoChangeUIStatusAnimation(const Status& from, engine::Transform* topParent,
                                       float duration, ActionVoid<CardUI*> finishedCallback,
                                       float delay) {
    CancelAnimation(true);
    engine::Transform* self = transform();
    // Read after the cancel, so without a saved status the goal is wherever the stopped animation
    // left the card.
    const Status to = m_realUIStatus != nullptr ? m_realUIStatus : GetCurrentUIStatus();
    engine::Sequence sequence = engine::Sequence::Create();
    bool added = false;

    // From here each property that differs is set to its old value at once and gets a tween to the
    // new one. The card therefore shows its old look during the delay as well, and properties that
    // are equal cost no tween.
    const bool flip = from->faceUp != to->faceUp;
    if (flip || Differ(from->worldRotation, to->worldRotation)) {
        if (!flip) {
            self->SetRotation(from->worldRotation);
            sequence.Insert(delay,
                            engine::TweenRotateQuaternion(self, to->worldRotation, duration));
        } else {
            SetFaceUp(from->faceUp);
            self->SetLocalRotation(from->worldRotation);
            const float half = duration / 2;
            // The card turns to 85 degrees, almost edge on, where swapping the sides hardly shows,
            // and then turns to its final rotation. With a delay of 0.1 s and a duration of 0.25 s
            // the swap comes at 0.225 s and the end at 0.35 s.
            sequence.Insert(delay, engine::TweenLocalRotate(self, {0, 85, 0}, half));
            sequence.InsertCallback(delay + half, [this, up = to->faceUp] { SetFaceUp(up); });
            sequence.Insert(delay + half,
                            engine::TweenRotateQuaternion(self, to->worldRotation, half));
        }
        added = true;
    }
    if (m_imageDisable != nullptr && std::abs(from->alphaDisable - to->alphaDisable) > kTolerance) {
        SetDisableAlpha(from->alphaDisable);
        sequence.Insert(delay,
                        engine::TweenFade(m_imageDisable->rawImage(), to->alphaDisable, duration));
        added = true;
    }
    // Captures store the table's card scale, so two of them differ here only when that scale
    // changed in between.
    if (Differ(from->localScale, to->localScale)) {
        self->SetLocalScale(from->localScale);
        sequence.Insert(delay, engine::TweenScale(self, to->localScale, duration));
        added = true;
    }
    if (Differ(from->worldPosition, to->worldPosition)) {
        self->SetPosition(from->worldPosition);
        // The move runs in world space, so the change of parent during the flight does not bend
        // its path.
        sequence.Insert(delay, engine::TweenMove(self, to->worldPosition, duration));
        added = true;
    }
    if (std::abs(from->alpha - to->alpha) > kTolerance) {
        for (const auto& image : m_allImages) {
            SetAlpha(image.get(), from->alpha);
            // Read after the alpha was set, so the goal keeps the picture's tint.
            engine::Color color = image->rawImage()->color();
            color.a = to->alpha;
            sequence.Insert(delay, engine::TweenColor(image->rawImage(), color, duration));
        }
        added = true;
    }
    if (from->parent.get() != to->parent.get() && topParent != nullptr) {
        // Held as a reference because the flight parent may be destroyed before a delayed start;
        // the callback checks it.
        engine::Ref<engine::Transform> top = topParent;
        if (delay <= 0) {
            self->SetParent(topParent, true);
        } else {
            sequence.InsertCallback(delay, [self, top] {
                if (top != nullptr) {
                    self->SetParent(top.get(), true);
                }
            });
            // A delayed change of parent counts as an animation even when nothing else differs, so
            // the finish waits for it. Without a delay it does not count, and the finish can
            // follow at once.
            added = true;
        }
    }

    // Shared by both ways out: the card goes from the flight parent to its real one, keeping its
    // world position, before the callback sees it.
    const auto finish = [this, to, callback = std::move(finishedCallback)] {
        transform()->SetParent(to->parent.get(), true);
        if (callback) {
            callback(this);
        }
    };
    // With nothing to animate the callback runs before this method returns, so a caller that
    // counts arrivals must have its count ready before the call.
    if (!added) {
        sequence.Kill(false);
        finish();
        return;
    }
    sequence.OnComplete([this, finish] {
        // Cleared first, so the callback finds the card idle and may start its next animation.
        ForgetAnimation();
        finish();
    });
    m_animationSeq = sequence;
}

void CardUI::OnClickCard() {
    // The view does nothing of its own on a click or drag; without a callback the gesture is
    // ignored.
    if (cardDidClickedCallback) {
        cardDidClickedCallback(this);
    }
}

void CardUI::OnBeginDrag() {
    if (cardWillDragedCallback) {
        cardWillDragedCallback(this);
    }
}

void CardUI::OnEndDrag() {
    if (cardDidDragedCallback) {
        cardDidDragedCallback(this);
    }
}

}  // namespace CardGame
