#include "translation-editor/document/applet_notifiers.h"

#include <gtest/gtest.h>

#include "framework/document-model/alignment_arrays.h"
#include "platform/com/bstr.h"
#include "translation-editor/document/background_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace {

class FakeOwner final : public AppletNotificationOwner {
  public:
    SentenceDatabase& Sentences() override { return db; }
    std::optional<AppletSentenceRecord> RecordedSentence(Applet) override { return record; }

    SentenceDatabase db;
    std::optional<AppletSentenceRecord> record;
    std::shared_ptr<FakeHost> application = std::make_shared<FakeHost>();
    std::shared_ptr<AppletNotificationLink> link =
        std::make_shared<AppletNotificationLink>(*this, application);
};

struct Choice {
    AlignmentArrays arrays;
    BStr text;
};

Choice MakeChoice(std::u16string_view text, WordRange source, WordRange target) {
    SharedWordEntry entry;
    entry.sourceRanges = {source};
    entry.targetRanges = {target};
    entry.SetDictID(5);
    Choice choice{{}, BStr(text)};
    SharedWordEntriesToSafeArrays({entry}, &choice.arrays);
    return choice;
}

HRESULT Choose(IAlternateSentenceChooserNotifier* notifier, Choice& c) {
    AlignmentArrays& a = c.arrays;
    return notifier->AlternateSentenceChosen(nullptr, a.entryDictIDs, a.entryDictWordLens,
                                             a.sourceStarts, a.sourceLengths, a.sourcePartsOfSpeech,
                                             a.sourceEntries, a.targetStarts, a.targetLengths,
                                             a.targetPartsOfSpeech, a.targetEntries, c.text.get());
}

HRESULT Choose(IFuzzyEditorNotifier* notifier, Choice& c) {
    AlignmentArrays& a = c.arrays;
    return notifier->SentenceChosen(nullptr, a.entryDictIDs, a.entryDictWordLens, a.sourceStarts,
                                    a.sourceLengths, a.sourcePartsOfSpeech, a.sourceEntries,
                                    a.targetStarts, a.targetLengths, a.targetPartsOfSpeech,
                                    a.targetEntries, c.text.get());
}

TEST(AppletNotifications, ChoiceIsStoredOnlyIntoTheSentenceHandedOut) {
    struct Case {
        const char* name;
        std::optional<AppletSentenceRecord> record;
        std::vector<std::u16string> translations;
    };
    const Case cases[] = {
        {"the recorded sentence", AppletSentenceRecord{1, u"b\nc"}, {u"A", u"X\nY"}},
        {"removed since", AppletSentenceRecord{2, u"b\nc"}, {u"A", u"B"}},
        {"another sentence there now", AppletSentenceRecord{0, u"b\nc"}, {u"A", u"B"}},
        {"no single sentence recorded", std::nullopt, {u"A", u"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOwner owner;
        FillDatabase(owner.db, {{u"a", u"A"}, {u"b\nc", u"B"}});
        owner.record = c.record;
        {
            auto notifier = make_com<AltSentChooserNotifier>(owner.link);
            EXPECT_EQ(owner.application->Locks(), 1);
            Choice choice = MakeChoice(u"X\r\nY", {3, 1}, {3, 1});
            EXPECT_EQ(Choose(notifier.get(), choice), S_OK);
        }
        EXPECT_EQ(owner.application->Locks(), 0);
        EXPECT_EQ(TranslationTexts(owner.db), c.translations);
    }
}

TEST(AppletNotifications, FuzzyEditorStoresAndUnreadableArraysAreRefused) {
    RegisterAppletInterfaceRemoting();
    FakeOwner owner;
    FillDatabase(owner.db, {{u"a", u"A"}});
    owner.record = AppletSentenceRecord{0, u"a"};
    auto notifier = make_com<FuzzyEditorNotifier>(owner.link);
    Choice bad = MakeChoice(u"Z", {0, 1}, {0, 1});
    bad.arrays.sourceEntries = Variant(std::int32_t{3});
    EXPECT_EQ(Choose(notifier.get(), bad), E_INVALIDARG);
    EXPECT_EQ(TranslationTexts(owner.db), (std::vector<std::u16string>{u"A"}));
    Choice good = MakeChoice(u"Z", {0, 1}, {0, 1});
    EXPECT_EQ(Choose(notifier.get(), good), S_OK);
    EXPECT_EQ(TranslationTexts(owner.db), (std::vector<std::u16string>{u"Z"}));
}

}  // namespace
