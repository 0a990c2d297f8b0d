#include "framework/document-model/stream_write.h"

#include "platform/com/hresult_error.h"

void WriteStreamExact(IStream* stream, const void* bytes, ULONG length) {
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes, length, &written);
    if (FAILED(hr)) throw HResultError(hr);
    if (written != length) throw HResultError(CONVERT10_E_STG_FMT);
}
