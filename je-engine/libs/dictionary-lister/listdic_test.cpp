// The lister and the extension library loaded by name, as the interface
// layer loads them: listings, their key rules, and the round trip of
// registered entries through their listing.
#include "je-engine/libs/dictionary-lister/listdic.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/libs/dictionary-extension/dicex.h"
#include "je-engine/libs/dictionary-extension/dicex_test_support.h"
#include "je-engine/libs/dictionary-lister/entry_text.h"

namespace {

using je::testing::read_all;

using je::testing::Euc;
using je::testing::PatchHeader;
using je::testing::Sjis;

// F is the function type taken from the header by decltype, so a call through the pointer is
// checked against the declared signature. RTLD_LOCAL keeps each library's symbols out of the
// other's lookup. The handle is never closed, which lets the helpers below keep their pointers in
// statics.
template <class F>
F* Bind(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return reinterpret_cast<F*>(dlsym(handle, name));
}

// Fixture that calls both libraries through their exported names on one dictionary, user.jud.
// Texts for Add are UTF-8 and converted there, while the dump helpers pass the key on as it is, so
// a test must encode it to suit block_.codeMode.
class Lister : public je::testing::UserDictionaryLibraryTest {
  protected:
    int Add(std::string_view utf8) {
        static auto* add = Bind<decltype(jemtdicex_register_and_out)>(ZT_DICEX_LIBRARY,
                                                                      "jemtdicex_register_and_out");
        return add(&block_, "user", Euc(utf8).c_str());
    }
    // Opens the file anew on each call, so it sees what the library has written to disk. The
    // result is empty when no stored key equals the argument.
    std::string Stored(std::string_view keyUtf8) {
        const auto dictionary = je::UserDictionary::Open(Path("user.jud"));
        for (const auto& w : dictionary.Words())
            if (w.key == Euc(keyUtf8)) return w.targetWords;
        return {};
    }
    // Mode 0 registers and mode 1 deletes. There is no loop, so the single step has to take the
    // whole input; its good end is -1, which is turned into 0 so that tests can expect 0
    // throughout.
    int Batch(int mode, const std::string& input) {
        static auto* init = Bind<decltype(jemtdicex_udic_batch_file_init)>(
            ZT_DICEX_LIBRARY, "jemtdicex_udic_batch_file_init");
        static auto* step = Bind<decltype(jemtdicex_udic_batch_file_process_data)>(
            ZT_DICEX_LIBRARY, "jemtdicex_udic_batch_file_process_data");
        static auto* close = Bind<decltype(jemtdicex_udic_batch_file_close)>(
            ZT_DICEX_LIBRARY, "jemtdicex_udic_batch_file_close");
        if (const int failed = init(&block_, mode, 1, input.c_str(), Path("result.txt").c_str(),
                                    Path("log.txt").c_str(), "user"))
            return failed;
        const int stepped = step(-1);
        close();
        return stepped == -1 ? 0 : stepped;
    }
    int Dump(const char* key, const std::string& output, int* count = nullptr) {
        static auto* dump = Bind<decltype(jemtlistdic_dump_transdic_ex)>(
            ZT_LISTDIC_LIBRARY, "jemtlistdic_dump_transdic_ex");
        return dump(&block_, "user", key, nullptr, output.c_str(), count);
    }
    int DumpExact(const char* key, const std::string& output) {
        static auto* dump = Bind<decltype(jemtlistdic_transdic_dump)>(ZT_LISTDIC_LIBRARY,
                                                                      "jemtlistdic_transdic_dump");
        return dump(&block_, "user", key, output.c_str());
    }
    int DumpAll(const std::string& output) {
        static auto* dump = Bind<decltype(jemtlistdic_transdic_dump_all)>(
            ZT_LISTDIC_LIBRARY, "jemtlistdic_transdic_dump_all");
        return dump(&block_, "user", output.c_str());
    }
    int LastError() {
        static auto* last = Bind<decltype(jemtlistdic_get_last_error)>(
            ZT_LISTDIC_LIBRARY, "jemtlistdic_get_last_error");
        return last();
    }
};

TEST_F(Lister, ListsEntriesAsFlatText) {
    // Starts at -1 so that the 0 expected below can only come from the library.
    int count = -1;
    EXPECT_EQ(Dump("*", Path("out.txt"), &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(read_all(Path("out.txt")), "");

    ASSERT_EQ(Add("書く;動詞;(種類 五段)(登録 独立);write((英品詞 verb));kaku{[を]=obj/[に]=to}"),
              0);
    // Shares the walk key 書* with 書く, so the exact listing below also shows that the comparison of
    // headwords leaves it out.
    ASSERT_EQ(Add("書きこむ;動詞;(種類 五段);fill in((英品詞 verb));"), 0);
    // The escaped slash and semicolon belong to the translations; only the bare slash between them
    // separates two.
    ASSERT_EQ(Add("道;名詞;;a\\/b((英品詞 noun))/x\\;y((英品詞 noun));"), 0);
    ASSERT_EQ(
        Add("林檎;名詞;;apple((英品詞 noun)(活用語 1))/pear((英品詞 noun)(活用語 1)(発音 V));"), 0);

    // The entry was given with 種類 before 登録 and lists the other way round, as the lister sets the
    // order of properties itself.
    ASSERT_EQ(DumpExact(Euc("書く").c_str(), Path("out.txt")), 0) << LastError();
    EXPECT_EQ(read_all(Path("out.txt")), Euc("書く;動詞;(登録 独立)(種類 五段);\n\twrite((英品詞 "
                                             "verb));\n\tkaku{[を]=obj/[に]=to}\n"));
    ASSERT_EQ(Dump(Euc("道").c_str(), Path("out.txt")), 0);
    EXPECT_EQ(read_all(Path("out.txt")),
              Euc("道;名詞;;\n\ta\\/b((英品詞 noun))\n\tx\\;y((英品詞 noun));\n"));
    // apple gets no 発音 item because its sound follows from its first letter; pear keeps V, which
    // its p would not suggest.
    ASSERT_EQ(Dump(Euc("林檎").c_str(), Path("out.txt")), 0);
    EXPECT_EQ(read_all(Path("out.txt")), Euc("林檎;名詞;;\n\tapple((英品詞 noun)(活用語 "
                                             "1))\n\tpear((英品詞 noun)(活用語 1)(発音 V));\n"));

    // Shift-JIS: every line end CR LF.
    block_.codeMode = 1;
    // The key must be in Shift-JIS too, since the code mode covers the input as well as the
    // listing.
    ASSERT_EQ(DumpExact(Sjis("書く").c_str(), Path("out.txt")), 0);
    EXPECT_EQ(read_all(Path("out.txt")),
              Sjis("書く;動詞;(登録 独立)(種類 五段);\r\n\twrite((英品詞 "
                   "verb));\r\n\tkaku{[を]=obj/[に]=to}\r\n"));
    block_.codeMode = 0;

    // Keys the walk refuses, and the limit of 255 bytes.
    EXPECT_EQ(Dump("abc", Path("out.txt")), -1);
    EXPECT_EQ(LastError(), 404);
    // A star is refused by the exact listing only; the same key is good for a pattern listing.
    EXPECT_EQ(DumpExact((Euc("書") + "*").c_str(), Path("out.txt")), -1);
    EXPECT_EQ(LastError(), 404);
    // 127 characters of two bytes make 254, so one star gives the longest key allowed (255) and
    // two stars reach the refused 256.
    std::string key(254, '\0');
    for (std::size_t i = 0; i < key.size(); i += 2) key.replace(i, 2, Euc("書"));
    EXPECT_EQ(Dump((key + "*").c_str(), Path("out.txt")), 0);
    EXPECT_EQ(Dump((key + "**").c_str(), Path("out.txt")), -1);
    EXPECT_EQ(LastError(), 404);
}

// A noun's article stands right after the plural that goes with it, else
// after all other items, a modifier's position after its items; each lists
// back to the same code.
TEST_F(Lister, TheArticleFollowsItsPluralAndThePositionEndsAModifier) {
    // The items as registered and as expected back; they differ where the lister moves the article
    // or the position.
    struct Case {
        const char* head;
        const char* given;
        const char* listed;
    };
    const std::vector<Case> cases = {
        {"猫;名詞;;", "(英品詞 noun)(複数形 U)(冠詞 THE)", "(英品詞 noun)(複数形 U)(冠詞 THE)"},
        {"猫;名詞;;", "(英品詞 noun)(冠詞 無)(複数形 U)", "(英品詞 noun)(複数形 U)(冠詞 無)"},
        {"猫;名詞;;", "(英品詞 noun)(冠詞 THE)(複数形 P)", "(英品詞 noun)(複数形 P)(冠詞 THE)"},
        {"猫;名詞;;", "(英品詞 noun)(冠詞 THE)(所有格 's)", "(英品詞 noun)(所有格 's)(冠詞 THE)"},
        {"猫;名詞;;", "(英品詞 noun)(冠詞 無)(複数形 ES)", "(英品詞 noun)(複数形 ES)(冠詞 無)"},
        {"猫;名詞;;", "(英品詞 noun)(複数形 U)", "(英品詞 noun)(複数形 U)"},
        {"静かだ;形容動詞;;", "(英品詞 adjective)(修飾 後置)(比較 M)",
         "(英品詞 adjective)(比較 M)(修飾 後置)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const std::string head = c.head;
        const std::string key = head.substr(0, head.find(';'));
        // The leading star asks for replacement, so nothing from the case before is carried into
        // this entry.
        ASSERT_EQ(Add("*" + head + "cat(" + c.given + ");"), 0);
        ASSERT_EQ(Dump(Euc(key).c_str(), Path("out.txt")), 0);
        const std::string text = read_all(Path("out.txt"));
        EXPECT_EQ(text, Euc(head + "\n\tcat(" + c.listed + ");\n"));
        // Registered as listed, it is the same stored line.
        const std::string stored = Stored(key);
        // Registering the listed form has to leave the stored code string as it was, even where
        // the items have changed places.
        ASSERT_EQ(Add("*" + head + "cat(" + c.listed + ");"), 0);
        EXPECT_EQ(Stored(key), stored);
    }
}

TEST_F(Lister, AnEmptyOutputNameListsToStandardOutput) {
    ASSERT_EQ(Add("猫;名詞;;cat((英品詞 noun));"), 0);
    ::testing::internal::CaptureStdout();
    // The result is kept and checked only after the capture has ended, so a failure message is not
    // caught in the captured text. The lister flushes std::cout before it returns, so the listing
    // is complete by then.
    const int result = DumpAll("");
    const std::string listed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(listed, Euc("猫;名詞;;\n\tcat((英品詞 noun));\n"));
}

TEST_F(Lister, TheHeaderIsCheckedBeforeTheDictionaryIsRead) {
    const std::string user = Path("user.jud");
    // Each damaged byte is put back before the next one is changed, so that every error code has a
    // single cause.
    PatchHeader(user, 255, 0);
    EXPECT_EQ(DumpAll(Path("out.txt")), 1);
    EXPECT_EQ(LastError(), 803);
    PatchHeader(user, 255, 0xFF);
    PatchHeader(user, 136, 0, 0x0F);
    EXPECT_EQ(DumpAll(Path("out.txt")), 1);
    EXPECT_EQ(LastError(), 802);
    PatchHeader(user, 136, 1, 0x0F);
    // The rule table of the dictionary's lexicon version is needed too.
    PatchHeader(user, 225, 0x7F);
    // Both a dictionary that does not open and a missing rule table give 212, so this check does
    // not tell which of the two refused the version.
    EXPECT_EQ(DumpAll(Path("out.txt")), 1);
    EXPECT_EQ(LastError(), 212);
    // The cut comes last because it cannot be undone here. Byte 225 needs no repair first, as it
    // lies beyond the 100 bytes kept.
    std::filesystem::resize_file(user, 100);
    EXPECT_EQ(DumpAll(Path("out.txt")), 1);
    EXPECT_EQ(LastError(), 213);
}

TEST_F(Lister, AnOutputNamingTheDictionaryIsRefused) {
    ASSERT_EQ(Add("猫;名詞;;cat((英品詞 noun));"), 0);
    // The whole file is compared, since a listing renamed over the dictionary would destroy it.
    const std::string before = read_all(Path("user.jud"));
    EXPECT_EQ(DumpAll(Path("user.jud")), 800);
    EXPECT_EQ(read_all(Path("user.jud")), before);
    // Here the temporary file already fails to open, because its folder is missing.
    EXPECT_EQ(DumpAll(Path("no/such/folder/out.txt")), 800);
}

// Generated entries of every class: registered, listed, deleted through the
// listing, registered again from it: the same dictionary.
TEST_F(Lister, RoundTripThroughTheListing) {
    // Each row gives 14 characters (0xA1 to 0xFC in steps of 7), so the 400 are reached in row
    // 0xCC, before the row limit.
    std::vector<std::string> kanji;
    for (int row = 0xB0; row <= 0xCF && kanji.size() < 400; ++row)
        for (int cell = 0xA1; cell <= 0xFE && kanji.size() < 400; cell += 7)
            kanji.push_back(std::string{static_cast<char>(row), static_cast<char>(cell)});
    // Each % stands for the word of the entry: entry 3 takes the fourth form and gets w3 with 現在分
    // KING. That form names no past form, so its listing adds KED and must still register as the
    // same entry.
    const std::vector<std::string> forms = {
        Euc(";名詞;;%((英品詞 noun)(複数形 ES))/%s((英品詞 noun)(冠詞 THE));"),
        Euc(";名詞;(登録 独立)(意味 人);%((英品詞 noun)(複数形 /%ren));"),
        Euc("く;動詞;(種類 五段)(意志性 有);%((英品詞 verb)(過過分 /%t/%n)(三単現 "
            "ES));kaku{[を]=obj}"),
        Euc("む;動詞;(種類 五段);%((英品詞 verb)(現在分 KING));"),
        Euc("い;形容詞;;%((英品詞 adjective)(比較 R))/%ly((英品詞 adverb));"),
        Euc(";形容動詞;;%((英品詞 adjective)(修飾 後置));"),
        Euc(";副詞;(種類 程度);%((英品詞 adverb)(修飾 文頭));"),
        Euc(";固有名詞;(種類 地名)(で前 in);%((英品詞 noun));"),
        Euc(";機能詞;(修飾型 名詞動詞);%((英品詞 function));"),
        Euc(";数量詞;;%((英品詞 quant)(複数形 /%s));"),
    };
    std::string batch;
    // Ten forms over 1000 entries give 100 of each. The heads are all different: entries 400 apart
    // share the first character, but the quotient in the second index moves their second one.
    for (int i = 0; i < 1000; ++i) {
        const std::string head =
            kanji[i % kanji.size()] + kanji[(i / kanji.size() + i * 7) % kanji.size()];
        std::string text = forms[i % forms.size()];
        const std::string word = "w" + std::to_string(i);
        // The loop ends because the word put in holds no % itself.
        for (std::size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, word);
        batch += head + text + "\n";
    }
    std::ofstream(Path("in.txt"), std::ios::binary) << batch;
    ASSERT_EQ(Batch(0, Path("in.txt")), 0);
    EXPECT_EQ(read_all(Path("log.txt")), "");
    // Taken by value, as the opened dictionary is gone at the end of the statement. These entries
    // are the measure for the second registration.
    const auto first = je::UserDictionary::Open(Path("user.jud")).Words();
    ASSERT_FALSE(first.empty());

    // One listing serves both the deletion and the new registration, so it must be readable text
    // for either mode.
    ASSERT_EQ(DumpAll(Path("listing.txt")), 0) << LastError();
    // Each listed entry becomes the replacement of itself: deleting the
    // listing empties the dictionary, registering it gives it back.
    ASSERT_EQ(Batch(1, Path("listing.txt")), 0);
    EXPECT_EQ(read_all(Path("log.txt")), "");
    EXPECT_TRUE(je::UserDictionary::Open(Path("user.jud")).Words().empty());
    ASSERT_EQ(Batch(0, Path("listing.txt")), 0);
    EXPECT_EQ(read_all(Path("log.txt")), "");
    const auto again = je::UserDictionary::Open(Path("user.jud")).Words();
    // Equal sizes together with the search below rule out entries that were lost or added on the
    // way.
    ASSERT_EQ(again.size(), first.size());
    // The entries are compared field by field and looked up by search, so their order in the file
    // does not matter.
    auto same = [](const je::TranslationDictionaryWord& a, const je::TranslationDictionaryWord& b) {
        return a.key == b.key && a.sourcePos == b.sourcePos && a.label == b.label &&
               a.level == b.level && a.formFlags == b.formFlags && a.codedWord == b.codedWord &&
               a.targetWords == b.targetWords && a.ruleFields == b.ruleFields &&
               a.propertyBits == b.propertyBits;
    };
    for (const auto& word : first) {
        const bool found =
            std::any_of(again.begin(), again.end(), [&](const auto& w) { return same(w, word); });
        EXPECT_TRUE(found) << word.key << " " << word.targetWords;
        // One missing entry is enough; going on could print up to a thousand similar failures.
        if (!found) break;
    }
}

TEST(WalkKey, HiraganaEndingsWidenTheWalk) {
    struct Case {
        const char* key;
        const char* walk;
    };
    // 書く loses one kana and 食べる two. かく* first gives up its star, then く, and gets one star back.
    // 東京 has no kana ending and no star, so it stays an exact key.
    for (const Case c : {Case{"書く", "書*"}, Case{"食べる", "食*"}, Case{"かく*", "か*"},
                         Case{"書*", "書*"}, Case{"*", "*"}, Case{"東京", "東京"}}) {
        std::string walk;
        ASSERT_TRUE(je::listdic::normalize_walk_key(Euc(c.key), walk)) << c.key;
        EXPECT_EQ(walk, Euc(c.walk)) << c.key;
    }
    std::string walk;
    // A single-byte letter cannot be part of a key, so the function refuses it and the dump
    // reports 404.
    EXPECT_FALSE(je::listdic::normalize_walk_key("ab", walk));
}

}  // namespace
