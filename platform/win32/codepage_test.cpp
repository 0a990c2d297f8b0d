/*
 * Checks the Win32-style code page conversions against glibc's iconv and against byte sequences
 * written out by hand. A shared corpus of JIS characters, built once through the iconv library,
 * feeds the bulk comparisons, the size query over long text and the threading test. The conversion
 * wrappers ask for a size first, then convert into a buffer of exactly that size, and record a
 * test failure if the two calls disagree. The remaining tests cover error codes, malformed input,
 * escape sequences, stepping through strings and the environment variable that selects the ANSI
 * code page. That variable is shared by the whole process, so tests set it through a guard object
 * that puts the old value back.
 */
#include "platform/win32/codepage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the child
// process gets this process's environment.
extern char** environ;

namespace {

// Converts with iconv(3) directly; nullopt when the text does not convert.
std::optional<std::string> IconvBytes(const char* from, const char* to, std::string_view input) {
    // iconv_open takes the target encoding first, the reverse of this function's own parameter
    // order.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Four output bytes for each input byte, plus 16, leaves ample room for the conversions made
    // here: a two-byte EUC-JP pair gets 24 bytes. Running out of room would come back as nullopt,
    // just like text that does not convert.
    std::string output(input.size() * 4 + 16, '\0');
    // iconv wants a pointer to non-const input, although it only moves the pointer and does not
    // write to the text.
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    // One call is enough because the encodings passed in (EUC-JP, UTF-8 and UTF-16LE) carry no
    // shift state that would have to be closed. A successful result counts irreversible
    // conversions, so only -1 means failure.
    const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1)) return std::nullopt;
    // outLeft is the part of the buffer not written, so subtracting it leaves the converted
    // length.
    output.resize(output.size() - outLeft);
    return output;
}

// Joins the bytes low half first: 42 30 becomes U+3042. The casts to unsigned char keep a byte of
// 0x80 or more from being sign-extended into the other half. An odd byte at the end is dropped by
// the division.
std::u16string FromUtf16Le(const std::string& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return text;
}

// Every character of JIS X 0208 as glibc's EUC-JP table knows it, in UTF-8 and UTF-16.
struct JisCorpus {
    std::string utf8;
    std::u16string utf16;
};

// The static local is built on the first call and later calls return the same object. The tests
// only read it, so threads can share the reference.
const JisCorpus& SharedJisCorpus() {
    static const JisCorpus corpus = [] {
        JisCorpus c;
        // Both bytes run over 94 values, giving 8836 pairs. Pairs that EUC-JP does not assign come
        // back as nullopt and are skipped, which leaves the 6879 characters a test below counts.
        for (int row = 0xA1; row <= 0xFE; ++row) {
            for (int cell = 0xA1; cell <= 0xFE; ++cell) {
                const char pair[2] = {static_cast<char>(row), static_cast<char>(cell)};
                if (auto utf8 = IconvBytes("EUC-JP", "UTF-8", {pair, 2})) c.utf8 += *utf8;
            }
        }
        // The UTF-16 form is derived from the finished UTF-8 form, so both hold the same
        // characters in the same order.
        c.utf16 = FromUtf16Le(*IconvBytes("UTF-8", "UTF-16LE", c.utf8));
        return c;
    }();
    return corpus;
}

// A directory of the test's own, removed afterwards.
class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the pattern holds the real directory name
        // only after the call. That is why path_ is set last.
        std::string pattern = (std::filesystem::temp_directory_path() / "codepage.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Runs /usr/bin/iconv on the input with an argument vector; nullopt when it fails.
std::optional<std::string> IconvCommand(const std::string& from, const std::string& to,
                                        const std::string& input) {
    // Declared first so that it is destroyed last: the input file must exist until the child has
    // been waited for.
    TempDir dir;
    const std::string inputPath = (dir.Path() / "input").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child opens it. Passing the input as a file also means that only one pipe
    // has to be served, so parent and child cannot block each other on two full ones.
    std::ofstream(inputPath, std::ios::binary) << input;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added. The write end must be
    // duplicated onto standard output before the original descriptor is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"iconv", "-f", from, "-t", to, inputPath};
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not change or go away before the
    // spawn. The list ends with a null pointer, as exec-style calls require.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    const int spawned =
        posix_spawn(&pid, "/usr/bin/iconv", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own copy of the write end before reading. While a copy is open,
    // read would wait for more data instead of reporting the end.
    close(pipeFds[1]);
    std::string output;
    char buffer[65536];
    // Drains the pipe before waiting for the child. Waiting first could hang, since a child with
    // more output than the pipe holds blocks until someone reads. After a failed spawn the loop
    // body does not run.
    for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    // pid is set only by a successful spawn, so this return has to come before waitpid.
    if (spawned != 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    // Output that was already read is discarded if the command was killed or exited with an error.
    // iconv exits with an error when a character has no form in the target, and the SHIFT_JIS
    // check below relies on that.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

// Converts in two calls, a size query and then the conversion, and expects both to return the same
// count. The text must not be empty, since a zero length is an error for the API. On failure the
// test is marked as failed and an empty string comes back, so the caller carries on.
std::string encode(UINT cp, std::u16string_view text, DWORD flags = 0, LPCSTR defaultChar = nullptr,
                   BOOL* used = nullptr) {
    const int n = WideCharToMultiByte(cp, flags, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, defaultChar, used);
    EXPECT_GT(n, 0) << "code page " << cp << ", error " << GetLastError();
    // A negative count cast to size_t would become a huge length, so it is clamped to zero first.
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(cp, flags, text.data(), static_cast<int>(text.size()),
                                      out.data(), n, defaultChar, used),
                  n);
    }
    return out;
}

// The counterpart of encode, with the same two calls and the same rule against empty input. A size
// query that fails, for instance on malformed bytes under MB_ERR_INVALID_CHARS, is recorded as a
// test failure, so tests that expect an error call the API directly.
std::u16string decode(UINT cp, std::string_view bytes, DWORD flags = 0) {
    const int n =
        MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    EXPECT_GT(n, 0) << "code page " << cp << ", error " << GetLastError();
    std::u16string out(static_cast<size_t>(std::max(n, 0)), u'\0');
    if (n > 0) {
        EXPECT_EQ(MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()),
                                      out.data(), n),
                  n);
    }
    return out;
}

// Sets or clears an environment variable for one test, restoring it afterwards.
class ScopedEnv {
  public:
    // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
    // literals. A null value means the variable is to be unset, which differs from setting it to
    // an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty old_ means the variable did not exist, so it is removed again rather than left as
    // an empty string.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// Compares whole encoded texts with the output of a separate iconv process, one code page at a
// time. 20932 and 51932 are both held against EUC-JP, because they encode this corpus alike even
// though they decode some codes differently.
TEST(CodePageCorpus, JisX0208EncodesLikeTheIconvCommand) {
    const JisCorpus& corpus = SharedJisCorpus();
    ASSERT_EQ(corpus.utf16.size(), 6879u);  // the whole of JIS X 0208
    struct Case {
        UINT codePage;
        const char* iconvName;
    };
    for (const Case c : {Case{932, "CP932"}, Case{20932, "EUC-JP"}, Case{51932, "EUC-JP"},
                         Case{50220, "ISO-2022-JP"}}) {
        SCOPED_TRACE(c.codePage);
        const auto expected = IconvCommand("UTF-8", c.iconvName, corpus.utf8);
        ASSERT_TRUE(expected.has_value());
        // Starts as TRUE so that the check for FALSE passes only if the conversion wrote to it.
        BOOL used = TRUE;
        const std::string ours = encode(c.codePage, corpus.utf16, 0, nullptr, &used);
        EXPECT_FALSE(used);
        // Compared as a bool so that a failure prints the offset of the first difference instead
        // of two texts of many kilobytes.
        EXPECT_TRUE(ours == *expected)
            << "first difference at byte "
            << std::mismatch(ours.begin(), ours.end(), expected->begin(), expected->end()).first -
                   ours.begin();
        // The bytes decode to text that encodes to the same bytes again.
        EXPECT_EQ(encode(c.codePage, decode(c.codePage, ours, MB_ERR_INVALID_CHARS)), ours);
    }
    // Only 20932 is expected to give back the original characters. The Microsoft tables turn some
    // into others, as 932 does when it reads 81 60 as U+FF5E whether U+301C or U+FF5E was encoded.
    EXPECT_EQ(decode(20932, *IconvCommand("UTF-8", "EUC-JP", corpus.utf8)), corpus.utf16);
}

// Checks the arithmetic on all 94 by 94 pairs, including those with no character assigned, since
// no table is involved. One such pair is 日, which is 46 7C in JIS and 93 FA in Shift-JIS.
TEST(CodePageHelpers, ShiftJisArithmeticInvertsOnEveryJisCode) {
    for (BYTE row = 0x21; row <= 0x7E; ++row) {
        for (BYTE cell = 0x21; cell <= 0x7E; ++cell) {
            const auto sjis = JisToShiftJis(row, cell);
            const JisCode jis = ShiftJisToJis(sjis[0], sjis[1]);
            ASSERT_TRUE(jis.inJisRows && jis.row == row && jis.cell == cell)
                << int{row} << " " << int{cell};
        }
    }
    // Computed for any pair: a trail byte of 0x7F reads as 0x80; a lead byte
    // of a user-defined row gives no JIS row.
    EXPECT_EQ(ShiftJisToJis(0x88, 0x7F).cell, ShiftJisToJis(0x88, 0x80).cell);
    EXPECT_TRUE(ShiftJisToJis(0x88, 0x7F).inJisRows);
    EXPECT_FALSE(ShiftJisToJis(0xF0, 0x40).inJisRows);
}

TEST(CodePageCorpus, Utf8AndUtf16FormsMatchTheIconvCommand) {
    const JisCorpus& corpus = SharedJisCorpus();
    // Adds what the corpus lacks: a surrogate pair, an ASCII letter and a Latin-1 letter. The \U
    // escape takes exactly eight digits, so the A after it is a letter of its own.
    const std::u16string text = corpus.utf16 + u"\U0001F600A\u00E9";
    const std::string utf8 = Utf16ToUtf8(text);
    // 1200 is little-endian and 1201 big-endian. The byte order is named in the iconv encodings as
    // well, so neither side adds a byte order mark.
    EXPECT_EQ(*IconvCommand("UTF-16LE", "UTF-8", encode(1200, text)), utf8);
    EXPECT_EQ(encode(1201, text), *IconvCommand("UTF-8", "UTF-16BE", utf8));
    EXPECT_EQ(Utf8ToUtf16(utf8), text);
    EXPECT_EQ(decode(1201, encode(1201, text)), text);
}

// Well-formed UTF-8 takes a path of its own: it must agree with iconv on every
// kind of code point, across its internal chunks, and in the size-only call.
TEST(CodePageUtf8, WellFormedTextMatchesIconvDirectly) {
    // The values sit on both sides of each change in UTF-8 length (7F and 80, 7FF and 800, FFFF
    // and 10000), around the surrogate range, and at the last code point.
    const char32_t edges[] = {0x01,   0x7F,   0x80,    0x7FF,   0x800,   0xD7FF,   0xE000,
                              0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0xFFFFF, 0x10FFFF, 0x3042};
    // The fixed seed yields the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        // Each tenth round can reach 699 characters, to get past internal chunks; the others stay
        // below 20. A length of zero is possible and is handled further down.
        const int length = static_cast<int>(random() % (round % 10 == 0 ? 700 : 20));
        for (int i = 0; i < length; ++i) {
            char32_t code = edges[random() % std::size(edges)];
            // About a third of the characters become printable ASCII, 0x20 to 0x7E, so that
            // one-byte runs mix with longer sequences.
            if (random() % 3 == 0) code = 0x20 + random() % 0x5F;
            if (code >= 0x10000) {
                // Splits the code point into a surrogate pair. For U+1F600 the offset is F600: its
                // upper bits, 3D, give D83D and its lower ten, 200, give DE00.
                text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                text += static_cast<char16_t>(code);
            }
        }
        SCOPED_TRACE(round);
        const std::string utf16le(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        // Uses the library call rather than the command, which would start a process in each of
        // the 300 rounds.
        const std::optional<std::string> utf8 = IconvBytes("UTF-16LE", "UTF-8", utf16le);
        ASSERT_TRUE(utf8.has_value());
        EXPECT_EQ(Utf16ToUtf8(text, InvalidText::Strict), *utf8);
        EXPECT_EQ(Utf8ToUtf16(*utf8, InvalidText::Strict), text);
        // The units with where each begins: every unit's piece of the bytes
        // is its character's UTF-8, both units of a pair their sequence's.
        std::u16string decoded = u"room kept";
        // Both outputs start out with unrelated contents, so the checks below also show that the
        // call replaces them instead of appending.
        std::vector<std::uint32_t> starts(3, 7);
        ASSERT_TRUE(Utf8ToUtf16Units(*utf8, decoded, starts));
        EXPECT_EQ(decoded, text);
        // There is one entry more than there are units: the last holds the total byte count. For あ
        // followed by 😀 the starts are 0, 3, 3, 7.
        ASSERT_EQ(starts.size(), text.size() + 1);
        EXPECT_EQ(starts.back(), utf8->size());
        for (size_t i = 0; i < text.size(); ++i) {
            const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF;
            // A high surrogate is taken together with the low one after it, because neither half
            // has a UTF-8 form of its own.
            const size_t end = pair ? i + 2 : i + 1;
            const size_t next = end < text.size() ? starts[end] : utf8->size();
            EXPECT_EQ(utf8->substr(starts[i], next - starts[i]),
                      Utf16ToUtf8(text.substr(i, end - i)));
            if (pair) {
                EXPECT_EQ(starts[i + 1], starts[i]);
            }
            // Together with the loop's own increment this moves to the next character, skipping
            // the low half of a pair.
            i = end - 1;
        }
        // The API rejects a length of zero, so empty texts are tested only through the helper
        // functions above.
        if (text.empty()) continue;
        const int units = static_cast<int>(text.size());
        const int bytes = static_cast<int>(utf8->size());
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8->data(), bytes, nullptr, 0), units);
        EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr),
                  bytes);
        if (units < 2) continue;  // a zero-sized buffer asks for the size
        // One unit too few must fail as a whole with a return of 0, not give a shortened count.
        std::u16string small(static_cast<size_t>(units - 1), u'\0');
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8->data(), bytes, small.data(), units - 1), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    }
}

// Where Microsoft's table differs from plain Shift-JIS.
TEST(CodePage932, UsesMicrosoftMappings) {
    // The character must encode to these bytes, and the bytes must decode to decodesTo. Several
    // byte pairs appear twice: U+FF5E and U+301C both become 81 60, but only U+FF5E comes back, so
    // only that one is exact.
    struct Case {
        char16_t character;
        const char* bytes;
        char16_t decodesTo;
        bool exact;  // survives WC_NO_BEST_FIT_CHARS
    };
    const Case cases[] = {
        {u'\u2015', "\x81\x5C", u'\u2015', true}, {u'\u2014', "\x81\x5C", u'\u2015', false},
        {u'\uFF5E', "\x81\x60", u'\uFF5E', true}, {u'\u301C', "\x81\x60", u'\uFF5E', false},
        {u'\u2225', "\x81\x61", u'\u2225', true}, {u'\u2016', "\x81\x61", u'\u2225', false},
        {u'\uFF0D', "\x81\x7C", u'\uFF0D', true}, {u'\u2212', "\x81\x7C", u'\uFF0D', false},
        {u'\uFFE0', "\x81\x91", u'\uFFE0', true}, {u'\u00A2', "\x81\x91", u'\uFFE0', false},
        {u'\uFFE2', "\x81\xCA", u'\uFFE2', true}, {u'\u2170', "\xFA\x40", u'\u2170', true},
        {u'\u00A5', "\x5C", u'\u005C', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.character));
        const std::u16string text(1, c.character);
        EXPECT_EQ(encode(932, text), c.bytes);
        EXPECT_EQ(decode(932, c.bytes), std::u16string(1, c.decodesTo));
        BOOL used = FALSE;
        // With best fit switched off, an inexact mapping counts as unmappable: it yields the
        // default character and sets the flag.
        EXPECT_EQ(encode(932, text, WC_NO_BEST_FIT_CHARS, nullptr, &used), c.exact ? c.bytes : "?");
        EXPECT_EQ(used, c.exact ? FALSE : TRUE);
    }
    // Inside longer text, and across the chunks exact conversion works in.
    EXPECT_EQ(encode(932, u"日\u301C本", WC_NO_BEST_FIT_CHARS), "\x93\xFA?\x96\x7B");
    // The 255 leading characters put the halves of the emoji at units 255 and 256, on either side
    // of a multiple of 256. Each half still has to give one question mark, with the following い
    // intact.
    std::string expected;
    for (int i = 0; i < 255; ++i) expected += "\x82\xA0";
    expected += "??\x82\xA2";
    EXPECT_EQ(encode(932, std::u16string(255, u'あ') + u"😀い", WC_NO_BEST_FIT_CHARS), expected);
    // Microsoft's EUC-JP decodes like 932; the JIS table does not.
    EXPECT_EQ(decode(51932, "\xA1\xC1"), u"\uFF5E");
    EXPECT_EQ(decode(20932, "\xA1\xC1"), u"\u301C");
    // Plain Shift-JIS would not have these at all.
    EXPECT_FALSE(IconvCommand("UTF-8", "SHIFT_JIS", "\uFF5E").has_value());
}

TEST(CodePageConversion, RoundTripsMixedText) {
    // Mixes control characters, ASCII, kanji and half-width katakana, so a stateful encoding has
    // to switch character sets several times. The wave is U+FF5E, the form that the Microsoft
    // tables give back.
    const std::u16string text = u"Tab\tABC 日本語テキスト、ｶﾀｶﾅ ～ end\r\n";
    for (UINT cp : {932u, 20932u, 51932u, 50221u, 50222u, 65001u, 1200u, 1201u}) {
        SCOPED_TRACE(cp);
        EXPECT_EQ(decode(cp, encode(cp, text), MB_ERR_INVALID_CHARS), text);
        EXPECT_EQ(MultiByteToWide(cp, WideToMultiByte(cp, text, InvalidText::Strict),
                                  InvalidText::Strict),
                  text);
    }
    // 50220 has no half-width katakana: they become full-width.
    EXPECT_EQ(decode(50220, encode(50220, u"ｶﾀｶﾅ")), u"カタカナ");
    EXPECT_EQ(decode(1252, encode(1252, u"Café €5 \u0081")), u"Café €5 \u0081");
    // A leading byte order mark is kept as U+FEFF, not stripped. The literal is split because a
    // hex escape would otherwise take the A as another digit.
    EXPECT_EQ(decode(65001,
                     "\xEF\xBB\xBF"
                     "A"),
              u"\uFEFFA");
    // The explicit length of 4 is needed because the text contains a zero byte, at which a plain
    // literal would end.
    EXPECT_EQ(decode(1200, std::string("\xFF\xFE"
                                       "A\0",
                                       4)),
              u"\uFEFFA");
}

TEST(CodePageConversion, DefaultCharacterAndUsedFlag) {
    struct Case {
        UINT codePage;
        std::u16string text;
        const char* defaultChar;
        std::string expected;
        BOOL used;
    };
    // The flag must be set once a character is replaced, and a surrogate pair counts as two
    // replacements. For 50220 the default character is given in Shift-JIS but written in JIS: 81
    // 48 comes out as 21 29 between escape sequences.
    const Case cases[] = {
        {932, u"a€b", nullptr, "a?b", TRUE},
        {932, u"a€b", "*", "a*b", TRUE},
        {932, u"a€b",
         "\x81\x48"
         "x",
         "a\x81\x48"
         "b",
         TRUE},  // one DBCS character
        {932, u"😀", nullptr, "??", TRUE},
        {932,
         u"a\xD800"
         "b",
         nullptr, "a?b", TRUE},
        {932, u"日本", nullptr, "\x93\xFA\x96\x7B", FALSE},
        {1252, u"日", nullptr, "?", TRUE},
        {1252, u"\u0081\u00FF", nullptr, "\x81\xFF", FALSE},
        {20932, u"€", "*", "*", TRUE},
        {50220, u"\uE000あ", nullptr, "?\x1B$B\x24\x22\x1B(B", TRUE},
        {50220, u"\uE000", "\x81\x48", "\x1B$B\x21\x29\x1B(B", TRUE},  // a full-width '?'
        {50220, u"\uE000", "*", "*", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        // Neither TRUE nor FALSE, so the check fails if the call leaves the flag alone.
        BOOL used = 2;
        EXPECT_EQ(encode(c.codePage, c.text, 0, c.defaultChar, &used), c.expected);
        EXPECT_EQ(used, c.used);
    }
    // A UTF form has no default character.
    BOOL used;
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Each of the two pointers is refused on its own: the flag pointer above, the default
    // character here.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, "?", nullptr), 0);
}

// A length of -1 means the text ends at its NUL, which is then converted and counted. a日本
// therefore takes 4 units when decoded and 1 + 2 + 2 + 1 = 6 bytes in 932.
TEST(CodePageConversion, SizesBuffersAndTerminators) {
    const char* sjis = "a\x93\xFA\x96\x7B";                           // "a日本"
    EXPECT_EQ(MultiByteToWideChar(932, 0, sjis, -1, nullptr, 0), 4);  // with the NUL
    WCHAR wide[4];
    ASSERT_EQ(MultiByteToWideChar(932, 0, sjis, -1, wide, 4), 4);
    EXPECT_EQ(std::u16string(wide), u"a日本");
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(932, 0, sjis, -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(932, 0, sjis, 3, wide, 4), 2);  // no NUL when counted

    EXPECT_EQ(WideCharToMultiByte(932, 0, u"a日本", -1, nullptr, 0, nullptr, nullptr), 6);
    char narrow[6];
    ASSERT_EQ(WideCharToMultiByte(932, 0, u"a日本", -1, narrow, 6, nullptr, nullptr), 6);
    EXPECT_STREQ(narrow, sjis);
    // The sizes stop after the first letter, in the middle of 日, and just short of the NUL. None
    // may return a partial count.
    for (int size : {1, 2, 5}) {
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(932, 0, u"a日本", -1, narrow, size, nullptr, nullptr), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    }
    // 50220 counts its closing escape sequence.
    EXPECT_EQ(WideCharToMultiByte(50220, 0, u"日", 1, nullptr, 0, nullptr, nullptr), 8);
    // The eight bytes are three for the escape into kanji, two for 日 and three for the return to
    // ASCII. With seven the kanji itself would fit, but the closing escape would not, so the call
    // has to fail.
    char jis[8];
    EXPECT_EQ(WideCharToMultiByte(50220, 0, u"日", 1, jis, 7, nullptr, nullptr), 0);
    // A size query over long text agrees with the conversion.
    const std::u16string& text = SharedJisCorpus().utf16;
    // In 932 each corpus character takes two bytes, so the expected size is simply double the
    // number of units.
    EXPECT_EQ(
        static_cast<size_t>(WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()),
                                                nullptr, 0, nullptr, nullptr)),
        text.size() * 2);
}

TEST(CodePageConversion, RejectsBadArgumentsAndFlags) {
    // Static, so that the lambdas below can use the buffers without capturing them. A lambda with
    // a capture would not convert to the plain function pointer in Case.
    static WCHAR wide[8];
    static char narrow[8];
    struct Case {
        int (*call)();
        DWORD error;
    };
    // Each case spoils one argument of an otherwise valid call, so the error code can be put down
    // to that argument.
    const Case cases[] = {
        {[] { return MultiByteToWideChar(932, 0, nullptr, 1, wide, 8); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(932, 0, "a", 0, wide, 8); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(932, 0, "a", -2, wide, 8); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(932, 0, "a", 1, nullptr, 8); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(932, 0, "a", 1, wide, -1); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(4242, 0, "a", 1, wide, 8); }, ERROR_INVALID_PARAMETER},
        {[] { return MultiByteToWideChar(932, MB_COMPOSITE, "a", 1, wide, 8); },
         ERROR_INVALID_FLAGS},
        {[] { return WideCharToMultiByte(932, 0, nullptr, 1, narrow, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {[] { return WideCharToMultiByte(932, 0, u"a", 0, narrow, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {[] { return WideCharToMultiByte(932, 0, u"a", 1, nullptr, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {[] { return WideCharToMultiByte(4242, 0, u"a", 1, narrow, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {[] { return WideCharToMultiByte(932, 0x8000, u"a", 1, narrow, 8, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Cleared before each call, so an error left over from the previous case cannot satisfy
        // the check.
        SetLastError(0);
        EXPECT_EQ(cases[i].call(), 0);
        EXPECT_EQ(GetLastError(), cases[i].error);
    }
    // The flags callers pass routinely are accepted.
    EXPECT_EQ(MultiByteToWideChar(932, MB_PRECOMPOSED, "a", 1, wide, 8), 1);
    EXPECT_EQ(WideCharToMultiByte(932, WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS, u"a", 1, narrow, 8,
                                  nullptr, nullptr),
              1);
}

TEST(CodePageConversion, MalformedInput) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::u16string replaced;
    };
    // The Japanese code pages replace with U+30FB and the Unicode forms with U+FFFD. In the UTF-8
    // cases each byte of a bad sequence gets its own replacement: E3 81 before an A gives two. A
    // bad trail byte is not swallowed: 81 20 becomes one replacement followed by the space.
    const Case cases[] = {
        {932,
         "\x85\x40"
         "a",
         u"\u30FB"
         "a"},                          // unassigned pair: one default character
        {932, "a\x82", u"a\u30FB"},     // lead byte cut off at the end
        {932, "\x81\x20", u"\u30FB "},  // lead byte with a bad trail
        {20932,
         "\xA9\xA1"
         "a",
         u"\u30FB"
         "a"},
        {65001, "a\xC3", u"a\uFFFD"},
        {65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {65001, "\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {65001, "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong in three bytes
        {65001, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {65001,
         "\xE3\x81"
         "A",
         u"\uFFFD\uFFFD"
         "A"},  // cut short
        {1200, std::string("a\0b", 3), u"a\uFFFD"},
        {50220, "\x1B$Bx", u"\u30FB"},   // a kanji cut in half
        {50220, "\x1B$Z", u"\u30FB$Z"},  // unknown escape sequence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(decode(c.codePage, c.bytes), c.replaced);
        if (c.codePage == CP_UTF8) {
            // Left to the converter, which knows how each is replaced.
            std::u16string units;
            std::vector<std::uint32_t> starts;
            // The valid prefix makes the function meet the error after it has already accepted
            // some input.
            EXPECT_FALSE(Utf8ToUtf16Units("ok " + c.bytes, units, starts));
        }
        SetLastError(0);
        // The strict flag has to report the error even in a size query, where nothing is written.
        EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      static_cast<int>(c.bytes.size()), nullptr, 0),
                  0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    }
    // Lone surrogates: replaced in UTF-8, refused with WC_ERR_INVALID_CHARS.
    EXPECT_EQ(encode(CP_UTF8, u"a\xDC00"), "a\xEF\xBF\xBD");
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xDC00", 2, nullptr, 0, nullptr,
                                  nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePageIso2022Jp, EscapeSequences) {
    struct Case {
        UINT codePage;
        std::u16string text;
        std::string bytes;
        std::u16string decoded;
    };
    // ESC $ B switches to kanji and ESC ( B back to ASCII, so あ is 24 22 between the two. For
    // half-width katakana 50221 uses ESC ( I, while 50222 shifts out with 0E and returns with 0F
    // before the kanji escape. The decoded column differs from the text where the encoding cannot
    // keep the character.
    const Case cases[] = {
        {50220, u"aあb", "a\x1B$B\x24\x22\x1B(Bb", u"aあb"},
        {50220, u"日本", "\x1B$B\x46\x7C\x4B\x5C\x1B(B", u"日本"},  // ends in ASCII
        {50220, u"ｱ", "\x1B$B\x25\x22\x1B(B", u"ア"},  // no half-width katakana in 50220
        {50221, u"ｱ日a", "\x1B(I\x31\x1B$B\x46\x7C\x1B(Ba", u"ｱ日a"},
        {50222, u"ｱｲ日", "\x0E\x31\x32\x0F\x1B$B\x46\x7C\x1B(B", u"ｱｲ日"},
        {50220, u"〜", "\x1B$B\x21\x41\x1B(B", u"～"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(encode(c.codePage, c.text), c.bytes);
        EXPECT_EQ(decode(c.codePage, c.bytes), c.decoded);
    }
    // The terminating NUL comes after the return to ASCII.
    EXPECT_EQ(WideCharToMultiByte(50220, 0, u"あ", -1, nullptr, 0, nullptr, nullptr), 9);
    // Older designations and JIS-Roman decode too; escapes never leak into the text.
    EXPECT_EQ(decode(50221, "\x1B$@\x46\x7C\x1B(Jx\x1B(I\x31\x1B(By"), u"日xｱy");
    // Each call starts in ASCII, whatever the previous one left.
    EXPECT_EQ(decode(50220, "\x1B$B\x46\x7C"), u"日");
    // Without the leading escape the same two bytes are plain ASCII letters, so this fails if the
    // kanji mode of the call before is remembered.
    EXPECT_EQ(decode(50220, "\x46\x7C"), u"F|");
}

TEST(CodePageInfo, AnsiCodePageFollowsTheEnvironment) {
    struct Case {
        const char* value;
        UINT acp;
        UINT oemcp;
    };
    // A value is accepted only if it is a whole number naming a code page usable here. Empty text,
    // trailing letters, a number too large, UTF-16 and the escape-based 50220 fall back to 932.
    // The OEM page follows the ANSI one: 1252 goes with 437, 51932 with 932.
    const Case cases[] = {
        {nullptr, 932, 932},   {"1252", 1252, 437}, {"65001", 65001, 65001},
        {"51932", 51932, 932}, {"", 932, 932},      {"1200", 932, 932},
        {"50220", 932, 932},   {"12x", 932, 932},   {"99999999999", 932, 932},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // Set anew in each iteration, so a result cached from an earlier value would fail the next
        // case.
        ScopedEnv env("ZTPRO_ANSI_CODEPAGE", c.value);
        EXPECT_EQ(GetACP(), c.acp);
        EXPECT_EQ(GetOEMCP(), c.oemcp);
    }
    {
        // The inner block ends this override before the one below starts, so the second sees the
        // original environment.
        ScopedEnv env("ZTPRO_ANSI_CODEPAGE", "1252");
        EXPECT_EQ(AnsiToWide("caf\xE9"), u"café");
        EXPECT_EQ(WideToAnsi(u"café"), "caf\xE9");
        EXPECT_EQ(decode(CP_ACP, "\x80"), u"€");
        EXPECT_FALSE(IsDBCSLeadByte(0x81));
    }
    ScopedEnv env("ZTPRO_ANSI_CODEPAGE", nullptr);
    EXPECT_EQ(AnsiToUtf8("\x93\xFA\x96\x7B"), "日本");
    EXPECT_EQ(Utf8ToAnsi("日本"), "\x93\xFA\x96\x7B");
    EXPECT_EQ(decode(CP_THREAD_ACP, "\x93\xFA"), u"日");
    EXPECT_EQ(decode(CP_OEMCP, "\x93\xFA"), u"日");
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
}

TEST(CodePageInfo, DescribesCodePages) {
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(932, &info));
    EXPECT_EQ(info.MaxCharSize, 2u);
    EXPECT_EQ(info.DefaultChar[0], '?');
    // The lead bytes are listed as pairs of first and last value, 81 to 9F and E0 to FC, and a
    // pair of zeros ends the list.
    const BYTE lead932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(lead932), std::end(lead932), info.LeadByte));
    ASSERT_TRUE(GetCPInfo(CP_UTF8, &info));
    EXPECT_EQ(info.MaxCharSize, 4u);
    EXPECT_EQ(info.LeadByte[0], 0);
    EXPECT_FALSE(GetCPInfo(4242, &info));

    CPINFOEXW ex{};
    ASSERT_TRUE(GetCPInfoExW(932, 0, &ex));
    EXPECT_EQ(ex.CodePage, 932u);
    // The default differs by direction: decoding falls back to U+30FB, encoding to the question
    // mark checked above.
    EXPECT_EQ(ex.UnicodeDefaultChar, u'\u30FB');
    EXPECT_TRUE(std::u16string(ex.CodePageName).starts_with(u"932"));

    for (UINT cp :
         {437u, 932u, 1200u, 1201u, 1252u, 20932u, 50220u, 50221u, 50222u, 51932u, 65001u})
        EXPECT_TRUE(IsValidCodePage(cp)) << cp;
    // 0 and 1 are CP_ACP and CP_OEMCP, which stand for another code page and are not valid numbers
    // themselves.
    for (UINT cp : {0u, 1u, 936u, 4242u}) EXPECT_FALSE(IsValidCodePage(cp)) << cp;

    for (BYTE b : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(IsDBCSLeadByteEx(932, b)) << int{b};
    // Apart from the ASCII letter, these lie just outside the two ranges, or inside the gap
    // between them where single-byte katakana are.
    for (BYTE b : {0x41, 0x80, 0xA0, 0xDF, 0xFD}) EXPECT_FALSE(IsDBCSLeadByteEx(932, b)) << int{b};
    EXPECT_TRUE(IsDBCSLeadByteEx(20932, 0xA4));
    // E3 does start a three-byte UTF-8 sequence, but lead bytes in this sense exist only in
    // double-byte code pages.
    EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xE3));
}

TEST(CodePageInfo, CharacterStepping) {
    ScopedEnv env("ZTPRO_ANSI_CODEPAGE", nullptr);
    // The offsets are a at 0, 日 at 1 and 2, ｱ at 3, b at 4 and the NUL at 5.
    const char* text =
        "a\x93\xFA\xB1"
        "b";  // a, 日, half-width ｱ, b
    EXPECT_EQ(CharNextA(text), text + 1);
    EXPECT_EQ(CharNextA(text + 1), text + 3);
    EXPECT_EQ(CharNextA(text + 3), text + 4);
    EXPECT_EQ(CharNextA(text + 5), text + 5);  // stays on the NUL
    EXPECT_EQ(CharPrevA(text, text + 3), text + 1);
    // The byte before ｱ is FA, which is also in the lead byte range. Looking back one byte would
    // take FA B1 for a pair; only the 93 before it shows that FA is a trail byte.
    EXPECT_EQ(CharPrevA(text, text + 4), text + 3);
    EXPECT_EQ(CharPrevA(text, text), text);
    const char* cut = "\x93";  // a lead byte never steps over the NUL
    EXPECT_EQ(CharNextA(cut), cut + 1);
    const char* utf8 = "\xE6\x97\xA5x";
    EXPECT_EQ(CharNextExA(CP_UTF8, utf8, 0), utf8 + 3);
}

TEST(CodePageHelpers, StrictAndReplacingModes) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_THROW(Utf8ToUtf16("a\xFF"
                             "b",
                             InvalidText::Strict),
                 TextConversionError);
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");
    EXPECT_THROW(Utf16ToUtf8(u"a\xD800", InvalidText::Strict), TextConversionError);
    EXPECT_EQ(Utf16ToUtf8(u"😀", InvalidText::Strict), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16(""), u"");

    ScopedEnv env("ZTPRO_ANSI_CODEPAGE", nullptr);
    EXPECT_EQ(WideToAnsi(u"a€"), "a?");
    try {
        WideToAnsi(u"a€", InvalidText::Strict);
        ADD_FAILURE() << "no exception";
    } catch (const TextConversionError& e) {
        // The exception carries the code page actually used, 932, not the CP_ACP placeholder.
        EXPECT_EQ(e.CodePage(), 932u);
    }
    // A best-fit mapping is no exact conversion: U+00A5 would become a backslash.
    EXPECT_EQ(WideToAnsi(u"\u00A5"), "\\");
    EXPECT_THROW(WideToAnsi(u"\u00A5", InvalidText::Strict), TextConversionError);
    EXPECT_THROW(AnsiToUtf8("\x85\x40", InvalidText::Strict), TextConversionError);
    // The bytes are valid UTF-8 for the euro sign, so the failure has to come from the second
    // step, where 932 has no code for it.
    EXPECT_THROW(Utf8ToAnsi("\xE2\x82\xAC", InvalidText::Strict), TextConversionError);
    // An unknown code page throws even in the default replacing mode, since there is no text to
    // fall back on.
    EXPECT_THROW(MultiByteToWide(4242, "a"), TextConversionError);
    // Long text goes past any first size guess.
    const std::u16string longText(5000, u'ｱ');
    // Each katakana takes one byte in 50222, and the two extra bytes are the shift out at the
    // start and the shift in at the end.
    EXPECT_EQ(WideToMultiByte(50222, longText).size(), 5000u + 2);
}

// The expected results are made before any thread starts and are only read afterwards. One decoded
// text serves both code pages, because 932 and 50221 have to decode to the same Microsoft forms.
TEST(CodePageConversion, ThreadsConvertIndependently) {
    const JisCorpus& corpus = SharedJisCorpus();
    const std::string sjis = encode(932, corpus.utf16);
    const std::string jis = encode(50221, corpus.utf16);
    const std::u16string decoded = decode(932, sjis);  // Microsoft's forms of a few characters
    std::vector<std::thread> threads;
    // Each thread increments only its own element, so no lock is needed. Counting here also leaves
    // the one test assertion to the main thread.
    std::vector<int> failures(8, 0);
    for (size_t t = 0; t < failures.size(); ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                // Neighbouring threads start on different code pages and each one alternates, so
                // stateful and stateless conversions overlap. State shared between calls would
                // show up as a mismatch.
                const UINT cp = (t + i) % 2 ? 932 : 50221;
                const std::string& expected = cp == 932 ? sjis : jis;
                if (WideToMultiByte(cp, corpus.utf16) != expected ||
                    MultiByteToWide(cp, expected) != decoded)
                    ++failures[t];
            }
        });
    }
    // All threads must have finished before the counts are read, and before the locals they refer
    // to go away.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}
