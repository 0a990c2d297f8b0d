// ZPEJTranslationEngine: the English-to-Japanese engine as a COM local
// server. "-RegServer" and "-UnregServer" write and remove its registry
// entries; otherwise it serves TranslationEngine objects until the last one
// is released.
#include <cstdio>
#include <string>
#include <vector>

#include "engine-server/engine_registration.h"
#include "engine-server/server_command_line.h"
#include "platform/win32/errors.h"
#include "platform/win32/paths.h"

namespace {

int Finish(const char* what, HRESULT hr) {
    if (FAILED(hr)) {
        std::fprintf(stderr, "ZPEJTranslationEngine: %s failed (0x%08X)\n", what,
                     static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ServerCommandLine commandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.UnregisterServer()) return Finish("unregistration", UnregisterEngineServer());
    if (commandLine.RegisterServer())
        return Finish("registration", RegisterEngineServer(win32::WideFromSystemPath(
                                          win32::ProgramFile().string(), InvalidText::Replace)));
    std::fprintf(stderr,
                 "ZPEJTranslationEngine: cannot serve: no class objects can be registered\n");
    return 1;
}
