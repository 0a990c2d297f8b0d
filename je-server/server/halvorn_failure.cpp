/*
 * Turns a caught exception into a severity, an error code, an argument and an HRESULT by
 * rethrowing it and seeing which handler takes it. Both public functions go through this one
 * mapping, so the result is the same with or without a report; only the reporting function touches
 * the client's helper.
 */
#include "je-server/server/halvorn_failure.h"

#include <new>

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/engine_failure.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"

namespace {

using Wrapper = HalvornEngineWrapper;

// The defaults are the answer for an exception that no handler names: an error reported as
// UnknownEngineError with result E_FAIL. A handler changes only what differs.
struct Mapped {
    bool report = true;
    LONG severity = kErrorSeverity;
    EngineErrorCode code = EngineErrorCode::UnknownEngineError;
    Variant argument;
    HRESULT result = E_FAIL;
};

// The pointer must hold an exception, since std::rethrow_exception on a null one is undefined.
// Callers that rely on the default std::current_exception() must therefore be inside a catch
// block.
Mapped Map(std::exception_ptr failure) {
    Mapped m;
    try {
        std::rethrow_exception(failure);
    } catch (const UserCanceledException&) {
        m.severity = kWarningSeverity;
        m.code = EngineErrorCode::UserCanceled;
    } catch (const HResultError& e) {
        if (e.Hr() == ReportedFailure) {
            m.report = false;
        } else {
            m.code = EngineErrorCode::UnknownHResult;
            m.argument = Variant::Error(e.Hr());
            m.result = e.Hr();
        }
    } catch (const Wrapper::HalvornError& e) {
        m.code = EngineErrorCode::InternalEngineError;
        m.argument = Variant(std::int32_t{e.code});
    } catch (const Wrapper::HalvornConfigurationError&) {
        m.code = EngineErrorCode::EngineInitializationFailed;
    } catch (const Wrapper::HalvornDLLsNotFound&) {
        m.code = EngineErrorCode::RequiredLibraryMissing;
    } catch (const Wrapper::EngineDeadException&) {
        m.code = EngineErrorCode::InternalEngineError;
        m.argument = Variant(std::int32_t{999});
    } catch (const std::bad_alloc&) {
        m.code = EngineErrorCode::OutOfMemory;
        m.result = E_OUTOFMEMORY;
    } catch (...) {
    }
    return m;
}

}  // namespace

HRESULT ReportHalvornFailure(ITranslationErrorHelper& helper, std::exception_ptr failure) {
    Mapped m = Map(failure);
    if (m.report) {
        try {
            helper.LogError(m.severity, ErrorCodeNumber(m.code), &m.argument);
        } catch (...) {
        }
    }
    return m.result;
}

HRESULT HalvornFailureResult(std::exception_ptr failure) { return Map(failure).result; }
