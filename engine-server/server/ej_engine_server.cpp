// The English-to-Japanese engine's server program: its class object, its help
// text and the interfaces its dictionary browsing passes across processes.
#include "engine-server/frame/engine_module.h"
#include "engine-server/server/engine_server.h"
#include "engine-server/server/translation_engine.h"
#include "framework/dictionary_browsing_remoting.h"

namespace {

constexpr const char* kUsage =
    "usage: ZPEJTranslationEngine [-RegServer | -UnregServer | -Embedding]\n"
    "  -RegServer    register this program as the English-to-Japanese engine's server\n"
    "  -UnregServer  remove its registration\n"
    "  -Embedding    serve engine objects (as the system starts it for a client)\n"
    "  --help        show this help\n"
    "  --version     show the version\n";

}  // namespace

ComPtr<IClassFactory> MakeTranslationEngineClassObject() {
    return make_com<ClassFactory<TranslationEngine>>(&EngineModuleLock());
}

const EngineServerDescription& EJEngineServerDescription() {
    // Browsing clients pass their lookup callbacks and watchers.
    static const EngineServerDescription program{kEJEngineIdentity, kUsage,
                                                 MakeTranslationEngineClassObject,
                                                 RegisterDictionaryBrowsingRemoting, nullptr};
    return program;
}
