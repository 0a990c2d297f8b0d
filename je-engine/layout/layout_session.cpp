#include "je-engine/layout/layout_session.h"

namespace je {

int LayoutSession::FileInit(const char* source, const char* output, LayoutSettings settings) {
    std::lock_guard lock(lock_);
    if (files_.Started()) return kLayoutBusy;
    if (!source) return kLayoutSourceOpen;
    if (!output) return kLayoutOutputOpen;
    return files_.Init(source, output, settings);
}

int LayoutSession::FileOneLine(int result[2]) {
    std::lock_guard lock(lock_);
    return files_.OneLine(result);
}

int LayoutSession::FileClose() {
    std::lock_guard lock(lock_);
    return files_.Close();
}

int LayoutSession::Memory(const char* text, LayoutSettings settings, const std::string& workDir,
                          std::string& result) {
    std::lock_guard lock(lock_);
    if (files_.Started()) return kLayoutBusy;
    return convert_layout_text(analysis_, text ? text : "", settings, workDir, result);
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
        default:
            return 102;
    }
}

}  // namespace je
