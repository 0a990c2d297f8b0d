/*
 * Computes what the windows around the editor show about the current selection and pushes it to
 * them from one idle step. NoteSelectionChanged only raises the document's idle-update flag;
 * UpdateSelectionDependentWindows later takes that flag, refreshes the property windows and, if no
 * background work runs, serves the alternate-sentence chooser, the fuzzy editor and the back
 * translation. The helpers read the selection afresh and check it against the sentence database,
 * because its indexes may be out of range. Failures stay inside the window concerned, and a
 * chooser whose translation context is not ready is served again through chooserRetry.
 */
#include "translation-editor/document/selection_windows.h"

#include "framework/ansi_text.h"
#include "framework/dictionary_display_name.h"
#include "framework/document-model/alignment_arrays.h"
#include "framework/document-model/native_newlines.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "translation-editor/document/applet_clients.h"
#include "translation-editor/document/pos_setting_registry.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/document/word_at_selection.h"

namespace {

// The selected sentences, clipped to the database; empty without a selection.
std::pair<std::size_t, std::size_t> Selected(const SentenceDatabase& database,
                                             const SentenceSelection& selection) {
    // Side 3 stands for no selection. Callers get a half-open range, so {0, 0} makes their loops
    // do nothing.
    if (selection.side == 3 || selection.firstSentence < 0) return {0, 0};
    const std::size_t first = static_cast<std::size_t>(selection.firstSentence);
    // A count below 1 is taken as 1, so a caret selects the sentence it stands in. With 10
    // sentences, first 8 and count 5 give {8, 10}.
    const std::size_t end =
        std::min(database.GetSentenceCount(),
                 first + static_cast<std::size_t>(std::max(selection.sentenceCount, 1)));
    // A first sentence past the end is pulled back to it: 12 of 10 gives the empty range {10, 10}
    // instead of one that runs backwards.
    return {std::min(first, end), end};
}

// Only A to Z are folded, independent of the locale; other bytes, such as those of double-byte
// names, must match exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::u16string Wide(std::string_view ansi) {
    std::u16string out;
    return AnsiStringToWString(out, ansi);
}

// These values lie on both sides of the fuzzy band: with the base 65002, a match of 100 percent
// gives 65102, just below 65103.
bool IsMatchKind(std::int32_t pos) { return pos == 65001 || (pos >= 65103 && pos <= 65106); }

}  // namespace

SentenceFlagCounts CountSentenceProperties(const SentenceDatabase& database,
                                           const SentenceSelection& selection) {
    SentenceFlagCounts counts;
    const auto [first, end] = Selected(database, selection);
    // Each flag adds 0 or 1, so a counter equal to the total means that all selected sentences
    // have it, and one in between means a mixed selection.
    for (std::size_t i = first; i < end; ++i) {
        const SentenceInfo& s = database.GetSentence(i);
        counts.locked += s.Has(SentenceInfo::Locked);
        counts.translateAsSrc += s.Has(SentenceInfo::TranslateAsSrc);
        counts.machineTranslated += s.Has(SentenceInfo::MachineTranslated);
        counts.postEdited += s.Has(SentenceInfo::PostEdited);
        counts.bookMarked += s.Has(SentenceInfo::BookMarked);
        counts.needsMachineTranslation += s.Has(SentenceInfo::NeedsMachineTranslation);
        // A changed source matters only where there is a translation that could be out of date, so
        // untranslated sentences are not counted.
        counts.srcChangedSinceTrg +=
            s.Has(SentenceInfo::SrcChangedSinceTrg) && !s.IsTranslationEmpty();
        counts.manualEndOfSentence += s.Has(SentenceInfo::ManualEndOfSentence);
        ++counts.total;
    }
    return counts;
}

bool ApplySentenceProperties(SentenceDatabase& database, const SentenceSelection& selection,
                             const SentenceFlagCounts& counts) {
    const auto [first, end] = Selected(database, selection);
    // The total comes from the counts passed in, not from the present selection, because the
    // counters are only meaningful against the total they were taken with.
    const std::int32_t n = counts.total;
    bool repaint = false;
    // Status-only counters (machine translated, post edited, source changed) are never applied.
    const auto apply = [n](SentenceInfo& s, std::int32_t count, auto bit) {
        // With a total of 3, a counter of 2 is a mixed state and leaves the sentence alone, while
        // 0 clears the bit and 3 sets it.
        if (count != 0 && count != n) return false;
        const bool on = count != 0 && count == n;
        // Reports a change only if the bit really flips, which keeps the view from repainting for
        // nothing.
        if (s.Has(bit) == on) return false;
        s.Set(bit, on);
        return true;
    };
    for (std::size_t i = first; i < end; ++i) {
        SentenceInfo& s = database.GetSentence(i);
        repaint |= apply(s, counts.locked, SentenceInfo::Locked);
        repaint |= apply(s, counts.bookMarked, SentenceInfo::BookMarked);
        // The results of these three are dropped on purpose: only Locked and BookMarked count
        // towards the repaint.
        apply(s, counts.translateAsSrc, SentenceInfo::TranslateAsSrc);
        apply(s, counts.needsMachineTranslation, SentenceInfo::NeedsMachineTranslation);
        apply(s, counts.manualEndOfSentence, SentenceInfo::ManualEndOfSentence);
    }
    return repaint;
}

// Fills the record in two stages. The languages come first and survive a later failure; the word's
// details follow, and the function returns early as soon as the selection does not fit exactly one
// word.
WordPropertiesRecord GetWordProperties(TranslatorAssistantDoc& document,
                                       const WordPropertiesSources& sources) {
    WordPropertiesRecord record;
    try {
        const TranslationEngineSpecRef specification = document.GetCurrentEngineSpec();
        record.engineText1 = specification.GetSourceLanguage();
        record.engineText2 = specification.GetTargetLanguage();
    } catch (...) {
    }
    // Kept as the answer for the handler at the end, so that a failure halfway does not show a
    // word without its dictionary or with half of its marks.
    const WordPropertiesRecord languagesOnly = record;
    try {
        const SentenceSelection sel = document.UserInterface().CurrentSelection();
        const SentenceDatabase& database = document.Sentences();
        // An offset of -1 means that there is no position inside the sentence, so no word can be
        // looked up. The index is tested for a negative value before the cast to an unsigned type.
        if (sel.sentenceCount != 1 || sel.startOffset == -1 || (sel.side != 0 && sel.side != 1) ||
            sel.firstSentence < 0 ||
            static_cast<std::size_t>(sel.firstSentence) >= database.GetSentenceCount())
            return record;
        const SentenceInfo& sentence = database.GetSentence(std::size_t(sel.firstSentence));
        const SharedWordEntries entries = sentence.GetSharedWordEntries();
        const bool sourceSide = sel.side == 0;
        const std::optional<std::size_t> found =
            FindWordEntryNear(entries, sel.startOffset, sourceSide);
        if (!found) return record;
        const SharedWordEntry& entry = entries[*found];
        // A word scattered over several ranges, or without a counterpart on one side, has no
        // single text to show.
        if (entry.sourceRanges.size() != 1 || entry.targetRanges.size() != 1) return record;
        const WordRange& own = sourceSide ? entry.sourceRanges.front() : entry.targetRanges.front();
        // The selection reaches beyond the word.
        if (std::int64_t(own.start) + own.length < sel.endOffset) return record;

        record.word = sentence.GetSourceTextRange(std::size_t(entry.sourceRanges.front().start),
                                                  std::size_t(entry.sourceRanges.front().length));
        record.translation =
            sentence.GetTranslationTextRange(std::size_t(entry.targetRanges.front().start),
                                             std::size_t(entry.targetRanges.front().length));
        if (sources.posDisplayName)
            record.partOfSpeech = sources.posDisplayName(std::uint32_t(entry.GetSourcePOS()));

        // The document's style is fetched only if at least one of the three sources is missing.
        // When all are supplied the pointer stays null, and the uses below are reached only
        // through a missing source.
        const ComPtr<ITranslationPreferences2> style =
            sources.styleDictionaries && sources.isTMAFile && sources.displayName
                ? ComPtr<ITranslationPreferences2>()
                : document.GetPreferences();
        // The entry holds just a dictionary number. Without a name for it, neither the ownership
        // nor the match kind can be determined, and both keep their defaults.
        const std::optional<std::string> name =
            document.DictionaryNames().LookupName(std::uint32_t(entry.GetDictID()));
        if (!name) {
            record.dictionaryName = document.UserInterface().UILanguage() == 0
                                        ? u"Unknown Dictionary"
                                        : u"辞書ソース情報はありません";
        } else {
            // The dictionary counts as the user's own when the style lists it, compared without
            // regard to ASCII case.
            const std::vector<std::string> listed =
                sources.styleDictionaries ? sources.styleDictionaries()
                                          : GetDictionaryListFromPreferences(style.get());
            bool inUse = false;
            for (const std::string& dictionary : listed)
                inUse = inUse || EqualIgnoringAsciiCase(dictionary, *name);
            record.ownDictionary = inUse ? 1 : 0;
            const bool tma = sources.isTMAFile
                                 ? sources.isTMAFile(*name)
                                 : IsTMADictionaryNameInPreferences(style.get(), *name);
            // Match details apply to a sentence translated as a whole, which shows as a single
            // entry, and only if its dictionary is of the TMA kind.
            if (entries.size() == 1 && tma) {
                const std::int32_t pos = entry.GetSourcePOS();
                if (IsMatchKind(pos)) {
                    record.matchCode = pos;
                } else {
                    record.matchCode = kFuzzyMatchBase;
                    // The percentage is coded into the part of speech: 65077 less 65002 gives 75.
                    record.matchPercentage = pos - kFuzzyMatchBase;
                }
            }
            record.dictionaryName = sources.displayName
                                        ? sources.displayName(*name)
                                        : Wide(GetDictionaryDisplayName(style.get(), *name));
        }
        // Above 65000 the two lowest bits of the target's part of speech carry the marks: 65001
        // sets the first, 65002 the second and 65003 both. 65000 itself has neither bit and is
        // left out.
        if (entries.size() == 1 && entry.GetTargetPOS() > 65000) {
            record.firstMark = (entry.GetTargetPOS() & 1) != 0;
            record.secondMark = (entry.GetTargetPOS() & 2) != 0;
        }
        return record;
    } catch (...) {
        return languagesOnly;
    }
}

std::optional<std::u16string> BackTranslationText(const SentenceDatabase& database,
                                                  const SentenceSelection& selection) {
    // No value and an empty text differ for the caller: without a value the window keeps what it
    // shows, whereas an empty text is passed on to it.
    if (selection.side == 3) return std::nullopt;
    const auto [first, end] = Selected(database, selection);
    std::u16string text;
    for (std::size_t i = first; i < end; ++i) {
        const SentenceInfo& sentence = database.GetSentence(i);
        // One unsettled sentence empties the whole result, so text joined so far is thrown away
        // and no partial translation is sent.
        if (sentence.Has(SentenceInfo::NeedsScanning)) return std::u16string();
        text += sentence.GetTranslationText();
    }
    return TrimBlanks(text);
}

void MarkCurrentSentenceForUndefinedWordScan(SentenceDatabase& database,
                                             const SentenceSelection& selection, bool listVisible,
                                             bool listHasFocus) {
    // Marking while the user works in the list would take away the entries being looked at.
    if (!listVisible || listHasFocus) return;
    // Only a caret in the source text qualifies: start and end must be equal, so a selected range
    // leaves the words as they are.
    if (selection.side != 0 || selection.sentenceCount != 1 || selection.startOffset == -1 ||
        selection.startOffset != selection.endOffset || selection.firstSentence < 0 ||
        static_cast<std::size_t>(selection.firstSentence) >= database.GetSentenceCount())
        return;
    SentenceInfo& sentence = database.GetSentence(std::size_t(selection.firstSentence));
    // The old words go at once, and the mark lets StartUndefinedWordScan pick the sentence up in a
    // later idle step.
    sentence.SetUndefinedWords({});
    sentence.SetExtraStateBit1(true);
}

namespace {

// A selection the companions serve: one sentence, with a range, on a side, its end settled.
std::optional<std::size_t> SettledSentence(const SentenceDatabase& database,
                                           const SentenceSelection& s) {
    // The index is checked for being negative first, then against the count, so the cast below
    // cannot turn -1 into a huge index.
    if (s.sentenceCount != 1 || s.startOffset == -1 || (s.side != 0 && s.side != 1) ||
        s.firstSentence < 0 || std::size_t(s.firstSentence) >= database.GetSentenceCount())
        return std::nullopt;
    const std::size_t index = std::size_t(s.firstSentence);
    // Until the scan has settled the end, the sentence's text may still be split, and a companion
    // would get a piece that is soon replaced.
    if (database.GetSentence(index).Has(SentenceInfo::NeedsScanning)) return std::nullopt;
    return index;
}

}  // namespace

bool UpdateAltSentenceChooserSelection(TranslatorAssistantDoc& document,
                                       AltSentenceChooserClient& client) {
    try {
        // Cheap checks come first, and a hidden chooser counts as served. The COM window is asked
        // separately because it reports its own visibility.
        if (!client.HaveAltSentenceChooser() || !client.AltSentenceChooserIsVisible()) return true;
        const ComPtr<IAlternateSentenceChooser3> chooser =
            client.GetAltSentenceChooser().As<IAlternateSentenceChooser3>();
        if (!chooser) return true;
        LONG visible = 0;
        if (FAILED(chooser->get_WindowVisible(&visible)) || !visible) return true;
        const SentenceSelection selection = document.UserInterface().CurrentSelection();
        const std::optional<std::size_t> index = SettledSentence(document.Sentences(), selection);
        std::u16string source, translation;
        std::vector<POSSettingEntry> settings;
        ComPtr<IDispatch> context;
        // The values for no selection. Converted to UINT below, -1 becomes 4294967295 for both the
        // start and the end.
        WordRange range{-1, 0};
        if (index) {
            // Leaves before anything is recorded or sent, so the chooser keeps its former sentence
            // until the retry.
            if (!document.EnsureTranslationContext(*index)) return false;
            context = document.GetTranslationContext();
            const SentenceInfo& sentence = document.Sentences().GetSentence(*index);
            // A copy, since the adjuster moves the entries in place and the sentence must keep its
            // LF positions.
            settings = sentence.GetPOSSettings();
            TextOffsetAdjuster_PosSetting movesSettings(settings);
            const std::u16string text = sentence.GetSourceText();
            // The settings shift along with the inserted CRs: in "a\nbc" an entry at 2 moves to 3.
            // The translation needs no adjuster because no positions refer to it here.
            source = ConvertLFToCRLF(text, &movesSettings);
            translation = ConvertLFToCRLF(sentence.GetTranslationText(), nullptr);
            range = {selection.startOffset,
                     std::max(selection.endOffset - selection.startOffset, 0)};
            // The range follows the conversion of the side it lies on.
            TextOffsetAdjuster_TextRange movesRange(&range, 1);
            ConvertLFToCRLF(selection.side == 0 ? text : sentence.GetTranslationText(),
                            &movesRange);
            document.RecordAppletSelection(
                AppletNotificationOwner::Applet::AlternateSentenceChooser, selection);
        } else {
            // An empty request also replaces the recorded selection, so that the record does not
            // point to a sentence the chooser no longer shows.
            document.RecordAppletSelection(
                AppletNotificationOwner::Applet::AlternateSentenceChooser, SentenceSelection{});
        }
        // Three parallel arrays: position i in each describes the same setting, so they must be
        // filled together and in the same order.
        std::vector<std::uint32_t> starts, lengths;
        std::vector<std::u16string> names;
        for (const POSSettingEntry& setting : settings) {
            starts.push_back(std::uint32_t(setting.start));
            lengths.push_back(std::uint32_t(setting.length));
            names.push_back(setting.posName);
        }
        Variant startArray, lengthArray, nameArray;
        MakeUIntSafeArrayVariant(starts.data(), starts.size(), &startArray);
        MakeUIntSafeArrayVariant(lengths.data(), lengths.size(), &lengthArray);
        MakeBstrSafeArrayVariant(names, &nameArray);
        const UINT start = UINT(range.start);
        chooser->ShowAlternates(BStr(source).get(), context.get(), startArray, lengthArray,
                                nameArray, start, start + UINT(range.length),
                                BStr(translation).get());
    } catch (...) {
    }
    // Also reached after an exception. Returning true there keeps a failing chooser from being
    // retried on every idle step.
    return true;
}

// Needs only the source text, not a translation context, so unlike the chooser it has nothing to
// wait for and returns no result.
void UpdateFuzzyEditorSelection(TranslatorAssistantDoc& document, FuzzyEditorClient& client) {
    try {
        if (!client.HaveFuzzyEditor() || !client.FuzzyEditorIsVisible()) return;
        // Handed its engine, style and the dictionary browser again.
        client.CreateFuzzyEditor();
        const ComPtr<IFuzzyEditor2> editor = client.GetFuzzyEditor().As<IFuzzyEditor2>();
        if (!editor) return;
        const SentenceSelection selection = document.UserInterface().CurrentSelection();
        const std::optional<std::size_t> index = SettledSentence(document.Sentences(), selection);
        std::u16string source;
        if (index) {
            source =
                ConvertLFToCRLF(document.Sentences().GetSentence(*index).GetSourceText(), nullptr);
            document.RecordAppletSelection(AppletNotificationOwner::Applet::FuzzyEditor, selection);
        } else {
            document.RecordAppletSelection(AppletNotificationOwner::Applet::FuzzyEditor,
                                           SentenceSelection{});
        }
        // Called with an empty text too, which replaces the former sentence when the selection no
        // longer fits.
        editor->ShowAlternates(BStr(source).get());
    } catch (...) {
    }
}

void UpdateSelectionDependentWindows(TranslatorAssistantDoc& document,
                                     SelectionDependentWindows& windows, bool sentenceEdited) {
    // Wraps one window's update at a time, so that an exception in one does not keep the following
    // ones from being updated.
    const auto guarded = [](auto&& step) {
        try {
            step();
        } catch (...) {
        }
    };
    // Taking the flag uses it up, so this block runs once for a change and not on each idle step.
    // PollSentenceEndScanner raises it as well when it stores new ends.
    if (document.TakeIdleUpdate()) {
        const SentenceSelection selection = document.UserInterface().CurrentSelection();
        if (windows.sentenceProperties)
            guarded([&] {
                windows.sentenceProperties(
                    CountSentenceProperties(document.Sentences(), selection));
            });
        if (windows.wordProperties)
            guarded([&] { windows.wordProperties(GetWordProperties(document, windows.sources)); });
        if (windows.bindUndefinedWordsDialog) guarded(windows.bindUndefinedWordsDialog);
        // Companions never see a sentence whose translation is about to be replaced.
        const bool busy = document.HasSentenceEndScanner() || document.HasUndefinedWordScanner() ||
                          document.HasBackgroundTranslator() || document.GetTranslateRun().running;
        if (!busy) {
            // Comes before the companions and only after an edit; moving the caret alone does not
            // cause another word scan.
            if (sentenceEdited)
                guarded([&] {
                    MarkCurrentSentenceForUndefinedWordScan(
                        document.Sentences(), selection,
                        windows.listVisible && windows.listVisible(),
                        windows.listHasFocus && windows.listHasFocus());
                });
            // A refusal is only noted here, since the flag that led into this block is already
            // used up.
            if (windows.chooser && !UpdateAltSentenceChooserSelection(document, *windows.chooser))
                windows.chooserRetry = true;
            if (windows.fuzzyEditor) UpdateFuzzyEditorSelection(document, *windows.fuzzyEditor);
            if (windows.backTranslation && windows.backTranslationVisible &&
                windows.backTranslationVisible())
                guarded([&] {
                    if (auto text = BackTranslationText(document.Sentences(), selection))
                        windows.backTranslation(*text);
                });
        }
    }
    // Stands outside the block above so that a waiting chooser is served without a new selection
    // change. Background work is tested again because preparing the context may have started some.
    if (windows.chooserRetry && windows.chooser && !document.HasSentenceEndScanner() &&
        !document.HasUndefinedWordScanner() && !document.HasBackgroundTranslator() &&
        !document.GetTranslateRun().running) {
        // Cleared before the call and set again only on another refusal, so one success ends the
        // retries.
        windows.chooserRetry = false;
        if (!UpdateAltSentenceChooserSelection(document, *windows.chooser))
            windows.chooserRetry = true;
    }
    // The flag is taken first in the condition and is therefore used up even if the list is hidden
    // or missing. A missing listVisible counts as visible here, but as hidden where sentences are
    // marked for the word scan.
    if (document.TakeUndefinedWordsChanged() && windows.rebuildList &&
        (!windows.listVisible || windows.listVisible()))
        guarded(windows.rebuildList);
}

// Does no window work itself, so several selection changes in a row cost a single refresh in the
// next idle step. The remembered selection for alternate words belonged to the old position and is
// reset.
void TranslatorAssistantDoc::NoteSelectionChanged() {
    alternateWordsSelection_ = SentenceSelection{};
    idleUpdate_ = true;
}
