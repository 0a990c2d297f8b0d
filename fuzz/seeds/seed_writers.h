// Writers of the seeds that the project's own writers make, one for each fuzz
// target whose input is such a file.
#pragma once

#include "fuzz/seeds/seed_folder.h"

void WriteCompoundFileSeeds(const SeedFolder& seeds);
void WriteIydbSeeds(const SeedFolder& seeds);
void WriteJeMorphCooccurrenceSeeds(const SeedFolder& seeds);
void WriteJecustomSeeds(const SeedFolder& seeds);
void WriteMultiStreamFileSeeds(const SeedFolder& seeds);
void WriteOldWorkspaceSeeds(const SeedFolder& seeds);
void WritePropSnapshotSeeds(const SeedFolder& seeds);
void WriteRecordFileSeeds(const SeedFolder& seeds);
void WriteTemplateListingSeeds(const SeedFolder& seeds);
void WriteTm1MemorySeeds(const SeedFolder& seeds);
void WriteTm2MemorySeeds(const SeedFolder& seeds);
void WriteTmArchiveSeeds(const SeedFolder& seeds);
void WriteTranslationStyleSeeds(const SeedFolder& seeds);
void WriteTwdbSeeds(const SeedFolder& seeds);
void WriteUdFileSeeds(const SeedFolder& seeds);
void WriteWorkspaceStreamsSeeds(const SeedFolder& seeds);
