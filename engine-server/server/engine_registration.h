// An engine server's registry entries: its class, ProgIDs and AppID, and its
// entries among the suite's translation engines and components.
#pragma once

#include <string_view>

#include "engine-server/frame/engine_identity.h"
#include "platform/win32/types.h"

// Writes every entry; the class's LocalServer32 is programPath. Entries of an
// earlier registration are replaced, not merged.
HRESULT RegisterEngineServer(std::u16string_view programPath,
                             const EngineIdentity& identity = kEJEngineIdentity);
// Removes the entries and keeps the keys they live in.
HRESULT UnregisterEngineServer(const EngineIdentity& identity = kEJEngineIdentity);
