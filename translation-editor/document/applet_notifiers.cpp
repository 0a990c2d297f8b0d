/*
 * Both notifiers pass an applet's choice to one shared function, which turns the ten arrays into
 * word entries and stores them with the chosen translation. The function reaches the document
 * through a link whose owner may be gone, and it writes only if the recorded sentence still has
 * the same source text. Texts and offsets are brought to the database's line ends before they are
 * stored. The applet learns only of unreadable arrays; other outcomes are reported as success.
 */
#include "translation-editor/document/applet_notifiers.h"

#include "framework/document-model/alignment_arrays.h"
#include "framework/document-model/native_newlines.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

HRESULT StoreChosenSentence(const AppletNotificationLink& link,
                            AppletNotificationOwner::Applet applet, const VARIANT* a,
                            BSTR outputText) {
    // The arrays are read before the owner is looked up, so bad ones give E_INVALIDARG even when
    // no document is left.
    SharedWordEntries entries;
    try {
        AlignmentArrays arrays{Variant(a[0]), Variant(a[1]), Variant(a[2]), Variant(a[3]),
                               Variant(a[4]), Variant(a[5]), Variant(a[6]), Variant(a[7]),
                               Variant(a[8]), Variant(a[9])};
        entries = SharedWordEntriesFromSafeArrays(arrays);
    } catch (...) {
        return E_INVALIDARG;
    }
    AppletNotificationOwner* owner = link.Owner();
    if (!owner) return S_OK;
    try {
        std::optional<AppletSentenceRecord> record = owner->RecordedSentence(applet);
        SentenceDatabase& sentences = owner->Sentences();
        // The user may have edited or removed the sentence while the applet was open.
        if (!record || record->index >= sentences.GetSentenceCount() ||
            sentences.GetSentence(record->index).GetSourceText() != record->source) {
            return S_OK;
        }
        // The source gets the applet's line ends only to be converted back below, which moves the
        // source offsets along. In "a\nbc" the word "bc" starts at 3 for the applet and at 2 in
        // the database.
        std::u16string source = ConvertLFToCRLFNoAdjust(record->source);
        std::u16string translation(bstr_view(outputText));
        // The flag picks the side whose ranges are moved: false for the target, true for the
        // source. Each side needs its own pass over its own text, as line breaks fall at different
        // places in the two.
        TextOffsetAdjuster_DictSourceInfo targetSide(entries, false);
        ConvertCRLFToLFInPlace(&translation, &targetSide);
        TextOffsetAdjuster_DictSourceInfo sourceSide(entries, true);
        ConvertCRLFToLFInPlace(&source, &sourceSide);
        if (applet == AppletNotificationOwner::Applet::AlternateSentenceChooser)
            sentences.SetAlternateTranslation(record->index, translation, entries);
        else
            sentences.SetFuzzyEditorTranslation(record->index, translation, entries);
    } catch (...) {
        // The sentence keeps its old translation.
    }
    return S_OK;
}

HRESULT AltSentChooserNotifier::AlternateSentenceChosen(IUnknown*, VARIANT a0, VARIANT a1,
                                                        VARIANT a2, VARIANT a3, VARIANT a4,
                                                        VARIANT a5, VARIANT a6, VARIANT a7,
                                                        VARIANT a8, VARIANT a9, BSTR outputText) {
    // The position in this list is the meaning: StoreChosenSentence reads elements 0 to 9 in this
    // order. The elements are plain copies of the structures and are not cleared here, so the
    // caller keeps ownership of the arrays.
    const VARIANT arrays[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
    return StoreChosenSentence(*link_, AppletNotificationOwner::Applet::AlternateSentenceChooser,
                               arrays, outputText);
}

HRESULT FuzzyEditorNotifier::SentenceChosen(IUnknown*, VARIANT a0, VARIANT a1, VARIANT a2,
                                            VARIANT a3, VARIANT a4, VARIANT a5, VARIANT a6,
                                            VARIANT a7, VARIANT a8, VARIANT a9, BSTR outputText) {
    const VARIANT arrays[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
    return StoreChosenSentence(*link_, AppletNotificationOwner::Applet::FuzzyEditor, arrays,
                               outputText);
}
