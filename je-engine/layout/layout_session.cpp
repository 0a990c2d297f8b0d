/*
 * Guards a single conversion slot with a mutex and turns conversion codes into engine errors.
 * FileInit fills running_, FileOneLine and FileClose work on it, and Memory runs a whole
 * conversion on local objects, but only while the slot is empty.
 */
#include "je-engine/layout/layout_session.h"

namespace je {

int LayoutSession::FileInit(const char* source, const char* output, LayoutSettings settings) {
    std::lock_guard lock(lock_);
    if (running_) return kLayoutBusy;
    if (!source) return kLayoutSourceOpen;
    if (!output) return kLayoutOutputOpen;
    auto running = std::make_unique<Running>(tables_, dictionaries_);
    const int status = running->files.Init(source, output, settings);
    // The slot is taken only on success, so after a failed start the caller can start again
    // without FileClose.
    if (status == kLayoutOk) running_ = std::move(running);
    return status;
}

int LayoutSession::FileOneLine(int result[2]) {
    std::lock_guard lock(lock_);
    if (!running_) {
        result[0] = result[1] = 0;
        return kLayoutReadFailed;
    }
    return running_->files.OneLine(result);
}

int LayoutSession::FileClose() {
    std::lock_guard lock(lock_);
    if (!running_) return kLayoutOk;
    const int status = running_->files.Close();
    // The slot is freed even when Close failed; the status is the only trace of the failure.
    running_.reset();
    return status;
}

int LayoutSession::Memory(const char* text, LayoutSettings settings, const std::string& workDir,
                          std::string& result) {
    std::lock_guard lock(lock_);
    if (running_) return kLayoutBusy;
    MorphAnalyzer analyzer(tables_, dictionaries_);
    MorphLayoutAnalysis analysis(analyzer);
    return convert_layout_text(analysis, text ? text : "", settings, workDir, result);
}

int layout_engine_error(int status) {
    switch (status) {
        case kLayoutOk:
            return 0;
        case kLayoutOutputOpen:
            return 1401;
        case kLayoutReadFailed:
            return 1402;
        case kLayoutSourceOpen:
            return 1400;
        case kLayoutWriteFailed:
            return 1403;
        case kLayoutNoMemory:
            return 101;
        // Codes without a case of their own, such as kLayoutTempWrite, share this error.
        default:
            return 102;
    }
}

}  // namespace je
