/*
 * Moves completed runs of cards from the table to their collection piles. DoAnimation cuts the
 * shared list into groups of thirteen, and FlyRun starts a tween for each card of a group. Each
 * flight ends in Land, which hands the view to its pile and counts it; the finish is raised when
 * the count reaches the length of the list. The tween handles are kept in m_flights, so that
 * Cancel and the destructor can stop flights that are still under way.
 */
#include "cards/spider/view/animations/table_animation_collection.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "cards/spider/view/spider_piles.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/sound/sfx_mgr.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "services/analytics/ta_events.h"

namespace CardGame::Spider {

namespace {

using engine::Vector3;

constexpr size_t kRunLength = 13;
constexpr float kRunStagger = 0.2f;
constexpr float kCardStagger = 0.03f;
constexpr float kStraightFlight = 0.3f;
constexpr int kPathPoints = 20;
// The drawn index is cast to FlightStyle, so the weights must stand in the order of that enum: 30
// for GatherThenCurve, 70 for Straight.
constexpr std::array<int, 2> kStyleWeights{30, 70};

// The control point of the segment a→b pushed `offset` away from its middle, square to it
// and towards `dir`.
Vector3 ControlPoint(Vector3 a, Vector3 b, Vector3 dir, float offset) {
    const Vector3 along = b - a;
    const float length2 = Vector3::Dot(along, along);
    // Taking away the part of `dir` that runs along the segment leaves the part square to it. A
    // segment without length would divide by zero, so it gets a zero vector and ends up at the
    // midpoint below.
    const Vector3 across =
        length2 > 1e-12f ? dir - along * (Vector3::Dot(dir, along) / length2) : Vector3{};
    const Vector3 mid = (a + b) * 0.5f;
    // When `dir` is parallel to the segment nothing is left to normalize, and the plain midpoint
    // is used.
    return across.magnitude() > 1e-6f ? mid + across.normalized() * offset : mid;
}

}  // namespace

TableAnimationCollection::TableAnimationCollection(std::string tag,
                                                   std::shared_ptr<std::vector<CardUI*>> cardUIs,
                                                   bool isMagic)
    : TableAnimation(std::move(tag)),
      m_cardUIs(cardUIs != nullptr ? std::move(cardUIs) : std::make_shared<std::vector<CardUI*>>()),
      m_isMagic(isMagic) {}

TableAnimationCollection::~TableAnimationCollection() {
    // The tweens move transforms this object does not own, so they are stopped here instead of
    // being left to run on after it.
    for (engine::Tween& flight : m_flights) {
        flight.Kill(false);
    }
}

std::vector<Vector3> TableAnimationCollection::FlightPath(Vector3 start, Vector3 end) {
    const Vector3 mid = (start + end) * 0.5f;
    // In a vertical flight `dir1` is parallel to the path, both control points fall back to
    // midpoints and the curve becomes a straight line.
    const Vector3 dir1 = end.x > start.x ? Vector3{0, 1, 0} : Vector3{0, -1, 0};
    const Vector3 dir2 = dir1 * -1.0f;
    const Vector3 c1 = ControlPoint(start, mid, dir1, Vector3::Distance(start, mid));
    const Vector3 c2 = ControlPoint(mid, end, dir2, Vector3::Distance(mid, end));
    const Vector3 n = (end - start).normalized();
    // Both control points are pushed two units along the flight, past each other's side. From
    // (0,0) to (8,0), c1 is (2,4) and c2 is (6,-4), which gives p1 = (4,4) and p2 = (4,-4).
    const Vector3 p1 = c1 + n * 2.0f;
    const Vector3 p2 = c2 - n * 2.0f;
    std::vector<Vector3> points;
    points.reserve(kPathPoints);
    // Counting from 1 leaves out the start, where the card already is; the last step has t = 1 and
    // gives `end`.
    for (int i = 1; i <= kPathPoints; ++i) {
        points.push_back(
            Utils::CalculateBezierPoint(static_cast<float>(i) / kPathPoints, start, p1, p2, end));
    }
    return points;
}

void TableAnimationCollection::DoAnimation(SpiderTableCanvas* tableUI,
                                           ActionVoid<> finishedAction) {
    SFXMgr::S().Game(GameSound::Collection);
    m_finishedAction = std::move(finishedAction);
    m_tableUI = tableUI;

    if (PileUI* animationPile = tableUI->GetPileUI(SpiderRegion::Type::Animation, 0)) {
        animationPile->ClearCards();
    }
    // Older tweens and view animations must stop before FlyRun reads the start position, or they
    // would pull the cards against the new flights.
    for (CardUI* view : *m_cardUIs) {
        if (view->cardInfo != nullptr) {
            engine::TweenManager::Kill(view->cardInfo->cardID);
        }
        view->CancelAnimation(true);
    }

    // Drawn once, so all runs of one collection fly in the same style.
    const auto style = static_cast<FlightStyle>(Utils::RandomIndex(kStyleWeights));
    // The list length has to be a multiple of thirteen: cards left over from this division get no
    // flight, while the finish waits for as many landings as the list has cards.
    const size_t runs = m_cardUIs->size() / kRunLength;
    DebugUtil::Warning("===== TableAnimationCollection ===== collectPileCount = " +
                       std::to_string(runs));
    for (size_t i = 0; i < runs; ++i) {
        const auto first = m_cardUIs->begin() + static_cast<std::ptrdiff_t>(i * kRunLength);
        std::vector<CardUI*> run(first, first + static_cast<std::ptrdiff_t>(kRunLength));
        // The copy is turned round; the shared list keeps its order.
        if (m_isMagic) {
            std::reverse(run.begin(), run.end());
        }
        FlyRun(run, static_cast<float>(i) * kRunStagger, style);
    }
}

void TableAnimationCollection::FlyRun(const std::vector<CardUI*>& run, float runDelay,
                                      FlightStyle style) {
    // The first card of the run decides both the target pile and the start of the curve for all
    // thirteen.
    CardUI* lead = run.front();
    if (lead->cardInfo == nullptr || lead->cardInfo->pile == nullptr) {
        return;
    }
    const int pileIndex = lead->cardInfo->pile->index();
    const PileUI* target = m_tableUI->GetPileUI(SpiderRegion::Type::Collection, pileIndex);
    if (target == nullptr) {
        return;
    }
    const Vector3 startPos = lead->transform()->position();
    const Vector3 endPos = target->transform()->position();
    // Piles with an even index report progress as index + 1, so 0, 2 and 4 send 1, 3 and 5; the
    // odd ones send nothing.
    if (pileIndex % 2 == 0) {
        TAData::Event::Send(TAData::Event::game_progress_record(pileIndex + 1));
    }
    const std::vector<Vector3> path = FlightPath(startPos, endPos);

    PileUI* animationPile = m_tableUI->GetPileUI(SpiderRegion::Type::Animation, 0);
    for (size_t k = 0; k < run.size(); ++k) {
        CardUI* view = run[k];
        engine::Transform* card = view->transform();
        const int cardId = view->cardInfo != nullptr ? view->cardInfo->cardID : -1;
        if (animationPile != nullptr) {
            animationPile->AddCard(view);
        }
        // Each later card is drawn below the earlier ones.
        card->SetAsFirstSibling();
        const auto land = WhileAlive([this, view] { Land(view); });
        if (style == FlightStyle::Straight) {
            // Card k leaves 0.03 * (k + 1) s after its run's delay. In the second run the last
            // card waits 0.2 + 0.39 = 0.59 s and lands at 0.89 s.
            Keep(engine::TweenMove(card, endPos, kStraightFlight)
                     .SetDelay(runDelay + kCardStagger * static_cast<float>(k + 1))
                     .SetId(cardId)
                     .OnComplete(land));
            continue;
        }
        const float duration = m_animationDuration;
        // The cards first gather at the lead's position, the lead in 0 s and the last in 0.36 s,
        // and then follow the curve one behind the other. That last card lands 0.36 + 0.6 = 0.96 s
        // after the run's delay.
        Keep(engine::TweenMove(card, startPos, kCardStagger * static_cast<float>(k))
                 .SetDelay(runDelay)
                 .SetId(cardId)
                 .OnComplete(WhileAlive([this, card, path, cardId, duration, land] {
                     Keep(engine::TweenPath(card, path, duration).SetId(cardId).OnComplete(land));
                 })));
    }
}

void TableAnimationCollection::Keep(engine::Tween tween) {
    // Handles of ended tweens are dropped on each call, so the list does not grow with every
    // flight.
    std::erase_if(m_flights, [](const engine::Tween& flight) { return !flight.IsAlive(); });
    m_flights.push_back(std::move(tween));
}

void TableAnimationCollection::Land(CardUI* cardUI) {
    if (m_tableUI == nullptr || cardUI->cardInfo == nullptr || cardUI->cardInfo->pile == nullptr) {
        return;
    }
    if (auto* pile = dynamic_cast<SpiderCollectionPile*>(m_tableUI->GetPileUI(
            SpiderRegion::Type::Collection, cardUI->cardInfo->pile->index()))) {
        pile->AddCard(cardUI);
        // The burst of the first pile to receive a card, once for the whole animation.
        if (m_curUpCount == 0) {
            // The count is still zero here because it goes up after this test.
            pile->PlayCollectionEffect();
        }
    }
    ++m_curUpCount;
    if (m_curUpCount == static_cast<int>(m_cardUIs->size())) {
        RaiseOnce(m_finishedAction);
    }
}

void TableAnimationCollection::Cancel() {
    // Tweens are stopped by card id and again by handle; the handles also cover views without card
    // info, whose flights carry the id -1.
    for (CardUI* view : *m_cardUIs) {
        if (view->cardInfo != nullptr) {
            engine::TweenManager::Kill(view->cardInfo->cardID, false);
        }
    }
    for (engine::Tween& flight : m_flights) {
        flight.Kill(false);
    }
    m_flights.clear();
    m_finishedAction = nullptr;
}

}  // namespace CardGame::Spider
