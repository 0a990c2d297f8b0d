/*
 * Gathers the engine's identity, usage text, class object factory, browsing remoting and shutdown
 * function into the one description that the server program runs from. It is a function-local
 * static, built on the first call and returned by reference afterwards.
 */
#include "je-server/server/je_engine_server.h"

#include "je-server/browsing/je_browsing_remoting.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/server/je_engine_identity.h"
#include "je-server/server/translation_engine.h"

namespace {

// Each line carries its own newline, because adjacent literals are joined with nothing between
// them.
constexpr const char* kUsage =
    "usage: ZPJETranslationEngine [-RegServer | -UnregServer | -Embedding]\n"
    "  -RegServer    register this program as the Japanese-to-English engine's server\n"
    "  -UnregServer  remove its registration\n"
    "  -Embedding    serve engine objects (as the system starts it for a client)\n"
    "  --help        show this help\n"
    "  --version     show the version\n";

}  // namespace

const EngineServerDescription& JEEngineServerDescription() {
    // The engine is let go once the last client has gone.
    static const EngineServerDescription program{
        kJEEngineIdentity, kUsage, MakeJETranslationEngineClassObject,
        RegisterJEDictionaryBrowsingRemoting, HalvornEngineWrapper::Shutdown};
    return program;
}
