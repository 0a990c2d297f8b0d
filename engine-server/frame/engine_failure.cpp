#include "engine-server/frame/engine_failure.h"

#include <new>

#include "engine-server/frame/engine_exceptions.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"

namespace {

EngineFailure HResultFailure(HRESULT hr);

EngineFailure Failure(LONG code, HRESULT result = E_FAIL) {
    EngineFailure failure;
    failure.code = code;
    failure.result = result;
    return failure;
}

EngineFailure WithText(LONG code, std::string text) {
    EngineFailure failure = Failure(code);
    failure.argument = EngineFailure::Argument::Text;
    failure.argumentText = std::move(text);
    return failure;
}

EngineFailure HResultFailure(HRESULT hr) {
    if (hr == ReportedFailure) {
        EngineFailure failure = Failure(0);
        failure.report = false;
        return failure;
    }
    // A success code thrown by mistake must not turn the failure into success.
    EngineFailure failure = Failure(13, FAILED(hr) ? hr : E_FAIL);
    failure.argument = EngineFailure::Argument::HResult;
    failure.argumentHResult = hr;
    return failure;
}

}  // namespace

EngineFailure ClassifyEngineFailure(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const UserCanceledException&) {
        EngineFailure failure = Failure(7, E_ABORT);
        failure.severity = kWarningSeverity;
        return failure;
    } catch (HRESULT hr) {
        return HResultFailure(hr);
    } catch (const HResultError& e) {
        return HResultFailure(e.hr());
    } catch (const CorruptDictionary& e) {
        return WithText(6, e.FileName());
    } catch (const OldUnsupportedFormatDictionary& e) {
        return WithText(4, e.FileName());
    } catch (const MultiStreamFile::FileNotFoundException& e) {
        return WithText(1, e.FileName());
    } catch (const FileException& e) {
        return WithText(2, e.FileName());
    } catch (const NoSystemDictionarySpecified&) {
        return Failure(11);
    } catch (const TooManySystemDictionariesSpecified&) {
        return Failure(12);
    } catch (const MoreThanOneTDWithSameIDSpecified&) {
        return Failure(18);
    } catch (const UseLearningButNoLearningDirectorySpecified&) {
        return Failure(17);
    } catch (const LearningDirectoryNotFullPath& e) {
        return WithText(26, e.Directory());
    } catch (const std::bad_alloc&) {
        return Failure(15, E_OUTOFMEMORY);
    } catch (...) {
        return Failure(9999);
    }
}
