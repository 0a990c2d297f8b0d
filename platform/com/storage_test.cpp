/*
 * Exercises compound files through the public storage calls, on real files in a folder made for
 * each test. The typical path creates a root, fills it through write_stream, lets the references
 * go so that a direct-mode root writes the file, then reopens the file and compares it using
 * read_stream and element_names. Stream bytes come from content, whose formula is repeated in a
 * Python script, so a second implementation can judge the files too; gsf supplies a file for the
 * opposite direction. Because elements are opened for exclusive use and direct roots write on
 * release, the scopes and reset calls in the tests are part of what is tested, and moving them
 * changes the outcome.
 */
#include "platform/com/storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/com/storage_test_support.h"
#include "platform/com/taskmem.h"
#include "platform/win32/codepage.h"
#include "platform/win32/file_fault_for_tests.h"

namespace {

using namespace storage_test;
using win32::testing::FailEachStepInTurn;
using win32::testing::FolderContents;
using win32::testing::ScopedFileFault;

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Opens or creates an element without replacing: CreateStream with this mode on a taken name gives
// STG_E_FILEALREADYEXISTS, where kElementCreate overwrites.
constexpr DWORD kElement = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kElementCreate = STGM_CREATE | kElement;
constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

// Each test runs on its own fixture object and so in its own folder, which lets tests reuse file
// names. References held in a test body are released before the fixture is destroyed, so a root
// that writes on its last release still finds the folder.
class Storage : public ::testing::Test {
  protected:
    // wide turns each byte into one UTF-16 unit, so both the name and the temporary folder's path
    // have to be ASCII.
    std::u16string Path(const std::string& name) const { return wide(folder_.File(name)); }

    TempFolder folder_;
};

// The contents the interop tests write and check: a pattern that depends on
// the stream's path, so that the other side can check without a copy.
std::vector<std::uint8_t> content(const std::string& utf8_path, std::size_t size) {
    // The sum is over UTF-8 bytes, not characters, to agree with the script's
    // path.encode('utf-8'). The script reduces k modulo 256 first, which gives the same bytes.
    int k = 0;
    for (unsigned char c : utf8_path) k += c;
    std::vector<std::uint8_t> data(size);
    // For the path "x", k is 120, so the bytes begin 120, 127, 134 and start over at index 251. As
    // 251 does not divide 512, neighbouring sectors differ: the second one starts 10 steps into
    // the pattern, and swapped sectors show up as a mismatch.
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>((i % 251 * 7 + k) % 256);
    return data;
}

// The default mode replaces a stream of the same name. A failed ASSERT leaves this helper but not
// the calling test, which goes on. The stream is released on return, so the caller can open it
// again exclusively.
void write_stream(IStorage* storage, const std::u16string& name,
                  const std::vector<std::uint8_t>& data, DWORD mode = kElementCreate) {
    Ref<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name.c_str(), mode, 0, 0, stream.out()), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(data.data(), static_cast<ULONG>(data.size()), &written), S_OK);
    EXPECT_EQ(written, data.size());
}

// Returns the whole stream, or an empty vector after recording a failure. It uses EXPECT because
// the fatal gtest assertions need a function that returns void. A caller that expects an empty
// stream still sees a failed open through the EXPECT.
std::vector<std::uint8_t> read_stream(IStorage* storage, const std::u16string& name) {
    Ref<IStream> stream;
    HRESULT hr = storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                     stream.out());
    EXPECT_EQ(hr, S_OK);
    if (FAILED(hr)) return {};
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[1000];
    ULONG n = 0;
    // Reading at the end succeeds with n set to 0, so the count ends the loop rather than the
    // result code. A stream of 5000 bytes takes five full reads and a sixth that returns nothing.
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &n)) && n > 0)
        out.insert(out.end(), buffer, buffer + n);
    return out;
}

// Names come back in the enumerator's order, unsorted, because several tests check that order.
std::vector<std::u16string> element_names(IStorage* storage) {
    Ref<IEnumSTATSTG> e;
    EXPECT_EQ(storage->EnumElements(0, nullptr, 0, e.out()), S_OK);
    std::vector<std::u16string> names;
    STATSTG stat;
    // Next gives S_FALSE once nothing is left. With one element asked for, the fetched count may
    // be null. Each returned name is task memory that the caller has to free, hence the copy
    // before CoTaskMemFree.
    while (e->Next(1, &stat, nullptr) == S_OK) {
        names.emplace_back(stat.pwcsName);
        CoTaskMemFree(stat.pwcsName);
    }
    return names;
}

// Prints one line per element, such as "stream tiny 1 ok" or "storage many -", and a last one for
// the root; a dash stands for a class ID that is all zero. With raise_defects set, olefile raises
// an exception on a defect of that level or worse, and the script then exits with a nonzero code.
const char* kOlefileLister = R"(
import sys, olefile
def expected(path, n):
    k = sum(path.encode('utf-8')) % 256
    block = bytes((j * 7 + k) % 256 for j in range(251))
    return (block * (n // 251 + 1))[:n]
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for entry in ole.listdir(streams=True, storages=True):
    path = '/'.join(entry)
    if ole.get_type(entry) == olefile.STGTY_STREAM:
        data = ole.openstream(entry).read()
        print('stream', path, len(data), 'ok' if data == expected(path, len(data)) else 'bad')
    else:
        print('storage', path, ole.getclsid(entry) or '-')
print('root', ole.root.clsid or '-')
)";

// Builds the file and the expected listing side by side, then compares the two as sorted lines. A
// wrong size, name, class or content therefore appears as a differing line.
TEST_F(Storage, OlefileListsAndReadsWhatWeWrite) {
    const CLSID sub_class{0x00020906, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    std::vector<std::string> expected;
    {
        // This scope ends before the script runs, since the root writes the file on its last
        // release. The child storages are declared after the root and so are released ahead of it.
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(Path("out.ole").c_str(), kCreate, 0, root.out()), S_OK);
        // Writes a stream and records the line the script should print for it. The prefix must be
        // the path of the storage passed in, because the content depends on the full path: under
        // "Sub/" the script sums the bytes of "Sub/" as well.
        auto put = [&](IStorage* where, const std::string& prefix, const std::u16string& name,
                       std::size_t size) {
            std::string full = prefix + Utf16ToUtf8(name);
            write_stream(where, name, content(full, size));
            expected.push_back("stream " + full + " " + std::to_string(size) + " ok");
        };
        put(root.get(), "", u"empty", 0);
        put(root.get(), "", u"tiny", 1);
        // 4096 bytes is the format's cutoff: a shorter stream is kept in the mini stream in
        // 64-byte sectors, while one of 4096 bytes or more gets ordinary sectors. The sizes 4095
        // and 4096 test both sides of it.
        put(root.get(), "", u"below", 4095);
        put(root.get(), "", u"at", 4096);
        put(root.get(), "", u"above", 70000);
        // With 512-byte sectors this is 16384 sectors. A FAT sector maps 128 of them, so the data
        // needs 128 FAT sectors, more than the 109 the header can list.
        put(root.get(), "", u"big", 8 << 20);  // needs DIFAT sectors

        Ref<IStorage> sub, deeper, many;
        ASSERT_EQ(root->CreateStorage(u"Sub", kElementCreate, 0, 0, sub.out()), S_OK);
        ASSERT_EQ(sub->SetClass(sub_class), S_OK);
        expected.push_back("storage Sub 00020906-0000-0000-C000-000000000046");
        // Names outside ASCII check that the directory stores UTF-16 and that the path reaches the
        // script's output as UTF-8.
        put(sub.get(), "Sub/", u"\u65e5\u672c\u8a9e", 100);
        put(sub.get(), "Sub/", u"\u00c6bc", 5000);
        ASSERT_EQ(sub->CreateStorage(u"deeper", kElementCreate, 0, 0, deeper.out()), S_OK);
        expected.push_back("storage Sub/deeper -");
        put(deeper.get(), "Sub/deeper/", u"empty", 0);
        Ref<IStorage> empty_storage;
        ASSERT_EQ(deeper->CreateStorage(u"nothing", kElementCreate, 0, 0, empty_storage.out()),
                  S_OK);
        expected.push_back("storage Sub/deeper/nothing -");

        ASSERT_EQ(root->CreateStorage(u"many", kElementCreate, 0, 0, many.out()), S_OK);
        expected.push_back("storage many -");
        // 2000 directory entries of 128 bytes fill 500 sectors of 512 bytes, so the directory has
        // to span a long chain. The sizes cycle from 0 to 299, which mixes empty streams with ones
        // of one to five mini sectors.
        for (int i = 0; i < 2000; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "s%04d", i);
            put(many.get(), "many/", wide(name), static_cast<std::size_t>(i % 300));
        }
    }
    expected.push_back("root -");

    ProcessResult listed = run({"/usr/bin/python3", "-c", kOlefileLister, folder_.File("out.ole")});
    ASSERT_EQ(listed.exit_code, 0) << listed.output;
    std::vector<std::string> lines;
    std::istringstream in(listed.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // olefile lists in directory order and the expected lines are in creation order, so both are
    // sorted before the comparison.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

// The reverse direction: the file comes from another writer, and its streams have to match the
// inputs byte for byte.
TEST_F(Storage, ReadsFilesWrittenByGsf) {
    std::map<std::string, std::vector<std::uint8_t>> files{{"empty.txt", {}},
                                                           {"small.txt", content("small", 300)},
                                                           {"large.bin", content("large", 100000)}};
    // The output file comes first, then the inputs. They are passed as full paths, but the streams
    // are looked up by bare file name.
    std::vector<std::string> argv{"/usr/bin/gsf", "createole", folder_.File("gsf.ole")};
    for (const auto& [name, data] : files) {
        write_file(folder_.File(name), data);
        argv.push_back(folder_.File(name));
    }
    ASSERT_EQ(run(argv).exit_code, 0);
    EXPECT_EQ(StgIsStorageFile(Path("gsf.ole").c_str()), S_OK);

    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(Path("gsf.ole").c_str(), nullptr, kRead, nullptr, 0, root.out()),
              S_OK);
    std::vector<std::u16string> names = element_names(root.get());
    // Equal counts, together with the search for each name below, rule out extra streams without
    // fixing an order.
    ASSERT_EQ(names.size(), files.size());
    for (const auto& [name, data] : files) {
        std::u16string stream_name = wide(name);
        EXPECT_NE(std::find(names.begin(), names.end(), stream_name), names.end()) << name;
        EXPECT_EQ(read_stream(root.get(), stream_name), data) << name;
    }
}

TEST_F(Storage, WhatIsWrittenReadsBackWithItsProperties) {
    const CLSID root_class{0xAABBCCDD, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    const FILETIME created{0x11111111, 0x01D00000}, modified{0x22222222, 0x01D00000};
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(Path("a.stg").c_str(), kCreate, 0, root.out()), S_OK);
        ASSERT_EQ(root->SetClass(root_class), S_OK);
        Ref<IStorage> sub;
        ASSERT_EQ(root->CreateStorage(u"Sub", kElementCreate, 0, 0, sub.out()), S_OK);
        // The second argument is a mask: bits outside it keep their old value. Starting from zero,
        // 0xF0F0 under 0x00FF leaves 0xF0, which is what the reopened storage must report.
        ASSERT_EQ(sub->SetStateBits(0xF0F0, 0x00FF), S_OK);
        write_stream(sub.get(), u"data", content("x", 5000));
        // The null in the middle is the access time, which is then left alone.
        ASSERT_EQ(root->SetElementTimes(u"Sub", &created, nullptr, &modified), S_OK);
        // Created in the order b, A, CC, after Sub, so the sorted listing further down cannot come
        // from creation order.
        write_stream(root.get(), u"b", {1, 2, 3});
        write_stream(root.get(), u"A", {4});
        write_stream(root.get(), u"CC", {});
        // Direct mode: written on the root's final release.
    }
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(Path("a.stg").c_str(), nullptr, kRead, nullptr, 0, root.out()), S_OK);
    STATSTG stat;
    ASSERT_EQ(root->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(stat.clsid, root_class);
    EXPECT_EQ(stat.type, STGTY_STORAGE);
    EXPECT_EQ(std::u16string(stat.pwcsName), Path("a.stg"));
    CoTaskMemFree(stat.pwcsName);

    // The format's order: shorter names first, then case-insensitively.
    EXPECT_EQ(element_names(root.get()), (std::vector<std::u16string>{u"A", u"b", u"CC", u"Sub"}));
    // Asks for "B" although the stream was created as "b": lookup ignores case. The same goes for
    // "sub" below.
    EXPECT_EQ(read_stream(root.get(), u"B"), (std::vector<std::uint8_t>{1, 2, 3}));

    Ref<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kRead, nullptr, 0, sub.out()), S_OK);
    // With STATFLAG_NONAME no name is allocated, so unlike the other Stat calls here there is
    // nothing to free.
    ASSERT_EQ(sub->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.pwcsName, nullptr);
    EXPECT_EQ(stat.grfStateBits, 0xF0u);
    EXPECT_EQ(stat.ctime.dwLowDateTime, created.dwLowDateTime);
    EXPECT_EQ(stat.mtime.dwLowDateTime, modified.dwLowDateTime);
    EXPECT_EQ(read_stream(sub.get(), u"data"), content("x", 5000));

    Ref<IStream> stream;
    ASSERT_EQ(sub->OpenStream(u"data", nullptr, kRead, 0, stream.out()), S_OK);
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(std::u16string(stat.pwcsName), u"data");
    EXPECT_EQ(stat.cbSize.QuadPart, 5000u);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    CoTaskMemFree(stat.pwcsName);
}

// Checks the result code for each way an open or create can be refused. The calls share one Ref,
// which must still be null after the last refusal.
TEST_F(Storage, OpeningAndCreatingReportTheDocumentedErrors) {
    write_file(folder_.File("text.txt"), {'h', 'e', 'l', 'l', 'o'});
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(Path("x.stg").c_str(), kCreate, 0, root.out()), S_OK);
    }
    Ref<IStorage> root;
    EXPECT_EQ(StgOpenStorage(Path("missing.stg").c_str(), nullptr, kRead, nullptr, 0, root.out()),
              STG_E_FILENOTFOUND);
    // An existing file that is not a compound file gives this code on open, not a "corrupt" one.
    EXPECT_EQ(StgOpenStorage(Path("text.txt").c_str(), nullptr, kRead, nullptr, 0, root.out()),
              STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(
        StgOpenStorage(Path("nofolder/x.stg").c_str(), nullptr, kRead, nullptr, 0, root.out()),
        STG_E_PATHNOTFOUND);
    EXPECT_EQ(StgCreateDocfile(Path("nofolder/x.stg").c_str(), kCreate, 0, root.out()),
              STG_E_PATHNOTFOUND);
    // Without STGM_CREATE an existing file is refused, as STGM_FAILIFTHERE is the zero value of
    // that flag.
    EXPECT_EQ(StgCreateDocfile(Path("x.stg").c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               root.out()),
              STG_E_FILEALREADYEXISTS);
    // Creating needs write access, so a read-only mode is rejected as a bad flag.
    EXPECT_EQ(
        StgCreateDocfile(Path("y.stg").c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, 0, root.out()),
        STG_E_INVALIDFLAG);
    EXPECT_EQ(
        StgCreateDocfile(Path("y.stg").c_str(), kCreate | STGM_DELETEONRELEASE, 0, root.out()),
        STG_E_INVALIDFLAG);
    EXPECT_EQ(root.get(), nullptr);

    EXPECT_EQ(StgIsStorageFile(Path("x.stg").c_str()), S_OK);
    EXPECT_EQ(StgIsStorageFile(Path("text.txt").c_str()), S_FALSE);
    EXPECT_EQ(StgIsStorageFile(Path("missing.stg").c_str()), STG_E_FILENOTFOUND);

    // STGM_CREATE replaces a file that is not a compound file.
    ASSERT_EQ(StgCreateDocfile(Path("text.txt").c_str(), kCreate, 0, root.out()), S_OK);
    // Releases the exclusive hold and lets the direct-mode root write its file before the
    // signature is looked at.
    root.reset();
    EXPECT_EQ(StgIsStorageFile(Path("text.txt").c_str()), S_OK);
}

// All the openings come from one process, so the sharing rules have to hold between handles of the
// same process too.
TEST_F(Storage, SharingModesAreEnforcedBetweenOpenings) {
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(Path("s.stg").c_str(), kCreate, 0, root.out()), S_OK);
        Ref<IStorage> second;
        EXPECT_EQ(StgOpenStorage(Path("s.stg").c_str(), nullptr, kRead, nullptr, 0, second.out()),
                  STG_E_SHAREVIOLATION);
        // STGM_CREATE would replace the file, but must not do so while another root holds it.
        EXPECT_EQ(StgCreateDocfile(Path("s.stg").c_str(), kCreate, 0, second.out()),
                  STG_E_SHAREVIOLATION);
    }
    const DWORD deny_write = STGM_READ | STGM_SHARE_DENY_WRITE;
    Ref<IStorage> reader1, reader2, writer, exclusive;
    ASSERT_EQ(StgOpenStorage(Path("s.stg").c_str(), nullptr, deny_write, nullptr, 0, reader1.out()),
              S_OK);
    EXPECT_EQ(StgOpenStorage(Path("s.stg").c_str(), nullptr, deny_write, nullptr, 0, reader2.out()),
              S_OK);
    // The readers deny writing to others, and this opening also asks for exclusive use, so it
    // conflicts on both counts.
    EXPECT_EQ(StgOpenStorage(Path("s.stg").c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                             nullptr, 0, writer.out()),
              STG_E_SHAREVIOLATION);
    // Reading alone would be compatible with the two readers; asking for exclusive use is what
    // makes this fail.
    EXPECT_EQ(StgOpenStorage(Path("s.stg").c_str(), nullptr, kRead, nullptr, 0, exclusive.out()),
              STG_E_SHAREVIOLATION);
    // Both readers have to go before the writer can open.
    reader1.reset();
    reader2.reset();
    EXPECT_EQ(StgOpenStorage(Path("s.stg").c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                             nullptr, 0, writer.out()),
              S_OK);
}

TEST_F(Storage, ElementOperationsCheckModesNamesAndState) {
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("e.stg").c_str(), kCreate, 0, root.out()), S_OK);
    Ref<IStream> stream;
    Ref<IStorage> sub;
    // Elements must be opened with STGM_SHARE_EXCLUSIVE; another sharing mode is an invalid flag
    // here.
    EXPECT_EQ(root->CreateStream(u"s", STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_NONE, 0, 0,
                                 stream.out()),
              STG_E_INVALIDFLAG);
    // A directory entry has room for 32 UTF-16 units including the terminator, so 31 characters is
    // the longest name. The pair of 32 and 31 tests both sides of that limit.
    EXPECT_EQ(
        root->CreateStream(std::u16string(32, u'x').c_str(), kElementCreate, 0, 0, stream.out()),
        STG_E_INVALIDNAME);
    EXPECT_EQ(root->CreateStream(u"a/b", kElementCreate, 0, 0, stream.out()), STG_E_INVALIDNAME);
    EXPECT_EQ(
        root->CreateStream(std::u16string(31, u'x').c_str(), kElementCreate, 0, 0, stream.out()),
        S_OK);
    EXPECT_EQ(root->CreateStorage(u"dir", kElementCreate, 0, 0, sub.out()), S_OK);
    write_stream(root.get(), u"one", {1});

    // Names are unique across streams and storages, case-insensitively.
    EXPECT_EQ(root->CreateStream(u"ONE", kElement, 0, 0, stream.out()), STG_E_FILEALREADYEXISTS);
    // The name exists but belongs to a storage. Opening an element as the wrong kind reports "not
    // found", in both directions.
    EXPECT_EQ(root->OpenStream(u"dir", nullptr, kElement, 0, stream.out()), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->OpenStorage(u"one", nullptr, kElement, nullptr, 0, sub.out()),
              STG_E_FILENOTFOUND);
    EXPECT_EQ(root->OpenStream(u"none", nullptr, kElement, 0, stream.out()), STG_E_FILENOTFOUND);

    // Rename.
    EXPECT_EQ(root->RenameElement(u"one", u"dir"), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->RenameElement(u"none", u"x"), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->RenameElement(u"one", u"two"), S_OK);
    EXPECT_EQ(read_stream(root.get(), u"two"), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(root->OpenStream(u"one", nullptr, kElement, 0, stream.out()), STG_E_FILENOTFOUND);

    // Destroying an open element makes its handles stale.
    ASSERT_EQ(root->OpenStream(u"two", nullptr, kElement, 0, stream.out()), S_OK);
    ASSERT_EQ(root->OpenStorage(u"dir", nullptr, kElement, nullptr, 0, sub.out()), S_OK);
    EXPECT_EQ(root->DestroyElement(u"two"), S_OK);
    EXPECT_EQ(root->DestroyElement(u"dir"), S_OK);
    EXPECT_EQ(root->DestroyElement(u"dir"), STG_E_FILENOTFOUND);
    std::uint8_t byte = 0;
    // Both handles were opened before the elements were destroyed. They remain valid objects to
    // call and release, but their operations report STG_E_REVERTED.
    EXPECT_EQ(stream->Write(&byte, 1, nullptr), STG_E_REVERTED);
    EXPECT_EQ(sub->CreateStream(u"x", kElementCreate, 0, 0, stream.out()), STG_E_REVERTED);

    // Read-only access.
    root.reset();
    // The destroyed storage is still referenced by sub at this point, and this exclusive opening
    // succeeds all the same: a stale handle does not keep the file locked.
    ASSERT_EQ(StgOpenStorage(Path("e.stg").c_str(), nullptr, kRead, nullptr, 0, root.out()), S_OK);
    EXPECT_EQ(root->CreateStream(u"new", kElementCreate, 0, 0, stream.out()), STG_E_ACCESSDENIED);
    // An element cannot be opened with more access than its parent has.
    EXPECT_EQ(
        root->OpenStream(std::u16string(31, u'x').c_str(), nullptr, kElement, 0, stream.out()),
        STG_E_ACCESSDENIED);
    ASSERT_EQ(root->OpenStream(std::u16string(31, u'x').c_str(), nullptr, kRead, 0, stream.out()),
              S_OK);
    EXPECT_EQ(stream->Write(&byte, 1, nullptr), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->DestroyElement(std::u16string(31, u'x').c_str()), STG_E_ACCESSDENIED);
    // The refused calls changed nothing. The 31-character stream is the one element left, as "one"
    // was renamed to "two" and then destroyed along with "dir".
    EXPECT_EQ(element_names(root.get()), (std::vector<std::u16string>{std::u16string(31, u'x')}));
}

TEST_F(Storage, StreamSeekSizeReadCloneAndCopy) {
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("t.stg").c_str(), kCreate, 0, root.out()), S_OK);
    Ref<IStream> s;
    ASSERT_EQ(root->CreateStream(u"s", kElementCreate, 0, 0, s.out()), S_OK);
    const std::vector<std::uint8_t> data = content("s", 10000);
    ASSERT_EQ(s->Write(data.data(), 10000, nullptr), S_OK);

    // Wraps the LARGE_INTEGER handling. The new position is stored when the caller passes a
    // pointer for it, and the result code is returned so that failing seeks can be checked.
    auto seek = [&](LONGLONG move, DWORD origin, ULONGLONG* where = nullptr) {
        LARGE_INTEGER m;
        m.QuadPart = move;
        ULARGE_INTEGER at{};
        HRESULT hr = s->Seek(m, origin, &at);
        if (where) *where = at.QuadPart;
        return hr;
    };
    ULONGLONG at = 0;
    EXPECT_EQ(seek(-10, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at, 9990u);
    // From 9990 this would land at -1. The refused seek must leave the position alone, because the
    // read below still expects the last 10 bytes.
    EXPECT_EQ(seek(-9991, STREAM_SEEK_CUR), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(seek(0, 7), STG_E_INVALIDFUNCTION);
    std::uint8_t buffer[100];
    ULONG n = 0;
    // A short read at the end is a success, so callers have to look at the count.
    EXPECT_EQ(s->Read(buffer, 100, &n), S_OK);
    EXPECT_EQ(n, 10u);
    EXPECT_TRUE(std::equal(buffer, buffer + 10, data.end() - 10));
    EXPECT_EQ(s->Read(buffer, 100, &n), S_OK);  // at the end: nothing, no error
    EXPECT_EQ(n, 0u);

    // Writing past the end fills the gap with zeros; SetSize cuts and grows.
    EXPECT_EQ(seek(10010, STREAM_SEEK_SET), S_OK);
    // One byte at position 10010 makes the size 10011.
    ASSERT_EQ(s->Write("x", 1, nullptr), S_OK);
    STATSTG stat;
    ASSERT_EQ(s->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 10011u);
    ULARGE_INTEGER size;
    // Cutting to 5000 and growing to 6000 must leave zeros in the regrown part instead of the old
    // bytes. The read of 20 bytes at 4990 sees 10 kept bytes and then 10 zeros.
    size.QuadPart = 5000;
    ASSERT_EQ(s->SetSize(size), S_OK);
    size.QuadPart = 6000;
    ASSERT_EQ(s->SetSize(size), S_OK);
    EXPECT_EQ(seek(4990, STREAM_SEEK_SET), S_OK);
    ASSERT_EQ(s->Read(buffer, 20, &n), S_OK);
    EXPECT_TRUE(std::equal(buffer, buffer + 10, data.begin() + 4990));
    EXPECT_EQ(std::count(buffer + 10, buffer + 20, 0), 10);

    // A clone starts where the original is and then moves on its own.
    Ref<IStream> clone;
    EXPECT_EQ(seek(100, STREAM_SEEK_SET), S_OK);
    ASSERT_EQ(s->Clone(clone.out()), S_OK);
    // Moving the original back to 0 tells the two positions apart: byte 0 of the data is 115 and
    // byte 100 is 47, so a shared position would give the wrong value.
    EXPECT_EQ(seek(0, STREAM_SEEK_SET), S_OK);
    ASSERT_EQ(clone->Read(buffer, 1, &n), S_OK);
    EXPECT_EQ(buffer[0], data[100]);

    // CopyTo copies from the current position, at most cb bytes.
    Ref<IStream> target;
    ASSERT_EQ(root->CreateStream(u"copy", kElementCreate, 0, 0, target.out()), S_OK);
    ULARGE_INTEGER cb, read, written;
    cb.QuadPart = 4000;
    EXPECT_EQ(seek(200, STREAM_SEEK_SET), S_OK);
    ASSERT_EQ(s->CopyTo(target.get(), cb, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 4000u);
    EXPECT_EQ(written.QuadPart, 4000u);
    // The target was opened for exclusive use and has to be released before read_stream opens it
    // again.
    target.reset();
    EXPECT_EQ(read_stream(root.get(), u"copy"),
              std::vector<std::uint8_t>(data.begin() + 200, data.begin() + 4200));
    EXPECT_EQ(s->LockRegion(cb, cb, LOCK_WRITE), STG_E_INVALIDFUNCTION);
}

TEST_F(Storage, CopyToAndMoveElementTo) {
    Ref<IStorage> source, dest;
    ASSERT_EQ(StgCreateDocfile(Path("src.stg").c_str(), kCreate, 0, source.out()), S_OK);
    ASSERT_EQ(StgCreateDocfile(Path("dst.stg").c_str(), kCreate, 0, dest.out()), S_OK);
    const CLSID cls{7, 7, 7, {7, 7, 7, 7, 7, 7, 7, 7}};
    ASSERT_EQ(source->SetClass(cls), S_OK);
    Ref<IStorage> sub;
    ASSERT_EQ(source->CreateStorage(u"sub", kElementCreate, 0, 0, sub.out()), S_OK);
    write_stream(sub.get(), u"inner", content("inner", 6000));
    write_stream(source.get(), u"keep", {1});
    write_stream(source.get(), u"skip", {2});
    write_stream(dest.get(), u"keep", {9, 9});  // replaced by the copy
    write_stream(dest.get(), u"other", {3});    // left alone

    // An SNB is an array of writable strings ended by a null pointer, so the name is a mutable
    // array and not a literal.
    OLECHAR skip[] = u"skip";
    OLECHAR* exclude[] = {skip, nullptr};
    ASSERT_EQ(source->CopyTo(0, nullptr, exclude, dest.get()), S_OK);
    // Shows the merge: "skip" was left out, "other" survived, and the order is by name length, 3,
    // 4 and 5.
    EXPECT_EQ(element_names(dest.get()), (std::vector<std::u16string>{u"sub", u"keep", u"other"}));
    EXPECT_EQ(read_stream(dest.get(), u"keep"), (std::vector<std::uint8_t>{1}));
    STATSTG stat;
    // The class of the source root is copied along with its elements.
    ASSERT_EQ(dest->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.clsid, cls);
    {
        Ref<IStorage> copied;
        ASSERT_EQ(dest->OpenStorage(u"sub", nullptr, kRead, nullptr, 0, copied.out()), S_OK);
        EXPECT_EQ(read_stream(copied.get(), u"inner"), content("inner", 6000));
    }

    // Move within the same file, and copy to another: the copy refuses to
    // overwrite.
    ASSERT_EQ(source->MoveElementTo(u"keep", source.get(), u"moved", STGMOVE_MOVE), S_OK);
    EXPECT_EQ(element_names(source.get()),
              (std::vector<std::u16string>{u"sub", u"skip", u"moved"}));
    // Unlike CopyTo, which replaced "keep", this call refuses a taken name and leaves the target's
    // content alone.
    EXPECT_EQ(source->MoveElementTo(u"skip", dest.get(), u"other", STGMOVE_COPY),
              STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(read_stream(dest.get(), u"other"), (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(source->MoveElementTo(u"none", dest.get(), u"x", STGMOVE_COPY), STG_E_FILENOTFOUND);
}

TEST_F(Storage, TransactedCommitPersistsAndRevertDiscards) {
    const DWORD transacted = kCreate | STGM_TRANSACTED;
    write_file(folder_.File("tx.stg"), {'o', 'l', 'd'});
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("tx.stg").c_str(), transacted, 0, root.out()), S_OK);
    // Until the first commit the old file stays as it was.
    EXPECT_EQ(read_file(folder_.File("tx.stg")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));

    write_stream(root.get(), u"first", {1});
    ASSERT_EQ(root->Commit(STGC_ONLYIFCURRENT), S_OK);
    write_stream(root.get(), u"second", {2});
    // Opened before Revert to show that the handle goes stale even though "first" was committed
    // and is still there afterwards.
    Ref<IStream> open_stream;
    ASSERT_EQ(root->OpenStream(u"first", nullptr, kElement, 0, open_stream.out()), S_OK);
    ASSERT_EQ(root->Revert(), S_OK);
    EXPECT_EQ(element_names(root.get()), (std::vector<std::u16string>{u"first"}));
    EXPECT_EQ(open_stream->Write("x", 1, nullptr), STG_E_REVERTED);

    write_stream(root.get(), u"third", {3});
    root.reset();  // released without commit: discarded

    ASSERT_EQ(StgOpenStorage(Path("tx.stg").c_str(), nullptr, kRead, nullptr, 0, root.out()), S_OK);
    EXPECT_EQ(element_names(root.get()), (std::vector<std::u16string>{u"first"}));
    EXPECT_EQ(read_stream(root.get(), u"first"), (std::vector<std::uint8_t>{1}));
}

// Whichever write, flush or rename of a commit fails, the commit reports
// it, the file stays as it was with nothing left beside it, and the changes
// wait for the next commit. (A failed flush of the folder comes after the
// rename: the new file is then in place.) A new file that cannot be made
// leaves no file.
TEST_F(Storage, FailedCommitLeavesTheOldFileIntact) {
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(Path("keep.stg").c_str(), kCreate, 0, root.out()), S_OK);
        write_stream(root.get(), u"old", {1, 2, 3});
    }
    Ref<IStorage> root;
    // Transacted mode, so the file is written at Commit, where the faults are injected and the
    // result can be checked.
    ASSERT_EQ(StgOpenStorage(Path("keep.stg").c_str(), nullptr, kElement | STGM_TRANSACTED, nullptr,
                             0, root.out()),
              S_OK);
    int streams = 0;
    FailEachStepInTurn(ENOSPC, [&](const ScopedFileFault& fault) {
        const auto before = FolderContents(folder_.Path());
        // Each round adds a stream under a new name. After a failed commit the stream stays
        // pending in the open root, so the commit that succeeds has to write the streams of the
        // failed rounds as well.
        const std::string name = "s" + std::to_string(streams++);
        write_stream(root.get(), wide(name), content(name, 5000));
        const HRESULT hr = root->Commit(STGC_DEFAULT);
        if (!fault.Fired()) {
            EXPECT_EQ(hr, S_OK);
            return;
        }
        EXPECT_EQ(hr, STG_E_MEDIUMFULL);
        if (fault.FailedAfterRename()) {
            EXPECT_NE(FolderContents(folder_.Path()), before);
            // After the rename the folder holds the new file and nothing else, so no temporary
            // file is left over.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
        } else {
            EXPECT_EQ(FolderContents(folder_.Path()), before);
        }
    });
    root.reset();
    ASSERT_EQ(StgOpenStorage(Path("keep.stg").c_str(), nullptr, kRead, nullptr, 0, root.out()),
              S_OK);
    EXPECT_EQ(read_stream(root.get(), u"old"), (std::vector<std::uint8_t>{1, 2, 3}));
    // Reads back the streams of all rounds, including those whose own commit failed.
    for (int i = 0; i < streams; ++i) {
        const std::string name = "s" + std::to_string(i);
        EXPECT_EQ(read_stream(root.get(), wide(name)), content(name, 5000)) << name;
    }
    root.reset();

    int files = 0;
    FailEachStepInTurn(EIO, [&](const ScopedFileFault& fault) {
        const auto before = FolderContents(folder_.Path());
        // A fresh name per round means no earlier file exists, so unchanged folder contents prove
        // that the failed creation left nothing behind.
        const std::string name = "new" + std::to_string(files++) + ".stg";
        Ref<IStorage> created;
        const HRESULT hr = StgCreateDocfile(Path(name).c_str(), kCreate, 0, created.out());
        EXPECT_EQ(hr, fault.Fired() ? STG_E_WRITEFAULT : S_OK);
        if (fault.Fired() && !fault.FailedAfterRename()) {
            EXPECT_EQ(FolderContents(folder_.Path()), before);
        } else {
            // The root is still held here, so creation itself must put the file in place, before
            // the final release.
            EXPECT_TRUE(std::filesystem::exists(folder_.File(name)));
        }
    });
}

// Sparse padding costs no disk; the open reads only what the format reaches,
// and a file longer than sector numbers can address is refused.
TEST_F(Storage, PaddedFilesOpenWithTheirData) {
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(Path("p.stg").c_str(), kCreate, 0, root.out()), S_OK);
        write_stream(root.get(), u"small", content("small", 300));
        write_stream(root.get(), u"large", content("large", 20000));
    }
    // Sector numbers run from 0 to 0xFFFFFFFA, which makes 0xFFFFFFFB sectors plus the 512-byte
    // header. One byte more, 2199023253505 in total, is just past the limit. The ull suffix keeps
    // the product in 64 bits.
    const std::uint64_t beyondReach = (0xFFFFFFFBull + 1) * 512 + 1;
    for (std::uint64_t size : {std::uint64_t{8} << 30, beyondReach}) {
        SCOPED_TRACE(size);
        // Extends the file with a hole. A file system that does not allow this size makes the test
        // fail with the reason, and the loop goes on.
        if (truncate(folder_.File("p.stg").c_str(), static_cast<off_t>(size)) != 0) {
            ADD_FAILURE() << "cannot pad to " << size << ": " << std::strerror(errno);
            continue;
        }
        Ref<IStorage> root;
        HRESULT hr = StgOpenStorage(Path("p.stg").c_str(), nullptr, kRead, nullptr, 0, root.out());
        if (size == beyondReach) {
            EXPECT_EQ(hr, STG_E_DOCFILETOOLARGE);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(read_stream(root.get(), u"small"), content("small", 300));
        EXPECT_EQ(read_stream(root.get(), u"large"), content("large", 20000));
    }
    // The refused opening must not have changed the file's length.
    EXPECT_EQ(std::filesystem::file_size(folder_.File("p.stg")), beyondReach);
}

TEST_F(Storage, CorruptFilesGiveErrorsThroughTheApi) {
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(Path("c.stg").c_str(), kCreate, 0, root.out()), S_OK);
        write_stream(root.get(), u"a", content("a", 9000));
    }
    const std::vector<std::uint8_t> good = read_file(folder_.File("c.stg"));
    // The cuts fall inside the 512-byte header, 88 bytes into the first sector, in the middle, and
    // 600 bytes short of the end, which costs more than one sector. The 9000-byte stream keeps the
    // file long enough for the last subtraction.
    for (std::size_t length :
         {std::size_t{100}, std::size_t{600}, good.size() / 2, good.size() - 600}) {
        write_file(folder_.File("cut.stg"),
                   std::vector<std::uint8_t>(good.begin(), good.begin() + length));
        Ref<IStorage> root;
        HRESULT hr =
            StgOpenStorage(Path("cut.stg").c_str(), nullptr, kRead, nullptr, 0, root.out());
        // Either code is accepted, since the point of the cut decides whether the header or a
        // later structure fails first.
        EXPECT_TRUE(hr == STG_E_DOCFILECORRUPT || hr == STG_E_INVALIDHEADER)
            << length << " " << std::hex << hr;
        EXPECT_EQ(root.get(), nullptr);
    }
}

}  // namespace
