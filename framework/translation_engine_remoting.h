// The engine family's interfaces across processes: a program that passes
// engines or the client objects of a translation (sources, sinks, progress,
// error reports, preferences...) to another process calls this once first,
// as the engine server does.
#pragma once

void RegisterTranslationEngineRemoting();
