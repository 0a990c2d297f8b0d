// Converts the layout of a Japanese plain text: line breaks and blanks that
// only served a fixed-width layout go, and each paragraph comes out on one
// line followed by an empty line. For developers and for measuring.
// Usage: zt_je_layout_convert [--data FOLDER] [--line-length N] [--sjis | --utf8] INPUT OUTPUT
//   INPUT is EUC-JP (Shift-JIS with CR LF with --sjis, UTF-8 with --utf8);
//   OUTPUT is written in the same code. Without --line-length the line
//   length is estimated from the text.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "je-engine/layout/layout_files.h"
#include "je-engine/layout/morph_layout_analysis.h"
#include "platform/win32/codepage.h"

namespace {

// Parses the command line, loads the morphology tables and dictionaries, and then converts by one
// of two routes. EUC-JP and Shift-JIS texts go through LayoutFileConversion, which is driven step
// by step on the two paths. A UTF-8 text is read whole, recoded to EUC-JP, passed to
// convert_layout_text in memory and recoded on the way out. Both routes share the same analysis
// object and settings, so the data must be loaded first. The exit code is 2 for a wrong command
// line and 1 for a failure in loading or converting.
constexpr unsigned kEucJp = 20932;

void Usage(std::ostream& out) {
    out << "Usage: zt_je_layout_convert [--data FOLDER] [--line-length N] [--sjis | --utf8] INPUT "
           "OUTPUT\n"
           "Joins the lines of a fixed-width Japanese text into paragraphs.\n"
           "  --data FOLDER     the engine's data (default: share/ztpro/je beside the program)\n"
           "  --line-length N   display width in bytes (above 10); else estimated\n"
           "  --sjis            the texts are Shift-JIS with CR LF (default EUC-JP)\n"
           "  --utf8            the texts are UTF-8\n";
}

// Resolves the running program itself, so the result depends on neither the working directory nor
// PATH: /opt/x/bin/tool gives /opt/x/share/ztpro/je.
std::filesystem::path DefaultData() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/je";
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = DefaultData().string();
    std::string lineLength;
    bool sjis = false;
    bool utf8 = false;
    std::vector<std::string> files;
    // An option that needs a value matches only when another argument follows. A final "--data"
    // therefore falls through to the unknown-option branch and ends with 2. A file whose name
    // begins with a dash must be given as "./-name".
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--line-length" && i + 1 < argc) {
            lineLength = argv[++i];
        } else if (arg == "--sjis") {
            sjis = true;
        } else if (arg == "--utf8") {
            utf8 = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "zt_je_layout_convert: unknown option " << arg << "\n";
            Usage(std::cerr);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2 || (sjis && utf8)) {
        Usage(std::cerr);
        return 2;
    }

    je::BunsetsuTables tables;
    if (tables.load_bunsetsu_dic(data + "/") != 0) {
        std::cerr << "zt_je_layout_convert: cannot load the morphology tables from " << data
                  << "\n";
        return 1;
    }
    je::DictionaryOptions options;
    je::TranslationDictionaries dictionaries(options);
    if (dictionaries.open_translation_dics(data + "/jefzk.dic", data + "/jecom.dic", std::nullopt,
                                           std::nullopt, nullptr) != 0) {
        std::cerr << "zt_je_layout_convert: cannot open the dictionaries in " << data << "\n";
        return 1;
    }
    je::MorphAnalyzer analyzer(tables, dictionaries);
    je::MorphLayoutAnalysis analysis(analyzer);
    // A null length asks for the estimate, so an empty --line-length value counts as none given.
    // The pointer refers into lineLength, which must stay alive and unchanged while settings is in
    // use.
    const je::LayoutSettings settings{sjis, lineLength.empty() ? nullptr : lineLength.c_str()};

    if (!utf8) {
        je::LayoutFileConversion conversion(analysis);
        int status = conversion.Init(files[0], files[1], settings);
        // OneLine ends the loop either through a nonzero state[0] or through a nonzero status. If
        // Init fails, the loop body never runs.
        int state[2] = {0, 0};
        while (status == 0 && state[0] == 0) status = conversion.OneLine(state);
        // Close is called even after a failure, and the earlier error wins: a step failing with 5
        // reports 5 whatever Close returns, while a failure in Close counts only after clean
        // steps.
        const int closed = conversion.Close();
        if (status == 0) status = closed;
        if (status != 0)
            std::cerr << "zt_je_layout_convert: conversion failed with code " << status << "\n";
        return status == 0 ? 0 : 1;
    }
    std::string text;
    if (!ReadFile(files[0], text)) {
        std::cerr << "zt_je_layout_convert: cannot read " << files[0] << "\n";
        return 1;
    }
    const char* dir = std::getenv("TMPDIR");
    std::string result;
    // The conversion takes EUC-JP, hence the detour through UTF-16. The sjis setting is false
    // here, because the argument check refuses it together with --utf8.
    const int status = je::convert_layout_text(analysis, WideToMultiByte(kEucJp, Utf8ToUtf16(text)),
                                               settings, dir ? dir : "/tmp", result);
    if (status != 0) {
        std::cerr << "zt_je_layout_convert: conversion failed with code " << status << "\n";
        return 1;
    }
    const std::string out = Utf16ToUtf8(MultiByteToWide(kEucJp, result));
    // The result goes to a neighbouring file first, so a failed write leaves an existing output as
    // it was.
    const std::string temporary = files[1] + ".part";
    {
        std::ofstream file(temporary, std::ios::binary);
        file << out;
        // Output may still sit in the stream's buffer after the insertion, so a full disk might
        // show only at the flush. A file that could not be opened is caught here too.
        if (!file.flush()) {
            std::cerr << "zt_je_layout_convert: cannot write " << files[1] << "\n";
            std::filesystem::remove(temporary);
            return 1;
        }
    }
    // The stream has been closed by the end of its block, so the complete file is what takes the
    // final name.
    std::filesystem::rename(temporary, files[1]);
    return 0;
}
