/*
 * Checks that saving writes what a later open reads back, and that a failed save leaves the
 * earlier file untouched. The round trips open the saved file in a second document with its own
 * scripted user interface, so nothing can be right merely because it was still in memory. The
 * failure cases make one file operation at a time return an error and compare the bytes on disk
 * with those from before. Closing a modified document is covered through the answers to its
 * question.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/win32/file_fault_for_tests.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/exchange/workspace_streams.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

using DocumentSave = DocumentTest;

// Binary mode keeps the bytes as they are. A missing file gives an empty string, so the
// comparisons with the old content also fail if the file is gone.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(DocumentSave, TMXSaveWritesUTF16AndReadsBack) {
    FillDatabase(Doc().Sentences(), {{u"Hello.", u"こんにちは。"}, {u"Bye.", u""}});
    const std::string path = (folder_ / "out.TMX").string();
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    const std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");

    ScriptedUserInterface otherUI;
    TestDocument reader(otherUI, &idle_);
    ASSERT_TRUE(reader.OnOpenDocument(path));
    EXPECT_EQ(SourceTexts(reader.Sentences()), (std::vector<std::u16string>{u"Hello.", u"Bye."}));
    EXPECT_EQ(TranslationTexts(reader.Sentences()),
              (std::vector<std::u16string>{u"こんにちは。", u""}));
}

TEST_F(DocumentSave, FailingSaveKeepsTheOldFileAndIsReported) {
    const std::string path = (folder_ / "kept.tmx").string();
    FillDatabase(Doc().Sentences(), {{u"Old.", u""}});
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    const std::string old = ReadBytes(path);
    // The text has to differ from the saved one; otherwise a save that wrongly went through would
    // leave the same bytes and go unnoticed.
    Doc().Sentences().GetSentence(0).SetSourceText(u"New and longer text.");
    // The loop covers the stages of replacing a file, from creating the new one to renaming it
    // over the old. An error at any of them must keep the old bytes and give the same disk-full
    // alert.
    for (const win32::FileOperation operation :
         {win32::FileOperation::create, win32::FileOperation::write, win32::FileOperation::fsync,
          win32::FileOperation::rename}) {
        ui_.alerts.clear();
        {
            // The fault ends with this block, so that reading the file back below is not hit by
            // it.
            win32::testing::ScopedFileFault fault(operation, 1, ENOSPC);
            EXPECT_FALSE(Doc().OnSaveDocument(path));
        }
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{u"Destination disk drive is full."});
    }
    // Counts files other than the saved one: a failed save must also remove its temporary file.
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        leftovers += entry.path().filename() != "kept.tmx";
    EXPECT_EQ(leftovers, 0u);
}

TEST_F(DocumentSave, OnlyWorkspaceAndTMXAreWrittenInPlace) {
    // A text file can be imported but not written back, so the save turns into Save As. No path is
    // scripted for that dialog, and nothing is written.
    EXPECT_FALSE(Doc().OnSaveDocument((folder_ / "plain.txt").string()));
    EXPECT_EQ(ui_.log, std::vector<std::string>{"save as"});
    EXPECT_FALSE(std::filesystem::exists(folder_ / "plain.txt"));

    ui_.alerts.clear();
    // A missing folder is reported with one alert and is not created.
    EXPECT_FALSE(Doc().OnSaveDocument((folder_ / "no" / "folder.tmx").string()));
    EXPECT_EQ(ui_.alerts.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "no"));
}

// SaveModified returns true when the document may be closed. The answers build on each other: No
// keeps the modified flag, so the next call asks again.
TEST_F(DocumentSave, ClosingAModifiedDocumentAsksWithItsTitle) {
    ASSERT_TRUE(Doc().OnNewDocument());
    EXPECT_TRUE(Doc().SaveModified());  // not modified: no question
    EXPECT_TRUE(ui_.alerts.empty());
    Doc().MarkModified();
    ui_.answer = DocumentUserInterface::kCancel;
    EXPECT_FALSE(Doc().SaveModified());
    ASSERT_EQ(ui_.alerts.size(), 1u);
    EXPECT_EQ(ui_.alerts[0], u"Save changes to " +
                                 std::u16string(Doc().GetTitle().begin(), Doc().GetTitle().end()) +
                                 u"?");
    ui_.answer = DocumentUserInterface::kNo;
    EXPECT_TRUE(Doc().SaveModified());

    // Yes with a dialog that is cancelled stops the closing.
    ui_.answer = DocumentUserInterface::kYes;
    // Without a path the scripted dialog counts as cancelled. The name it was offered is the title
    // with the workspace extension.
    ui_.savePath.reset();
    EXPECT_FALSE(Doc().SaveModified());
    EXPECT_EQ(ui_.log.back(), "ask save " + Doc().GetTitle() + ".tad");

    // Yes with a TMX name saves and clears the modified flag.
    ui_.savePath = (folder_ / "closed.tmx").string();
    EXPECT_TRUE(Doc().SaveModified());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), *ui_.savePath);
}

// Lists the streams with a separate reader of the compound file format, so the check does not rest
// on the code that wrote them. If the command fails the list is empty and the comparison fails.
// The names are sorted because their order in the file does not matter.
std::vector<std::string> ListStreams(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 -c \"import olefile,sys; "
        "print('\\n'.join('/'.join(e) for e in "
        "olefile.OleFileIO(sys.argv[1]).listdir()))\" '" +
        path + "'";
    std::vector<std::string> names;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string name(line);
            if (!name.empty() && name.back() == '\n') name.pop_back();
            names.push_back(name);
        }
        ::pclose(pipe);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Fills the parts of a document that a workspace keeps beside its texts: flags, word settings,
// dictionary names, fonts and views. Each is then compared after reopening.
TEST_F(DocumentSave, WorkspaceRoundTripRestoresTheDocument) {
    FillDatabase(Doc().Sentences(), {{u"The dog runs.", u"犬が走る。"}, {u"Cats sleep.", u""}});
    SentenceInfo& first = Doc().Sentences().GetSentence(0);
    first.SetLocked(true);
    first.SetMachineTranslated(true);
    // Start 4 and length 3 cover "dog" in "The dog runs."; the shared entry below ties the same
    // range to the first character of the translation.
    first.SetPOSSettings({POSSettingEntry{4, 3, u"Noun"}});
    SharedWordEntry entry;
    entry.sourceRanges = {{4, 3}};
    entry.targetRanges = {{0, 1}};
    // The same number as the "User" dictionary registered below, so the entry refers to a
    // dictionary that the document knows.
    entry.SetDictID(7);
    first.SetSharedWordEntries({entry});
    Doc().Sentences().GetSentence(1).SetManualEndOfSentence(true);
    Doc().DictionaryNames().Append("User", 7);
    // Zeroed first, because the font is compared with memcmp at the end and stray bytes after the
    // face name would count as a difference.
    LOGFONTA font{};
    font.lfHeight = -12;
    // Nine characters and the terminating null.
    std::memcpy(font.lfFaceName.data(), "IPAGothic", 10);
    Doc().SetFonts(font, LOGFONTA{});
    ui_.views = {"Interlinear", "RawSource"};

    const std::string path = (folder_ / "round.TAD").string();
    ASSERT_TRUE(Doc().OnSaveDocument(path)) << std::string(ui_.alerts.empty() ? "" : "alert");
    std::vector<std::string> expected;
    for (std::u16string_view name : kWorkspaceStreamNames)
        expected.emplace_back(name.begin(), name.end());
    std::sort(expected.begin(), expected.end());
    // Equality of the whole lists catches an extra stream as well as a missing one.
    EXPECT_EQ(ListStreams(path), expected);

    ScriptedUserInterface otherUI;
    TestDocument reader(otherUI, &idle_);
    ASSERT_TRUE(reader.OnOpenDocument(path));
    EXPECT_EQ(SourceTexts(reader.Sentences()), SourceTexts(Doc().Sentences()));
    EXPECT_EQ(TranslationTexts(reader.Sentences()), TranslationTexts(Doc().Sentences()));
    const SentenceInfo& read = reader.Sentences().GetSentence(0);
    // The whole state word is compared, so a flag that was set by accident shows up too.
    EXPECT_EQ(read.state, first.state);
    EXPECT_EQ(read.GetPOSSettings(), first.GetPOSSettings());
    ASSERT_EQ(read.GetSharedWordEntries().size(), 1u);
    EXPECT_EQ(read.GetSharedWordEntries()[0].GetDictID(), 7);
    EXPECT_TRUE(reader.Sentences().GetSentence(1).Has(SentenceInfo::ManualEndOfSentence));
    EXPECT_EQ(reader.DictionaryNames(), Doc().DictionaryNames());
    const LOGFONTA readFont = reader.GetSourceFont();
    EXPECT_EQ(std::memcmp(&readFont, &font, sizeof font), 0);
    EXPECT_EQ(otherUI.views, (std::vector<std::string>{"Interlinear", "RawSource"}));
    // Unlike an older workspace, this kind keeps its path, and a later save can go straight to it.
    EXPECT_EQ(reader.GetPathName(), path);
    EXPECT_FALSE(reader.IsModified());
}

// The style name is saved with the document but is not among the listed styles on opening. That
// costs an alert and the style, not the open itself.
TEST_F(DocumentSave, WorkspaceWhoseStyleIsGoneOpensWithTheDefaultStyle) {
    std::string pair;
    Doc().GetCurrentLanguagePair(pair);
    Doc().SetCurrentOptionName(pair, "Gone");
    const std::string path = (folder_ / "style.tad").string();
    ASSERT_TRUE(Doc().OnSaveDocument(path));

    ScriptedUserInterface otherUI;
    TestDocument reader(otherUI, &idle_);
    ASSERT_TRUE(reader.OnOpenDocument(path));
    EXPECT_EQ(otherUI.alerts,
              std::vector<std::u16string>{u"The translation style [ ^1 ] that this document used "
                                          u"was not found. The document's translation style is "
                                          u"reset to the default. | Gone"});
    // Starts with a value that cannot be the answer, so the empty string below proves that the
    // call wrote it.
    std::string style = "unread";
    reader.GetCurrentOptionName(pair, style);
    EXPECT_EQ(style, "");
    EXPECT_FALSE(reader.EngineInError());
}

// The counterpart of the TMX case for workspaces. EIO is not a full disk, so the general message
// is expected here.
TEST_F(DocumentSave, FailingWorkspaceSaveKeepsTheOldFile) {
    FillDatabase(Doc().Sentences(), {{u"Old.", u""}});
    const std::string path = (folder_ / "kept.tad").string();
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    const std::string old = ReadBytes(path);
    Doc().Sentences().GetSentence(0).SetSourceText(u"New.");
    for (const win32::FileOperation operation :
         {win32::FileOperation::create, win32::FileOperation::write,
          win32::FileOperation::rename}) {
        ui_.alerts.clear();
        {
            win32::testing::ScopedFileFault fault(operation, 1, EIO);
            EXPECT_FALSE(Doc().OnSaveDocument(path));
        }
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{u"Failed to save document."});
    }
}

}  // namespace
}  // namespace document_test
