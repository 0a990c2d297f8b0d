#include "engine-server/frame/dictionary_display_names.h"

#include <gtest/gtest.h>

#include "engine-server/frame/translation_preferences.h"
#include "platform/com/bstr.h"

TEST(DictionaryDisplayNames, SystemDictionaryByLanguage) {
    const std::tuple<const char16_t*, const char16_t*, const char16_t*> cases[] = {
        {u"builtin://Zentrovia E to J Dictionary.sdej", u"Japanese",
         u"Zentrovia E to J システム辞書"},
        {u"builtin://Zentrovia E to J Dictionary.sdej", u"English",
         u"Zentrovia E to J System Dictionary"},
        {u"Zentrovia E to J Dictionary.sdej", u"", u"Zentrovia E to J System Dictionary"},
        {u"builtin://zentrovia e to j dictionary.sdej", u"English",
         u"Zentrovia E to J System Dictionary*"},
        {u"/opt/ej/Zentrovia E to J Dictionary.sdej", u"Japanese",
         u"Zentrovia E to J システム辞書（拡張新語）"},
        {u"builtin://Zentrovia E to J Dictionary.sdej", u"japanese",
         u"Zentrovia E to J System Dictionary"},
    };
    for (const auto& [file, language, name] : cases)
        EXPECT_EQ(PrettySystemDictionaryName(file, language), name);
}

TEST(DictionaryDisplayNames, TechnicalDictionariesInJapaneseOnly) {
    StandardDictionaryLists lists;
    lists.technicalDictionaryFiles = {u"Legal.TD", u"Medical.TD"};
    lists.technicalDictionaryNames = {u"法律", u"医学"};
    EXPECT_EQ(PrettyTechnicalDictionaryName(u"file:///medical.td", u"Japanese", lists), u"医学");
    EXPECT_EQ(PrettyTechnicalDictionaryName(u"file:///Medical.TD", u"English", lists), u"Medical");
    EXPECT_EQ(PrettyTechnicalDictionaryName(u"/td/Other.TD", u"Japanese", lists), u"Other");
}

TEST(DictionaryDisplayNames, OtherKindsShowTheirBaseNameThroughThePreferences) {
    auto prefs = make_com<TranslationPreferences>();
    ComPtr<IDictionaryNameInfo> names =
        ComPtr<ITranslationPreferences2>(prefs.get()).As<IDictionaryNameInfo>();
    ASSERT_TRUE(names);
    using Method = HRESULT (IDictionaryNameInfo::*)(BSTR, BSTR, BSTR*);
    for (Method method :
         {&IDictionaryNameInfo::GetPrettyUserDictName, &IDictionaryNameInfo::GetPrettyUserTMAName,
          &IDictionaryNameInfo::GetPrettySEFDictName, &IDictionaryNameInfo::GetPrettyPreDictName,
          &IDictionaryNameInfo::GetPrettyPostDictName}) {
        BStr file(u"file:///sub\\My Words.ZPUEJ"), language(u"Japanese"), name;
        EXPECT_EQ(((*names).*method)(file.get(), language.get(), name.put()), S_OK);
        EXPECT_EQ(name.View(), u"My Words");
        EXPECT_EQ(((*names).*method)(nullptr, nullptr, name.put()), S_OK);
        EXPECT_EQ(name.View(), u"");
    }
    BStr file(u"builtin://Zentrovia E to J Dictionary.sdej"), name;
    EXPECT_EQ(names->GetPrettySystemDictName(file.get(), nullptr, name.put()), S_OK);
    EXPECT_EQ(name.View(), u"Zentrovia E to J System Dictionary");
}
