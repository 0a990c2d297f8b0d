/*
 * Small helpers shared by the editor's windows: waking the main thread's idle processing, trimming
 * and escaping text, comparing fonts, naming parts of speech and reacting to a widget's resize.
 * The part-of-speech functions look a name up in one of two fixed tables, pick the column for the
 * current interface language and fall back to the name itself when no row matches. The idle kick
 * depends on SetMainWindowThread having stored a thread id first; the other helpers need no set-up
 * here.
 */
#include "translation-editor/ui/editor_helpers.h"

#include <QEvent>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstring>
#include <string_view>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/win32/message_queue.h"

namespace {

// Atomic so that any thread may kick while another sets it. Zero means no main thread is known
// yet.
std::atomic<DWORD> mainWindowThread{0};

// A fixed list of Unicode spaces, independent of the C locale. It includes the ideographic space
// U+3000, common in Japanese text, but not the zero-width space U+200B, which therefore survives
// trimming.
bool IsWideSpace(char16_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool Japanese() { return UILanguageState::GetLanguage() == kUILanguageJapanese; }

// UTF-8 literals become the interface's narrow text (the ANSI code page).
std::string Narrow(std::u16string_view text) {
    std::string out;
    return WStringToAnsiString(out, text);
}

struct LabelRow {
    std::u16string_view name;
    std::u16string_view english;
    std::u16string_view japanese;
};

// Keys are matched exactly, case and spaces included. The last row has empty labels on purpose of
// lookup: "MiscOther" matches and yields an empty string, where a name without a row would be
// shown as it is.
constexpr std::array<LabelRow, 17> kHighLevelLabels{{
    {u"Noun", u"Noun", u"名詞"},
    {u"ProperNoun", u"Proper Noun", u"固有名詞"},
    {u"SahenNoun", u"Sahen Noun", u"サ変名詞"},
    {u"Verb", u"Verb", u"動詞"},
    {u"Adjective", u"Adjective", u"形容詞"},
    {u"Nominal Adjective", u"NominalAdjective", u"形容動詞"},
    {u"Adverb", u"Adverb", u"副詞"},
    {u"Conjunction", u"Conjunction", u"接続詞"},
    {u"Prepositional Phrase", u"PrepositionalPhrase", u"前置詞句"},
    {u"Preposition", u"Preposition", u"前置詞"},
    {u"Determiner", u"Determiner", u"連体詞"},
    {u"Article", u"Article", u"冠詞"},
    {u"Prefix", u"Prefix", u"接頭辞"},
    {u"Suffix", u"Suffix", u"接尾辞"},
    {u"Counting Suffix", u"(Counting) Suffix", u"接尾辞（助数詞）"},
    {u"Function", u"Function", u"機能詞"},
    {u"MiscOther", u"", u""},
}};

struct SettingRow {
    std::u16string_view name;
    std::u16string_view english;
    std::u16string_view japanese;
    std::u16string_view englishShort;
    std::u16string_view japaneseShort;
};

constexpr std::array<SettingRow, 13> kSettingLabels{{
    {u"Noun", u"Noun", u"名詞", u"(n)", u"(名)"},
    {u"Verb", u"Verb", u"動詞", u"(v)", u"(動)"},
    {u"Group", u"Group", u"グループ", u"(group)", u"(ｸﾞﾙｰﾌﾟ)"},
    {u"Adjective", u"Adjective", u"形容詞", u"(adj)", u"(形)"},
    {u"Adverb", u"Adverb", u"副詞", u"(adv)", u"(副)"},
    {u"Conjunction", u"Conjunction", u"接続詞", u"(conj)", u"(接)"},
    {u"Noun Phrase", u"Noun Phrase", u"名詞句", u"(np)", u"(名句)"},
    {u"Verb Phrase", u"Verb Phrase", u"動詞句", u"(vp)", u"(動句)"},
    {u"Adjective Phrase", u"Adjective Phrase", u"形容詞句", u"(adjp)", u"(形句)"},
    {u"Adverb Phrase", u"Adverb Phrase", u"副詞句", u"(advp)", u"(副句)"},
    {u"Auxiliary", u"Auxiliary", u"助動詞", u"(aux)", u"(助)"},
    {u"Untranslated", u"Untranslated", u"原語のまま", u"(untranslated)", u"(原語)"},
    {u"Prepositional Phrase", u"Prepositional Phrase", u"前置詞句", u"(pp)", u"(前句)"},
}};

// The pointer refers to the constant table and stays valid for the whole run; null means the name
// has no row.
const SettingRow* FindSetting(std::u16string_view name) {
    for (const SettingRow& row : kSettingLabels)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace

void SetMainWindowThread(DWORD threadId) { mainWindowThread = threadId; }

void KickMainWindowIdle() {
    // The id is loaded once, so the value tested is the value posted to. Before
    // SetMainWindowThread the kick is silently dropped.
    if (const DWORD thread = mainWindowThread.load()) PostThreadMessageA(thread, WM_KICKIDLE, 0, 0);
}

// For a space, U+3000, "ab" and a space, from stops at 2 and to at 4, leaving "ab". In text of
// nothing but spaces from reaches the end, the second loop doesn't run and the result is empty.
std::u16string TrimWhitespaceW(std::u16string_view text) {
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && IsWideSpace(text[from])) ++from;
    while (to > from && IsWideSpace(text[to - 1])) --to;
    return std::u16string(text.substr(from, to - from));
}

// A single ampersand in a menu text marks the shortcut letter, so "R&D" becomes "R&&D" to show as
// typed. Apply it once only: a second pass would give "R&&&&D".
std::u16string EscapeMenuAmpersands(std::u16string_view text) {
    std::u16string escaped;
    for (char16_t c : text) {
        escaped += c;
        if (c == u'&') escaped += u'&';
    }
    return escaped;
}

bool LogFontsEqual(const LOGFONTA& a, const LOGFONTA& b) {
    if (a.lfHeight != b.lfHeight || a.lfWidth != b.lfWidth || a.lfEscapement != b.lfEscapement ||
        a.lfOrientation != b.lfOrientation || a.lfWeight != b.lfWeight ||
        a.lfItalic != b.lfItalic || a.lfUnderline != b.lfUnderline ||
        a.lfStrikeOut != b.lfStrikeOut || a.lfCharSet != b.lfCharSet ||
        a.lfOutPrecision != b.lfOutPrecision || a.lfClipPrecision != b.lfClipPrecision ||
        a.lfQuality != b.lfQuality || a.lfPitchAndFamily != b.lfPitchAndFamily)
        return false;
    // The comparison stops at the terminator, so leftover characters behind a shorter face name
    // don't make equal fonts differ, and the array size bounds it if there is no terminator. Case
    // counts.
    return std::strncmp(a.lfFaceName.data(), b.lfFaceName.data(), a.lfFaceName.size()) == 0;
}

std::string HighLevelPOSLabel(std::u16string_view engineName) {
    for (const LabelRow& row : kHighLevelLabels)
        if (row.name == engineName) return Narrow(Japanese() ? row.japanese : row.english);
    return Narrow(engineName);
}

// Works in two steps: the engine's fine code is turned into a high-level name, and that name into
// its label.
std::string GetPOSDisplayName(IUnknown* engine, UINT finePOS) {
    return HighLevelPOSLabel(GetHighLevelPOSName(engine, finePOS));
}

std::u16string GetPOSSettingDisplayName(std::u16string_view settingName) {
    const SettingRow* row = FindSetting(settingName);
    if (row == nullptr) return std::u16string(settingName);
    return std::u16string(Japanese() ? row->japanese : row->english);
}

// Gives narrow text, unlike GetPOSSettingDisplayName, which stays wide. "Noun Phrase" becomes
// "(np)" in English; an unknown name comes back in full, without parentheses.
std::string GetPOSSettingAbbreviation(std::u16string_view settingName) {
    const SettingRow* row = FindSetting(settingName);
    return Narrow(row == nullptr ? settingName
                                 : (Japanese() ? row->japaneseShort : row->englishShort));
}

namespace {

class ResizeWatcher : public QObject {
  public:
    ResizeWatcher(QObject* parent, std::function<void()> onResize)
        : QObject(parent), onResize_(std::move(onResize)) {}
    // Runs before the widget's own resize handling. Returning false lets the event go on to the
    // widget; true would swallow it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) onResize_();
        return false;
    }

  private:
    std::function<void()> onResize_;
};

}  // namespace

void CallOnResize(QWidget* widget, std::function<void()> onResize) {
    // The widget is the watcher's parent and deletes it, so the callback's captures must last as
    // long as the widget. A further call adds another watcher and doesn't replace the first. The
    // callback must not be empty, since it is called untested.
    widget->installEventFilter(new ResizeWatcher(widget, std::move(onResize)));
}
