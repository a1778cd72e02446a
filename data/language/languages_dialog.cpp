/*
 * Shows the language picker as a flat list of rows that a table view reads by index. Awake builds
 * the rows, then hooks the dialog up as the table's delegate and data source, which answers for
 * row count, height and cell from that list. A tap only moves the check mark and reloads the
 * table. OK applies the choice and loads the reload scene, or, when nothing changed, ends on the
 * same path as closing. Callbacks are moved out of the dialog before they run, so a repeated click
 * finds them empty.
 */
#include "data/language/languages_dialog.h"

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/i18n/localization.h"
#include "engine/serialize/instantiate.h"
#include "shell/ui/ui_mgr.h"

namespace {

std::string Translate(const std::string& term) {
    engine::Localization* package = engine::Localization::Main();
    auto text = package ? package->GetTranslation(term) : std::nullopt;
    // A missing package, a missing entry and an empty translation all fall back to the term
    // itself, so a heading still shows some text.
    return text && !text->empty() ? *text : term;
}

}  // namespace

void LanguageTableCell::Start() {
    if (engine::Button* button = m_buttonMain.get()) {
        button->onClick().AddListener(this, &LanguageTableCell::OnMainButtonClicked);
    }
}

void LanguageTableCell::SetData(int index, const std::string& name, bool isChecker,
                                const std::string& fontName) {
    // Cells are reused for other rows, so the index must be renewed at each fill; a click reports
    // the last one set.
    m_index = index;
    engine::Text* text = m_textName.get();
    // A null text or an empty font name is ignored by this call, so it can stand before the null
    // check, and titles and separators keep the font they have.
    TaskLanguageSetting::SetFontOfTerm(text, fontName);
    if (text != nullptr) {
        text->SetText(name);
    }
    if (engine::GameObject* checker = m_goChecker.get()) {
        checker->SetActive(isChecker);
    }
}

void LanguageTableCell::OnMainButtonClicked() {
    if (selectedCallback) {
        selectedCallback(m_index);
    }
}

void LanguageTableCell::Describe(engine::TypeBuilder& type) {
    UITableViewCell::Describe(type);
    type.Field("m_textName", &LanguageTableCell::m_textName)
        .Field("m_buttonMain", &LanguageTableCell::m_buttonMain)
        .Field("m_goChecker", &LanguageTableCell::m_goChecker)
        .Method("OnMainButtonClicked", &LanguageTableCell::OnMainButtonClicked);
}

LanguagesDialog* LanguagesDialog::Show(NoArgsCallback cancelCallback,
                                       NoArgsCallback langChangedCallback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    engine::GameObject* instance = UIMgr::S().OpenUIDialog(UIDialogName::LanguagesDialog);
    LanguagesDialog* dialog = instance ? instance->GetComponent<LanguagesDialog>() : nullptr;
    // The result is null both when the dialog does not open and when the opened object lacks this
    // component. The callbacks are then dropped without being run, so the caller has to go on by
    // itself.
    if (dialog != nullptr) {
        dialog->m_cancelCallback = std::move(cancelCallback);
        dialog->m_langChangedCallback = std::move(langChangedCallback);
    }
    return dialog;
}

void LanguagesDialog::Awake() {
    // The rows come first so that the table finds them as soon as it is given its data source
    // below.
    LoadData();
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &LanguagesDialog::OnClickClose);
    }
    if (engine::Button* ok = m_buttonOK.get()) {
        ok->onClick().AddListener(this, &LanguagesDialog::OnClickOK);
    }
    if (engine::Text* title = m_textTitle.get()) {
        if (TaskLanguageSetting* task = TaskLanguageSetting::S()) {
            // The title is in the device's language when that has a group, while the group
            // headings go through Translate and follow the current language, so the two can
            // differ.
            title->SetText(task->GetTranslationOfSystemLanguage("Language"));
        }
    }
    if (UITableView* table = m_tableView.get()) {
        table->Delegate = this;
        table->Datasource = this;
    }
}

void LanguagesDialog::LoadData() {
    using Group = TaskLanguageSetting::LanguagesGroup;
    m_cellInfos.clear();
    m_lastSelectedIndex = -1;
    m_currentIndex = -1;
    TaskLanguageSetting* task = TaskLanguageSetting::S();
    if (task == nullptr) {
        engine::Log::Error("LanguagesDialog: no language task");
        return;
    }
    const TaskLanguageSetting::Groups& groups = task->GetLanguagesInfo();
    // An absent group and an empty one both give null, so no heading is added without a language
    // under it, and front() below is called on a non-empty list.
    auto group = [&](Group which) -> const std::vector<TaskLanguageSetting::LanguageInfo>* {
        auto found = groups.find(which);
        return found == groups.end() || found->second.empty() ? nullptr : &found->second;
    };
    if (const auto* current = group(Group::Current)) {
        m_cellInfos.push_back({CellType::GroupTitle, Translate("LanguageLabel1"), false, {}});
        m_cellInfos.push_back({CellType::Language, {}, true, current->front()});
        // The heading is row 0 and the language row 1, so both indexes become 1. While they are
        // equal, OK has nothing to apply.
        m_currentIndex = m_lastSelectedIndex = static_cast<int>(m_cellInfos.size()) - 1;
    }
    if (const auto* system = group(Group::System)) {
        m_cellInfos.push_back({CellType::GroupTitle, Translate("LanguageLabel2"), false, {}});
        m_cellInfos.push_back({CellType::Language, {}, false, system->front()});
    }
    if (const auto* others = group(Group::Other)) {
        m_cellInfos.push_back({CellType::GroupTitle, Translate("LanguageLabel3"), false, {}});
        for (size_t i = 0; i < others->size(); ++i) {
            // Separators stand only between languages: three others give a heading and five rows,
            // language, separator, language, separator, language.
            if (i > 0) {
                m_cellInfos.push_back({CellType::Separator, {}, false, {}});
            }
            m_cellInfos.push_back({CellType::Language, {}, false, (*others)[i]});
        }
    }
}

LanguageTableCell* LanguagesDialog::TemplateOf(CellType type) const {
    switch (type) {
        case CellType::GroupTitle:
            return m_groupTitleTemplate.get();
        case CellType::Language:
            return m_languageTemplate.get();
        case CellType::Separator:
            return m_separatorTemplate.get();
    }
    return nullptr;
}

std::uint32_t LanguagesDialog::NumberOfCells(UITableView& /*tableview*/) {
    return static_cast<std::uint32_t>(m_cellInfos.size());
}

float LanguagesDialog::HeightForIndex(UITableView& /*tableview*/, int index) {
    if (index < 0 || index >= static_cast<int>(m_cellInfos.size())) {
        return 0;
    }
    // The height is taken from the template, so it can be asked before a cell for the row exists.
    // Without a template or a rect the row has height 0.
    const LanguageTableCell* prototype = TemplateOf(m_cellInfos[static_cast<size_t>(index)].type);
    const auto* rect =
        prototype ? dynamic_cast<engine::RectTransform*>(prototype->gameObject()->transform())
                  : nullptr;
    return rect ? rect->sizeDelta().y : 0;
}

namespace {

// Gives the key under which the table parks cells for reuse. The keys must differ by type, or a
// parked title could be handed out for a language row.
const char* IdentifierOf(LanguagesDialog::CellType type) {
    switch (type) {
        case LanguagesDialog::CellType::GroupTitle:
            return "GroupTitle";
        case LanguagesDialog::CellType::Language:
            return "Language";
        case LanguagesDialog::CellType::Separator:
            return "Separator";
    }
    return "";
}

}  // namespace

UITableViewCell* LanguagesDialog::CellForIndex(UITableView& tableview, int index) {
    if (index < 0 || index >= static_cast<int>(m_cellInfos.size())) {
        return nullptr;
    }
    const Cell& info = m_cellInfos[static_cast<size_t>(index)];
    const std::string identifier = IdentifierOf(info.type);
    LanguageTableCell* cell =
        ReuseOrCopyCell<LanguageTableCell>(tableview, identifier, TemplateOf(info.type));
    if (cell == nullptr) {
        return nullptr;
    }
    // The callback holds the dialog by plain pointer, so a cell must not report clicks after the
    // dialog is gone.
    cell->selectedCallback = [this](int row) { CellClickedAtIndex(row); };
    switch (info.type) {
        case CellType::Language:
            // The optional is read without a check, which holds because LoadData fills
            // languageInfo for each Language row. New code that adds such rows must do the same.
            cell->SetData(index, info.languageInfo->languageRealName, info.isSelected,
                          info.languageInfo->languageDefaultFontName);
            break;
        case CellType::GroupTitle:
            cell->SetData(index, info.name, false, {});
            break;
        case CellType::Separator:
            cell->SetData(index, {}, false, {});
            break;
    }
    return cell;
}

void LanguagesDialog::CellClickedAtIndex(int index) {
    // Only language rows can be chosen; titles and separators are never selected.
    if (index == m_lastSelectedIndex || index < 0 ||
        index >= static_cast<int>(m_cellInfos.size()) ||
        m_cellInfos[static_cast<size_t>(index)].type != CellType::Language) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    // The index is -1 when the current language has no row, and then there is no old check mark to
    // remove.
    if (m_lastSelectedIndex >= 0) {
        m_cellInfos[static_cast<size_t>(m_lastSelectedIndex)].isSelected = false;
    }
    m_cellInfos[static_cast<size_t>(index)].isSelected = true;
    m_lastSelectedIndex = index;
    if (UITableView* table = m_tableView.get()) {
        // Cells take their check mark only when they are filled, so the table must be reloaded to
        // show the change.
        table->ReloadData();
    }
}

void LanguagesDialog::OnClickOK() {
    // With the current language on row 1, choosing row 5 counts as a change, but choosing row 5
    // and then row 1 again does not.
    const bool changed =
        m_lastSelectedIndex >= 0 && m_lastSelectedIndex != m_currentIndex &&
        m_cellInfos[static_cast<size_t>(m_lastSelectedIndex)].type == CellType::Language;
    TaskLanguageSetting* task = TaskLanguageSetting::S();
    if (changed && task != nullptr) {
        // The language is switched before the callbacks run, so they already see the new one. The
        // row holds its own copy of the info, which stays valid when the task drops its cached
        // groups.
        task->SetLanguage(*m_cellInfos[static_cast<size_t>(m_lastSelectedIndex)].languageInfo);
        NoArgsCallback changedCallback = std::move(m_langChangedCallback);
        // This discards the cancel callback as well: after a language change it is not run, and
        // the scene load takes over instead.
        ClearCallbacks();
        if (changedCallback) {
            changedCallback();
        }
        // Saving has to come before the scene load, which replaces the running scene.
        if (saveGameBeforeReload) {
            saveGameBeforeReload();
        }
        engine::SceneManager::LoadScene(kReloadScene);
        return;
    }
    // OK without a change counts as cancelling, but without the close sound, which OnClickClose
    // plays before it comes here.
    CloseAndCancel();
}

void LanguagesDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    CloseAndCancel();
}

void LanguagesDialog::CloseAndCancel() {
    NoArgsCallback cancel = std::move(m_cancelCallback);
    // A moved-from std::function has an unspecified state, so the members are set to null
    // explicitly.
    ClearCallbacks();
    UIMgr::S().CloseUIDialog(UIDialogName::LanguagesDialog);
    // The callback is run from the local copy and no member is touched after closing, so this
    // works even if closing destroys the dialog.
    if (cancel) {
        cancel();
    }
}

void LanguagesDialog::ClearCallbacks() {
    m_cancelCallback = nullptr;
    m_langChangedCallback = nullptr;
}

void LanguagesDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &LanguagesDialog::m_buttonClose)
        .Field("m_buttonOK", &LanguagesDialog::m_buttonOK)
        .Field("m_textTitle", &LanguagesDialog::m_textTitle)
        .Field("m_tableView", &LanguagesDialog::m_tableView)
        .Field("m_groupTitleTemplate", &LanguagesDialog::m_groupTitleTemplate)
        .Field("m_languageTemplate", &LanguagesDialog::m_languageTemplate)
        .Field("m_separatorTemplate", &LanguagesDialog::m_separatorTemplate);
}
