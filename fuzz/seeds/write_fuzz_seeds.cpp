// write_fuzz_seeds FOLDER
// Writes the generated seeds of each fuzz target into FOLDER/<target>/.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "fuzz/seeds/seed_writers.h"

namespace {

// Walks a fixed table that pairs a folder name with a writer function and calls each writer in
// turn. The writer gets a SeedFolder built on the given folder joined with the name, so "out" and
// twdb_fuzz give out/twdb_fuzz. The first exception ends the run, and later rows are then not
// tried.
struct TargetSeeds {
    const char* target;
    void (*write)(const SeedFolder& seeds);
};

// The name is both the subfolder and the label in error messages, so a new row needs nothing else
// here.
constexpr TargetSeeds kTargets[] = {
    {"compound_file_fuzz", WriteCompoundFileSeeds},
    {"iydb_fuzz", WriteIydbSeeds},
    {"je_morph_cooccurrence_fuzz", WriteJeMorphCooccurrenceSeeds},
    {"jecustom_fuzz", WriteJecustomSeeds},
    {"multi_stream_file_fuzz", WriteMultiStreamFileSeeds},
    {"old_workspace_fuzz", WriteOldWorkspaceSeeds},
    {"prop_snapshot_fuzz", WritePropSnapshotSeeds},
    {"record_file_fuzz", WriteRecordFileSeeds},
    {"template_listing_fuzz", WriteTemplateListingSeeds},
    {"tm1_memory_fuzz", WriteTm1MemorySeeds},
    {"tm2_memory_fuzz", WriteTm2MemorySeeds},
    {"tm_archive_fuzz", WriteTmArchiveSeeds},
    {"translation_style_fuzz", WriteTranslationStyleSeeds},
    {"twdb_fuzz", WriteTwdbSeeds},
    {"ud_file_fuzz", WriteUdFileSeeds},
    {"workspace_streams_fuzz", WriteWorkspaceStreamsSeeds},
};

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks a wrong call, 1 a writer that threw.
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const TargetSeeds& target : kTargets) {
        try {
            target.write(SeedFolder(folder / target.target));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "write_fuzz_seeds: %s: %s\n", target.target, error.what());
            return 1;
        }
    }
    return 0;
}
