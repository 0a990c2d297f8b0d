/*
 * Keeps one static state object for the whole library and the small steps that the exported
 * functions build on. A call normally passes check_pair first, which clears the pair's error, then
 * probe_component, and records a failure through set_pair_error or one of the helpers over it.
 * Nothing here takes a lock, so callers have to serialise their calls. library_start has to
 * succeed before check_pair lets a call through, and library_stop drops the texts and listings
 * again.
 */
#include "je-engine/libs/interface/layer_state.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "je-engine/libs/interface/tm_conversion.h"

namespace mt {
namespace {

// Slots 0 and 1 hold errors and started flags; slot 2 is used for its started flag alone, since
// errors of pair 2 go to record 0.
struct PairRecord {
    int lastError = 0;
    int started = 0;
};

// A listing handed to a caller; a new one replaces it only once it is whole.
struct ListingBuffer {
    // Allocated bytes, not text length; 0 means that text is still null.
    std::size_t capacity = 0;
    std::unique_ptr<char[]> text;
};

constexpr unsigned kProbeIds = 16;

struct LayerState {
    std::array<PairRecord, 3> pairs{};
    int lastErrorPair = 0;
    bool started = false;
    mt_settings_block block{};
    std::string settingsKey;
    std::string controlName;
    // Indexed by probe id: 0 not tried yet, 1 usable, -1 missing. library_stop leaves the table
    // alone, so a -1 lasts until the process ends.
    std::array<int, kProbeIds> probes{};
    std::array<std::array<ListingBuffer, 2>, 2> listings{};
};

LayerState& State() {
    static LayerState state;
    return state;
}

int RecordIndex(int pair) { return pair == 1 ? 1 : 0; }

// The component that answers a probe id (ids the layer answers itself have none).
bool ComponentOfId(unsigned id, Component& component) {
    switch (id) {
        case 2:
            component = Component::kCore;
            return true;
        case 4:
            component = Component::kListDic;
            return true;
        case 5:
            component = Component::kListTemDic;
            return true;
        case 7:
            component = Component::kKyokiUtil;
            return true;
        case 9:
            component = Component::kPatternUtil;
            return true;
        case 13:
            component = Component::kDicEx;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Pair 2 stays 2 but is judged and recorded in slot 0; any other unknown value is rewritten to 0.
// Pair 7, for example, comes back as 0, and the caller goes on with English to Japanese. Success
// clears the old error, so an error has to be read before the next checked call for that record.
bool check_pair(int& pair) {
    LayerState& state = State();
    if (pair == 2) {
        if (!state.started) {
            state.pairs[0].lastError = kErrorNotStarted;
            state.lastErrorPair = 0;
            return false;
        }
        state.pairs[0].lastError = 0;
        return true;
    }
    if (pair != 0 && pair != 1) pair = 0;
    if (!state.started) {
        state.pairs[pair].lastError = kErrorNotStarted;
        state.lastErrorPair = pair;
        return false;
    }
    state.pairs[pair].lastError = 0;
    return true;
}

// Code 0 would read as success in a caller that returns this result, hence the replacement by 102.
int set_pair_error(int pair, int code) {
    const int index = RecordIndex(pair);
    if (code == 0) code = kErrorSystem;
    State().pairs[index].lastError = code;
    State().lastErrorPair = index;
    return code;
}

int probe_component(int pair, unsigned idPair0, unsigned idOther) {
    const unsigned id = pair == 0 ? idPair0 : idOther;
    if (id >= kProbeIds) return set_pair_error(pair, kErrorNoComponent);
    int& entry = State().probes[id];
    if (entry == -1) {
        set_pair_error(pair, kErrorNoComponent);
        return 1;
    }
    if (entry == 1) return 0;
    Component component;
    // An id without a component counts as present, and the 1 stored here skips the lookup next
    // time.
    if (!ComponentOfId(id, component)) {
        entry = 1;
        return 0;
    }
    if (ComponentHandle(component) == nullptr) {
        entry = -1;
        set_pair_error(pair, kErrorNoComponent);
        return 1;
    }
    entry = 1;
    return 0;
}

int pair_last_error(int pair) { return State().pairs[RecordIndex(pair)].lastError; }
void set_pair_started(int pair, bool started) {
    State().pairs[pair == 2 ? 2 : RecordIndex(pair)].started = started ? 1 : 0;
}
bool pair_started(int pair) { return State().pairs[pair == 2 ? 2 : RecordIndex(pair)].started; }
// Stays at the record of the latest failure; a later success clears that record's code but not
// this index.
int last_error_pair() { return State().lastErrorPair; }
bool library_started() { return State().started; }

int library_start(const mt_settings_block* block) {
    LayerState& state = State();
    // A second start without a stop succeeds and keeps the first block; the new one is ignored.
    if (state.started) return 0;
    try {
        state.listings = {};
        state.block = block ? *block : mt_settings_block{};
        state.settingsKey.clear();
        state.controlName.clear();
        if (state.block.settingsKey) {
            state.settingsKey = state.block.settingsKey;
            // The copied block still points at the caller's text, so it is turned to the layer's
            // own string, which outlives the call.
            state.block.settingsKey = state.settingsKey.c_str();
        }
        if (state.block.defaultsFile) {
            state.controlName = state.block.defaultsFile;
            state.block.defaultsFile = state.controlName.c_str();
        }
    } catch (const std::bad_alloc&) {
        // The code is only returned, not recorded for a pair, and started stays false.
        return kErrorOutOfMemory;
    }
    state.started = true;
    return 0;
}

void library_stop() {
    LayerState& state = State();
    state.listings = {};
    state.settingsKey.clear();
    state.settingsKey.shrink_to_fit();
    state.controlName.clear();
    state.controlName.shrink_to_fit();
    // The strings these pointed into have just been emptied, so the pointers must not outlast
    // them.
    state.block.settingsKey = nullptr;
    state.block.defaultsFile = nullptr;
    state.started = false;
}

const mt_settings_block* settings_block() { return &State().block; }

int record_component_error(int pair, int (*lastError)()) {
    return set_pair_error(pair, lastError ? lastError() : 0);
}

int record_missing(int pair) {
    set_pair_error(pair, kErrorNoComponent);
    return 1;
}

int work_file_name(int pair, const char* suffix, std::string& path) {
    std::string folder;
    const char* prefix = "wk_";
    // Only pair 1 needs the core component and JETMPDIR; the others leave folder empty, which
    // makes MakeWorkFile choose the temporary folder.
    if (pair == 1) {
        Binding binding;
        auto* sysgetenv = MT_BOUND(kCore, jemt_sysgetenv).Get(binding);
        if (sysgetenv == nullptr) return record_missing(pair);
        const char* dir = sysgetenv("JETMPDIR");
        if (dir == nullptr) {
            set_pair_error(pair, kErrorNoTempDir);
            return 1;
        }
        folder = dir;
        prefix = "wkje_";
    }
    if (MakeWorkFile(folder, prefix, suffix, path) != 0) {
        set_pair_error(pair, kErrorWorkFile);
        return 1;
    }
    return 0;
}

int load_work_file(int pair, int kind, const std::string& path, char** out) {
    if (kind < 0 || kind > 1) return set_pair_error(pair, kErrorSystem);
    ListingBuffer& buffer = State().listings[RecordIndex(pair)][kind];
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return set_pair_error(pair, kErrorWorkFile);
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || info.st_size < 0) {
        std::fclose(file);
        return set_pair_error(pair, kErrorWorkFile);
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    // The comparison keeps room for the terminator. With capacity 20, a file of 19 bytes fits and
    // its zero goes to index 19, while one of 20 bytes gets a new buffer of 30. An empty file on
    // an unused buffer (0 >= 0) allocates 10 bytes, so the write of the zero has a place to go.
    if (size >= buffer.capacity) {
        std::unique_ptr<char[]> grown(new (std::nothrow) char[size + 10]);
        if (!grown) {
            std::fclose(file);
            return set_pair_error(pair, kErrorOutOfMemory);
        }
        // Frees the previous block, which ends any pointer handed out earlier for this pair and
        // kind.
        buffer.text = std::move(grown);
        buffer.capacity = size + 10;
    }
    const std::size_t read = size ? std::fread(buffer.text.get(), 1, size, file) : 0;
    std::fclose(file);
    buffer.text[read] = '\0';
    // A file cut short while it was read is a failed listing, not a short one.
    if (read != size) return set_pair_error(pair, kErrorWorkFile);
    if (out) *out = buffer.text.get();
    return 0;
}

}  // namespace mt
