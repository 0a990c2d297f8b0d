// Byte-range locks between opens of a file. They belong to the open file
// description, so two opens in one process exclude each other, and the system
// drops them when the last descriptor of the open closes or the process dies.
#pragma once

#include <chrono>
#include <cstdint>

enum class ByteRangeLockKind { Shared, Exclusive };

// One attempt, no waiting: true when the range is now locked.
bool TryLockByteRange(int fd, std::uint64_t offset, std::uint64_t length, ByteRangeLockKind kind);
void UnlockByteRange(int fd, std::uint64_t offset, std::uint64_t length);

// Retries until the range is locked or the time-out passes: false then.
bool LockByteRangeWithin(int fd, std::uint64_t offset, std::uint64_t length, ByteRangeLockKind kind,
                         std::chrono::milliseconds timeout);
