#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/language/task_language_setting.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// One row of the language picker: a group title, a language with its check mark, or a
// separator line.
class LanguageTableCell final : public engine::Component {
public:
    using SelectedCallback = std::function<void(int index)>;

    SelectedCallback selectedCallback;
    std::string identifier;

    engine::Ref<engine::Text> m_textName;
    engine::Ref<engine::Button> m_buttonMain;
    engine::Ref<engine::GameObject> m_goChecker;

    // Shows the name in the font of that term (when given) and the check mark when asked.
    void SetData(int index, const std::string& name, bool isChecker, const std::string& fontName);
    void OnMainButtonClicked();
    int index() const { return m_index; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    int m_index = -1;
};

// The language picker: the current language (checked), the device's language and the others;
// OK with another language switches to it and restarts the scenes from "loading".
class LanguagesDialog final : public BaseDialog {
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
    // The rows go under the content of the scroll view, laid out by its vertical layout.
    engine::Ref<engine::RectTransform> m_content;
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

    int NumberOfCells() const { return static_cast<int>(m_cellInfos.size()); }
    float HeightForIndex(int index) const;
    // Fills the row's cell, making it from its template the first time.
    LanguageTableCell* CellForIndex(int index);
    // Refills every row (the check mark moves).
    void ReloadData();

    const std::vector<Cell>& cellInfos() const { return m_cellInfos; }
    int lastSelectedIndex() const { return m_lastSelectedIndex; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    void LoadData();
    void ClearCallbacks();
    LanguageTableCell* TemplateOf(CellType type) const;

    std::vector<Cell> m_cellInfos;
    std::vector<engine::Ref<LanguageTableCell>> m_cells;
    int m_lastSelectedIndex = -1;
    // The row of the language in use, -1 when it has none.
    int m_currentIndex = -1;
    NoArgsCallback m_cancelCallback;
    NoArgsCallback m_langChangedCallback;
};
