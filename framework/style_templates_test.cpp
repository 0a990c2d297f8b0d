/*
 * Runs the template functions against real compound files and registry values, with
 * StoragePreferences in the place of the engine's preferences. The first test saves a style with
 * SaveTemplate, loads it into a clone of a second style, and then tries files that must be
 * refused. The others cover listing, the conversions between paths, URLs and titles, and the order
 * in which the folder is looked up. Each test works in a temporary folder of its own.
 */
#include "framework/style_templates.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/translation_engine_interfaces.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/bstr.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/storage.h"
#include "platform/com/storage_test_support.h"
#include "platform/win32/registry.h"

namespace {

// A style that saves its values into the stream "Values" of a storage and refuses the
// dictionaries whose names begin with "bad".
class StoragePreferences final
    : public NoDispatchObject<ITranslationPreferences2, IPersistStorage> {
  public:
    // Holds the whole state of the style, its dictionary list included, so saving and loading this
    // map carries the dictionaries along.
    std::map<std::u16string, std::u16string> values;

    // A name that was never set fails rather than giving an empty text.
    HRESULT get_Preference(BSTR name, BSTR* value) override {
        const auto found = values.find(std::u16string(bstr_view(name)));
        return found == values.end() ? E_INVALIDARG : BStr(found->second).copy_to(value);
    }
    HRESULT put_Preference(BSTR name, BSTR value) override {
        values[std::u16string(bstr_view(name))] = bstr_view(value);
        return S_OK;
    }
    // The copy gets a map of its own, so loading a template into it cannot change the source.
    // detach() passes the single reference on to the caller.
    HRESULT Clone(IDispatch** copy) override {
        auto clone = make_com<StoragePreferences>();
        clone->values = values;
        *copy = static_cast<ITranslationPreferences2*>(clone.detach());
        return S_OK;
    }
    HRESULT ValidateDictionary(BSTR name, IDispatch*) override {
        return bstr_view(name).starts_with(u"bad") ? E_FAIL : S_OK;
    }
    // Writes one "name=value" line for each entry as UTF-16, hence two bytes for each unit.
    // Nothing is escaped, so a name with a line break in it yields a line without '='; the damaged
    // template below is made that way.
    HRESULT Save(IStorage* storage, BOOL) override {
        ComPtr<IStream> stream;
        HRESULT hr = storage->CreateStream(
            u"Values", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put());
        if (FAILED(hr)) return hr;
        std::u16string text;
        for (const auto& [name, value] : values) text += name + u"=" + value + u"\n";
        ULONG written = 0;
        return stream->Write(text.data(), static_cast<ULONG>(text.size() * 2), &written);
    }
    // Reads the text back unit by unit until a read brings fewer than two bytes, then splits each
    // line at its first '=', so a value may itself contain one. Entries are laid over those
    // already in the map: names the stream lacks keep their old values. Lines ahead of a faulty
    // one are already stored when STG_E_READFAULT is returned, which is the half-read state that
    // LoadStyleTemplate must not let out.
    HRESULT Load(IStorage* storage) override {
        ComPtr<IStream> stream;
        HRESULT hr = storage->OpenStream(u"Values", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                         stream.put());
        if (FAILED(hr)) return hr;
        std::u16string text;
        char16_t unit = 0;
        ULONG read = 0;
        while (SUCCEEDED(stream->Read(&unit, 2, &read)) && read == 2) text += unit;
        for (std::size_t start = 0, end; (end = text.find(u'\n', start)) != text.npos;
             start = end + 1) {
            const std::u16string line = text.substr(start, end - start);
            const std::size_t equals = line.find(u'=');
            if (equals == line.npos) return STG_E_READFAULT;
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return S_OK;
    }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT InitNew(IStorage*) override { return S_OK; }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }
    HRESULT ClearPreference(BSTR) override { return E_NOTIMPL; }
    HRESULT ClearAllPreferences() override { return E_NOTIMPL; }
    HRESULT get_PreferenceTags(VARIANT*) override { return E_NOTIMPL; }
    HRESULT get_ChangeCount(UINT*) override { return E_NOTIMPL; }
    HRESULT IncrementChangeCount() override { return E_NOTIMPL; }
    HRESULT MergeInPreferences(IDispatch*) override { return E_NOTIMPL; }
    HRESULT Validate(IDispatch*) override { return E_NOTIMPL; }
    HRESULT get_DictionarySuffixes(VARIANT*) override { return E_NOTIMPL; }
    HRESULT IsSystemDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsTechnicalDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsUserDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsTMADictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsSEFDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPreEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPostEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
};

std::vector<std::u16string> Dictionaries(IDispatch* preferences) {
    return TranslationPreferencesRef(preferences).GetDictionaryList();
}

// Saves the style as a template file.
void SaveTemplate(StoragePreferences& style, const std::string& path) {
    ComPtr<IStorage> storage;
    // Turns each byte into one UTF-16 unit, which is correct for ASCII paths only.
    const std::u16string wide(path.begin(), path.end());
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_EQ(StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               storage.put()),
              S_OK);
    ASSERT_EQ(style.Save(storage.get(), TRUE), S_OK);
    ASSERT_EQ(storage->Commit(0), S_OK);
}

// The two styles disagree on "Output", "legal" in the file against "plain" in the base, so the
// value read from the result tells which one won. Of the three dictionaries, "bad.dic" alone is
// refused, and the other two must keep their order.
TEST(StyleTemplates, ATemplateLoadsIntoACloneWithoutTheRefusedDictionaries) {
    storage_test::TempFolder folder;
    const std::string path = folder.File("Legal.zppej");
    auto saved = make_com<StoragePreferences>();
    IDispatch* const savedStyle = static_cast<ITranslationPreferences2*>(saved.get());
    TranslationPreferencesRef(savedStyle).SetDictionaryList({u"good.dic", u"bad.dic", u"u.ZPUEJ"});
    saved->values[u"Output"] = u"legal";
    SaveTemplate(*saved, path);
    // Another program that reads compound files sees the style's stream.
    const storage_test::ProcessResult listed = storage_test::run(
        {"/usr/bin/python3", "-c",
         "import sys, olefile\nprint(olefile.OleFileIO(sys.argv[1]).listdir())", path});
    // The test needs python3 with the olefile module and stops here when the script cannot run.
    ASSERT_EQ(listed.exit_code, 0);
    EXPECT_EQ(listed.output, "[['Values']]\n");

    auto base = make_com<StoragePreferences>();
    base->values[u"Output"] = u"plain";
    IDispatch* const baseStyle = static_cast<ITranslationPreferences2*>(base.get());
    const ComPtr<IDispatch> loaded = LoadStyleTemplate(path, baseStyle);
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded.get(), baseStyle);
    EXPECT_EQ(TranslationPreferencesRef(loaded.get()).GetPreferenceOrEmpty(u"Output"), u"legal");
    EXPECT_EQ(Dictionaries(loaded.get()), (std::vector<std::u16string>{u"good.dic", u"u.ZPUEJ"}));
    EXPECT_EQ(base->values[u"Output"], u"plain");  // the original is untouched

    // A file that is no template, a damaged one and a missing one give no style at all.
    storage_test::write_file(folder.File("text.zppej"), {'n', 'o', 't', ' ', 'o', 'l', 'e'});
    auto damaged = make_com<StoragePreferences>();
    // Saved as "no equals sign", a line break and "x=". The compound file opens normally, but its
    // first line has no '=', so the failure comes from Load; the text file and the missing one
    // already fail at StgOpenStorage.
    damaged->values[u"no equals sign\nx"] = u"";
    SaveTemplate(*damaged, folder.File("damaged.zppej"));
    for (const char* name : {"text.zppej", "damaged.zppej", "missing.zppej"})
        EXPECT_THROW(LoadStyleTemplate(folder.File(name), baseStyle), StyleTemplateUnreadable)
            << name;
}

TEST(StyleTemplates, TemplatesAreListedByPatternAndShownByTitle) {
    storage_test::TempFolder folder;
    for (const char* name : {"b.zppej", "A.ZPPEJ", "c.zppje", "notes.txt"})
        storage_test::write_file(folder.File(name), {0});
    // The directory's name fits the pattern, so its absence from the result shows that entries are
    // also filtered by type. Of the four files, "c.zppje" and "notes.txt" drop out by name, which
    // leaves two.
    std::filesystem::create_directory(folder.Path() / "d.zppej");
    const std::vector<StyleTemplate> found = ListStyleTemplates(folder.Path().string(), "*.zppej");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].url, "file:///" + folder.File("A.ZPPEJ"));
    EXPECT_EQ(found[0].displayName, "A");
    EXPECT_EQ(found[1].displayName, "b");
    // An empty name returns before a directory is opened, while a missing folder ends through the
    // iterator's error code.
    EXPECT_TRUE(ListStyleTemplates("", "*.zppej").empty());
    EXPECT_TRUE(ListStyleTemplates(folder.File("none"), "*.zppej").empty());

    struct Case {
        const char* in;
        const char* title;
    };
    // The first URL has four slashes: three belong to the prefix and the fourth starts the path
    // "/t/Legal Style.zppej".
    for (const Case& c : {Case{"file:////t/Legal Style.zppej", "Legal Style"},
                          Case{"/t/x.y.zppje", "x.y"}, Case{"plain", "plain"}})
        EXPECT_EQ(TemplateDisplayName(c.in), c.title) << c.in;
    EXPECT_EQ(PathToFileURL("file:///x"), "file:///x");
    EXPECT_EQ(FileURLToPath(PathToFileURL("/t/a")), "/t/a");
}

TEST(StyleTemplates, TheTemplateFolderComesFromTheUserThenTheMachine) {
    storage_test::TempFolder home;
    const char* const previous = std::getenv("ZTPRO_HOME");
    // Copied before setenv, because the text getenv points to may not survive a change of the
    // variable. Afterwards previous serves only to tell whether the variable was set.
    const std::string kept = previous ? previous : "";
    ::setenv("ZTPRO_HOME", home.Path().c_str(), 1);
    const auto set = [](HKEY root, const char16_t* key, const std::u16string& folder) {
        RegKey opened;
        ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, opened.put(),
                                  nullptr),
                  ERROR_SUCCESS);
        // The byte count takes in the terminating null, (7 + 1) * 2 = 16 for "/opt/je", so the
        // lookup has to trim it.
        RegSetValueExW(opened.get(), u"InstallFolder", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.size() + 1) * 2));
    };
    EXPECT_FALSE(FindStyleTemplateFolder("English to Japanese"));
    set(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\JtoE", u"/opt/je");
    set(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\EtoJ", u"/opt/ej/");
    set(HKEY_CURRENT_USER, u"SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\EtoJ", u"/home/ej");
    // EtoJ is set under both roots, and the user's "/home/ej" must win and gain its final slash.
    // JtoE exists for the machine alone, so that lookup has to fall through to the second root.
    const auto ej = FindStyleTemplateFolder("English to Japanese");
    ASSERT_TRUE(ej);
    EXPECT_EQ(ej->folder, "/home/ej/");
    EXPECT_EQ(ej->pattern, "*.zppej");
    const auto je = FindStyleTemplateFolder("Japanese to English");
    ASSERT_TRUE(je);
    EXPECT_EQ(je->folder, "/opt/je/");
    EXPECT_EQ(je->pattern, "*.zppje");
    EXPECT_FALSE(FindStyleTemplateFolder("English to Korean"));
    if (previous)
        ::setenv("ZTPRO_HOME", kept.c_str(), 1);
    else
        ::unsetenv("ZTPRO_HOME");
}

}  // namespace
