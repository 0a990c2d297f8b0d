// Serving TranslationEngine objects: the class object, and a server's run
// from class registration to the release of its last object.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine-server/frame/engine_identity.h"
#include "platform/com/classfactory.h"
#include "platform/com/comptr.h"

ComPtr<IClassFactory> MakeTranslationEngineClassObject();

// What one engine server program serves, and how it tells about itself.
struct EngineServerDescription {
    const EngineIdentity& identity;
    const char* usage;  // the --help text
    ComPtr<IClassFactory> (*classObject)();
    // The interfaces its clients pass across processes.
    void (*registerRemoting)();
    // After the class object is revoked; may be null.
    void (*shutdown)();
};

// The English-to-Japanese engine's program.
const EngineServerDescription& EJEngineServerDescription();

// Runs the server on the calling thread, which is not in a COM apartment yet:
// registers the class object, then runs the thread's message loop until the
// last object and lock are released, or until no client came within
// `firstClientWait`. The program's exit code: 0, or 1 when the class object
// could not be registered (nobody could reach the server, so it ends).
int ServeTranslationEngine(std::chrono::milliseconds firstClientWait,
                           const EngineServerDescription& program = EJEngineServerDescription());

// The whole program: "-UnregServer" or "-RegServer" (the program file becomes
// the class's server), else serving. The arguments follow the program name.
int RunEngineServerProgram(const std::vector<std::string>& arguments,
                           std::chrono::milliseconds firstClientWait,
                           const EngineServerDescription& program = EJEngineServerDescription());
