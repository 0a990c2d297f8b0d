/*
 * Exercises je::TranslationEngine through its COM interfaces, from direct translation to
 * background jobs. Text goes in as a BSTR or through a source object and comes out as a BSTR or
 * through a sink; problems arrive in the error log that the fixture connects. Preferences obtained
 * from the engine steer later calls, which is why several tests change a setting and put it back
 * before going on. Other tests cover the style objects and their clones, sentence ends, contexts,
 * and ending a job at random moments.
 */
#include "je-server/server/translation_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "engine-server/pipeline/chain_test_objects.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "je-server/chains/src_helper_string.h"
#include "je-server/server/je_style_checks.h"
#include "je-server/server/server_test_support.h"
#include "platform/com/safearray.h"
#include "platform/win32/codepage.h"

namespace {

using engine_testing::WriteFile;
using server_testing::ServerTest;
using server_testing::WaitingProgress;

class JETranslationEngineTest : public ServerTest {
  protected:
    // Connects the log before a test body runs, so tests can count reports from their first call
    // on.
    JETranslationEngineTest() { engine_->put_ErrorInterface(log_.get()); }

    // A wrong HRESULT is recorded but does not stop the test, and the text is returned in either
    // case. Callers that expect a failure pass the code and may ignore the text.
    std::u16string Translate(std::u16string_view text, HRESULT expected = S_OK) {
        BStr source(text), result;
        EXPECT_EQ(engine_->Translate(source.get(), result.put()), expected);
        return std::u16string(bstr_view(result.get()));
    }
    // A name without a value reads as an empty string, so a test cannot tell a missing preference
    // from an empty one here.
    std::u16string Preference(IDispatch* prefs, std::u16string_view name) {
        return TranslationPreferencesRef(prefs).GetPreferenceOrEmpty(name);
    }

    ComPtr<je::TranslationEngine> engine_ = make_com<je::TranslationEngine>();
    ComPtr<RecordingErrorLog> log_ = make_com<RecordingErrorLog>();
};

// Each translated sentence ends in a blank, which the expected strings include. Null and empty
// sources both succeed with empty text. The text with a zero character is built with an explicit
// length, 5 + 1 + 5 = 11, because construction from the bare literal would stop at the zero.
TEST_F(JETranslationEngineTest, JapaneseComesBackEnglishSentenceBySentence) {
    EXPECT_EQ(Translate(u"猫が寝る。犬が走る。"), u"The cat sleeps. The dog runs. ");
    EXPECT_EQ(Translate(u""), u"");
    BStr result;
    EXPECT_EQ(engine_->Translate(nullptr, result.put()), S_OK);
    EXPECT_EQ(bstr_view(result.get()), u"");
    // Despite its name the call translates both sentences it is given.
    EXPECT_EQ(engine_->TranslateOneSentence(BStr(u"今日は晴れ。明日は雨。").get(), result.put()),
              S_OK);
    EXPECT_EQ(bstr_view(result.get()), u"Today it is sunny. Tomorrow it rains. ");
    // Text after a zero character is translated too; the zero stands as a blank.
    EXPECT_EQ(Translate(std::u16string(u"猫が寝る。\0犬が走る。", 11)),
              u"The cat sleeps.  The dog runs. ");
    EXPECT_TRUE(log_->reports.empty());
}

TEST_F(JETranslationEngineTest, AFailedTranslationFailsTheCallAndIsReported) {
    set_("fail", "mt_exc_trans");
    Translate(u"猫が寝る。", E_FAIL);
    // ASSERT rather than EXPECT, since the next lines index the first report and must not run on
    // an empty list.
    ASSERT_EQ(log_->reports.size(), 1u);
    EXPECT_EQ(log_->reports[0].severity, 3);
    EXPECT_EQ(log_->reports[0].code, 23);
    // The engine's own error number travels as the report's first argument, apart from the report
    // code 23.
    EXPECT_EQ(log_->reports[0].arg1.lVal, 555);
}

TEST_F(JETranslationEngineTest, DefaultPreferencesEndTheirDictionariesWithTheSystemDictionary) {
    ComPtr<IDispatch> prefs;
    ASSERT_EQ(engine_->GetDefaultPreferences(prefs.put()), S_OK);
    EXPECT_EQ(Preference(prefs.get(), u"Dictionary_0"),
              u"builtin://Zentrovia J to E Dictionary.sdje");
    // Dictionaries are numbered from 0, and the empty entry after Dictionary_0 shows that the
    // system dictionary is the last one.
    EXPECT_EQ(Preference(prefs.get(), u"Dictionary_1"), u"");
    EXPECT_EQ(Preference(prefs.get(), u"HandleInputEMailPrefixes"), u"1");
    EXPECT_EQ(Preference(prefs.get(), u"FuzzyStrength"), u"90");
    EXPECT_EQ(Preference(prefs.get(), u"DOCU_KIND"), u"Null");
    EXPECT_EQ(engine_->GetDefaultPreferences(nullptr), E_INVALIDARG);

    // Without preferences a translation makes fresh defaults.
    ASSERT_EQ(engine_->put_Preferences(nullptr), S_OK);
    EXPECT_EQ(Translate(u"猫が寝る。"), u"The cat sleeps. ");
    ComPtr<IDispatch> made;
    ASSERT_EQ(engine_->get_Preferences(made.put()), S_OK);
    EXPECT_TRUE(made);
}

// The engine's styles, and their clones, tell dictionaries apart by this engine's suffixes.
TEST_F(JETranslationEngineTest, StylesKnowTheDictionarySuffixesOfThisEngine) {
    ComPtr<IDispatch> defaults, cloned;
    ASSERT_EQ(engine_->GetDefaultPreferences(defaults.put()), S_OK);
    auto style = defaults.As<ITranslationPreferences2>();
    ASSERT_EQ(style->Clone(cloned.put()), S_OK);
    using Question = HRESULT (ITranslationPreferences2::*)(BSTR, LONG*);
    // Holds pointers to member functions, so one loop can put a different question for each row.
    const struct {
        Question question;
        const char16_t* name;
        LONG expected;
    } cases[] = {
        {&ITranslationPreferences2::IsUserDictionaryName, u"My Words.zpuje", 1},
        {&ITranslationPreferences2::IsUserDictionaryName, u"My Words.ZPUEJ", 0},
        {&ITranslationPreferences2::IsSystemDictionaryName, u"builtin://Zentrovia J to E.sdje", 1},
        {&ITranslationPreferences2::IsSystemDictionaryName, u"Zentrovia E to J.SDEJ", 0},
        {&ITranslationPreferences2::IsTechnicalDictionaryName, u"law.ZPTJE", 1},
        {&ITranslationPreferences2::IsTMADictionaryName, u"memory.ZPMJE", 1},
        {&ITranslationPreferences2::IsSEFDictionaryName, u".SEFJE", 1},
        {&ITranslationPreferences2::IsPreEditDictionaryName, u"rules.PREJE", 1},
        {&ITranslationPreferences2::IsPostEditDictionaryName, u"rules.PSTJE", 1},
        {&ITranslationPreferences2::IsPostEditDictionaryName, u"rules.PSTEJ", 0},
    };
    for (ComPtr<ITranslationPreferences2> object : {style, cloned.As<ITranslationPreferences2>()}) {
        for (const auto& c : cases) {
            // -1 is neither answer, so a call that succeeds without writing its result fails the
            // comparison.
            LONG valid = -1;
            EXPECT_EQ((object.get()->*c.question)(BStr(c.name).get(), &valid), S_OK);
            EXPECT_EQ(valid, c.expected) << Utf16ToUtf8(c.name);
        }
        Variant suffixes;
        ASSERT_EQ(object->get_DictionarySuffixes(&suffixes), S_OK);
        std::vector<std::u16string> names;
        // Fetches exactly seven elements; an index beyond the array's end would make
        // SafeArrayGetElement fail and stop the test. An eighth suffix would go unnoticed.
        for (LONG i = 0; i < 7; ++i) {
            // Declared inside the loop because SafeArrayGetElement hands out a fresh copy of the
            // string, which then belongs to this BStr.
            BStr name;
            ASSERT_EQ(SafeArrayGetElement(suffixes.parray, &i, name.put()), S_OK);
            names.emplace_back(bstr_view(name.get()));
        }
        EXPECT_EQ(names, (std::vector<std::u16string>{u".SDJE", u".ZPTJE", u".ZPUJE", u".ZPMJE",
                                                      u".SEFJE", u".PREJE", u".PSTJE"}));
    }
}

// The names a style shows are this engine's; its class is its own, and it keeps no parsed form.
TEST_F(JETranslationEngineTest, StylesShowThisEnginesNamesAndKeepNoParsedForm) {
    // The title list is encoded in code page 932, one line per dictionary with file name, tab and
    // Japanese title. The law entry has an empty title on purpose: its shown name must fall back
    // to the file name without folder and suffix.
    WriteFile(JEData() / "TechDicts.ztinf",
              WideToMultiByte(932, u"computing.ZPTJE\tコンピュータ用語辞書\nlaw.ZPTJE\t\n"));
    ComPtr<IDispatch> defaults, cloned;
    ASSERT_EQ(engine_->GetDefaultPreferences(defaults.put()), S_OK);
    ASSERT_EQ(defaults.As<ITranslationPreferences2>()->Clone(cloned.put()), S_OK);
    using Name = HRESULT (IDictionaryNameInfo::*)(BSTR, BSTR, BSTR*);
    // The rows fix several fine points. The language is compared with regard to case, so
    // "japanese" gets the English name, while the file name COMPUTING.ZPTJE still finds the
    // computing entry. A trailing underscore is dropped from a user dictionary (learned_ shows as
    // learned) but kept for a translation memory (memory_).
    const struct {
        Name name;
        const char16_t *file, *language, *expected;
    } cases[] = {
        {&IDictionaryNameInfo::GetPrettySystemDictName, u"any.SDJE", u"English",
         u"Zentrovia J to E System Dictionary"},
        {&IDictionaryNameInfo::GetPrettySystemDictName, u"any.SDJE", u"Japanese",
         u"Zentrovia J to E システム辞書"},
        {&IDictionaryNameInfo::GetPrettySystemDictName, u"any.SDJE", u"japanese",
         u"Zentrovia J to E System Dictionary"},
        {&IDictionaryNameInfo::GetPrettyUserDictName, u"/d/learned_.ZPUJE", u"Japanese",
         u"learned"},
        {&IDictionaryNameInfo::GetPrettyUserDictName, u"/d/mine.ZPUJE", u"Japanese", u"mine"},
        {&IDictionaryNameInfo::GetPrettyTechDictName, u"/t/COMPUTING.ZPTJE", u"Japanese",
         u"コンピュータ用語辞書"},
        {&IDictionaryNameInfo::GetPrettyTechDictName, u"/t/computing.ZPTJE", u"English",
         u"computing"},
        {&IDictionaryNameInfo::GetPrettyTechDictName, u"/t/law.ZPTJE", u"Japanese", u"law"},
        {&IDictionaryNameInfo::GetPrettyUserTMAName, u"/m/memory_.ZPMJE", u"Japanese", u"memory_"},
    };
    for (const ComPtr<IDispatch>& object : {defaults, cloned}) {
        auto names = object.As<IDictionaryNameInfo>();
        ASSERT_TRUE(names);
        for (const auto& c : cases) {
            BStr shown;
            EXPECT_EQ(
                (names.get()->*c.name)(BStr(c.file).get(), BStr(c.language).get(), shown.put()),
                S_OK);
            EXPECT_EQ(bstr_view(shown.get()), c.expected) << Utf16ToUtf8(c.file);
        }
        CLSID classID{};
        ASSERT_EQ(object.As<IPersistStream>()->GetClassID(&classID), S_OK);
        EXPECT_TRUE(IsEqualCLSID(classID, je::CLSID_JETranslationPreferences));
        // Starts as a non-null pointer so that the check below proves QueryInterface set it to
        // null on refusal, as COM requires.
        void* parsed = &classID;
        EXPECT_EQ(object->QueryInterface(IID_ICachedTarnicPrefs, &parsed), E_NOINTERFACE);
        EXPECT_EQ(parsed, nullptr);
        EXPECT_EQ(object->QueryInterface(IID_IInternalObjectIdentification, &parsed),
                  E_NOINTERFACE);
    }
}

// A style checks its dictionaries as files of their kinds in this engine's folders.
TEST_F(JETranslationEngineTest, StylesCheckTheirDictionariesInThisEnginesFolders) {
    // The style is made before the files below exist, so the checks must look at the disk when
    // they are asked.
    ComPtr<IDispatch> defaults;
    ASSERT_EQ(engine_->GetDefaultPreferences(defaults.put()), S_OK);
    auto style = defaults.As<ITranslationPreferences2>();
    // Files on disk can carry other suffixes than the names in a style: Mine.ZPUJE is looked up as
    // USER/Mine.jud and Memory.zpmje as USER/tm2_usr/Memory.tmd, whereas rules.PREJE keeps its
    // own.
    engine_testing::WriteFile(UserData() / "JETranslation/USER/Mine.jud", "");
    engine_testing::WriteFile(UserData() / "JETranslation/USER/tm2_usr/Memory.tmd", "");
    engine_testing::WriteFile(UserData() / "JETranslation/PRE/rules.PREJE", "");
    // A folder with the right name must not count as a dictionary, so existence alone is not
    // enough.
    std::filesystem::create_directories(UserData() / "JETranslation/USER/Folder.jud");
    const struct {
        const char16_t* name;
        HRESULT expected;
    } cases[] = {
        {u"builtin://Zentrovia J to E Dictionary.sdje", S_OK},  // built in, no file
        {u"Mine.ZPUJE", S_OK},
        {u"Missing.ZPUJE", E_FAIL},
        {u"Folder.ZPUJE", E_FAIL},
        {u"Memory.zpmje", S_OK},
        {u"rules.PREJE", S_OK},
        {u"rules.PSTJE", E_FAIL},
        {u"Mine.ZPUEJ", E_FAIL},  // the other engine's kind
        {u"Mine", E_FAIL},
    };
    ComPtr<IDispatch> cloned;
    ASSERT_EQ(style->Clone(cloned.put()), S_OK);
    for (ComPtr<ITranslationPreferences2> object : {style, cloned.As<ITranslationPreferences2>()})
        for (const auto& c : cases)
            EXPECT_EQ(object->ValidateDictionary(BStr(c.name).get(), nullptr), c.expected)
                << Utf16ToUtf8(c.name);

    // Passes because the default list names just the built-in dictionary, which needs no file. The
    // log must still be empty here, as the next part counts reports.
    EXPECT_EQ(style->Validate(log_.get()), S_OK);
    EXPECT_TRUE(log_->reports.empty());
    // The first missing dictionary is reported by name; the e-mail switch gets its default.
    TranslationPreferencesRef ref(defaults.get());
    // Two of the three are missing, yet one report is expected: the check ends at Missing.ZPUJE
    // and does not go on to Other.ZPUJE.
    ref.SetDictionaryList({u"Mine.ZPUJE", u"Missing.ZPUJE", u"Other.ZPUJE"});
    ref.SetPreference(u"HandleInputEMailPrefixes", u"");
    EXPECT_EQ(style->Validate(log_.get()), E_FAIL);
    ASSERT_EQ(log_->reports.size(), 1u);
    EXPECT_EQ(log_->reports[0].severity, 3);
    EXPECT_EQ(log_->reports[0].code, 2);
    EXPECT_EQ(bstr_view(log_->reports[0].arg1.bstrVal), u"Missing.ZPUJE");
    // The default is filled in even though the same Validate call failed over a dictionary.
    EXPECT_EQ(Preference(defaults.get(), u"HandleInputEMailPrefixes"), u"1");

    CLSID clsid = CLSID_NULL;
    ASSERT_EQ(defaults.As<IPersistStream>()->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, je::CLSID_JETranslationPreferences));
}

TEST_F(JETranslationEngineTest, StartedTranslationsWriteTheAlignmentToAFancySink) {
    // The first sentence is split across two pieces, so the engine has to join them before it can
    // find the sentence end.
    auto source = make_com<PieceSource>(std::vector<std::u16string>{u"猫が寝", u"る。犬が走る。"});
    auto sink = make_com<FancySink>();
    auto progress = make_com<WaitingProgress>();
    ComPtr<IDispatch> job;
    ASSERT_EQ(
        engine_->StartTranslation(source.get(), static_cast<IFancyTranslationSink*>(sink.get()),
                                  progress.get(), nullptr, job.put()),
        S_OK);
    LONG success = 0;
    // The job runs in the background; the sink may be read only after it has reported that it is
    // done.
    ASSERT_TRUE(progress->WaitDone(&success));
    EXPECT_EQ(success, 1);
    job.reset();
    ASSERT_EQ(sink->sentences.size(), 2u);
    EXPECT_EQ(sink->sentences[0].output, u"The cat sleeps. ");
    // Counts source characters over both pieces: three from the first and two from the second make
    // 5.
    EXPECT_EQ(sink->sentences[0].consumed, 5);
    EXPECT_EQ(sink->sentences[1].output, u"The dog runs. ");
    EXPECT_EQ(sink->sentences[1].target.size(), 2u);

    // A missing source is refused in the call itself, before there is a job whose progress could
    // report it.
    EXPECT_EQ(engine_->StartTranslation(nullptr, static_cast<IFancyTranslationSink*>(sink.get()),
                                        nullptr, nullptr, job.put()),
              E_INVALIDARG);
}

TEST_F(JETranslationEngineTest, AlternativesFollowTheNormalTranslationOfTheFirstSentence) {
    auto sink = make_com<TextSink>();
    auto source = make_com<SrcHelper_String>(u"猫が寝る。犬が走る。");
    // The helper objects are cast to one particular interface first, which settles which of their
    // IDispatch bases is passed on.
    IDispatch* sinkObject = static_cast<ITranslationSink*>(sink.get());
    IDispatch* sourceObject = static_cast<ITranslationSource*>(source.get());
    // The fourth argument is the number of results wanted, with the normal translation counted in.
    // So 1 would leave no room for an alternative and is refused with nothing written, while 2
    // gives the normal sentence and one alternative.
    EXPECT_EQ(engine_->GenerateAlternates(sourceObject, sinkObject, nullptr, 1, 0, 0, nullptr),
              E_INVALIDARG);
    EXPECT_TRUE(sink->sentences.empty());
    EXPECT_EQ(engine_->GenerateAlternates(sourceObject, sinkObject, nullptr, 2, 0, 0, nullptr),
              S_OK);
    // The trailing blank tells the two apart: the normal translation has it, the alternative does
    // not.
    EXPECT_EQ(sink->sentences,
              (std::vector<std::u16string>{u"The cat sleeps. ", u"The cat sleeps."}));
}

TEST_F(JETranslationEngineTest, SmallQuestionsAndTheSpecification) {
    LONG supported = -1;
    const std::pair<const char16_t*, LONG> features[] = {
        {u"tmas", 1},
        {u"UDs", 1},
        {u"AddSentencesToTMA", 1},
        {u"InflectOtherWordFromAlternateWord", 1},
        {u"DisableSpecificWordFromAlternateWord", 0},
        {u"Other", 0},
    };
    for (const auto& [name, expected] : features) {
        ASSERT_EQ(engine_->FeatureSupported(BStr(name).get(), &supported), S_OK);
        EXPECT_EQ(supported, expected) << Utf16ToUtf8(name);
    }
    // A null name is not an error; it is answered like an unknown feature, with 0.
    EXPECT_EQ(engine_->FeatureSupported(nullptr, &supported), S_OK);
    EXPECT_EQ(supported, 0);

    BStr name;
    // Tries zero, a small code and the largest UINT, which all get the same name, so no code here
    // is out of range.
    for (UINT code : {0u, 15u, 0xFFFFFFFFu}) {
        ASSERT_EQ(engine_->GetHighLevelPOSName(code, name.put()), S_OK);
        EXPECT_EQ(bstr_view(name.get()), u"MiscOther");
    }

    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(engine_->get_TranslationEngineSpecification(dispatch.put()), S_OK);
    auto spec = dispatch.As<ITranslationEngineSpecification>();
    ASSERT_EQ(spec->get_FullName(name.put()), S_OK);
    EXPECT_EQ(bstr_view(name.get()), u"Zentrovia PRO J to E Translation Engine 6.0");
    ASSERT_EQ(spec->get_TranslationEngineProgID(name.put()), S_OK);
    EXPECT_EQ(bstr_view(name.get()), u"ZPJETranslationEngine.TranslationEngine.1");
    ASSERT_EQ(spec->get_LanguagePair(name.put()), S_OK);
    EXPECT_EQ(bstr_view(name.get()), u"Japanese to English");
    ASSERT_EQ(spec->get_DetailedVersionInfo(name.put()), S_OK);
    // Compares the first 53 characters, up to and including the blank after the bracket; what
    // follows is left open.
    EXPECT_EQ(bstr_view(name.get()).substr(0, 53),
              u"Zentrovia PRO J to E Translation Engine  [3.0.7.532] ");

    ComPtr<IDispatch> browsing;
    EXPECT_EQ(engine_->GetDictionaryBrowsingInterface(nullptr, browsing.put()), E_INVALIDARG);
    // Over the engine's own preferences it hands out the browsing manager.
    ComPtr<IDispatch> prefs;
    ASSERT_EQ(engine_->GetDefaultPreferences(prefs.put()), S_OK);
    ASSERT_EQ(engine_->GetDictionaryBrowsingInterface(prefs.get(), browsing.put()), S_OK);
    EXPECT_TRUE(browsing.As<IDictionaryBrowsing>());
    // S_FALSE is the regular negative answer, so a plain SUCCEEDED test could not tell these two
    // results apart.
    EXPECT_EQ(engine_->InterfaceSupportsErrorInfo(IID_ITranslationEngine3), S_OK);
    EXPECT_EQ(engine_->InterfaceSupportsErrorInfo(IID_IFinePOSInfo), S_FALSE);
    EXPECT_EQ(engine_->ShallowClone(dispatch.put()), E_NOTIMPL);
}

// Ends are offsets from the start of the whole text, just past the sentence, not from the start
// position passed in. They count characters as the client holds them: in the first text the CR and
// LF take positions 5 and 6, so the second sentence ends at 9 and not at 8.
TEST_F(JETranslationEngineTest, SentenceEndsCountTheClientsLineEnds) {
    auto end = [&](const std::u16string& text, UINT start) {
        auto source = make_com<SrcHelper_String>(text);
        UINT found = 0;
        EXPECT_EQ(engine_->FindNextEnd(static_cast<ITranslationSource*>(source.get()), start,
                                       nullptr, &found),
                  S_OK);
        return found;
    };
    EXPECT_EQ(end(u"猫が寝る。\r\n犬。", 0), 5u);
    EXPECT_EQ(end(u"猫が寝る。\r\n犬。", 5), 9u);
    // A start at the very end of the text returns that same position.
    EXPECT_EQ(end(u"猫が寝る。", 5), 5u);
    UINT found = 0;
    EXPECT_EQ(engine_->FindNextEnd(nullptr, 0, nullptr, &found), E_INVALIDARG);

    auto ends = [&](const std::u16string& text, UINT start, UINT millisec) {
        auto source = make_com<SrcHelper_String>(text);
        Variant list;
        EXPECT_EQ(engine_->FindNextEndsTimed(static_cast<ITranslationSource*>(source.get()), start,
                                             nullptr, millisec, &list),
                  S_OK);
        std::vector<std::uint32_t> values;
        // A result of another type leaves the vector empty, so for a search that finds nothing it
        // does not matter how the engine expresses that.
        if (list.vt == (VT_ARRAY | VT_UI4)) {
            std::uint32_t* data = nullptr;
            SafeArrayAccessData(list.parray, reinterpret_cast<void**>(&data));
            // Copied while the array is locked, since data is not valid after the unaccess call.
            values.assign(data, data + list.parray->rgsabound[0].cElements);
            SafeArrayUnaccessData(list.parray);
        }
        return values;
    };
    using U = std::vector<std::uint32_t>;
    // With no time allowed one end is still delivered, so a caller that asks again from the last
    // end always moves forward.
    EXPECT_EQ(ends(u"猫。犬。鳥。", 0, 0), U{2});
    EXPECT_EQ(ends(u"猫。犬。鳥。", 0, 60000), (U{2, 4, 6}));
    // From a later start the search goes on after each sentence found.
    EXPECT_EQ(ends(u"猫。犬。鳥。", 2, 60000), (U{4, 6}));
    // The start is already at the end of the text, so nothing is found; FindNextEnd would return
    // the position instead.
    EXPECT_EQ(ends(u"猫。", 2, 60000), U{});
    // A zero character ends nothing and hides nothing after it.
    const std::u16string withZero(u"猫。\0犬。", 5);
    EXPECT_EQ(end(withZero, 0), 2u);
    EXPECT_EQ(end(withZero, 2), 5u);
    EXPECT_EQ(ends(withZero, 0, 60000), (U{2, 5}));
    // HTML: a blank line ends nothing; markup counts where it stands.
    ComPtr<IDispatch> prefs;
    // This is the object the engine itself works with, so a preference set on it affects the next
    // call without being put back.
    engine_->get_Preferences(prefs.put());
    TranslationPreferencesRef(prefs.get()).SetPreference(u"HTML", u"1");
    // Markup and line ends all count: 3 for <b>, 1 for the character, 4 for </b>, 4 for the two
    // line ends and 2 for the last sentence make 14.
    EXPECT_EQ(end(u"<b>猫</b>\r\n\r\n犬。", 0), 14u);
    EXPECT_EQ(ends(u"<p>猫。犬。", 0, 60000), (U{5, 7}));
    // Switched off again because the long text below is meant to be searched as plain text.
    TranslationPreferencesRef(prefs.get()).SetPreference(u"HTML", u"0");
    std::u16string longText;
    // 1000 sentences of 5 characters, so the last end must be exactly 5000 if no position drifts
    // on the way.
    for (int i = 0; i < 1000; ++i) longText += u"猫が寝る。";
    const U many = ends(longText, 0, 60000);
    ASSERT_EQ(many.size(), 1000u);
    EXPECT_EQ(many.back(), 5000u);
}

// The answer follows the engine's current preferences at the time of the call: it is 0 with the
// defaults and 1 once SGML is set. For plain text a context can still be built, but it holds no
// strings.
TEST_F(JETranslationEngineTest, OnlyMarkedUpTextHasAContext) {
    LONG has = -1;
    ASSERT_EQ(engine_->HasContext(&has), S_OK);
    EXPECT_EQ(has, 0);
    ComPtr<IDispatch> prefs;
    engine_->get_Preferences(prefs.put());
    TranslationPreferencesRef(prefs.get()).SetPreference(u"SGML", u"1");
    ASSERT_EQ(engine_->HasContext(&has), S_OK);
    EXPECT_EQ(has, 1);
    TranslationPreferencesRef(prefs.get()).SetPreference(u"SGML", u"0");

    auto source = make_com<SrcHelper_String>(u"猫。");
    ComPtr<IDispatch> context;
    ASSERT_EQ(engine_->BuildContext(nullptr, static_cast<ITranslationSource*>(source.get()),
                                    context.put()),
              S_OK);
    // A value other than 0, so that the count checked below must have been written by the call.
    UINT count = 99;
    ASSERT_EQ(context.As<IStringArrayTranslationContext>()->GetStringCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    // The first argument may be null, as the call above shows, but the source may not.
    EXPECT_EQ(engine_->BuildContext(nullptr, nullptr, context.put()), E_INVALIDARG);
}

// Runs many short jobs and ends each after a random delay, to hit the moments before, during and
// after translation. Whatever the moment, the job must report that it is done exactly once and
// must not write more sentences than the text has.
TEST_F(JETranslationEngineTest, TerminateAtAnyPointEndsTheRunCleanly) {
    std::u16string text;
    // 20 rounds of two sentences give the 40 that bound the sink's size below.
    for (int i = 0; i < 20; ++i) text += u"猫が寝る。犬が走る。";
    // A fixed seed gives the same sequence of delays on each execution, though thread timing still
    // varies.
    std::mt19937 random(91);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int run = 0; run < 1000; ++run) {
        auto source = make_com<SrcHelper_String>(text);
        auto sink = make_com<TextSink>();
        auto progress = make_com<WaitingProgress>();
        ComPtr<IDispatch> job;
        ASSERT_EQ(engine_->StartTranslation(static_cast<ITranslationSource*>(source.get()),
                                            static_cast<ITranslationSink*>(sink.get()),
                                            progress.get(), nullptr, job.put()),
                  S_OK);
        auto background = job.As<IBackgroundTranslation2>();
        const int wait = delay(random);
        // The lambda refers to locals of this round, so the thread has to be joined before they go
        // out of scope.
        std::thread terminator([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
            background->Terminate();
        });
        terminator.join();
        // Terminate having returned does not by itself show that the job has ended; the progress
        // object does. Stopping on failure avoids up to 1000 further waits.
        ASSERT_TRUE(progress->WaitDone()) << run;
        // Both references to the job are released before the count is read, so a second report
        // sent during release would be likely to show up.
        background.reset();
        job.reset();
        EXPECT_EQ(progress->DoneCount(), 1);
        EXPECT_LE(sink->sentences.size(), 40u);
    }
    // A terminated run is reported as canceled at most; nothing else goes wrong.
    for (const Report& report : log_->reports) EXPECT_EQ(report.code, 7);
}

}  // namespace
