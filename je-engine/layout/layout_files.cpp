/*
 * Runs a LayoutConversion over C streams, either on a caller's files one step at a time or on a
 * text in memory all at once. In the file form Init opens both streams and starts the conversion,
 * OneLine advances it, and Close finishes it and renames the temporary output over the real name;
 * Discard is the common clean-up of Init, Close and the destructor. In the memory form the text
 * goes into one temporary file, the conversion runs to its end into a second, and that one is read
 * back.
 */
#include "je-engine/layout/layout_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "platform/win32/message_queue.h"

namespace je {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A file made by mkstemp, removed when this goes.
class TemporaryFile {
  public:
    // `suffix` is kept at the name's end.
    TemporaryFile(const std::string& pattern, int suffix) : name_(pattern) {
        const int fd = ::mkstemps(name_.data(), suffix);
        if (fd < 0) {
            // The empty name tells the destructor that no file was made and there is nothing to
            // unlink.
            name_.clear();
            return;
        }
        file_.reset(::fdopen(fd, "w+b"));
        // The file exists here but no stream owns its descriptor, so it is closed by hand; the
        // name stays set and the destructor still unlinks it.
        if (!file_) ::close(fd);
    }
    ~TemporaryFile() {
        file_.reset();
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    std::FILE* get() const { return file_.get(); }
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    File file_;
};

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    // Device and inode together identify a file, so another spelling of the path or a hard link
    // also counts as the same one. An output that does not exist yet fails stat and gives false.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// One pending message of the calling thread before each step, so that a
// window-based caller stays responsive during a long text.
void PumpOneMessage() {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int RunToEnd(LayoutConversion& conversion) {
    for (bool finished = false; !finished;) {
        PumpOneMessage();
        if (const int status = conversion.Step(finished)) return status;
    }
    return conversion.Finish();
}

}  // namespace

LayoutFileConversion::~LayoutFileConversion() { Discard(); }

// Can run repeatedly, since the pointers and the name are reset and a second call finds nothing to
// do.
void LayoutFileConversion::Discard() {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    in_ = out_ = nullptr;
    temporary_.clear();
}

int LayoutFileConversion::Init(const std::string& source, const std::string& output,
                               LayoutSettings settings) {
    Discard();
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) return kLayoutSourceOpen;
    if (output.empty() || SameFile(source, output)) return kLayoutOutputOpen;
    std::string temporary = output + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return kLayoutOutputOpen;
    out_ = ::fdopen(fd, "wb");
    if (!out_) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return kLayoutOutputOpen;
    }
    // The new file gets the permissions a created one would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    temporary_ = std::move(temporary);
    output_ = output;
    // in_ marks a started conversion, so it is set only after the last step that can fail; on the
    // earlier returns `in` closes the source.
    in_ = in.release();
    writeFailed_ = false;
    conversion_.Start(in_, out_, settings.shiftJis, settings.lineLength);
    return kLayoutOk;
}

int LayoutFileConversion::OneLine(int result[2]) {
    result[0] = 0;
    result[1] = 0;
    if (!in_) return kLayoutReadFailed;
    bool finished = false;
    const int status = conversion_.Step(finished);
    // Remembered for Close, which then reports the failure and neither calls Finish nor renames.
    if (status == kLayoutWriteFailed) writeFailed_ = true;
    if (status != kLayoutOk) return status;
    result[0] = finished ? 1 : 0;
    result[1] = conversion_.Progress();
    return kLayoutOk;
}

int LayoutFileConversion::Close() {
    if (!in_) return kLayoutOk;
    int status = writeFailed_ ? kLayoutWriteFailed : conversion_.Finish();
    std::fclose(in_);
    in_ = nullptr;
    // Closing flushes what is still buffered, so a write error may show only here, and it must be
    // known before the rename. An earlier error code is kept.
    if (std::fclose(out_) != 0 && status == kLayoutOk) status = kLayoutWriteFailed;
    out_ = nullptr;
    if (status == kLayoutOk && std::rename(temporary_.c_str(), output_.c_str()) != 0)
        status = kLayoutWriteFailed;
    // After the rename the temporary name is gone, and clearing it leaves Discard nothing to
    // unlink. After a failure the name is still set and Discard removes the file.
    if (status == kLayoutOk) temporary_.clear();
    Discard();
    return status;
}

int convert_layout_text(LayoutAnalysis& analysis, std::string_view text, LayoutSettings settings,
                        const std::string& workDir, std::string& result) {
    result.clear();
    if (text.empty()) return kLayoutOk;
    const std::string base = (workDir.empty() ? std::string("/tmp") : workDir) + "/bcXXXXXX";
    TemporaryFile source(base, 0);
    if (source.Name().empty()) return kLayoutTempName;
    if (!source.get()) return kLayoutTempCreate;
    // The 4 is the length of ".out": mkstemps needs the six X's directly before the suffix, as in
    // bcXXXXXX.out.
    TemporaryFile output(base + ".out", 4);
    if (output.Name().empty() || !output.get()) return kLayoutTempOutput;
    if (std::fwrite(text.data(), 1, text.size(), source.get()) != text.size() ||
        std::fflush(source.get()) != 0)
        return kLayoutTempWrite;
    // The stream just written is read next, which needs the flush above and a return to the start.
    std::rewind(source.get());

    LayoutConversion conversion(analysis);
    conversion.Start(source.get(), output.get(), settings.shiftJis, settings.lineLength);
    if (const int status = RunToEnd(conversion)) return status;

    std::FILE* out = output.get();
    if (std::fseek(out, 0, SEEK_END) != 0) return kLayoutShortRead;
    const long size = std::ftell(out);
    if (size < 0) return kLayoutShortRead;
    std::rewind(out);
    try {
        result.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return kLayoutNoMemory;
    }
    if (size > 0 && std::fread(result.data(), 1, result.size(), out) != result.size()) {
        result.clear();
        return kLayoutShortRead;
    }
    return kLayoutOk;
}

}  // namespace je
