#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/win32/file_fault_for_tests.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

using DocumentSave = DocumentTest;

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
    Doc().Sentences().GetSentence(0).SetSourceText(u"New and longer text.");
    for (const win32::FileOperation operation :
         {win32::FileOperation::create, win32::FileOperation::write, win32::FileOperation::fsync,
          win32::FileOperation::rename}) {
        ui_.alerts.clear();
        {
            win32::testing::ScopedFileFault fault(operation, 1, ENOSPC);
            EXPECT_FALSE(Doc().OnSaveDocument(path));
        }
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(ui_.alerts, std::vector<std::u16string>{u"Destination disk drive is full."});
    }
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        leftovers += entry.path().filename() != "kept.tmx";
    EXPECT_EQ(leftovers, 0u);
}

TEST_F(DocumentSave, OnlyWorkspaceAndTMXAreWrittenInPlace) {
    EXPECT_FALSE(Doc().OnSaveDocument((folder_ / "plain.txt").string()));
    EXPECT_EQ(ui_.log, std::vector<std::string>{"save as"});
    EXPECT_FALSE(std::filesystem::exists(folder_ / "plain.txt"));

    ui_.alerts.clear();
    EXPECT_FALSE(Doc().OnSaveDocument((folder_ / "no" / "folder.tmx").string()));
    EXPECT_EQ(ui_.alerts.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "no"));
}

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
    ui_.savePath.reset();
    EXPECT_FALSE(Doc().SaveModified());
    EXPECT_EQ(ui_.log.back(), "ask save " + Doc().GetTitle() + ".tad");

    // Yes with a TMX name saves and clears the modified flag.
    ui_.savePath = (folder_ / "closed.tmx").string();
    EXPECT_TRUE(Doc().SaveModified());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), *ui_.savePath);
}

}  // namespace
}  // namespace document_test
