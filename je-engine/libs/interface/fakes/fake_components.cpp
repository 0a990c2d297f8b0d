// For the layer's tests: one library that a test copies under the file names
// of the engine core and the other components, with answers it scripts
// through fake_set. Each copy has its own script.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

// Default visibility and C linkage let dlsym find these functions under their plain names.
#define FAKE extern "C" __attribute__((visibility("default")))

namespace {

std::map<std::string, std::string>& Script() {
    static std::map<std::string, std::string> script;
    return script;
}
int lastError = 0;
std::string importMemory;
std::string importText;

// One step fails at a time: with "fail" set to "dump", jemt_tm_dump_main fails and the other steps
// go on working.
bool Fails(const char* step) { return Script()["fail"] == step; }
int Fail(int code) {
    lastError = code;
    return 1;
}
std::string MemoryPath(const std::string& name) {
    return Script()["userdir"] + "/tm2_usr/" + name + ".tmd";
}

}  // namespace

FAKE void fake_set(const char* key, const char* value) { Script()[key] = value; }

// The core answers 2; the list dictionary functions below answer 4 and the jemtdicex ones 13,
// equal to the second numbers in kListDicProbe and kDicExProbe.
FAKE int jemt_get_dll_id() { return 2; }
FAKE int jemt_get_last_error() { return lastError; }
FAKE const char* jemt_get_err_msg(int) { return "fake"; }
FAKE int jemt_change_custom_name(const char*) { return lastError = 0; }
FAKE const char* jemt_get_first_udicname() { return "user"; }
FAKE const char* jemt_sysgetenv(const char* name) {
    static std::string value;
    value = std::strcmp(name, "JETMPDIR") == 0 ? Script()["tmpdir"]
            : std::strcmp(name, "JEPATH") == 0 ? Script()["userdir"]
                                               : "";
    // An unset script value and an unknown name both come out as null. "JEPATH_USER" is such a
    // name, so the user folder is found under "JEPATH" alone. A non-null result lasts until the
    // next call overwrites the static string.
    if (value.empty()) return nullptr;
    return value.c_str();
}
FAKE void* jemt_get_xp(int code) {
    static std::string value;
    value = code == 102 ? Script()["userdir"] : "";
    return value.data();
}
FAKE int jemt_tm_dump_main(const char* name, const char* output, int, int, int* count, int) {
    lastError = 0;
    if (Fails("dump")) return Fail(920);
    std::ifstream in(Script()["userdir"] + "/" + name + ".jtm", std::ios::binary);
    if (!in) return Fail(930);
    std::ofstream(output, std::ios::binary) << in.rdbuf();
    *count = 1;
    return 0;
}
FAKE int jemt_tm_new_dic(const char* name, int) {
    lastError = 0;
    if (Fails("new")) return Fail(903);
    // The four files of a second-format memory.
    for (const char* part : {"", "2", "3", "4"})
        std::ofstream(MemoryPath(name) + part, std::ios::binary) << "";
    return 0;
}
FAKE int jemt_tm_file_init(int, const char* input, const char* name, void*) {
    lastError = 0;
    if (Fails("init")) return Fail(910);
    // An input that cannot be read leaves importText empty, and the first processing step then
    // ends the import with -1.
    std::ifstream in(input, std::ios::binary);
    importText.assign(std::istreambuf_iterator<char>(in), {});
    importMemory = name;
    return 0;
}
// Two steps: the first writes half of the text, the second the rest.
FAKE int jemt_tm_file_process_data(int) {
    lastError = 0;
    static int step = 0;
    if (importText.empty() && step == 0) return -1;
    std::ofstream out(MemoryPath(importMemory), std::ios::binary | std::ios::app);
    if (step == 0) {
        // Seven bytes are split as 7 / 2 = 3 now and the other 4 in the second step; both steps
        // append, so the text arrives whole and in order.
        out << importText.substr(0, importText.size() / 2);
        step = 1;
        return 0;
    }
    // The scripted failure comes in the second step, when half of the text is already in the
    // memory. It returns the code itself, since ImportStep takes a positive result as the error.
    if (Fails("process")) {
        lastError = 915;
        return 915;
    }
    out << importText.substr(importText.size() / 2);
    step = 0;
    importText.clear();
    return -1;
}
FAKE int jemt_tm_file_close() { return lastError = 0; }

FAKE int jemtlistdic_get_dll_id() { return 4; }
FAKE int jemtlistdic_get_last_error() { return lastError; }
FAKE int jemtlistdic_transdic_dump(const void*, const char*, const char* headword,
                                   const char* workFile) {
    lastError = 0;
    std::ofstream out(workFile, std::ios::binary);
    // "size" must be scripted as a number, because std::stoul throws on an empty string. Size 5
    // and headword "abc" write "aaaaa". The scripted failure follows the write, so a failed
    // listing still leaves a work file behind.
    out << std::string(std::stoul(Script()["size"]), *headword);
    if (Fails("listing")) return Fail(801);
    return 0;
}

FAKE int jemtdicex_get_dll_id() { return 13; }
FAKE int jemtdicex_get_last_error() { return 0; }
FAKE int jemtdicex_udic_batch_file_init(const void*, int, int, const char*, const char*,
                                        const char*, const char*) {
    return 0;
}
