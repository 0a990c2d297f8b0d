/*
 * Finds and replaces text in the editor's view. The search settings live in the preference file,
 * which links the commands: the dialogs, ReplaceOnce and ReplaceAll store them there, and
 * FindAgain and IsEnabled load them anew. SearchTextStore does the searching on a copy of the text
 * and returns an offset; the commands turn that into a selection, replace it if asked, and scroll
 * to it. Code that changes settings must therefore store them before it calls FindAgain.
 */
#include "translation-editor/ui/find_replace.h"

#include <QChar>
#include <QLineEdit>

#include "framework/common_prefs.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/resources.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"
#include "translation-editor/ui/ask_before_dialogs.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

namespace {

// The ids must match the controls in the dialog templates. The find field and the three check
// boxes have the same ids in both dialogs, which lets PutSettings and TakeSettings serve both.
constexpr int kFindTemplate = 104;
constexpr int kReplaceTemplate = 105;
constexpr int kFindEdit = 1006;
constexpr int kReplaceEdit = 1007;
constexpr int kMatchCase = 1003;
constexpr int kWholeWords = 1004;
constexpr int kStopAtEnd = 1005;
constexpr int kReplaceFind = 1001;
constexpr int kReplaceButton = 1008;
constexpr int kReplaceAllButton = 1009;

// Letters are Unicode letters, so kana and kanji count as word characters too.
bool IsWordCharacter(char16_t c) { return QChar(c).isLetterOrNumber() || c == u'_'; }

// Folds one UTF-16 unit to one unit, so folding never changes lengths or offsets.
char16_t Fold(char16_t c) { return QChar(c).toCaseFolded().unicode(); }

// Needs a non-empty match string, since the whole-word test reads its first and last character;
// SearchTextStore turns empty ones away.
bool MatchesAt(const std::u16string& text, std::size_t at, const SearchParameters& p) {
    const std::u16string& m = p.matchString;
    if (at + m.size() > text.size()) return false;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const char16_t a = text[at + i];
        if (p.caseSensitive ? a != m[i] : Fold(a) != Fold(m[i])) return false;
    }
    if (p.wholeWords) {
        // An edge fails only when there are word characters on both sides of it. "cat" is refused
        // in "concat" because "n" stands before it, while a match string that starts with a blank
        // passes this test anywhere.
        if (at > 0 && IsWordCharacter(text[at - 1]) && IsWordCharacter(m.front())) return false;
        const std::size_t end = at + m.size();
        if (end < text.size() && IsWordCharacter(text[end]) && IsWordCharacter(m.back()))
            return false;
    }
    return true;
}

// A match must lie wholly within [from, to), but the whole-word test still sees the characters
// around that range.
std::optional<std::size_t> SearchRange(const std::u16string& text, std::size_t from, std::size_t to,
                                       const SearchParameters& p) {
    for (std::size_t at = from; at + p.matchString.size() <= to; ++at)
        if (MatchesAt(text, at, p)) return at;
    return std::nullopt;
}

bool ReadBool(TranslatorAssistantPrefFile& prefs, const char* name, bool defaultValue) {
    bool value = defaultValue;
    prefs.ReadBool(name, value);
    return value;
}

QLineEdit* Edit(const ui::ControlSet& controls, int id) {
    return qobject_cast<QLineEdit*>(controls.Find(id));
}

std::u16string EditText(const ui::ControlSet& controls, int id) {
    QLineEdit* edit = Edit(controls, id);
    return edit ? edit->text().toStdU16String() : std::u16string();
}

void PutSettings(const ui::ControlSet& controls, const FindSettings& settings) {
    // Set before the dialogs connect textChanged, so they call their handler once themselves to
    // bring the buttons up to date.
    if (QLineEdit* edit = Edit(controls, kFindEdit)) {
        edit->setText(QString::fromStdU16String(settings.findText));
        edit->setFocus();
    }
    controls.SetChecked(kMatchCase, settings.matchCase);
    controls.SetChecked(kWholeWords, settings.wholeWords);
    // The box says "stop at end", the setting says "wrap", so the value is inverted here and again
    // in TakeSettings.
    controls.SetChecked(kStopAtEnd, !settings.wrapAtEnd);
}

FindSettings TakeSettings(const ui::ControlSet& controls) {
    FindSettings settings;
    settings.findText = EditText(controls, kFindEdit);
    settings.matchCase = controls.IsChecked(kMatchCase);
    settings.wholeWords = controls.IsChecked(kWholeWords);
    settings.wrapAtEnd = !controls.IsChecked(kStopAtEnd);
    return settings;
}

// The search text keeps every character: it is stored as UTF-16, not in the ANSI code page.
bool ReadFindText(TranslatorAssistantPrefFile& prefs, std::u16string& text) {
    HKEY key = prefs.GetKey();
    if (key == nullptr) return false;
    DWORD type = 0;
    DWORD size = 0;
    bool read = false;
    // The first call asks only for type and size in bytes; a value that is not a string is left
    // alone.
    if (RegQueryValueExW(key, u"FindText", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        // One unit more than reported, so there is room for a terminator and the buffer is never
        // empty.
        std::u16string buffer(size / sizeof(char16_t) + 1, u'\0');
        if (RegQueryValueExW(key, u"FindText", nullptr, &type,
                             reinterpret_cast<BYTE*>(buffer.data()), &size) == ERROR_SUCCESS) {
            // The stored size normally counts the terminator: "cat" is 8 bytes, so 4 units remain
            // here, and the cut at the first null leaves 3.
            buffer.resize(std::min(buffer.size(), size / sizeof(char16_t)));
            if (const std::size_t zero = buffer.find(u'\0'); zero != std::u16string::npos)
                buffer.resize(zero);
            text = std::move(buffer);
            read = true;
        }
    }
    // Reached on success and failure alike, so each key obtained is released.
    prefs.ReleaseKey(key);
    return read;
}

void WriteFindText(TranslatorAssistantPrefFile& prefs, const std::u16string& text) {
    HKEY key = prefs.GetKey();
    if (key == nullptr) return;
    // The size is in bytes and includes the terminator, as REG_SZ requires.
    RegSetValueExW(key, u"FindText", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    prefs.ReleaseKey(key);
}

}  // namespace

// Searches from `from` to the end and then, if wrapping is on, from the start. Returns the offset
// of the match, or nothing.
std::optional<std::size_t> SearchTextStore(const Led::ChunkedArrayTextStore& store,
                                           std::size_t from, const SearchParameters& parameters) {
    if (parameters.matchString.empty()) return std::nullopt;
    const std::u16string text = store.GetText();
    // An offset past the end becomes the end; the first pass then finds nothing and only wrapping
    // can help.
    from = std::min(from, text.size());
    if (auto found = SearchRange(text, from, text.size(), parameters)) return found;
    if (!parameters.wrapAtEnd) return std::nullopt;
    // The second pass ends where a match starting just before `from` would end. With "abcd", from
    // 2 and "bc", the first pass fails; the limit is 2 + 2 - 1 = 3, and the match at 1 is found.
    return SearchRange(text, 0, std::min(text.size(), from + parameters.matchString.size() - 1),
                       parameters);
}

FindSettings FindSettings::Load() {
    TranslatorAssistantPrefFile prefs;
    FindSettings settings;
    // The result can be ignored: on failure findText stays empty, which disables Find Again.
    ReadFindText(prefs, settings.findText);
    settings.wrapAtEnd = ReadBool(prefs, "FindWrapAtEnd", true);
    settings.matchCase = ReadBool(prefs, "FindMatchCaseExact", false);
    settings.wholeWords = ReadBool(prefs, "FindMatchWholeWordsOnly", false);
    return settings;
}

void FindSettings::Store() const {
    TranslatorAssistantPrefFile prefs;
    WriteFindText(prefs, findText);
    prefs.WriteDWORD("FindWrapAtEnd", wrapAtEnd);
    prefs.WriteDWORD("FindMatchCaseExact", matchCase);
    prefs.WriteDWORD("FindMatchWholeWordsOnly", wholeWords);
}

void ShowFindNotFound(const std::u16string& findText, bool anotherOccurrence) {
    const bool japanese = UILanguageState::GetLanguage() == kUILanguageJapanese;
    // Each of the four texts contains "^0", so the find() below always has a position to give to
    // replace().
    const std::u16string format =
        anotherOccurrence
            ? (japanese ? u"文字列 '^0'は、この文書中にこれ以上見つかりません。"
                        : u"Cannot find another occurrence of the string '^0'")
            : (japanese ? u"文字列 '^0' が見つかりません。" : u"Cannot find the string '^0'");
    std::u16string text = format;
    text.replace(text.find(u"^0"), 2, findText);
    // Alert arguments are in the interface language's code page, which keeps "café" in English.
    ShowSuppressibleNotification(kNoticeWordNotFound, kAskBeforeCheckBox,
                                 "FindWordNotFoundAlertNotification", true,
                                 ToUiText(QString::fromStdU16String(text)));
}

// The dialog takes over its fields only on OK, so after Cancel this stores the settings it was
// opened with.
void FindReplace::Find() {
    const FindSettings opened = FindSettings::Load();
    FindDialog dialog(&view_, opened);
    const int result = dialog.DoModal();
    dialog.Settings().Store();
    if (result == IDOK) FindAgain();
}

void FindReplace::FindAgain() {
    const FindSettings settings = FindSettings::Load();
    const std::size_t start = view_.SelectionStart();
    const std::size_t end = view_.SelectionEnd();
    // Starts at the end of the selection, so the match selected now is passed over and the next
    // one found.
    const auto found = SearchTextStore(view_.TextStore(), end, settings.Parameters());
    if (!found) {
        ShowFindNotFound(settings.findText, false);
        return;
    }
    view_.SetSelection(*found, *found + settings.findText.size());
    view_.ScrollToSelection();
    // The search wrapped round and came back to the selection it started from, so this is the only
    // occurrence; the user is told so.
    if (view_.SelectionStart() == start && view_.SelectionEnd() == end)
        ShowFindNotFound(settings.findText, true);
}

void FindReplace::EnterFindString() {
    TranslatorAssistantPrefFile prefs;
    // Writes only the text; the case, whole-word and wrap settings stay as stored.
    WriteFindText(prefs, view_.TextStore().GetText(view_.SelectionStart(), view_.SelectionEnd()));
}

void FindReplace::Replace() {
    // The dialog gets this object because its buttons run the searches while it stays open.
    ReplaceDialog dialog(*this, &view_, FindSettings::Load());
    dialog.DoModal();
    dialog.Settings().Store();
}

void FindReplace::ReplaceOnce(const FindSettings& settings, const std::u16string& replaceText) {
    settings.Store();
    // Starts at the beginning of the selection, unlike FindAgain, so a match that was just found
    // and is still selected is the one replaced.
    const auto found =
        SearchTextStore(view_.TextStore(), view_.SelectionStart(), settings.Parameters());
    if (!found) {
        ShowFindNotFound(settings.findText, false);
        return;
    }
    view_.SetSelection(*found, *found + settings.findText.size());
    if (!view_.ReplaceSelection(replaceText, u"")) return;
    // Selects the new text, which may differ in length from the text found.
    view_.SetSelection(*found, *found + replaceText.size());
    view_.ScrollToSelection();
}

std::size_t FindReplace::ReplaceAll(const FindSettings& settings,
                                    const std::u16string& replaceText) {
    settings.Store();
    SearchParameters parameters = settings.Parameters();
    // Wrapping would lead back into text already replaced, and the loop might never end. Only this
    // copy changes; the stored setting keeps the user's choice.
    parameters.wrapAtEnd = false;
    auto found = SearchTextStore(view_.TextStore(), 0, parameters);
    if (!found) {
        ShowFindNotFound(settings.findText, false);
        return 0;
    }
    std::size_t count = 0;
    while (found) {
        view_.SetSelection(*found, *found + settings.findText.size());
        if (!view_.ReplaceSelection(replaceText, u"")) break;
        ++count;
        view_.SetSelection(*found, *found + replaceText.size());
        // Goes on behind the new text, so a replacement is never searched itself. Replacing "a" by
        // "aa" in "aa" finds offsets 0 and 2, then searches from 4 and stops with a count of 2.
        found = SearchTextStore(view_.TextStore(), *found + replaceText.size(), parameters);
    }
    view_.ScrollToSelection();
    return count;
}

bool FindReplace::IsEnabled(int command) const {
    switch (command) {
        case edit_command::kFindAgain:
            // Read from the preferences on each call, so text stored by EnterFindString or a
            // dialog counts at once.
            return !FindSettings::Load().findText.empty();
        case edit_command::kEnterFindString:
            return view_.SelectionEnd() > view_.SelectionStart();
        default:
            return true;
    }
}

bool FindReplace::OnCommand(int command) {
    switch (command) {
        case edit_command::kFind:
            Find();
            return true;
        case edit_command::kFindAgain:
            // A disabled command does nothing but still counts as handled; false is returned only
            // for commands that are not listed here.
            if (IsEnabled(command)) FindAgain();
            return true;
        case edit_command::kEnterFindString:
            if (IsEnabled(command)) EnterFindString();
            return true;
        case edit_command::kReplace:
            Replace();
            return true;
        default:
            return false;
    }
}

FindDialog::FindDialog(QWidget* parent, FindSettings settings)
    : ui::Dialog(ui::ResourceName(kFindTemplate, UILanguageState::GetLanguage()), parent),
      settings_(std::move(settings)) {}

bool FindDialog::OnInitDialog() {
    PutSettings(Controls(), settings_);
    QLineEdit* edit = Edit(Controls(), kFindEdit);
    // OK needs some text to find, and stays disabled if the template has no find field.
    const auto enable = [this, edit] { Controls().Enable(IDOK, edit && !edit->text().isEmpty()); };
    if (edit) QObject::connect(edit, &QLineEdit::textChanged, enable);
    enable();
    return true;
}

void FindDialog::OnOK() {
    settings_ = TakeSettings(Controls());
    ui::Dialog::OnOK();
}

ReplaceDialog::ReplaceDialog(FindReplace& commands, QWidget* parent, FindSettings settings)
    : ui::Dialog(ui::ResourceName(kReplaceTemplate, UILanguageState::GetLanguage()), parent),
      commands_(commands),
      settings_(std::move(settings)) {}

bool ReplaceDialog::OnInitDialog() {
    PutSettings(Controls(), settings_);
    // Keeps settings_ and replaceText_ equal to the fields on every keystroke, and enables the
    // three buttons only while there is text to find.
    const auto changed = [this] {
        TakeValues();
        const bool any = !settings_.findText.empty();
        for (int id : {kReplaceFind, kReplaceButton, kReplaceAllButton}) Controls().Enable(id, any);
    };
    for (int id : {kFindEdit, kReplaceEdit})
        if (QLineEdit* edit = Edit(Controls(), id))
            QObject::connect(edit, &QLineEdit::textChanged, changed);
    changed();
    return true;
}

void ReplaceDialog::TakeValues() {
    settings_ = TakeSettings(Controls());
    replaceText_ = EditText(Controls(), kReplaceEdit);
}

void ReplaceDialog::OnCommand(int id) {
    // A click on a check box does not run the textChanged handler, so the values are read again
    // before each command.
    TakeValues();
    switch (id) {
        case kReplaceFind:
            // Must come first: FindAgain loads its settings from the preferences, not from this
            // dialog.
            settings_.Store();
            commands_.FindAgain();
            return;
        case kReplaceButton:
            commands_.ReplaceOnce(settings_, replaceText_);
            return;
        case kReplaceAllButton:
            commands_.ReplaceAll(settings_, replaceText_);
            return;
        default:
            // Other ids go to the base class; the three buttons above return before this, so the
            // dialog stays open.
            ui::Dialog::OnCommand(id);
    }
}
