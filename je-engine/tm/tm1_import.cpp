/*
 * Runs an import in two passes over the same bilingual text. begin() opens the text, the log and
 * the memory and reads the text to its end to look for faults; if there are none it rewinds, and
 * step() reads the pairs again and applies them in batches. A step needs a successful begin()
 * before it, and end() drops the reader and closes the memory.
 */
#include "je-engine/tm/tm1_import.h"

#include "je-engine/tm/tm_status.h"

namespace je {

void Tm1Import::begin(int mode, const std::string& textPath, const std::string& logPath,
                      const std::string& memoryPath) {
    end();
    mode_ = mode;
    processed_ = 0;
    try {
        if (tm_import_kind(textPath) < 0) throw TmFailure(kTmUnknownKind);
        pairs_ = std::make_unique<BilingualPairs>(textPath);
        if (!logPath.empty()) {
            log_.reset(std::fopen(tm_system_path(logPath).c_str(), "w"));
            if (!log_) throw TmFailure(kTmCannotOpenLog);
        }
        memory_.open(memoryPath, false, false);
        check();
    } catch (...) {
        // A memory opened before the failure stays open; end(), which begin() also calls first,
        // closes it.
        pairs_.reset();
        log_.reset();
        throw;
    }
    log_.reset();
}

// Goes on after a fault so that the log lists them all, then throws the status of the first one.
void Tm1Import::check() {
    int faulty = 0;
    int firstStatus = 0;
    std::string source, target;
    for (int result; (result = pairs_->next(source, target)) != BilingualReader::kEnd;) {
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
            std::fprintf(log_.get(), "*** (line %d) %s\n", pairs_->line(),
                         problem ? tm_shift_jis(problem).c_str() : status.c_str());
            if (!pairs_->offending.empty())
                std::fprintf(log_.get(), "%s\n", pairs_->offending.c_str());
        }
        // Cleared after each faulty pair, or its text would be logged again under a later one.
        pairs_->offending.clear();
    }
    if (faulty && log_)
        std::fprintf(log_.get(),
                     tm_shift_jis("データ中にエラーを含む項目が %d 個あります。\n").c_str(),
                     faulty);
    pairs_->rewind();
    if (faulty) {
        pairs_.reset();
        throw TmFailure(firstStatus);
    }
}

// Skipped pairs use up count too. A text of 3 pairs read with count 3 returns 0, and the next call
// returns -1.
int Tm1Import::step(int count) {
    if (!pairs_) throw TmFailure(kTmNotBegun);
    return memory_.underLock(true, [&] {
        std::string source, target;
        for (int done = 0; count < 0 || done < count; ++done) {
            const int result = pairs_->next(source, target, memory_.systemFlag());
            if (result == BilingualReader::kEnd) return -1;
            if (result != BilingualReader::kPair || source.empty() || target.empty()) continue;
            // Also counts a pair that is already stored or, in mode 1, is not found.
            ++processed_;
            TmPair stored{source, target};
            if (!pairs_->sourceKeys.empty()) stored.source += "\t" + pairs_->sourceKeys;
            if (!pairs_->targetKeys.empty()) stored.target += "\t" + pairs_->targetKeys;
            if (mode_ == 1) {
                memory_.unlinkPair(stored);
            } else if (!memory_.findPair(source, &target)) {
                memory_.addPair(stored);
            }
        }
        return 0;
    });
}

void Tm1Import::end() {
    pairs_.reset();
    log_.reset();
    memory_.close();
}

Tm1Import& tm1_work_import() {
    static Tm1Import import;
    return import;
}

int tm1_import_begin(int mode, const std::string& textPath, const std::string& logPath,
                     const std::string& memoryPath) {
    return tm_guarded([&] { tm1_work_import().begin(mode, textPath, logPath, memoryPath); });
}

int tm1_import_step(int count) {
    int result = 0;
    const int status = tm_guarded([&] { result = tm1_work_import().step(count); });
    // A failure status takes precedence over the step's own 0 or -1.
    return status ? status : result;
}

int tm1_import_end() {
    tm1_work_import().end();
    return 0;
}

}  // namespace je
