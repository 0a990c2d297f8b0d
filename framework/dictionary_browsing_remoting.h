// The dictionary browsing service's interfaces across processes: the
// manager and its parts, the schema, the entry objects, and the client's
// lookup callback and change watcher. The engine server and every program
// that browses its dictionaries from another process call this once first.
#pragma once

void RegisterDictionaryBrowsingRemoting();
