// Dictionaries shared by the benchmarks: the built default system dictionary
// and a user dictionary of 100,000 nouns.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ej-engine/dictionary/ud_dictionary.h"
#include "ej-engine/dictionary/ud_file.h"

inline std::filesystem::path DefaultDictionaryPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/ej/Zentrovia E to J Dictionary.sdej";
}

constexpr unsigned kUserDictionaryEntries = 100000;

// The n-th word of the user dictionary: a, b, ..., z, ab, bb, ...
inline std::u16string UserDictionaryWord(unsigned n) {
    std::u16string word;
    do {
        word += static_cast<char16_t>(u'a' + n % 26);
        n /= 26;
    } while (n > 0);
    return word;
}

inline ej::UDEntryInOSS_EX UserDictionaryNoun(const std::u16string& word) {
    ej::UDEntryInOSS_EX entry;
    entry.SourcePOS = ej::UDEntryInOSS_EX::Noun;
    entry.SourceInflection[0] = word;
    entry.SourceInflection[1] = word;
    entry.SourceInflection[1].push_back(u's');
    entry.TranslationBaseForm.assign(1, u'\u8A33');
    return entry;
}

// One user dictionary of kUserDictionaryEntries nouns in a temporary folder,
// made once for every benchmark of the program.
struct BigUserDictionary {
    BigUserDictionary() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zt-ud-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        auto created = std::make_unique<ej::UDFile_EX_50>((folder / "big.ZPUEJ").string(), true);
        file = created.get();
        for (unsigned i = 0; i < kUserDictionaryEntries; ++i)
            file->AddEntry(UserDictionaryNoun(UserDictionaryWord(i)));
        object = std::make_shared<ej::UDFileObject>(std::move(created));
    }
    ~BigUserDictionary() {
        object.reset();
        std::filesystem::remove_all(folder);
    }
    static BigUserDictionary& Get() {
        static BigUserDictionary dictionary;
        return dictionary;
    }
    std::filesystem::path folder;
    std::shared_ptr<ej::UDFileObject> object;
    ej::UDFile_EX_50* file;  // owned by the object
};
