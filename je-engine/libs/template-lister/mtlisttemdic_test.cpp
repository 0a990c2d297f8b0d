// The lister library loaded by name, as the interface layer loads it.
#include "je-engine/libs/template-lister/mtlisttemdic.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "je-engine/auxdic/record_count.h"
#include "je-engine/auxdic/template_records.h"
#include "je-engine/base/engine_test_support.h"
#include "platform/win32/codepage.h"

namespace {

using je::testing::EngineHome;
using je::testing::set_registry_text;

// Code page 20932 is EUC-JP. Strict makes a literal that cannot be converted an error instead of
// altering the test data.
std::string Euc(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}
std::string Utf8(std::string_view euc) { return Utf16ToUtf8(MultiByteToWide(20932, euc)); }

// Builds the bytes of a dictionary file. The five fields of a record are joined without separators
// and ends keeps where the first four stop; the fifth runs to the end of the text. For pen, n, two
// empty fields and ペン, ends is 3, 4, 4, 4 and the text is 8 bytes long.
std::string File(std::initializer_list<std::array<const char*, 5>> records) {
    std::string bytes;
    for (const auto& fields : records) {
        je::TemplateRecord r;
        for (int i = 0; i < 5; ++i) {
            r.text += Euc(fields[i]);
            // The offsets are single bytes, so the first four fields together must stay within 255
            // bytes of EUC-JP.
            if (i < 4) r.ends[i] = static_cast<std::uint8_t>(r.text.size());
        }
        je::AppendTemplateRecord(bytes, r);
    }
    je::AppendRecordCount(bytes, records.size());
    return bytes;
}

class Lister : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static, so the library is loaded once for the whole run and not closed; its engine state
        // carries over from one test to the next.
        static void* const library = dlopen(ZT_TEMPLATE_LISTER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        dump_ = reinterpret_cast<decltype(dump_)>(dlsym(library, "mtlisttemdic_dump"));
        lastError_ = reinterpret_cast<int (*)()>(dlsym(library, "mtlisttemdic_get_last_error"));
        id_ = reinterpret_cast<int (*)()>(dlsym(library, "mtlisttemdic_get_dll_id"));
        ASSERT_TRUE(dump_ && lastError_ && id_);
        // The lister appends \JE or \EJ to the settings key, so both directions need a JEPATH of
        // their own.
        for (const char* direction : {"JE", "EJ"})
            ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER,
                                          std::string("Software\\Test\\") + direction, "JEPATH",
                                          Folder(direction)));
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a listing reads it.
        std::ofstream(Folder("JE") + "/user.tem", std::ios::binary)
            << File({{"食べ", "下る", "eat", "", "eat\tvVSIE"}});
        std::ofstream(Folder("EJ") + "/user.tem", std::ios::binary)
            << File({{"pen", "n", "", "", "ペン*本"}});
        std::ofstream(Folder("EJ") + "/user.pri", std::ios::binary)
            << File({{"pen", "nc", "", "", "ペン"}});
    }
    std::string Folder(const char* direction) { return home_.Dir(direction); }
    int Dump(int direction, int kind, const char* name, std::int16_t codeMode = 0,
             const char* key = "Software\\Test") {
        const jemt_param_block block{0, key, nullptr, codeMode, 0, 0};
        return dump_(&block, direction, kind, name, output_.c_str());
    }
    // Decodes EUC-JP, so it fits listings made with code mode 0.
    std::string Output() { return Utf8(je::testing::read_all(output_)); }

    // Must stay ahead of runtime_ and output_: members are initialised in the order they are
    // declared, and both of these use home_.
    EngineHome home_;
    je::testing::ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    std::string output_ = (home_.Path() / "listing.txt").string();
    int (*dump_)(const jemt_param_block*, int, int, const char*, const char*) = nullptr;
    int (*lastError_)() = nullptr;
    int (*id_)() = nullptr;
};

TEST_F(Lister, ListsBothDirectionsAndKinds) {
    EXPECT_EQ(id_(), 5);
    struct Case {
        int direction, kind;
        const char* listing;
    };
    // Kind 7 must list exactly as kind 1 does. In the template listing "ペン*本" is split into the
    // word and its counter 本, while the priority listing of pen stays on a single line.
    const Case cases[] = {
        {1, 1,
         "食べる;動詞;(種類 一段);\n\teat((英品詞 verb)(発音 V)(三単現 S)(現在分 ING)(過過分 "
         "ED))\n"},
        {1, 7,
         "食べる;動詞;(種類 一段);\n\teat((英品詞 verb)(発音 V)(三単現 S)(現在分 ING)(過過分 "
         "ED))\n"},
        {0, 1, "pen;n;;\n\tペン((助数詞 本));\n"},
        {0, 2, "pen;n;;ペン();\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction * 10 + c.kind);
        EXPECT_EQ(Dump(c.direction, c.kind, "user"), 0);
        EXPECT_EQ(lastError_(), 0);
        EXPECT_EQ(Output(), c.listing);
    }
    // Code mode 1 changes two things at once: the text is Shift-JIS, and lines end in CR LF rather
    // than LF.
    EXPECT_EQ(Dump(0, 2, "user", 1), 0);
    EXPECT_EQ(Utf16ToUtf8(MultiByteToWide(932, je::testing::read_all(output_))),
              "pen;n;;ペン();\r\n");
}

TEST_F(Lister, Failures) {
    struct Case {
        const char* name;
        std::function<int()> call;
        int result, error;
        bool output;  // whether the output file is made
    };
    // Failures found before the listing starts return 1 and leave their code to the last-error
    // call; those of the listing return the code itself. With a missing dictionary the output file
    // is nevertheless made, which the last column records.
    const Case cases[] = {
        {"code mode", [&] { return Dump(1, 1, "user", 2); }, 1, 200, false},
        {"empty key", [&] { return Dump(1, 1, "user", 0, ""); }, 1, 201, false},
        {"no user folder", [&] { return Dump(1, 1, "user", 0, "Software\\None"); }, 1, 201, false},
        {"name outside the folder", [&] { return Dump(1, 1, "../user"); }, 1, 700, false},
        {"priority of Japanese to English", [&] { return Dump(1, 2, "user"); }, 100, 100, false},
        {"missing dictionary", [&] { return Dump(1, 1, "other"); }, 230, 230, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the case before would make the existence check below meaningless.
        std::filesystem::remove(output_);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(lastError_(), c.error);
        EXPECT_EQ(std::filesystem::exists(output_), c.output);
    }
    // Calls the library directly, because the fixture's Dump has no parameter for the output path.
    // An output that cannot be created has its own code, 800.
    const jemt_param_block block{0, "Software\\Test", nullptr, 0, 0, 0};
    EXPECT_EQ(dump_(&block, 1, 1, "user", "/nonexistent/listing.txt"), 800);
}

}  // namespace
