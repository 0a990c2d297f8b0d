// Compiles the word-by-word deletion list (data/je/ykdel: "word<TAB>part of
// speech" lines in UTF-8, '#' comments) into "ykdel_j.dic".
// Usage: compile_ykdel SOURCE OUTPUT
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "je-engine/translation/ykdel_format.h"
#include "platform/win32/codepage.h"

namespace {

// Reads the deletion list line by line, converts both fields to EUC-JP, makes a key of each pair
// and hands the keys to WriteYkdel, which gives the bytes of the output. The output is opened
// after the whole list has been accepted, so a faulty line leaves an existing file untouched.
constexpr unsigned kEucJp = 20932;

std::string Euc(const std::string& utf8) {
    return WideToMultiByte(kEucJp, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: compile_ykdel SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "compile_ykdel: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::vector<std::string> keys;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        // Neither side of the TAB may be empty. The first TAB splits the line, and later ones stay
        // in the part of speech.
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) {
            std::cerr << argv[1] << ':' << number << ": expected \"word<TAB>part of speech\"\n";
            return 1;
        }
        try {
            std::string key = je::ykdel::Key(Euc(line.substr(0, tab)), Euc(line.substr(tab + 1)));
            // The size is that of the finished key in bytes after conversion, not the number of
            // characters in the source line.
            if (key.size() > je::ykdel::kKeyLimit) {
                std::cerr << argv[1] << ':' << number << ": entry too long\n";
                return 1;
            }
            keys.push_back(std::move(key));
        } catch (const std::exception&) {
            std::cerr << argv[1] << ':' << number << ": not convertible to EUC-JP\n";
            return 1;
        }
    }
    const std::string bytes = je::ykdel::WriteYkdel(std::move(keys));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes the buffered bytes out, so a failed write shows in the stream state while it
    // can still be reported.
    if (!out.flush()) {
        std::cerr << "compile_ykdel: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
