// The engine server's one process-wide lock: tokenizing, sentence cutting and analysis of all
// chains in the process run under it, and the process-wide analysis settings belong to its holder.
#pragma once

#include <mutex>

std::recursive_mutex& EngineLock();
