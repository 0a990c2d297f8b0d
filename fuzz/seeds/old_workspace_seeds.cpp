// Older workspaces written with the record-file writer: a header with its
// totals, options, two dictionaries and two sentences with their settings.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "framework/file_helpers.h"
#include "framework/record_file.h"
#include "fuzz/seeds/seed_writers.h"
#include "translation-editor/exchange/old_workspace_file.h"

namespace {

// Added to the tags of the blocks, lists and the settings group here; the tags given to
// RecordFileWriteValue go without it.
constexpr std::uint32_t H = kRecordLengthPrefixed;

// Writes one list item, so it must be called between RecordFileBeginList and the
// RecordFileEndGroup that closes that list. The group has no tag of its own: its place in the list
// tells the reader what it is.
void Dictionary(RecordFileHandle& file, std::uint32_t kind, std::uint32_t use, std::uint32_t id,
                const char* name) {
    RecordFileBeginUntaggedGroup(file);
    RecordFileWriteValue(file, 2001, kind);
    RecordFileWriteValue(file, 2002, use);
    RecordFileWriteValue(file, 2003, id);
    RecordFileWriteBlock(
        file, 2004 + H, static_cast<std::uint32_t>(std::char_traits<char>::length(name) + 1), name);
    RecordFileEndGroup(file);
}

// Also a list item, with a list of its own inside. Lengths are in bytes and not in characters, so
// a source of four bytes is stored as five with its null.
void Sentence(RecordFileHandle& file, std::uint32_t state, const char* source,
              const char* translation) {
    RecordFileBeginUntaggedGroup(file);
    RecordFileWriteValue(file, 3001, state);
    RecordFileWriteBlock(file, 3002 + H,
                         static_cast<std::uint32_t>(std::char_traits<char>::length(source) + 1),
                         source);
    RecordFileWriteBlock(
        file, 3003 + H, static_cast<std::uint32_t>(std::char_traits<char>::length(translation) + 1),
        translation);
    RecordFileBeginList(file, 3006 + H);
    RecordFileBeginUntaggedGroup(file);
    RecordFileWriteValue(file, 5001, 1);
    RecordFileWriteValue(file, 5002, 0);
    RecordFileWriteValue(file, 5003, 2);
    // Three ends in a row, from the inside out: the settings item, the list 3006, then the
    // sentence. A list is closed by the same call as a group.
    RecordFileEndGroup(file);
    RecordFileEndGroup(file);
    RecordFileEndGroup(file);
}

}  // namespace

void WriteOldWorkspaceSeeds(const SeedFolder& seeds) {
    UniqueFile file(std::tmpfile());
    if (!file) throw std::runtime_error("no temporary file");
    RecordFile writer = RecordFileOpenWriter(file.get(), nullptr);
    // This group stays open around everything that follows and is closed by the last
    // RecordFileEndGroup; each list or group inside must be closed before the next sibling starts.
    RecordFileBeginGroup(*writer, kOldWorkspaceFileKind);
    RecordFileWriteValue(*writer, 1001, 4);
    RecordFileWriteValue(*writer, 1002, 2);
    RecordFileWriteValue(*writer, 1010, 2);
    RecordFileWriteValue(*writer, 1003, 10);
    RecordFileWriteValue(*writer, 1004, 12);
    RecordFileBeginGroup(*writer, 1005 + H);
    RecordFileWriteValue(*writer, 1, 12);
    RecordFileWriteValue(*writer, 102, 50);
    RecordFileEndGroup(*writer);
    RecordFileBeginList(*writer, 1007 + H);
    Dictionary(*writer, 1, 1, 9, "C:\\user.dic");
    Dictionary(*writer, 3, 2, 0, "");
    RecordFileEndGroup(*writer);
    RecordFileBeginList(*writer, 1008 + H);
    Sentence(*writer, 2, "\x93\xfa\x96\x7b", "Japan");
    Sentence(*writer, 0, "abc\x81\x40", "abc ok!");
    RecordFileEndGroup(*writer);
    RecordFileEndGroup(*writer);
    // Closing ends the writer but leaves the FILE open, as WrittenBytes needs it: it takes the
    // current position as the size, so nothing may move it in between.
    RecordFileCloseWriter(std::move(writer));
    seeds.Write("two-sentences.ztw", WrittenBytes(file.get()));
}
