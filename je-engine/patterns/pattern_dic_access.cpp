/*
 * Keeps one process-wide state that is closed, reads a file page by page, or holds a whole image
 * for update; the searches choose their source by that mode. The engine goes through ptn_dic_open
 * and ptn_dic_reopen, maintenance through ptn_dic_path and then ptn_add or ptn_delete. Both ways
 * of opening close the old dictionary first and set the mode last, after every check, so a failed
 * open ends closed. Only ptn_dic_open takes the guard here; other callers that share the file with
 * another process hold it around their calls.
 */
#include "je-engine/patterns/pattern_dic_access.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/patterns/pattern_dic_guard.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/paths.h"

namespace je {

using namespace pattern_format;

namespace {

constexpr const char* kNullSetting = "_Null_";

// The header and both directories, and the file's size.
bool ReadDirectories(std::FILE* file, PatternDicDirectory& dir) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0) return false;
    std::vector<std::uint8_t> start(kHeaderSize + kPagesOffset);
    if (std::fseek(file, 0, SEEK_SET) != 0) return false;
    // Cut to what was really read, so that a short file reaches Parse with its true length and not
    // padded with zeros.
    start.resize(std::fread(start.data(), 1, start.size(), file));
    try {
        dir = PatternDicDirectory::Parse(start, static_cast<std::uint64_t>(status.st_size));
        return true;
    } catch (const PatternDicCorrupt&) {
        return false;
    }
}

// Whether the file now holds the changed image. A save that failed after its
// rename (flushing the folder) has put the new file in place all the same:
// what the file holds decides, so memory mirrors the file either way.
bool SaveImage(const PatternDicState& state, const PatternDicImage& image) {
    const std::string bytes = image.Bytes();
    if (replace_engine_file(state.path, bytes)) return true;
    std::string found;
    try {
        // The whole content is compared; if the file cannot be read back, the save counts as
        // failed and the caller keeps its old image.
        return read_engine_path(state.path, found) && found == bytes;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

PatternDicState& pattern_dic_state() {
    static PatternDicState state;
    return state;
}

int ptn_dic_open() {
    PatternDicState& state = pattern_dic_state();
    std::string name;
    // No dictionary wanted is a success, so a result of 0 alone does not tell that one is open;
    // inUse does.
    if (custom_env_get("DICT_PTN", name) == 0 || name.empty() || name == kNullSetting) return 0;
    // Read access, held until the directories are read. When it is refused nothing is held, so
    // there is nothing to end.
    if (ptn_dic_access_begin(name, 0, 0) != 0) return 1;
    int result = 1;
    // An exception must not skip ptn_dic_access_end below, or the lock would stay held.
    try {
        result = ptn_dic_reopen(name);
    } catch (const std::exception&) {
        result = 1;
    }
    if (result == 0) {
        state.inUse = true;
    } else if (engine_state().verbose) {
        // The setting stays: a dictionary that fails now may open next time.
        std::printf("Ptn dictionary (%s) open error\n", name.c_str());
    }
    ptn_dic_access_end(0, 1);
    return result;
}

void ptn_dic_close() {
    PatternDicState& state = pattern_dic_state();
    // A dictionary opened through ptn_dic_path alone does not set inUse and stays open here.
    if (!state.inUse) return;
    ptn_file_close();
    state.inUse = false;
}

int collo_dic_open() {
    pattern_dic_state().colloInUse = false;
    return 0;
}

void collo_dic_close() {}

// Leaves inUse to its callers, so a reload does not change whether the engine counts the
// dictionary as its own.
int ptn_dic_reopen(const std::string& name) {
    PatternDicState& state = pattern_dic_state();
    ptn_file_close();
    std::string found;
    const int kind = ptn_find_file(name, found);
    if (kind < 0) return 1;
    // The kind from the lookup is passed on, so the file opened is the one whose path is stored
    // below.
    EngineFile opened = engine_file_open_kind_logged((name + ".jpd").c_str(), kind);
    if (!opened) return 1;
    // Parsed into a local first: the state takes the file and its directories together or not at
    // all.
    PatternDicDirectory dir;
    if (!ReadDirectories(opened.get(), dir)) return 1;
    state.mode = PatternDicState::kReadOnly;
    state.name = name;
    state.path = found;
    state.file = std::move(opened);
    state.dir = std::move(dir);
    return 0;
}

// The cached pages go with the file, since the next dictionary would otherwise be searched through
// the old one's pages. The name, path, inUse and ptndicbuf stay, so records handed out by
// ptn_search survive a close.
int ptn_file_close() {
    PatternDicState& state = pattern_dic_state();
    state.file.reset();
    state.pages.clear();
    state.image.reset();
    state.dir = PatternDicDirectory{};
    state.mode = PatternDicState::kClosed;
    return 0;
}

std::vector<PatternBrief> ptn_search_brief(const std::string& headword, std::size_t maxCount,
                                           std::size_t textBudget) {
    PatternDicState& state = pattern_dic_state();
    try {
        if (state.mode == PatternDicState::kReadOnly) {
            // The reader lasts for one call, but the pages it reads stay in state.pages for the
            // next search.
            PatternFilePages pages(state.file.get(), state.dir.HeaderSize(), &state.pages);
            return ptn_search_brief(state.dir, pages, headword, maxCount, textBudget);
        }
        // In update mode the image is its own source of pages, so a search sees additions at once.
        if (state.mode == PatternDicState::kUpdate)
            return ptn_search_brief(state.image->Directory(), *state.image, headword, maxCount,
                                    textBudget);
    } catch (const PatternDicCorrupt&) {
    }
    return {};
}

std::vector<PatternIndexWord> ptn_word_lookup(const std::string& text, std::size_t maxCount) {
    PatternDicState& state = pattern_dic_state();
    try {
        if (state.mode == PatternDicState::kReadOnly) {
            PatternFilePages pages(state.file.get(), state.dir.HeaderSize(), &state.pages);
            return ptn_word_lookup(state.dir, pages, text, maxCount);
        }
        if (state.mode == PatternDicState::kUpdate)
            return ptn_word_lookup(state.image->Directory(), *state.image, text, maxCount);
    } catch (const PatternDicCorrupt&) {
    }
    return {};
}

int ptn_dic_path(const std::string& name) {
    PatternDicState& state = pattern_dic_state();
    // Closed before the name is checked: even a refused name leaves no earlier dictionary open for
    // ptn_add to change.
    ptn_file_close();
    const std::string folder = engine_dir_first(kUserDir);
    // The name becomes a file of the user folder and nothing else.
    if (folder.empty() || file_name_check(name.c_str()) != 0) return 1;
    const std::string path = engine_path_join(folder, name + ".jpd");
    std::string bytes;
    bool missing = false;
    bool read = false;
    try {
        read = read_engine_path(path, bytes, &missing);
    } catch (const std::exception&) {
        // An exception does not prove that the file is absent, so it must not lead to creating
        // one.
        missing = false;
    }
    if (!read) {
        // Only a file that is not there is created; one that cannot be read
        // for another reason is left alone.
        if (!missing || ptn_dic_create(path) != 0) return 1;
        // The same bytes ptn_dic_create has just written, so the new file need not be read back.
        bytes = PatternDicImage().Bytes();
    }
    std::unique_ptr<PatternDicImage> image;
    try {
        // Parsed before the state is touched; a damaged file gives 1 and stays as it is.
        image = std::make_unique<PatternDicImage>(std::move(bytes));
    } catch (const PatternDicCorrupt&) {
        return 1;
    }
    // A system dictionary is never changed.
    if (image->Directory().hasHeader) return 1;
    state.mode = PatternDicState::kUpdate;
    state.name = name;
    state.path = path;
    state.image = std::move(image);
    return 0;
}

int ptn_dic_create(const std::string& path) {
    try {
        win32::AtomicFileWriter out(win32::SystemPath(path));
        out.Write(PatternDicImage().Bytes());
        // Only a new name is taken: a file that appeared since the caller looked makes this fail
        // instead of being replaced.
        out.Commit(win32::AtomicFileWriter::Placement::NewNameOnly);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

int ptn_add(const PatternEntry& entry, std::int32_t* id) {
    PatternDicState& state = pattern_dic_state();
    if (state.mode != PatternDicState::kUpdate) return 3;
    // The change is made on a copy, so a refused entry or a failed save leaves the image in memory
    // equal to the file.
    PatternDicImage changed = *state.image;
    std::int32_t added = 0;
    try {
        added = changed.Add(entry);
    } catch (const PatternRefused&) {
        return 5;
    }
    if (!SaveImage(state, changed)) return 1;
    *state.image = std::move(changed);
    // Set only once the entry is saved; on any other result the caller's id keeps its old value.
    if (id) *id = added;
    return 0;
}

int ptn_delete(const std::string& headword, std::int32_t id) {
    PatternDicState& state = pattern_dic_state();
    if (state.mode != PatternDicState::kUpdate) return 3;
    PatternDicImage changed = *state.image;
    try {
        // Returns before the save, so a miss does not rewrite the file: with ids 1 and 2 stored,
        // deleting 7 gives 4.
        if (!changed.Delete(headword, id)) return 4;
    } catch (const PatternDicCorrupt&) {
        return 1;
    }
    if (!SaveImage(state, changed)) return 1;
    *state.image = std::move(changed);
    return 0;
}

int ptn_search(const std::string& headword, const std::vector<PatternEntry>** records, int* count) {
    PatternDicState& state = pattern_dic_state();
    if (count) *count = 0;
    // The buffer is shared by all callers: this ends the records of the previous search, even when
    // the new one fails.
    state.ptndicbuf.clear();
    try {
        if (state.mode == PatternDicState::kUpdate) {
            state.ptndicbuf = ptn_search_full(state.image->Directory(), *state.image, headword,
                                              kPtnMaxFullSearch);
        } else if (state.mode == PatternDicState::kReadOnly) {
            PatternFilePages pages(state.file.get(), state.dir.HeaderSize(), &state.pages);
            state.ptndicbuf = ptn_search_full(state.dir, pages, headword, kPtnMaxFullSearch);
        } else {
            return 3;
        }
    } catch (const std::bad_alloc&) {
        return 1;
    } catch (const PatternDicCorrupt&) {
        return 1;
    }
    // Points into the state, so the caller must not free it and must copy what it needs past the
    // next ptn_search. On failure the pointer is not set.
    if (records) *records = &state.ptndicbuf;
    // The number returned, not the number stored: a headword with 150 entries gives 100.
    if (count) *count = static_cast<int>(state.ptndicbuf.size());
    return 0;
}

int ptn_dump_entries(std::vector<PatternEntry>& entries, int* notPatternPages) {
    PatternDicState& state = pattern_dic_state();
    entries.clear();
    try {
        if (state.mode == PatternDicState::kUpdate) {
            // Refused before any page is read; entries is then empty and notPatternPages is not
            // touched.
            if (state.image->Directory().hasHeader) return 2;
            entries = ptn_all_entries(state.image->Directory(), *state.image, notPatternPages);
        } else if (state.mode == PatternDicState::kReadOnly) {
            if (state.dir.hasHeader) return 2;
            PatternFilePages pages(state.file.get(), state.dir.HeaderSize(), &state.pages);
            entries = ptn_all_entries(state.dir, pages, notPatternPages);
        } else {
            return 3;
        }
    } catch (const PatternDicCorrupt&) {
        // The list is assigned only when the walk finishes, so damage halfway leaves entries
        // empty, not partly filled.
        return 1;
    }
    return 0;
}

}  // namespace je
