/*
 * Builds the contents of the document's submenus afresh from its preferences, sentences and
 * current selection. Fill picks a builder by the submenu's first command id, and the builders
 * number their items upward from that id, so the id alone tells which entry was chosen. Optional
 * callbacks, where set, replace the document's own answers. Lookups that fail are caught and lead
 * to a single placeholder item or a simpler name, so a menu can still be shown.
 */
#include "translation-editor/document/document_submenus.h"

#include "framework/ansi_text.h"
#include "framework/dictionary_display_name.h"
#include "framework/style_templates.h"
#include "framework/translation_preferences_ref.h"
#include "translation-editor/document/alternate_word_find_replace.h"
#include "translation-editor/document/dictionary_commands.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

using namespace document_submenu;

// Menus take a single & as the mark of a shortcut letter, so document text has to double it: "R&D"
// becomes "R&&D" and is shown as "R&D".
std::u16string EscapeAmpersands(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        out += c;
        if (c == u'&') out += u'&';
    }
    return out;
}

// std::to_string yields plain ASCII digits here, so each character can be widened by a cast.
std::u16string Decimal(std::size_t value) {
    std::u16string out;
    for (char c : std::to_string(value)) out += static_cast<char16_t>(c);
    return out;
}

std::u16string Wide(std::string_view ansi) {
    std::u16string out;
    return AnsiStringToWString(out, ansi);
}

// True if the selection lies in one sentence, on side 0 or 1, with a known start; -1 stands for no
// offset. It does not know how many sentences there are, so callers must still check firstSentence
// against the count.
bool InOneSentence(const SentenceSelection& s) {
    return s.sentenceCount == 1 && s.startOffset != -1 && (s.side == 0 || s.side == 1) &&
           s.firstSentence >= 0;
}

// A count below 1 is taken as 1, so a bare caret still covers its sentence. With firstSentence 4,
// a count of 0 covers index 4 and a count of 3 covers 4 to 6. The negative case is excluded first,
// since the cast would turn it into a huge index.
bool Includes(const SentenceSelection& s, std::size_t index) {
    if (s.side == 3 || s.firstSentence < 0) return false;
    const std::size_t first = static_cast<std::size_t>(s.firstSentence);
    return index >= first && index < first + static_cast<std::size_t>(std::max(s.sentenceCount, 1));
}

}  // namespace

// The three dots count towards the limit: with a limit of 10, a text of 12 characters keeps 7 and
// adds 3. For a longer text the limit must be at least 3, because limit - 3 is unsigned.
std::u16string ShortenWithEllipsis(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::u16string(text);
    return std::u16string(text.substr(0, limit - 3)) + u"...";
}

DocumentSubmenus::DocumentSubmenus(TranslatorAssistantDoc& document) : document_(document) {}

// The callback, if set, answers instead of the document.
bool DocumentSubmenus::Supports(const char16_t* feature) {
    return featureSupported ? featureSupported(feature) : document_.FeatureSupported(feature);
}

// Covers only submenus that depend on an engine feature; an id without such a rule is enabled.
bool DocumentSubmenus::IsSubmenuEnabled(int firstId) {
    switch (firstId) {
        case kPOSSetting:
            return Supports(u"SupportPOSSetting");
        case kAddWordToUD:
            return Supports(u"UDs") && Supports(u"AddWordToUDCommand");
        case kAddSentencesToTMA:
            return Supports(u"AddSentencesToTMA");
        case kEditTMA:
            return Supports(u"TMAs");
        default:
            return true;
    }
}

// An empty optional means the id is not one of these submenus. That differs from an empty list,
// which FillBookmarkMenu returns when nothing is bookmarked.
std::optional<std::vector<SubmenuItem>> DocumentSubmenus::Fill(int firstId) {
    switch (firstId) {
        case kAddWordToUD:
            return FillUserDictionaryMenu(firstId, true);
        case kEditUD:
            return FillUserDictionaryMenu(firstId, false);
        case kAddSentencesToTMA:
            return FillTMAMenu(firstId, true);
        case kEditTMA:
            return FillTMAMenu(firstId, false);
        case kBookmarks:
            return FillBookmarkMenu();
        case kAlternateWords:
            return FillAlternateWordsMenu();
        case kPOSSetting:
            return FillPOSSettingMenu();
        default:
            return std::nullopt;
    }
}

std::vector<SubmenuItem> DocumentSubmenus::FileList(int firstId,
                                                    const std::vector<std::string>& names,
                                                    bool disabled, const char16_t* accelerator) {
    std::vector<SubmenuItem> items;
    // Item k carries firstId + k: the range of one command holds 99 ids.
    const std::size_t count = std::min(names.size(), kMaxListItems);
    // Names beyond the cap are left out, as their ids would run into those of other commands.
    for (std::size_t k = 0; k < count; ++k) {
        std::u16string text;
        if (displayName) {
            text = displayName(names[k]);
        } else {
            // The try block is inside the loop, so a failed lookup costs only that one name its
            // display name; it falls back to one derived from the name alone.
            try {
                const ComPtr<ITranslationPreferences2> style = document_.GetPreferences();
                text = Wide(GetDictionaryDisplayName(style.get(), names[k]));
            } catch (...) {
                text = Wide(TemplateDisplayName(names[k]));
            }
        }
        // The accelerator is shown on the first item only. The tab at its start puts it in the
        // menu's shortcut column.
        if (k == 0 && accelerator) text += accelerator;
        items.push_back({firstId + static_cast<int>(k), text, disabled, false});
    }
    return items;
}

// Disabling happens in two stages: engine features first, then the selected word. The placeholder
// for an empty list is returned in between, so its state depends on the features alone.
std::vector<SubmenuItem> DocumentSubmenus::FillUserDictionaryMenu(int firstId,
                                                                  bool withAccelerator) {
    const bool english = document_.UserInterface().UILanguage() == 0;
    bool disabled = !Supports(u"UDs");
    if (firstId == kAddWordToUD) disabled = disabled || !Supports(u"AddWordToUDCommand");
    std::vector<std::string> names;
    if (userDictionaries) {
        names = userDictionaries();
    } else {
        // If the preferences cannot be read, names stays empty and the placeholder is shown.
        try {
            names = GetUserDictionaryListFromPreferences(document_.GetPreferences().get());
        } catch (...) {
        }
    }
    if (names.empty())
        return {{firstId,
                 english ? u"No User Dictionaries Loaded..." : u"ユーザ辞書がロードされていません",
                 disabled, false}};
    // Without the classifier the result is 0, which disables the entries; just the values 1 and 3
    // leave them enabled.
    const int word = classifySelectionWord ? classifySelectionWord() : 0;
    disabled = disabled || (word != 1 && word != 3);
    return FileList(firstId, names, disabled, withAccelerator ? u"\tCtrl+H" : nullptr);
}

std::vector<SubmenuItem> DocumentSubmenus::FillTMAMenu(int firstId, bool checkSelection) {
    const bool english = document_.UserInterface().UILanguage() == 0;
    bool disabled = !Supports(u"TMAs");
    if (firstId == kAddSentencesToTMA) disabled = disabled || !Supports(u"AddSentencesToTMA");
    std::vector<std::string> names;
    if (tmaFiles) {
        names = tmaFiles();
    } else {
        try {
            names = GetTMADictionaryListFromPreferences(document_.GetPreferences().get());
        } catch (...) {
        }
    }
    if (names.empty())
        return {{firstId, english ? u"No TMAs Loaded..." : u"事例文ファイルがロードされていません",
                 disabled, false}};
    // Adding needs something to add, so at least one selected sentence must not be empty. Editing
    // passes false and skips this test.
    if (checkSelection) {
        const SentenceSelection selection = document_.UserInterface().CurrentSelection();
        const SentenceDatabase& database = document_.Sentences();
        bool anyText = false;
        for (std::size_t i = 0; i < database.GetSentenceCount(); ++i)
            if (Includes(selection, i) && !database.GetSentence(i).IsEmpty()) anyText = true;
        disabled = disabled || !anyText;
    }
    return FileList(firstId, names, disabled, nullptr);
}

// Ids follow the order of the bookmarks, labels the position in the document. With bookmarks on
// the 3rd and 8th of 20 sentences, the ids are kFirstBookmark and the next one, while the labels
// begin " 3 of 20" and " 8 of 20". The loop stops once kMaxBookmarks are listed.
std::vector<SubmenuItem> DocumentSubmenus::FillBookmarkMenu() {
    std::vector<SubmenuItem> items;
    const SentenceDatabase& database = document_.Sentences();
    const SentenceSelection selection = document_.UserInterface().CurrentSelection();
    const std::size_t count = database.GetSentenceCount();
    std::size_t listed = 0;
    for (std::size_t j = 0; j < count && listed < kMaxBookmarks; ++j) {
        const SentenceInfo& sentence = database.GetSentence(j);
        if (!sentence.Has(SentenceInfo::BookMarked)) continue;
        // The separator is added along with the first bookmark, so a document without bookmarks
        // adds nothing at all.
        if (listed == 0) items.push_back({0, {}, false, false});
        const std::u16string text =
            ShortenWithEllipsis(EscapeAmpersands(sentence.GetSourceTextWithoutLeadingWhitespace()));
        items.push_back({kFirstBookmark + static_cast<int>(listed),
                         u" " + Decimal(j + 1) + u" of " + Decimal(count) + u" (" + text + u")",
                         false, Includes(selection, j)});
        ++listed;
    }
    return items;
}

// Finds the word entry near the selection's start and asks the engine for other translations of
// it. Each step that finds nothing leaves prepared empty, and all these cases end in the same
// placeholder.
std::vector<SubmenuItem> DocumentSubmenus::FillAlternateWordsMenu() {
    const SentenceSelection selection = document_.UserInterface().CurrentSelection();
    const SentenceDatabase& database = document_.Sentences();
    PreparedAlternateWords prepared;
    if (InOneSentence(selection) &&
        static_cast<std::size_t>(selection.firstSentence) < database.GetSentenceCount()) {
        const SentenceInfo& sentence =
            database.GetSentence(static_cast<std::size_t>(selection.firstSentence));
        const SharedWordEntries entries = sentence.GetSharedWordEntries();
        if (const auto entry =
                FindWordEntryNear(entries, selection.startOffset, selection.side == 0)) {
            const AlternateWordEntry query = MakeAlternateWordRecord(entries[*entry], sentence);
            // Without source text there is no word to look up, so the engine is not called.
            if (!query.sourceText.empty()) {
                // An engine that is missing or fails is treated like one that knows no
                // alternatives.
                try {
                    const AlternateWordsInfoHelper info =
                        AlternateWordRef(document_.GetTranslationEngine().get())
                            .GenerateAlternateWordsInSentence(sentence.GetSourceText(), query);
                    prepared = PrepareAlternateWords(&info, query, true);
                } catch (...) {
                }
            }
        }
    }
    std::vector<SubmenuItem> items;
    for (std::size_t i = 0; i < prepared.alternatives.size(); ++i) {
        // Ids past the range would name other commands.
        if (static_cast<std::size_t>(prepared.indexes[i]) >= kMaxListItems) continue;
        // The id is built from the stored index, not from the loop counter, so it still names the
        // right alternative when the list is in another order or an entry was skipped.
        items.push_back({kAlternateWords + prepared.indexes[i],
                         TrimBlanks(prepared.alternatives[i].targetText), false, false});
    }
    if (items.empty()) {
        // Overwrites the selection recorded for an earlier menu, so it does not linger once there
        // are no alternatives.
        document_.RecordAlternateWordsSelection(SentenceSelection{});
        const bool english = document_.UserInterface().UILanguage() == 0;
        return {{kAlternateWords, english ? u"No alternates available" : u"別訳語がありません",
                 false, false}};
    }
    // Records the selection these items were built from, so that it remains known after the menu
    // closes.
    document_.RecordAlternateWordsSelection(selection);
    return items;
}

// The first item stands for no fixed part of speech, and the others name one each. Automatic can
// be applied to several sentences, but a name needs a selection within a single one.
std::vector<SubmenuItem> DocumentSubmenus::FillPOSSettingMenu() {
    const bool english = document_.UserInterface().UILanguage() == 0;
    const bool noRegistry =
        hasPOSRegistry ? !hasPOSRegistry() : !document_.EngineSupportsPOSSetting();
    std::vector<std::u16string> names;
    try {
        names = document_.GetSettablePOSNames();
    } catch (...) {
    }
    if (names.empty())
        return {{kPOSSetting, english ? u"No POS settings available" : u"品詞設定できません",
                 noRegistry, false}};
    const SentenceSelection selection = document_.UserInterface().CurrentSelection();
    const SentenceDatabase& database = document_.Sentences();
    const bool enabled = selection.side == 0 && !noRegistry;
    const bool single =
        InOneSentence(selection) &&
        static_cast<std::size_t>(selection.firstSentence) < database.GetSentenceCount();
    // Holds until a setting is found that touches the selection.
    bool automatic = true;
    std::vector<POSSettingEntry> settings;
    if (single) {
        settings = database.GetSentence(static_cast<std::size_t>(selection.firstSentence))
                       .GetPOSSettings();
        // Both ends are inclusive, so touching is enough. A setting with start 4 and length 3
        // reaches to 7, and a caret at 7 still unchecks Automatic. Widening the start makes the
        // addition run in 64 bits.
        for (const POSSettingEntry& setting : settings)
            if (std::int64_t(setting.start) <= selection.endOffset &&
                std::int64_t(setting.start) + setting.length >= selection.startOffset)
                automatic = false;
    } else {
        // Across several sentences offsets are not compared; one setting anywhere in them unchecks
        // Automatic.
        for (std::size_t i = 0; i < database.GetSentenceCount(); ++i)
            if (Includes(selection, i) && !database.GetSentence(i).GetPOSSettings().empty())
                automatic = false;
    }
    std::vector<SubmenuItem> items;
    items.push_back({kPOSSetting, english ? u"Automatic" : u"自動/解除", !enabled, automatic});
    items.push_back({0, {}, false, false});
    const bool exact = enabled && single;
    // Automatic already uses the first id of the range, so one name fewer fits and the names start
    // at kPOSSetting + 1.
    const std::size_t count = std::min(names.size(), kMaxListItems - 1);
    for (std::size_t i = 0; i < count; ++i) {
        bool checked = false;
        // A name is checked only if its setting covers exactly the selected range. A setting from
        // 4 to 7 is checked for the selection 4 to 7 but not for 4 to 6, where neither it nor
        // Automatic has a check mark.
        if (exact)
            for (const POSSettingEntry& setting : settings)
                if (std::int64_t(setting.start) == selection.startOffset &&
                    std::int64_t(setting.start) + setting.length == selection.endOffset &&
                    setting.posName == names[i])
                    checked = true;
        // The callback changes just the label; the comparison above uses the name as the document
        // gives it.
        items.push_back({kPOSSetting + 1 + static_cast<int>(i),
                         posDisplayName ? posDisplayName(names[i]) : names[i], !exact, checked});
    }
    return items;
}
