/*
 * Plays one game of Spider, holding its table, recorded steps, score, status and frame clock. A
 * player action asks m_solutions for a step, which DoOneStep applies and scores and which then
 * joins m_userSteps; Undo takes the last one off and reverts it. Completed runs are collected in a
 * separate call after the action and put into the step that caused them, so one undo takes back
 * both. The wand needs two calls, one to gather a run and one to store it. Steps point into the
 * table, so the two are replaced together.
 */
#include "cards/spider/round.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/saturating.h"
#include "framework/timer.h"

namespace CardGame::Spider {

namespace {

constexpr int kRunLength = Card::kValueCount;

// Failed is not in this list, so a player at a dead end can still click, draw or undo.
bool Refuses(RoundStatus status) {
    return status == RoundStatus::Standby || status == RoundStatus::Autocompleting ||
           status == RoundStatus::Win;
}

UserStep* AsUserStep(SpiderStep& step) {
    return step.type() == SpiderStep::StepType::UserStep ? static_cast<UserStep*>(&step) : nullptr;
}

// Reverts an operation read back from a record, refusing a transfer that would not move
// exactly the cards it names.
bool RevertChecked(SpiderOperation& operation) {
    // A member is checked right before it is reverted, because its positions fit the layout left
    // by undoing the members after it. A false answer can therefore leave the table half undone;
    // StepsLeadBackToDeal lays it out anew.
    switch (operation.type()) {
        case SpiderOperation::OperationType::Group: {
            const auto& members = static_cast<OperationGroup&>(operation).operations();
            for (auto it = members.rbegin(); it != members.rend(); ++it) {
                if (!RevertChecked(**it)) {
                    return false;
                }
            }
            return true;
        }
        case SpiderOperation::OperationType::PileTrans:
        case SpiderOperation::OperationType::MagicAnimation:
            if (!static_cast<OperationPileTrans&>(operation).RevertsExactly()) {
                return false;
            }
            break;
        case SpiderOperation::OperationType::Snapshot:
            // Play never writes one, and undoing it would lead to its old layout from any table.
            engine::Log::Error(
                "Round.InitDataBySavedObj: a Spider record holds a table snapshot step");
            return false;
        default:
            break;
    }
    operation.Revert();
    return true;
}

// Whether undoing every step, newest first, leads from the table's layout back to the deal.
// The table is laid out from its snapshot again afterwards, whatever the answer.
bool StepsLeadBackToDeal(Table& table, const std::string& snapshot, const StepList& steps,
                         const SavedRound& saved) {
    bool undone = true;
    for (auto it = steps.rbegin(); it != steps.rend() && undone; ++it) {
        for (size_t i = (*it)->operations.size(); i-- > 0 && undone;) {
            undone = RevertChecked((*it)->OperationAt(i));
        }
    }
    // Steps that undo without complaint may still belong to another deal, so the result is
    // compared with a table freshly dealt from the saved one.
    undone = undone && table.CardsInMainRegions() == Table::kCardCount &&
             table.Serialize() == Table(&saved.m_defaultDatas, saved.m_gameMode).Serialize();
    // The steps hold pointers to this table's cards and piles, so this table is laid out again
    // rather than a new one built.
    table.Deserialize(snapshot);
    return undone;
}

// The per-frame clock on the framework's timer, while an engine runs.
RoundHooks WithFrameworkTimer(RoundHooks hooks) {
    if (!hooks.postFrameUpdate) {
        hooks.postFrameUpdate = [](std::function<void(float)> callback) {
            Vorn::Timer* timer = engine::Engine::HasCurrent() ? Vorn::Timer::S() : nullptr;
            return timer != nullptr ? timer->Post2Update(std::move(callback)) : -1;
        };
    }
    if (!hooks.cancelFrameUpdate) {
        hooks.cancelFrameUpdate = [](int id) {
            if (Vorn::Timer* timer = engine::Engine::HasCurrent() ? Vorn::Timer::S() : nullptr) {
                timer->Cancel(id);
            }
        };
    }
    return hooks;
}

}  // namespace

Round::Round(RoundHooks hooks) : m_hooks(WithFrameworkTimer(std::move(hooks))) {}

Round::~Round() {
    // The frame callback holds this object's address, so it has to be cancelled before the round
    // goes away.
    StopClock();
}

const ScoreRule& Round::RuleFor(GameMode gameMode) {
    return gameMode == GameMode::OneSuit ? ScoreRule::StandardSingleSuit()
                                         : ScoreRule::StandardComplexSuit();
}

void Round::StartClock() {
    if (m_hooks.postFrameUpdate) {
        m_countTimerID = m_hooks.postFrameUpdate([this](float dt) { RefreshOneFrame(dt); });
    }
}

void Round::StopClock() {
    if (m_countTimerID != -1 && m_hooks.cancelFrameUpdate) {
        m_hooks.cancelFrameUpdate(m_countTimerID);
    }
    m_countTimerID = -1;
}

void Round::InitByRandom(GameMode gameMode) {
    // The engine's random source while an engine runs, a generator of our own headless.
    std::mt19937 headless(std::random_device{}());
    const auto pick = [&headless] {
        return engine::Engine::HasCurrent()
                   ? engine::Random::Range(0, Table::kCardCount)
                   : std::uniform_int_distribution<int>(0, Table::kCardCount - 1)(headless);
    };
    Table::Deal deal{};
    std::iota(deal.begin(), deal.end(), uint8_t{0});
    for (size_t j = 0; j < deal.size(); ++j) {
        std::swap(deal[j], deal[static_cast<size_t>(pick())]);
    }
    InitByDatas(deal, gameMode);
}

// A bad deal is refused before anything is touched, so the round in progress goes on.
bool Round::InitByDatas(const Table::Deal& datas, GameMode gameMode) {
    if (!Table::IsValidDeal(datas)) {
        engine::Log::Error("Round.InitByDatas: the deal is not a permutation of 0..103");
        return false;
    }
    // StartClock overwrites m_countTimerID, so the old callback has to be cancelled while its id
    // is still known.
    StopClock();
    m_gameMode = gameMode;
    m_timePassed = 0;
    m_moves = 0;
    m_status = Status::Playing;
    m_scoreRule = &RuleFor(gameMode);
    m_userExtraData.clear();
    m_userExtraInfo.reset();
    m_defaultDatas = datas;
    m_scores = m_scoreRule->startedScore();
    m_userSteps.clear();
    m_table = std::make_unique<Table>(&datas, gameMode);
    is_move = is_tap = m_isDirty = m_isDie = m_isPausing = false;
    magicWandCount = magic_position_logo = magic_position_big = magic_position_banner = 0;
    m_dieNum = m_magicNum = m_hintNum = m_undoNum = 0;
    // Holds the game time at 0 until DoOneStep clears the flag with the first step.
    m_isPreparing = true;
    m_solutions = SpiderSolutions();
    StartClock();
    // Needs the new table and m_solutions in place, since it looks for moves. It runs after
    // StartClock because it stops the clock again when it finds the game won.
    RefreshStatus(false);
    return true;
}

// Parsing and checking work on a local table and step list. The members are overwritten after the
// last test, so a false answer leaves the current round as it was.
bool Round::InitDataBySavedObj(const SavedRound& saved) {
    if (!Table::IsValidDeal(saved.m_defaultDatas)) {
        engine::Log::Error("Round.InitDataBySavedObj: the deal is not a permutation of 0..103");
        return false;
    }
    auto table = std::make_unique<Table>(nullptr, saved.m_gameMode);
    if (!table->Deserialize(saved.m_tableSnapshot)) {
        engine::Log::Error("Round.InitDataBySavedObj: unreadable table snapshot");
        return false;
    }
    std::vector<std::shared_ptr<SpiderStep>> steps;
    try {
        const Json stepList = saved.m_userStepsSnapshot.empty()
                                  ? Json::array()
                                  : Json::parse(saved.m_userStepsSnapshot);
        steps = DeserializeStepList(*table, stepList);
        if (!StepsLeadBackToDeal(*table, saved.m_tableSnapshot, steps, saved)) {
            throw FormatError("undoing the steps does not lead back to the deal");
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Round.InitDataBySavedObj: unreadable step list: ") +
                           error.what());
        return false;
    }

    StopClock();
    m_gameMode = saved.m_gameMode;
    m_defaultDatas = saved.m_defaultDatas;
    m_timePassed = saved.m_timePassed;
    m_moves = saved.m_moves;
    m_scores = saved.m_scores;
    m_status = saved.m_status;
    m_isDirty = saved.m_isDirty;
    m_isDie = saved.m_isDie;
    m_userExtraData = saved.m_userExtraData;
    m_userExtraInfo.reset();
    m_dieNum = saved.m_dieNum;
    m_magicNum = saved.m_magicNum;
    m_hintNum = saved.m_hintNum;
    m_undoNum = saved.m_undoNum;
    magicWandCount = saved.magicWandCount;
    is_move = saved.is_move;
    is_tap = saved.is_tap;
    magic_position_logo = saved.magic_position_logo;
    magic_position_big = saved.magic_position_big;
    magic_position_banner = saved.magic_position_banner;
    m_scoreRule = &RuleFor(m_gameMode);
    m_userSteps = std::move(steps);
    m_table = std::move(table);
    m_solutions = SpiderSolutions();
    m_isPausing = false;
    m_isPreparing = true;
    StartClock();
    RefreshStatus(false);
    return true;
}

// Writes the record InitDataBySavedObj reads. Loading checks the steps against the layout, so both
// have to be taken at the same moment. The parsed extra info is left out because SetUserExtraInfo
// keeps its text up to date.
std::string Round::jsonString() {
    SavedRound saved;
    saved.m_gameMode = m_gameMode;
    saved.m_defaultDatas = m_defaultDatas;
    saved.m_timePassed = m_timePassed;
    saved.m_moves = m_moves;
    saved.m_scores = m_scores;
    saved.m_status = m_status;
    saved.m_tableSnapshot = m_table ? m_table->Serialize() : std::string();
    saved.m_userStepsSnapshot = SerializeStepList(m_userSteps).dump();
    saved.m_isDirty = m_isDirty;
    saved.m_isDie = m_isDie;
    saved.m_userExtraData = m_userExtraData;
    saved.m_dieNum = m_dieNum;
    saved.m_magicNum = m_magicNum;
    saved.m_hintNum = m_hintNum;
    saved.m_undoNum = m_undoNum;
    saved.magicWandCount = magicWandCount;
    saved.is_move = is_move;
    saved.is_tap = is_tap;
    saved.magic_position_logo = magic_position_logo;
    saved.magic_position_big = magic_position_big;
    saved.magic_position_banner = magic_position_banner;
    return saved.ToJson();
}

// The same hints give the points in both directions: a step worth 10 adds 10 and, when undone,
// takes 10 back. Moves count up both ways, so doing and undoing one step makes 2 moves.
void Round::DoOneStep(SpiderStep& step, bool forward) {
    if (forward) {
        step.Apply();
    } else {
        step.Revert();
    }
    m_isDirty = true;
    ++m_changeCount;
    Count(m_moves);
    m_isPreparing = false;
    const int points = m_scoreRule->GetMultipleOperationsScore(step.scoreHints);
    AddScore(forward ? points : -points);
}

void Round::Count(int& counter) {
    counter = engine::SaturatingAdd(counter, 1);
}

void Round::AddScore(int points) {
    m_scores = engine::SaturatingAdd(m_scores, points);
}

// Undo sets the status back to Playing but leaves m_isDie and m_dieNum, so they still tell that
// the round was stuck at some time.
void Round::SetFailed() {
    m_status = Status::Failed;
    m_isDie = true;
    Count(m_dieNum);
}

// The order of the tests matters: a full collection wins, a table without moves fails, and after
// that comes the choice between Playing and Autocompletable. Win is final here, since the first
// test returns before looking at the cards.
void Round::RefreshStatus(bool /*isUndo*/) {
    if (m_status == Status::Win || !m_table) {
        return;
    }
    int collected = 0;
    for (const auto& pile : m_table->collection.piles) {
        collected += pile->Count();
    }
    if (collected == Table::kCardCount) {
        m_status = Status::Win;
        StopClock();
        return;
    }
    if (HintMoves().empty()) {
        SetFailed();
        return;
    }
    // With one suit this state sticks once reached. Undo and UseMagicTest set Playing beforehand,
    // so that the cards are looked at again.
    if (m_status == Status::Autocompletable && m_gameMode == GameMode::OneSuit) {
        return;
    }
    // Counts the cards that are face down or barred from touch and the stock piles still holding
    // cards. One face-down card and 2 stock piles give 3, so Playing; 0 gives Autocompletable.
    int blocking = 0;
    for (const auto& pile : m_table->tableau.piles) {
        for (const Card* card : pile->cards) {
            blocking += (!card->faceUp || !card->beCanTouch) ? 1 : 0;
        }
    }
    for (const auto& pile : m_table->hand.piles) {
        blocking += pile->Empty() ? 0 : 1;
    }
    // A running auto-completion is left alone, or it would fall back to Autocompletable after its
    // first step.
    if (m_status != Status::Autocompleting) {
        m_status = blocking == 0 ? Status::Autocompletable : Status::Playing;
    }
}

// An empty result is how callers learn that the round is stuck. When the search finds no real
// move, the steps added below carry just a kind of hint and no operations.
std::vector<Round::UserStepPtr> Round::HintMoves() {
    std::vector<UserStepPtr> steps;
    if (!m_table) {
        return steps;
    }
    for (auto& step : m_solutions.GetHintMatchPiles(*m_table, false)) {
        steps.push_back(std::move(step));
    }
    if (std::any_of(steps.begin(), steps.end(), [](const UserStepPtr& step) {
            return step->solutionType != UserSolutionType::NoSolution;
        })) {
        return steps;
    }
    const auto& tableau = m_table->tableau.piles;
    const bool anyEmptyPile =
        std::any_of(tableau.begin(), tableau.end(), [](const auto& pile) { return pile->Empty(); });
    if (!anyEmptyPile) {
        const auto& stock = m_table->hand.piles;
        if (std::any_of(stock.begin(), stock.end(),
                        [](const auto& pile) { return !pile->Empty(); })) {
            steps.push_back(std::make_shared<UserStep>(UserSolutionType::Draw));
        }
        return steps;
    }
    // With an empty pile one step is added in either case, so such a table does not count as
    // stuck, even with the stock used up.
    const bool anyUntouchable = std::any_of(tableau.begin(), tableau.end(), [](const auto& pile) {
        return std::any_of(pile->cards.begin(), pile->cards.end(),
                           [](const Card* card) { return !card->beCanTouch; });
    });
    steps.push_back(std::make_shared<UserStep>(anyUntouchable ? UserSolutionType::EmptyPile
                                                              : UserSolutionType::Draw));
    return steps;
}

Round::UserStepPtr Round::OnCardClick(Card& card) {
    if (!m_table || Refuses(m_status) || !card.faceUp || !card.beCanTouch || card.pile == nullptr ||
        SpiderRegion::TypeOf(*card.pile) != SpiderRegion::Type::Tableau) {
        return nullptr;
    }
    const auto node = GetCardNode(card);
    if (!node) {
        return nullptr;
    }
    UserStepPtr step = m_solutions.GetClickCardMatchPiles(*m_table, *node);
    // A click without a target still hands its step back to the caller, but it is not recorded and
    // adds no score or move.
    if (step->solutionType != UserSolutionType::NoSolution) {
        DoOneStep(*step, true);
        m_userSteps.push_back(step);
    }
    RefreshStatus(false);
    is_tap = true;
    return step;
}

std::vector<Round::UserStepPtr> Round::OnDrag(Card& card) {
    std::vector<UserStepPtr> steps;
    if (!m_table || card.pile == nullptr ||
        SpiderRegion::TypeOf(*card.pile) == SpiderRegion::Type::Collection) {
        return steps;
    }
    const auto node = GetCardNode(card);
    if (!node) {
        return steps;
    }
    for (auto& step : m_solutions.GetDragMatchPiles(*m_table, *node)) {
        steps.push_back(std::move(step));
    }
    return steps;
}

// Applies the step as given, so it has to have been built for the layout as it is now; its
// transfers name cards by position.
Round::UserStepPtr Round::OnDragEnd(UserStepPtr step) {
    if (!m_table || !step) {
        return nullptr;
    }
    DoOneStep(*step, true);
    m_userSteps.push_back(step);
    RefreshStatus(false);
    is_move = true;
    return step;
}

Round::UserStepPtr Round::OnPileClick() {
    if (!m_table || Refuses(m_status)) {
        return nullptr;
    }
    for (const auto& pile : m_table->hand.piles) {
        if (!pile->Empty()) {
            UserStepPtr step = m_solutions.DrawCards(*pile, *m_table);
            DoOneStep(*step, true);
            m_userSteps.push_back(step);
            // The status is not refreshed here. CheckCollect handles a Draw step and tests for a
            // dead end once full runs are gone.
            return step;
        }
    }
    return nullptr;
}

bool Round::Undo() {
    if (!m_table || Refuses(m_status) || m_userSteps.empty()) {
        return false;
    }
    const std::shared_ptr<SpiderStep> step = m_userSteps.back();
    m_userSteps.pop_back();
    DoOneStep(*step, false);
    // Leaves Failed, and also the one-suit Autocompletable that RefreshStatus would otherwise
    // keep.
    m_status = Status::Playing;
    RefreshStatus(false);
    Count(m_undoNum);
    return true;
}

bool Round::CanUndo_RefreshUndoIcon() const {
    return m_status != Status::Autocompleting && m_status != Status::Win && !m_userSteps.empty();
}

Pile* Round::FirstEmptyCollectionPile() const {
    for (const auto& pile : m_table->collection.piles) {
        if (pile->Empty()) {
            return pile.get();
        }
    }
    return nullptr;
}

int Round::GetFlipCardCount(const SpiderStep& step) {
    int flips = 0;
    for (size_t i = 0; i < step.operations.size(); ++i) {
        const SpiderOperation& operation = step.OperationAt(i);
        if (operation.type() == SpiderOperation::OperationType::Flip) {
            ++flips;
        } else if (operation.type() == SpiderOperation::OperationType::Group) {
            for (const auto& inner : static_cast<const OperationGroup&>(operation).operations()) {
                flips += inner->type() == SpiderOperation::OperationType::Flip ? 1 : 0;
            }
        }
    }
    return flips;
}

std::shared_ptr<OperationGroup> Round::CollectCards(Pile& pile, UserStep& step) {
    const auto nodes = m_solutions.CheckCollectCards(pile);
    if (!nodes) {
        return nullptr;
    }
    Pile* target = FirstEmptyCollectionPile();
    if (target == nullptr) {
        return nullptr;
    }
    auto operation = m_solutions.CollectCards(*target, *nodes);
    if (!operation) {
        return nullptr;
    }
    // The old points come off before the hints change and the new total goes on afterwards. With,
    // say, 5 points before and 30 after, the score rises by 25, and a later undo takes 30 off.
    AddScore(-m_scoreRule->GetMultipleOperationsScore(step.scoreHints));
    // Applied directly instead of through DoOneStep, so the collection is no extra move; adding it
    // to the player's step makes one undo bring back the run and the move.
    operation->Apply();
    ++m_changeCount;
    step.Add(operation);
    step.scoreHints |= ScoreRule::TableauToFoundation;
    step.solutionType = UserSolutionType::Collect;
    // Counted after the collection was added, so that a card uncovered by the move and another
    // uncovered by taking the run away can make 2.
    const int flips = GetFlipCardCount(step);
    if (flips == 1) {
        step.scoreHints |= ScoreRule::TableauUncover;
    } else if (flips == 2) {
        step.scoreHints |= ScoreRule::TableauUncover | ScoreRule::TableauUncover_OnCollect;
    }
    AddScore(m_scoreRule->GetMultipleOperationsScore(step.scoreHints));
    // Runs go to the first empty pile, so one in the last pile means the others are full. The
    // bonus is added here because RefreshStatus gives none.
    if (target->index() == Collection::kPileCount - 1) {
        m_status = Status::Win;
        AddScore(m_scoreRule->GetTimeBonus(timePassed()));
    }
    return operation;
}

// Has to follow the action directly, since it judges by the newest step. Once a run has been
// collected that step's type is Collect, so calling again finds nothing to do.
Round::UserStepPtr Round::CheckCollect() {
    if (!m_table || m_status == Status::Win || m_userSteps.empty()) {
        return nullptr;
    }
    UserStep* top = AsUserStep(*m_userSteps.back());
    if (top == nullptr) {
        return nullptr;
    }
    const auto failIfStuck = [this] {
        if (m_status != Status::Win && HintMoves().empty()) {
            SetFailed();
        }
    };
    if (top->solutionType == UserSolutionType::MoveCards) {
        if (top->operations.empty() ||
            top->OperationAt(0).type() != SpiderOperation::OperationType::Group) {
            return nullptr;
        }
        const auto& group = static_cast<const OperationGroup&>(top->OperationAt(0));
        if (group.operations().empty() ||
            group.operations().front()->type() != SpiderOperation::OperationType::PileTrans) {
            return nullptr;
        }
        // After a move just the pile that received the cards is examined; the first transfer of
        // the step names it.
        Pile* target = static_cast<const OperationPileTrans&>(*group.operations().front()).to();
        auto operation = CollectCards(*target, *top);
        if (!operation) {
            return nullptr;
        }
        // This step is for the caller. Its operations are already applied and belong to the
        // recorded step too, so applying or recording it would repeat them.
        auto collected = std::make_shared<UserStep>(UserSolutionType::Collect);
        collected->Add(operation);
        failIfStuck();
        return collected;
    }
    if (top->solutionType == UserSolutionType::Draw ||
        top->solutionType == UserSolutionType::Magic) {
        auto collected = std::make_shared<UserStep>(UserSolutionType::Collect);
        for (const auto& pile : m_table->tableau.piles) {
            if (pile->Count() > kRunLength - 1) {
                if (auto operation = CollectCards(*pile, *top)) {
                    collected->Add(operation);
                }
            }
        }
        failIfStuck();
        return collected->operations.empty() ? nullptr : collected;
    }
    return nullptr;
}

// Just changes the status, which makes Refuses turn clicks, draws and undo away; the moves
// themselves come from DoAutoCompleteStep.
bool Round::AutoComplete() {
    if (m_status != Status::Autocompletable) {
        return false;
    }
    m_status = Status::Autocompleting;
    return true;
}

bool Round::DoAutoCompleteStep() {
    if (!m_table) {
        return false;
    }
    for (const auto& pile : m_table->hand.piles) {
        if (!pile->Empty()) {
            return false;
        }
    }
    for (const auto& pile : m_table->tableau.piles) {
        for (const Card* card : pile->cards) {
            if (!card->faceUp || !card->beCanTouch) {
                return false;
            }
        }
    }
    auto hints = m_solutions.GetHintMatchPiles(*m_table, true);
    if (hints.empty()) {
        return false;  // an empty step would leave the auto-completion running for ever
    }
    std::shared_ptr<UserStep> step = std::move(hints.front());
    DoOneStep(*step, true);
    m_userSteps.push_back(step);
    RefreshStatus(false);
    return true;
}

// More than a test: when a run can be gathered, this applies and records the first half of a wand
// use and counts the given position. The run then waits in the animation pile until UseMagicTest
// stores it.
Card* Round::CanMagic(EMagicPosition position) {
    // A run still in the animation pile is a wand use that has not been collected yet.
    if (!m_table || !m_table->animationArea.pile.Empty()) {
        return nullptr;
    }
    // The gathered run could not be collected, and would stay in the animation pile.
    if (FirstEmptyCollectionPile() == nullptr) {
        return nullptr;
    }
    UserStepPtr step = m_solutions.OnUseMagic(*m_table);
    if (!step) {
        return nullptr;
    }
    // This calls the save hook, if set, before the step is applied, so a layout saved by it has no
    // run waiting in the animation pile.
    SetUserExtraInfo("DoMagic", "true");
    DoOneStep(*step, true);
    m_userSteps.push_back(step);
    switch (position) {
        case EMagicPosition::Big:
            Count(magic_position_big);
            break;
        case EMagicPosition::Banner:
            Count(magic_position_banner);
            break;
        case EMagicPosition::Logo:
            Count(magic_position_logo);
            break;
        case EMagicPosition::None:
            break;
    }
    const auto& group = static_cast<const OperationGroup&>(step->OperationAt(0));
    return static_cast<const OperationMagicAnimation&>(*group.operations().front()).card();
}

// Second half of the wand: moves the 13 gathered cards into the collection, then sets right the
// face and touch state of the tableau piles. The changes are applied and also added to the
// recorded step, so one undo covers both halves.
Round::UserStepPtr Round::UseMagicTest() {
    if (!m_table || m_userSteps.empty()) {
        return nullptr;
    }
    auto step = std::dynamic_pointer_cast<UserStep>(m_userSteps.back());
    Pile* collection = FirstEmptyCollectionPile();
    Pile& animationPile = m_table->animationArea.pile;
    if (!step || step->solutionType != UserSolutionType::Magic || step->operations.empty() ||
        step->OperationAt(0).type() != SpiderOperation::OperationType::Group ||
        collection == nullptr || animationPile.Count() != kRunLength) {
        engine::Log::Error("Round.UseMagicTest: the last step is not a gathered magic-wand run");
        return nullptr;
    }
    m_userSteps.pop_back();
    auto& gathering = static_cast<OperationGroup&>(step->OperationAt(0));
    // A copy, because gathering.Add below grows the very list being walked.
    const OperationList gathered = gathering.operations();
    int k = 0;
    for (auto it = gathered.rbegin(); it != gathered.rend(); ++it) {
        if ((*it)->type() != SpiderOperation::OperationType::MagicAnimation) {
            continue;
        }
        // The last card gathered lies on top and goes first: k = 0 moves index 12 to 0, k = 1
        // moves 11 to 1, and k = 12 moves 0 to 12, which turns the order round.
        auto transfer = std::make_shared<OperationPileTrans>(
            static_cast<const OperationMagicAnimation&>(**it).to(), collection, 1,
            kRunLength - 1 - k, k);
        transfer->Apply();
        gathering.Add(transfer);
        ++k;
    }
    for (const auto& pile : m_table->tableau.piles) {
        if (pile->Empty()) {
            continue;
        }
        auto repair = std::make_shared<OperationGroup>();
        Card* top = pile->Top();
        // Both operations are toggles, so the second one counts on a face-down card having been
        // barred from touch until now.
        if (!top->faceUp) {
            repair->Add(std::make_shared<OperationFlip>(top));
            repair->Add(std::make_shared<OperationActive>(top));
        } else {
            const Card::Suit suit = top->suit;
            int expected = top->value;
            bool broken = false;
            // Walks down from the top as long as same-suit values rise by one. With 5 and 6 of a
            // suit lying on a 9, the 5 and 6 become touchable and the 9 is barred.
            for (int i = pile->Count() - 1; i >= 0 && pile->GetCardAtIndex(i)->faceUp; --i) {
                Card* card = pile->GetCardAtIndex(i);
                const bool fits = card->suit == suit && card->value == expected;
                if (!broken && fits) {
                    if (!card->beCanTouch) {
                        repair->Add(std::make_shared<OperationActive>(card));
                    }
                    ++expected;
                    continue;
                }
                broken = true;
                if (card->beCanTouch && !fits) {
                    repair->Add(std::make_shared<OperationActive>(card));
                }
            }
        }
        repair->Apply();
        step->Add(repair);
    }
    step->scoreHints = ScoreRule::TableauToFoundation;
    m_userSteps.push_back(step);
    ++m_changeCount;
    // Reset so that RefreshStatus judges the table afresh; it sets Win if this run was the last
    // one.
    m_status = Status::Playing;
    AddScore(m_scoreRule->GetOperationScore(ScoreRule::TableauToFoundation));
    RefreshStatus(false);
    if (m_status == Status::Win) {
        AddScore(m_scoreRule->GetTimeBonus(timePassed()));
    }
    return step;
}

// The step is local and does not join m_userSteps, so it cannot be undone and counts as no move.
bool Round::ShowWinAnimation() {
    if (!m_table || m_status != Status::Win) {
        return false;
    }
    WinAnimationStep step;
    step.Add(std::make_shared<OperationShowWinAnimation>(m_table.get()));
    step.Apply();
    return true;
}

bool Round::EndWinAnimation() {
    if (!m_table || m_status != Status::Win) {
        return false;
    }
    WinAnimationStep step;
    step.Add(std::make_shared<OperationEndWinAnimation>(m_table.get()));
    step.Apply();
    return true;
}

// Sets up a won table without play, so no step, score or time bonus comes of it.
void Round::Victory() {
    if (!m_table) {
        return;
    }
    for (auto* region :
         {&m_table->collection.piles, &m_table->tableau.piles, &m_table->hand.piles}) {
        for (auto& pile : *region) {
            pile->ClearCards();
        }
    }
    m_table->animationArea.pile.ClearCards();
    m_table->dealCardsArea.pile.ClearCards();
    for (int id = 0; id < Table::kCardCount; ++id) {
        Card* card = m_table->GetCard(id);
        // Ids 0 to 12 go to pile 0, 13 to 25 to pile 1, and so on up to 91 to 103 in pile 7.
        Pile& pile = m_table->collection[id / kRunLength];
        card->faceUp = true;
        card->beCanTouch = true;
        card->pile = &pile;
        pile.AddCard(card);
    }
    m_status = Status::Win;
}

Json& Round::ExtraInfo() {
    if (!m_userExtraInfo) {
        // Parsing runs without exceptions: empty or broken text gives a value that is not an
        // object, and an empty object takes its place.
        Json parsed = Json::parse(m_userExtraData, nullptr, false);
        m_userExtraInfo = parsed.is_object() ? std::move(parsed) : Json::object();
    }
    return *m_userExtraInfo;
}

// The parsed form and the text change together, because the text is what jsonString stores.
void Round::SetUserExtraInfo(const std::string& key, const std::string& value) {
    Json& info = ExtraInfo();
    info[key] = value;
    m_userExtraData = info.dump();
    if (m_hooks.saveGame) {
        m_hooks.saveGame(true);
    }
}

std::optional<std::string> Round::GetUserExtraInfo(const std::string& key) {
    const Json& info = ExtraInfo();
    const auto it = info.find(key);
    if (it == info.end()) {
        return std::nullopt;
    }
    // Strings come back bare, other values as JSON text, so a stored number 5 gives "5".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool Round::IsChallenge() {
    return GetUserExtraInfo("game_mode") == "challenge";
}

void Round::RefreshOneFrame(float dt) {
    if (m_isPausing || m_isPreparing) {
        return;
    }
    // Time also runs on while the round is Failed or auto-completing, up to the cap.
    if (m_status != Status::Standby && m_status != Status::Win) {
        m_timePassed = std::min(m_timePassed + dt, kMaxTimePassed);
    }
}

}  // namespace CardGame::Spider
