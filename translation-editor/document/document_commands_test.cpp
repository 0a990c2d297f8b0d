/*
 * Checks the replacement commands (pre-edit, post-edit, translate-as-source marks) and the
 * settings commands of a document, along with the way rule files are found on disk. The fixture
 * points the test registry at a temporary folder, tests write rule files there, and the document
 * refers to them by bare name. A command then works on a selection of sentences, and the test
 * compares texts, sentence marks and the log of the scripted window layer.
 */
#include <gtest/gtest.h>

#include "framework/translation_preferences_ref.h"
#include "translation-editor/document/document_settings_commands.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/document/replacement_commands.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

class DocumentCommands : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The two values combine: the user's root is the test folder and the machine's value is a
        // path below it, giving ZTPro/User in the test folder. WriteRules writes to that same
        // place, so the two have to change together.
        engine_locator_testing::TestEngineRegistration::SetText(
            HKEY_CURRENT_USER, u"Software\\Zentrovia\\ZTPro\\ProductInfo", u"UserPathRoot",
            std::u16string(folder_.u16string()));
        engine_locator_testing::TestEngineRegistration::SetText(
            HKEY_LOCAL_MACHINE, u"SOFTWARE\\Zentrovia\\ZTPro\\ProductInfo", u"UserPathRoot",
            u"ZTPro\\User");
    }
    // A rule file of one line per rule, UTF-16LE with its byte-order mark.
    void WriteRules(const std::string& subFolder, const std::string& name,
                    const std::u16string& rules) {
        const std::filesystem::path folder = folder_ / "ZTPro" / "User" / subFolder;
        std::filesystem::create_directories(folder);
        std::string bytes = "\xFF\xFE";
        for (char16_t c : rules) {
            // Low byte first: 猫, U+732B, is written as 2B 73.
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        // Binary mode keeps a line feed from growing into two bytes on Windows, which would shift
        // the UTF-16 units after it.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // The character offsets keep their defaults; a test that needs part of a sentence sets them
    // afterwards.
    static SentenceSelection Whole(int first, int count) {
        SentenceSelection selection;
        selection.side = 0;
        selection.firstSentence = first;
        selection.sentenceCount = count;
        return selection;
    }
};

TEST_F(DocumentCommands, RuleFilesResolveByExtensionInAnyCase) {
    EXPECT_EQ(ResolveRuleFilePath(""), "");
    // Just the file name of the stored path survives. The extension picks the folder whatever its
    // case, and the name keeps its own spelling.
    EXPECT_EQ(ResolveRuleFilePath("C:\\old\\place\\mine.preej"),
              (folder_ / "ZTPro/User/EJTranslation/PRE/mine.preej").string());
    // Nothing else in this test makes the folder, so resolving the name must have created it.
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "ZTPro/User/EJTranslation/PRE"));
    EXPECT_EQ(ResolveRuleFilePath("post.PSTJE"),
              (folder_ / "ZTPro/User/JETranslation/POST/post.PSTJE").string());
    // An extension without a rule folder leaves the bare name behind a slash.
    EXPECT_EQ(ResolveRuleFilePath("other.txt"), "/other.txt");
    // A stored root that climbs out of the user's folder is refused.
    EXPECT_FALSE(EnsureFolderPath(folder_.string(), "ZTPro\\..\\..\\outside"));
}

TEST_F(DocumentCommands, PreEditSkipsLockedSentencesAndCountsThem) {
    WriteRules("EJTranslation/PRE", "rules.PREEJ", u"1\t1\tcolour\t1\t0\t\t1\t0\t0\tcolor\n");
    Doc().SetConditionFiles({}, {u"rules.PREEJ"}, {});
    FillDatabase(Doc().Sentences(),
                 {{u"a", u""}, {u"The colour.", u""}, {u"Locked colour.", u""}, {u"colour", u""}});
    Doc().Sentences().GetSentence(2).SetLocked(true);
    ReplacementCommands commands(Doc());
    ASSERT_TRUE(commands.CanPreEdit(Whole(1, 3)));
    // Covers sentences 1 to 3; sentence 0 lies outside the selection.
    commands.OnPreEdit(Whole(1, 3));
    EXPECT_EQ(SourceTexts(Doc().Sentences()),
              (std::vector<std::u16string>{u"a", u"The color.", u"Locked colour.", u"color"}));
    // A sentence the rules changed gets a bookmark, the locked one does not.
    EXPECT_TRUE(Doc().Sentences().GetSentence(1).Has(SentenceInfo::BookMarked));
    EXPECT_FALSE(Doc().Sentences().GetSentence(2).Has(SentenceInfo::BookMarked));
    // The total is 3 although one sentence is locked, so a skipped sentence still takes a progress
    // step.
    const std::vector<std::string> expected{"progress 0 / 3", "progress 1 / 3", "progress 2 / 3"};
    EXPECT_EQ(ui_.log, expected);
    EXPECT_TRUE(ui_.mainWindowEnabled);
    EXPECT_EQ(ui_.waits, 0);
}

TEST_F(DocumentCommands, PostEditMarksThePostEditedTranslations) {
    WriteRules("EJTranslation/POST", "rules.PSTEJ", u"1\t1\t\t1\t0\t猫\t1\t0\t0\tネコ\n");
    Doc().SetConditionFiles({}, {}, {u"rules.PSTEJ"});
    FillDatabase(Doc().Sentences(), {{u"A cat.", u"猫です。"}, {u"A dog.", u"犬です。"}});
    // Post-edit rules work on the translation: 猫です。 becomes ネコです。, while the second sentence has
    // no match and so gets no PostEdited mark.
    ReplacementCommands(Doc()).OnPostEdit(Whole(0, 2));
    EXPECT_EQ(TranslationTexts(Doc().Sentences()),
              (std::vector<std::u16string>{u"ネコです。", u"犬です。"}));
    EXPECT_TRUE(Doc().Sentences().GetSentence(0).Has(SentenceInfo::PostEdited));
    EXPECT_FALSE(Doc().Sentences().GetSentence(1).Has(SentenceInfo::PostEdited));
}

TEST_F(DocumentCommands, MarksAreNotDoubled) {
    // Comes before the markers are read, so that the test compares with those of the current
    // engine.
    Doc().EngineChanged();
    const std::u16string open = Doc().OpeningMarker(), close = Doc().ClosingMarker();
    FillDatabase(Doc().Sentences(), {{u"Keep IBM here", u""}});
    SentenceSelection selection = Whole(0, 1);
    // "Keep " is 5 units long, so "IBM" covers 5 up to 8, the end not included.
    selection.startOffset = 5;
    selection.endOffset = 8;
    ReplacementCommands commands(Doc());
    ASSERT_TRUE(commands.CanMarkTranslateAsSource(selection));
    commands.OnMarkTranslateAsSource(selection);
    const std::u16string marked = u"Keep " + open + u"IBM" + close + u" here";
    EXPECT_EQ(Doc().Sentences().GetSentence(0).GetSourceText(), marked);
    // The same words again, now between the marks: nothing is added.
    selection.startOffset = static_cast<int>(5 + open.size());
    selection.endOffset = selection.startOffset + 3;
    commands.OnMarkTranslateAsSource(selection);
    EXPECT_EQ(Doc().Sentences().GetSentence(0).GetSourceText(), marked);
    // A selection up to the end of the text.
    Doc().Sentences().GetSentence(0).SetSourceText(u"end");
    selection.startOffset = 0;
    selection.endOffset = 3;
    commands.OnMarkTranslateAsSource(selection);
    EXPECT_EQ(Doc().Sentences().GetSentence(0).GetSourceText(), open + u"end" + close);
    // Start equals end, so nothing is selected and the command is not available.
    selection.endOffset = selection.startOffset;
    EXPECT_FALSE(commands.CanMarkTranslateAsSource(selection));
}

TEST_F(DocumentCommands, SwitchesFlipTheirPreference) {
    DocumentSettingsCommands commands(Doc());
    const TranslationPreferencesRef preferences(Doc().GetPreferences().get());
    struct Case {
        const char16_t* before;
        const char16_t* after;
    };
    // An empty value counts as off and a value other than "1" can count as on: "" becomes "1", "2"
    // becomes "0".
    for (const Case& c : {Case{u"", u"1"}, Case{u"2", u"0"}, Case{u"0", u"1"}}) {
        preferences.SetPreference(u"UsePreEdit", c.before);
        commands.OnTogglePreference("UsePreEdit");
        EXPECT_EQ(preferences.GetPreferenceOrEmpty(u"UsePreEdit"), c.after);
    }
    bool enabled = false, checked = false;
    // The last case left the preference at "1", hence checked.
    commands.TogglePreferenceState("UsePreEdit", enabled, checked);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(DocumentCommands, MissingConditionFileIsExplainedAndOpensTheOptions) {
    Doc().EngineChanged();
    DocumentSettingsCommands commands(Doc());
    std::vector<std::string> panels;
    commands.editTranslationOptions = [&panels](const char* panel) { panels.push_back(panel); };
    // The command stays available with no file set, because running it is how the user gets the
    // explanation and the options panel.
    EXPECT_TRUE(commands.CanOpenConditionFile(DocumentSettingsCommands::kPreEditFile));
    commands.OnOpenConditionFile(DocumentSettingsCommands::kPreEditFile);
    EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{
                              u"There is no pre-edit file installed. Please go to Translations "
                              u"Options and add a pre-edit file."});
    EXPECT_EQ(panels, std::vector<std::string>{"DictionariesPanel"});
}

}  // namespace
}  // namespace document_test
