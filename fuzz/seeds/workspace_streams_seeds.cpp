// Workspaces as the codec saves them: one empty sentence, and three sentences
// with settings, word entries, states, windows and dictionary names.
#include <string>

#include "fuzz/seeds/seed_writers.h"
#include "fuzz/workspace_fuzz_support.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

// Saves the document to a real compound file, then reads its streams back and frames them as one
// seed.
void WriteSeed(const SeedFolder& seeds, const char* name, PlainWorkspaceDocument& document) {
    win32::testing::TempDir scratch;
    const std::string narrow = (scratch / "seed.tad").string();
    const std::u16string path(narrow.begin(), narrow.end());
    {
        // The file is opened for exclusive use, so root must be released at the end of this block
        // before ReadWorkspaceStreamFile can open the path.
        ComPtr<IStorage> root;
        check_hr(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                  0, root.put()));
        // The storage was created without STGM_TRANSACTED, so changes go straight to the file and
        // no Commit is needed.
        WorkspaceStreams(document).SaveToStorage(root.get());
    }
    seeds.Write(name, FrameWorkspaceStreams(ReadWorkspaceStreamFile(path)));
}

}  // namespace

void WriteWorkspaceStreamsSeeds(const SeedFolder& seeds) {
    PlainWorkspaceDocument empty;
    WriteSeed(seeds, "empty.frames", empty);

    PlainWorkspaceDocument full;
    // The literals decay to pointers, which gives the three pairs one type despite their lengths.
    // The second has no source and the third no translation.
    for (const auto& [source, translation] :
         {std::pair{u"ab", u"xyz"}, std::pair{u"", u"q"}, std::pair{u"c", u""}}) {
        SentenceTransferRecord record;
        record.sourceText = source;
        record.translationText = translation;
        full.database.AppendSentence(record);
    }
    full.database.GetSentence(0).SetPOSSettings({{0, 1, u"Noun"}});
    SharedWordEntry entry;
    // The ranges take in the whole first sentence: 2 units of "ab" and 3 of "xyz". The entry
    // stored after it is left as constructed, with nothing set.
    entry.sourceRanges = {{0, 2}};
    entry.targetRanges = {{0, 3}};
    entry.SetDictID(4);
    full.database.GetSentence(0).SetSharedWordEntries({entry, SharedWordEntry{}});
    // Two flags share one field here, while the flag for the third sentence goes in the separate
    // state2.
    full.database.GetSentence(1).state = SentenceInfo::Locked | SentenceInfo::BookMarked;
    full.database.GetSentence(2).state2 = SentenceInfo::ManualEndOfSentence;
    full.names.Append("Standard", 0);
    full.names.Append("Mine", 3);
    full.layout.viewKinds = {"SideBySide", "Interlinear"};
    full.styleName = "Technical";
    WriteSeed(seeds, "three-sentences.frames", full);
}
