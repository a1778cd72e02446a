#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/finish_material.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "progression/challenge/challenge_records.h"
#include "shell/ui/base_dialog.h"

// The pictures of the month trophies: from 2025 on the month's own trophy in its tier's finish
// (its "no tier yet" look below 10 medals); before 2025 the old tier pictures.
struct ChallengeTrophyPictures {
    static constexpr int kFirstMonthTrophyYear = 2025;
    std::vector<engine::Ref<engine::Sprite>> trophy;
    std::vector<engine::Ref<engine::Sprite>> trophyNone;
    std::vector<engine::Ref<engine::Sprite>> oldTrophy;
    // The tiers' finish, by tier (0 none, 1 bronze, 2 silver, 3 gold).
    std::vector<engine::Ref<engine::FinishMaterial>> trophyMaterials;

    // 3 all days won, 2 from 20, 1 from 10, else 0.
    static int Tier(int medals, int days);
    void Apply(engine::Image* monthPicture, engine::Image* oldPicture, int year, int month,
               int tier) const;
};

// One month of the medal room.
class MedalCell : public engine::Component {
public:
    engine::Ref<engine::Text> m_textDate;
    engine::Ref<engine::Text> m_textMedalInfo;
    engine::Ref<engine::Image> m_imageMedal;
    engine::Ref<engine::Image> m_imageOldMedal;
    engine::Ref<engine::GameObject> m_imageSelected;
    engine::Ref<engine::Button> m_buttonMainButton;

    int index = 0;
    int year = 0;
    int month = 0;
    std::function<void(MedalCell&)> selectedCallback;

    void SetMedalDate(int nYear, int nMonth, int crownCount, const ChallengeTrophyPictures& art);
    bool isSelected() const { return m_isSelected; }
    void isSelected(bool selected);
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    bool m_isSelected = false;
};

// The medal room: year by year, every month since the first won challenge with its medals and
// trophy tier, and what the selected month needs for its next tier.
class MedalRoomDialog final : public BaseDialog {
public:
    static constexpr int ALL_MONTH = 12;

    engine::Ref<engine::Text> m_textShowYear;
    engine::Ref<engine::GameObject> m_goMedalCell;
    engine::Ref<engine::GameObject> m_goMedalContent;
    engine::Ref<engine::GameObject> m_imageLight;
    engine::Ref<engine::Image> m_imageMedalIcon;
    engine::Ref<engine::Image> m_imageMedalIconOld;
    engine::Ref<engine::Text> m_textDate;
    engine::Ref<engine::Text> m_textContent;
    engine::Ref<engine::Button> m_buttonLastYear;
    engine::Ref<engine::Button> m_buttonNextYear;
    engine::Ref<engine::Button> m_buttonClose;
    std::vector<engine::Ref<engine::Sprite>> m_trophy;
    std::vector<engine::Ref<engine::Sprite>> m_trophyNone;
    std::vector<engine::Ref<engine::Sprite>> m_oldTrophy;
    std::vector<engine::Ref<engine::FinishMaterial>> m_trophyMaterials;

    int currentYear() const { return m_nCurrentYear; }
    void RefreshYear(int year);
    void OnClickLastYear();
    void OnClickNextYear();
    void OnClickClose();
    void OnBackPressed() override { OnClickClose(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    ChallengeTrophyPictures Art() const;
    int MedalsOf(int year, int month) const;
    void RefreshMedalCell();
    void RefreshContentInfo();
    void MedalCellDidSelected(MedalCell& cell);
    void ShowYearAndSelectLatest(int year);

    ChallengeRecords::Date todayTime{};
    ChallengeRecords::Date selectedTime{};
    int m_nCurrentYear = 0;
    int m_nMinYear = 9999;
    int m_nMinMonth = 99;
    std::vector<ChallengeRecords::MonthlyMedal> m_listMedal;
    std::vector<engine::Ref<MedalCell>> m_listMedalCells;
};
