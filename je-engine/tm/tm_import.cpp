/*
 * Drives an import through one process-wide work object that holds an importer for either memory
 * format. The free functions choose the importer by the flag stored at begin and turn its
 * exceptions into status codes through tm_guarded. Inside, begin reads the text to its end in
 * Check and rewinds it, so that Step starts again at the first pair and keeps its place in the
 * reader between calls. A failed begin drops the reader, and its absence is what makes a later
 * Step refuse.
 */
#include "je-engine/tm/tm_import.h"

#include <type_traits>

#include "je-engine/tm/tm_status.h"

namespace je {

template <typename Memory>
void TmImport<Memory>::begin(int mode, const std::string& textPath, const std::string& logPath,
                             const std::string& memoryPath) {
    end();
    mode_ = mode;
    processed_ = 0;
    try {
        // The kind is tested before anything is opened, so an unsupported text neither truncates
        // an existing log nor touches the memory.
        if (tm_import_kind(textPath) < 0) throw TmFailure(kTmUnknownKind);
        pairs_ = std::make_unique<BilingualPairs>(textPath);
        if (!logPath.empty()) {
            log_.reset(std::fopen(tm_system_path(logPath).c_str(), "w"));
            if (!log_) throw TmFailure(kTmCannotOpenLog);
        }
        memory_.Open(memoryPath, false, false);
        Check();
    } catch (...) {
        pairs_.reset();
        log_.reset();
        throw;
    }
    log_.reset();
}

// Reads on after a fault so that the log covers the whole text, but the exception carries the
// status of the first fault. Empty sides get kTmBadPairData; reader errors keep their own code.
template <typename Memory>
void TmImport<Memory>::Check() {
    int faulty = 0;
    int firstStatus = 0;
    std::string source, target;
    for (int result; (result = pairs_->Next(source, target)) != BilingualReader::kEnd;) {
        const char* problem = nullptr;
        std::string status;
        if (result != BilingualReader::kPair) {
            status = tm_status_text(result);
        } else if (source.empty()) {
            problem = "原文データがありません。";
        } else if (target.empty()) {
            problem = "訳文データがありません。";
        } else {
            continue;
        }
        ++faulty;
        if (!firstStatus) firstStatus = problem ? kTmBadPairData : result;
        if (log_) {
            std::fprintf(log_.get(), "*** (line %d) %s\n", pairs_->Line(),
                         problem ? tm_shift_jis(problem).c_str() : status.c_str());
            if (!pairs_->offending.empty())
                std::fprintf(log_.get(), "%s\n", pairs_->offending.c_str());
        }
        pairs_->offending.clear();
    }
    // The converted text is itself the format string. Shift-JIS trail bytes start at 0x40, so none
    // can be taken for a percent sign, and %d survives the conversion.
    if (faulty && log_)
        std::fprintf(log_.get(),
                     tm_shift_jis("データ中にエラーを含む項目が %d 個あります。\n").c_str(),
                     faulty);
    pairs_->Rewind();
    if (faulty) {
        pairs_.reset();
        throw TmFailure(firstStatus);
    }
}

// A count of 2 on three pairs returns 0, and the next such call takes the third pair, meets the
// end and returns -1. Skipped entries use up the count as well.
template <typename Memory>
int TmImport<Memory>::Step(int count) {
    if (!pairs_) throw TmFailure(kTmNotBegun);
    // Only a first-format system memory keeps the alignment keys of a pair.
    bool withTags = false;
    if constexpr (std::is_same_v<Memory, Tm1Memory>) withTags = memory_.SystemFlag();
    return memory_.UnderLock(mode_ != 2, [&] {
        std::string source, target;
        for (int done = 0; count < 0 || done < count; ++done) {
            const int result = pairs_->Next(source, target, withTags);
            if (result == BilingualReader::kEnd) return -1;
            if (result != BilingualReader::kPair || source.empty() || target.empty()) continue;
            // Counts pairs handled, including ones already present or not found, so it is not the
            // number of changes.
            ++processed_;
            TmPair stored{source, target};
            if (!pairs_->sourceKeys.empty()) stored.source += "\t" + pairs_->sourceKeys;
            if (!pairs_->targetKeys.empty()) stored.target += "\t" + pairs_->targetKeys;
            if (mode_ == 1) {
                memory_.UnlinkPair(stored);
            } else if (mode_ == 2) {
                memory_.FindPair(source, nullptr);
            } else if (!memory_.FindPair(source, &target)) {
                memory_.AddPair(stored);
            }
        }
        return 0;
    });
}

template <typename Memory>
void TmImport<Memory>::end() {
    pairs_.reset();
    log_.reset();
    memory_.Close();
}

template class TmImport<Tm1Memory>;
template class TmImport<Tm2Memory>;

namespace {

// The engine's one import and the format it was begun in.
struct WorkImport {
    Tm1Import first;
    Tm2Import second;
    bool secondFormat = false;
    bool begun = false;
};

// Built on first use and kept until the process ends, so state left by one import is visible to
// the next.
WorkImport& work_import() {
    static WorkImport work;
    return work;
}

}  // namespace

int tm_import_begin(int mode, const std::string& textPath, const std::string& memoryPath,
                    int secondFormat, const std::string& logPath) {
    tm_import_end();
    WorkImport& work = work_import();
    work.secondFormat = secondFormat != 0;
    // Set before begin can fail. After a failure the step still reports kTmNotBegun, through the
    // missing reader in Step.
    work.begun = true;
    return tm_guarded([&] {
        if (work.secondFormat) {
            work.second.begin(mode, textPath, logPath, memoryPath);
        } else {
            work.first.begin(mode, textPath, logPath, memoryPath);
        }
    });
}

int tm_import_step(int count) {
    WorkImport& work = work_import();
    int result = 0;
    const int status = tm_guarded([&] {
        if (!work.begun) throw TmFailure(kTmNotBegun);
        result = work.secondFormat ? work.second.Step(count) : work.first.Step(count);
    });
    // A status other than 0 hides the result; otherwise the caller gets 0 or -1 from Step.
    return status ? status : result;
}

int tm_import_end() {
    WorkImport& work = work_import();
    work.first.end();
    work.second.end();
    work.begun = false;
    return 0;
}

int tm_dump_dispatch(const std::string& path, int secondFormat, std::FILE* output, int csv,
                     int shiftJis, int& count) {
    return secondFormat ? tm2_dump(path, output, csv, shiftJis, count)
                        : tm1_dump_file(path, output, csv, shiftJis, count);
}

}  // namespace je
