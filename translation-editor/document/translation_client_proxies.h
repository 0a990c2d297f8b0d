// Proxies for the client objects a translation request hands the engine, so that an engine on
// another thread reaches an object of the user-interface apartment through its own interfaces.
#pragma once

void RegisterTranslationClientProxies();
