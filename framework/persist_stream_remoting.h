// IPersistStream across processes: a translation style that lives in the engine's process is
// saved into and loaded from a stream of its client (a workspace, a registry value). The
// engine family's registration calls this.
#pragma once

void RegisterPersistStreamRemoting();
