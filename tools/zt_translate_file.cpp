// zt_translate_file: translates English text files (or standard input) into Japanese through
// the engine object, as the suite's programs reach it, and writes UTF-8 to standard output with
// one output line for each input line.
//
//   zt_translate_file [--html] [FILE...]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine-server/frame/engine_identity.h"
#include "engine-server/server/engine_server.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/win32/codepage.h"

namespace {

constexpr const char* kProgram = "zt_translate_file";
constexpr const char16_t* kDefaultSystemDictionary = u"builtin://Zentrovia E to J Dictionary.sdej";
// Inputs longer than this many lines get a progress line.
constexpr std::size_t kProgressLines = 200;

class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    bool html = false;
    std::vector<std::string> files;
};

Options ParseArguments(int argc, char** argv) {
    Options options;
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!filesOnly && argument == "--")
            filesOnly = true;
        else if (!filesOnly && argument == "--html")
            options.html = true;
        else if (!filesOnly && argument.size() > 1 && argument[0] == '-')
            throw UsageError("unknown option '" + argument + "' (usage: " + kProgram +
                             " [--html] [FILE...])");
        else
            options.files.push_back(argument);
    }
    return options;
}

// The text of a file in UTF-8 or UTF-16 (with its byte-order mark); anything else is refused.
std::u16string DecodeText(const std::string& bytes, const std::string& name) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        if (bytes.size() % 2 != 0) throw std::runtime_error(name + ": unknown encoding");
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        return text;
    }
    std::string_view body = bytes;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    try {
        return Utf8ToUtf16(body, InvalidText::Strict);
    } catch (...) {
        throw std::runtime_error(name + ": unknown encoding (not UTF-8 or UTF-16)");
    }
}

std::string ReadInput(const std::string& name) {
    if (name == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error(name + ": cannot open file");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Keeps the engine's first report for the one-line error message.
class FirstReport final : public ComObject<ITranslationError> {
  public:
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT LogError(LONG severity, LONG code, VARIANT, VARIANT, VARIANT, VARIANT,
                     BSTR message) override {
        if (text.empty())
            text = "error " + std::to_string(code) + " (severity " + std::to_string(severity) +
                   "): " + Utf16ToUtf8(bstr_view(message));
        return S_OK;
    }
    std::string text;
};

class EngineClient {
  public:
    explicit EngineClient(bool html) {
        if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
            throw std::runtime_error("cannot initialise COM");
        CLSID clsid = CLSID_NULL;
        if (FAILED(CLSIDFromProgID(u"ZPEJTranslationEngine.TranslationEngine", &clsid)))
            throw std::runtime_error(
                "the engine is not registered (run ZPEJTranslationEngine -RegServer)");
        // This process serves the engine itself, as its own server program would.
        if (FAILED(CoRegisterClassObject(clsid, MakeTranslationEngineClassObject().get(),
                                         CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_)))
            throw std::runtime_error("cannot serve the engine");
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                    engine_.put_void())))
            throw std::runtime_error("cannot create the engine");
        engine_->put_ErrorInterface(errors_.get());
        ComPtr<IDispatch> prefs;
        if (FAILED(engine_->get_Preferences(prefs.put())))
            throw std::runtime_error("cannot read the engine's preferences");
        auto style = prefs.As<ITranslationPreferences2>();
        BStr first;
        style->get_Preference(BStr(u"Dictionary_0").get(), first.put());
        if (bstr_view(first.get()).empty()) Put(*style, u"Dictionary_0", kDefaultSystemDictionary);
        Put(*style, u"HTML", html ? u"1" : u"0");
    }
    ~EngineClient() {
        engine_.reset();
        if (cookie_) CoRevokeClassObject(cookie_);
        CoUninitialize();
    }

    std::u16string Translate(std::u16string_view text) {
        BStr source(text), result;
        if (FAILED(engine_->Translate(source.get(), result.put())))
            throw std::runtime_error("translation failed: " +
                                     (errors_->text.empty() ? "unknown error" : errors_->text));
        return std::u16string(bstr_view(result.get()));
    }

  private:
    static void Put(ITranslationPreferences2& style, const char16_t* name, const char16_t* value) {
        style.put_Preference(BStr(name).get(), BStr(value).get());
    }

    DWORD cookie_ = 0;
    ComPtr<FirstReport> errors_ = make_com<FirstReport>();
    ComPtr<ITranslationEngine3> engine_;
};

// One output line for each input line: the engine's own line ends are made spaces.
std::string TranslateLines(EngineClient& engine, const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    const bool lastHasEnd = start == text.size();
    if (!lastHasEnd) lines.push_back(text.substr(start));
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string line = lines[i];
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        std::u16string japanese = line.empty() ? line : engine.Translate(line);
        for (char16_t& c : japanese)
            if (c == u'\n' || c == u'\r') c = u' ';
        while (!japanese.empty() && japanese.back() == u' ') japanese.pop_back();
        out += Utf16ToUtf8(japanese);
        if (i + 1 < lines.size() || lastHasEnd) out += '\n';
        if (lines.size() > kProgressLines && (i + 1) % 100 == 0)
            std::fprintf(stderr, "%s: %zu of %zu lines\n", kProgram, i + 1, lines.size());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Options options = ParseArguments(argc, argv);
        if (options.files.empty()) options.files.push_back("-");
        std::vector<std::u16string> texts;
        for (const std::string& name : options.files)
            texts.push_back(DecodeText(ReadInput(name), name == "-" ? "standard input" : name));
        EngineClient engine(options.html);
        for (const std::u16string& text : texts) {
            const std::string out =
                options.html ? Utf16ToUtf8(engine.Translate(text)) : TranslateLines(engine, text);
            std::fwrite(out.data(), 1, out.size(), stdout);
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
