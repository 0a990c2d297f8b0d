// Arbitrary text (UTF-8) as a Japanese HTML or SGML document through the
// document chain over the engine interface stand-in: every run ends, and the
// characters the sink is told of add up to the client's text. The first byte
// chooses HTML or SGML (without a scheme), the alternatives chain, and a sink
// with or without alignment.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine-server/frame/translation_preferences.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/chains/sgml_translation_chain.h"
#include "je-server/chains/src_helper_string.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/win32/codepage.h"

namespace {

ComPtr<TranslationPreferences>* style = nullptr;
std::filesystem::path* root = nullptr;

void RemoveRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(*root, ignored);
}

void Prepare(const char* name, const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    ::setenv(name, path.c_str(), 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/zt-document-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) __builtin_trap();
    root = new std::filesystem::path(pattern);
    // The library stays mapped after its file is gone.
    std::atexit(RemoveRoot);
    Prepare("ZTPRO_HOME", *root / "home");
    Prepare("XDG_CONFIG_HOME", *root / "config");
    Prepare("XDG_DATA_HOME", *root / "data");
    Prepare(kJEDataFolderVariable, *root / "je");
    Prepare(kJELibraryFolderVariable, *root / "lib");
    const std::filesystem::path library = *root / "lib" / kHalvornDLLName;
    std::filesystem::copy_file(ZT_FUZZ_ENGINE_INTERFACE, library);
    // The wrapper unloads the library it loaded; its coverage counters must stay.
    void* fake = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!fake) __builtin_trap();
    reinterpret_cast<void (*)(const char*, const char*)>(::dlsym(fake, "fake_set"))("gloss", "on");
    style = new ComPtr<TranslationPreferences>(make_com<TranslationPreferences>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    const std::u16string text =
        Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    IUnknown* preferences = static_cast<ITranslationPreferences2*>(style->get());
    TranslationPreferencesRef(preferences).SetPreference(u"HTML", options & 1 ? u"0" : u"1");
    TranslationPreferencesRef(preferences).SetPreference(u"SGML", u"1");
    auto source = make_com<SrcHelper_String>(text);
    auto fancy = make_com<FancySink>();
    auto plain = make_com<TextSink>();
    IUnknown* sink = options & 4
                         ? static_cast<IUnknown*>(static_cast<ITranslationSink*>(plain.get()))
                         : static_cast<IFancyTranslationSink*>(fancy.get());
    IUnknown* client = static_cast<ITranslationSource*>(source.get());
    if (options & 2) {
        je::HalvornSGMLAltTranslationChainHelper(client, preferences, sink, nullptr, {}, nullptr, 0,
                                                 0, 1 + (options >> 4))
            .Run();
        return 0;
    }
    je::HalvornSGMLTranslationChainHelper(client, preferences, sink, nullptr, {}, nullptr).Run();
    std::int64_t consumed = 0;
    for (const WrittenSentence& s : fancy->sentences) consumed += s.consumed;
    if (!(options & 4) && consumed != static_cast<std::int64_t>(text.size())) __builtin_trap();
    return 0;
}
