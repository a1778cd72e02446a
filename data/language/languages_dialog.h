#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/language/task_language_setting.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/views/table_view.h"
#include "shell/ui/base_dialog.h"

// One row of the language picker: a group title, a language with its check mark, or a
// separator line.
class LanguageTableCell final : public UITableViewCell {
public:
    using SelectedCallback = std::function<void(int index)>;

    SelectedCallback selectedCallback;

    engine::Ref<engine::Text> m_textName;
    engine::Ref<engine::Button> m_buttonMain;
    engine::Ref<engine::GameObject> m_goChecker;

    // Shows the name in the font of that term (when given) and the check mark when asked.
    void SetData(int index, const std::string& name, bool isChecker, const std::string& fontName);
    void OnMainButtonClicked();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    int m_index = -1;
};

// The language picker: the current language (checked), the device's language and the others, in
// a table of reused rows; OK with another language switches to it and restarts the scenes from
// "loading".
class LanguagesDialog final : public BaseDialog,
                              public UITableViewDataSource,
                              public UITableViewDelegate {
public:
    using NoArgsCallback = std::function<void()>;

    enum class CellType { GroupTitle = 0, Language = 1, Separator = 2 };

    struct Cell {
        CellType type = CellType::Separator;
        std::string name;  // group titles
        bool isSelected = false;
        std::optional<TaskLanguageSetting::LanguageInfo> languageInfo;
    };

    static constexpr const char* kReloadScene = "loading";

    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonOK;
    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<UITableView> m_tableView;
    engine::Ref<LanguageTableCell> m_groupTitleTemplate;
    engine::Ref<LanguageTableCell> m_languageTemplate;
    engine::Ref<LanguageTableCell> m_separatorTemplate;

    // Saves the running round before the scenes restart; set by the round controller.
    static inline NoArgsCallback saveGameBeforeReload;

    // Plays the open sound and opens the picker with these callbacks (either may be empty).
    static LanguagesDialog* Show(NoArgsCallback cancelCallback, NoArgsCallback langChangedCallback);

    void OnClickClose();
    void OnClickOK();
    void OnBackPressed() override { OnClickClose(); }
    void CellClickedAtIndex(int index);

    std::uint32_t NumberOfCells(UITableView& tableview) override;
    // A parked cell of the row's kind, or a new one from its template, filled for the row.
    UITableViewCell* CellForIndex(UITableView& tableview, int index) override;
    float HeightForIndex(UITableView& tableview, int index) override;
    void OnScrollChanged(engine::Vector2 /*pos*/) override {}

    const std::vector<Cell>& cellInfos() const { return m_cellInfos; }
    int lastSelectedIndex() const { return m_lastSelectedIndex; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    void LoadData();
    void ClearCallbacks();
    // Closes at once, then lets the opener go on.
    void CloseAndCancel();
    LanguageTableCell* TemplateOf(CellType type) const;

    std::vector<Cell> m_cellInfos;
    int m_lastSelectedIndex = -1;
    // The row of the language in use, -1 when it has none.
    int m_currentIndex = -1;
    NoArgsCallback m_cancelCallback;
    NoArgsCallback m_langChangedCallback;
};
