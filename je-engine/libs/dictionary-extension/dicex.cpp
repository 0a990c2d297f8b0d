#include "je-engine/libs/dictionary-extension/dicex.h"

#include <new>
#include <string>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/error_messages.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/libs/dictionary-extension/batch_registration.h"
#include "je-engine/libs/dictionary-extension/dictionary_set.h"
#include "je-engine/libs/dictionary-extension/entry_registration.h"

using namespace je;
using namespace je::dicex;

namespace {

constexpr int kLibraryId = 13;

// Every export: its own error store, and a fault inside it reported as 102
// (out of memory as 101) with result 1; the brackets it took are scoped.
template <class Body>
int Guarded(Body&& body) {
    engine_error_reset();
    try {
        return body();
    } catch (const std::bad_alloc&) {
        engine_error_set(kErrorOutOfMemory);
    } catch (...) {
        engine_error_set(kErrorSystem);
    }
    return 1;
}

// One registration or deletion in a set of its own: a single operation
// during a batch works on the dictionary it names and leaves the batch's
// set alone.
template <class Operation>
int Single(const jemt_param_block* block, const char* name, const char* text,
           Operation&& operation) {
    DictionarySet own;
    if (const int result = own.Open(block, name)) {
        if (dictionary_set().IsOpen()) dictionary_set().Resume();
        return result;
    }
    int result = 1;
    {
        UserDicAccess writing('W');
        if (!writing.Held()) {
            engine_error_set(kErrorLocked);
        } else if (text == nullptr || std::string_view(text).size() >= kEntryTextLimit) {
            engine_error_set(kErrorData);
        } else {
            flat::MessageList messages;
            result = operation(own.Dictionary(), input_to_euc(text), messages);
        }
    }
    own.Close();
    // An open batch shares this process's settings and lock set: it takes
    // them back, and reads its dictionary again in case this one was it.
    if (dictionary_set().IsOpen()) {
        const int stored = engine_error_get();
        dictionary_set().Resume();
        if (stored == 0) engine_error_reset();
    }
    return result;
}

}  // namespace

int jemtdicex_initialize(const jemt_param_block* block, const char* name) {
    return Guarded([&] { return dictionary_set().Open(block, name); });
}

int jemtdicex_terminate() {
    return Guarded([] { return dictionary_set().Close(); });
}

int jemtdicex_register_and_out(const jemt_param_block* block, const char* name, const char* text) {
    return Guarded([&] {
        return Single(block, name, text, [](UserDictionary& d, const std::string& t, auto& m) {
            return entry_register(d, t, m);
        });
    });
}

int jemtdicex_delete_2(const jemt_param_block* block, const char* name, const char* text) {
    return Guarded([&] {
        return Single(block, name, text, [](UserDictionary& d, const std::string& t, auto& m) {
            const DeletionText form = !t.empty() && t[0] == flat::kJoinSeparator
                                          ? DeletionText::kJoined
                                          : DeletionText::kFlat;
            return entry_delete(d, form, t, m);
        });
    });
}

int jemtdicex_udic_batch_file_init(const jemt_param_block* block, int mode, int /*pair*/,
                                   const char* input, const char* result, const char* errors,
                                   const char* name) {
    return Guarded([&] {
        batch_registration().Close();
        if (const int opened = dictionary_set().Open(block, name)) return opened;
        if (input == nullptr || result == nullptr) {
            engine_error_set(input ? kErrorResultFile : kErrorInputFile);
            return engine_error_get();
        }
        return batch_registration().Open(mode, input, result, errors, dictionary_set().Path());
    });
}

int jemtdicex_udic_batch_file_process_data(int lines) {
    return Guarded([&] { return batch_registration().Step(lines); });
}

int jemtdicex_udic_batch_file_close() {
    return Guarded([] {
        batch_registration().Close();
        return dictionary_set().Close();
    });
}

int jemtdicex_get_last_error() { return engine_error_get(); }

const char* jemtdicex_get_err_msg(int code) { return get_err_msg(code); }

int jemtdicex_get_dll_id() { return kLibraryId; }
