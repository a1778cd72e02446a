#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "progression/challenge/challenge_records.h"

// One day cell of a challenge calendar: its markers, won marks and day number follow the
// record's day type; only opened days can be tapped.
class ChallengeCell : public engine::Component {
public:
    engine::Ref<engine::Text> m_textDay;
    engine::Ref<engine::GameObject> m_goOpened;
    engine::Ref<engine::GameObject> m_goSelected;
    engine::Ref<engine::GameObject> m_goLocked;
    // Won on its own day.
    engine::Ref<engine::Image> m_imageHzW;
    // Won.
    engine::Ref<engine::Image> m_imageHzB;
    engine::Ref<engine::Button> m_buttonMain;

    // Told the cell's index when it is tapped.
    std::function<void(int)> selectCell;

    // Stores the index and the record (null: an empty cell) and redraws.
    void CellIndex(int index, const ChallengeRecords::DailyRecord* record);
    // The look before the stamp: the day number, no won marks.
    void ShowDoneAnimation();
    // The stamped look: no day number, the won marks the record has.
    void PlayDoneAnimation();
    void OnClickCell();

    int selectIndex() const { return m_selectIndex; }
    const ChallengeRecords::DailyRecord* record() const { return m_record; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    void Redraw();

    const ChallengeRecords::DailyRecord* m_record = nullptr;
    int m_selectIndex = -1;
};
