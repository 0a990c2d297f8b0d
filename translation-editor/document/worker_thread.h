// The thread of a background worker: it enters its own apartment, takes its interfaces out of
// their streams and reports that before StartWorkerThread returns, so the caller's wait always
// ends; the host's application lock is held while the thread lives.
#pragma once

#include <functional>
#include <memory>

#include "platform/com/comptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/objidl.h"
#include "translation-editor/document/background_work_host.h"

// An interface for another thread of the process; none for null. Throws HResultError.
ComPtr<IStream> MarshalForThread(IUnknown* object);
// The interface out of a stream filled by MarshalForThread; nothing for an empty slot.
HRESULT UnmarshalFromStream(ComPtr<IStream>& stream, ComPtr<IDispatch>* out);

// take runs first on the new thread; its result is what StartWorkerThread returns, and run gets
// it too (run releases what take unmarshalled). After run: the idle kick, the lock given back,
// then ended. Throws HResultError(E_FAIL) when no thread can be made.
HRESULT StartWorkerThread(const std::shared_ptr<BackgroundWorkHost>& host, DWORD coInit,
                          std::function<HRESULT()> take, std::function<void(HRESULT)> run,
                          std::function<void()> ended = {});
