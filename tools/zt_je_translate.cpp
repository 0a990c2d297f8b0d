// Translates Japanese text into English, one line of standard input (UTF-8)
// into one line of standard output, on the built default data. The engine
// runs in a private settings home made for the run and removed after it, so
// nothing needs to be set up and nothing of the user's is touched.
// Usage: zt_je_translate [--data FOLDER] [--stats]
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "je-engine/api/jemt.h"
#include "je-engine/base/jecustom_format.h"
#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kEucJp = 20932;
constexpr const char* kSettingsKey = "Software\\ZtJeTranslate";

fs::path DefaultData() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/ztpro/je";
}

// The run's settings home; removed with everything in it at the end.
class PrivateHome {
  public:
    PrivateHome() {
        std::string pattern = (fs::temp_directory_path() / "zt_je_translate.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
        path_ = pattern;
    }
    ~PrivateHome() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

bool SetText(const std::string& key, const char* name, const std::string& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status =
        RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

// The engine's data folder of the run: the built files, a new user
// dictionary and the settings naming it and the default technical one.
void PrepareData(const fs::path& built, const fs::path& data) {
    fs::create_directories(data / "tm2_usr");
    for (const auto& entry : fs::directory_iterator(built))
        fs::create_symlink(entry.path(), data / entry.path().filename());
    fs::copy_file(built / "jeuser.master", data / "user.jud");
    je::JecustomContent settings;
    settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                         {"DICT_TECH", "mirodel", 2, 0, false, {}}};
    std::ofstream(data / "jecustom.dic", std::ios::binary) << je::write_jecustom(settings);
}

std::string ToEuc(const std::string& utf8) {
    std::u16string wide = Utf8ToUtf16(utf8);
    std::string euc;
    for (const char16_t ch : wide) {
        std::string one = WideToMultiByte(kEucJp, std::u16string_view(&ch, 1));
        // A character EUC-JP lacks stands as a geta mark.
        if (one.empty() || one == "?") one = ch == u'?' ? "?" : "\xA2\xAE";
        euc += one;
    }
    return euc;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path built = DefaultData();
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            built = argv[++i];
        } else if (std::strcmp(argv[i], "--stats") == 0) {
            stats = true;
        } else {
            std::cerr << "usage: zt_je_translate [--data FOLDER] [--stats]\n"
                         "Translates each line of standard input (Japanese, UTF-8) into a line "
                         "of English.\n--stats  reports the sentences translated and left "
                         "untranslated on standard error\n";
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    try {
        PrivateHome home;
        const fs::path data = home.Path() / "data";
        PrepareData(built, data);
        fs::create_directories(home.Path() / "tmp");
        fs::create_directories(home.Path() / "run");
        setenv("ZTPRO_HOME", home.Path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home.Path() / "run").c_str(), 1);
        const std::string key = std::string(kSettingsKey) + "\\JE";
        if (!SetText(key, "JEPATH", data.string()) ||
            !SetText(key, "JETMPDIR", (home.Path() / "tmp").string())) {
            std::cerr << "zt_je_translate: cannot write the run's settings\n";
            return 1;
        }
        const jemt_param_block block{0, kSettingsKey, nullptr, 0, 0, 0};
        if (jemt_initialize(&block) != 0) {
            const int code = jemt_get_last_error();
            std::cerr << "zt_je_translate: the engine does not start on " << built.string() << " ("
                      << code << ")\n";
            return 1;
        }
        long sentences = 0;
        long untranslated = 0;
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string english;
            if (jemt_trans(ToEuc(line).c_str()) == 0) {
                for (;;) {
                    trans_result_record record{};
                    int count = 0;
                    if (jemt_exc_trans_v2(0, &record, 1, &count) != 0 || record.status == 100)
                        break;
                    ++sentences;
                    const std::string text = record.targetText ? record.targetText : "";
                    if (text.empty()) ++untranslated;
                    if (!english.empty() && !text.empty()) english += ' ';
                    english += text;
                }
            }
            std::cout << Utf16ToUtf8(MultiByteToWide(kEucJp, english)) << '\n';
        }
        jemt_terminate();
        if (stats) std::cerr << sentences << " sentences, " << untranslated << " untranslated\n";
    } catch (const std::exception& error) {
        std::cerr << "zt_je_translate: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
