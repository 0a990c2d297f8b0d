// Writes to a workspace stream that either store every byte or fail.
#pragma once

#include "platform/com/objidl.h"

// The storage-format error: a stream took fewer bytes than it was given.
inline constexpr HRESULT CONVERT10_E_STG_FMT = hresult(0x800401C0);

// Throws HResultError with the failing HRESULT of IStream::Write, and with CONVERT10_E_STG_FMT
// for a short write.
void WriteStreamExact(IStream* stream, const void* bytes, ULONG length);
