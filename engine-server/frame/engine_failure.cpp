/*
 * Turns an exception caught by a COM method into the error report for the client and the HRESULT
 * to return. ClassifyEngineFailure rethrows the exception and lets its type pick a handler; the
 * small builders above it fill an EngineFailure, starting from Failure and adding at most one
 * argument. Handlers are tried from top to bottom, so one for a derived type has to stand above
 * one for its base. Nothing here sends the report.
 */
#include "engine-server/frame/engine_failure.h"

#include <new>
#include <system_error>

#include "engine-server/frame/engine_exceptions.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/paths.h"
#include "platform/win32/registry_sqlite.h"
#include "platform/win32/system_error.h"

namespace {

// The fields not set here keep their defaults: to be reported, with error severity and no
// argument.
EngineFailure Failure(EngineErrorCode code, HRESULT result = E_FAIL) {
    EngineFailure failure;
    failure.code = code;
    failure.result = result;
    return failure;
}

// The text must already be in the ANSI code page, since it is stored unconverted.
EngineFailure WithText(EngineErrorCode code, std::string text) {
    EngineFailure failure = Failure(code);
    failure.argument = EngineFailure::Argument::Text;
    failure.argumentText = std::move(text);
    return failure;
}

EngineFailure WithNumber(EngineErrorCode code, LONG number) {
    EngineFailure failure = Failure(code);
    failure.argument = EngineFailure::Argument::Number;
    failure.argumentValue = number;
    return failure;
}

// ReportedFailure only marks that the client has been told: report is cleared and the method
// returns plain E_FAIL, so the marker itself does not reach the client.
EngineFailure HResultFailure(HRESULT hr) {
    if (hr == ReportedFailure) {
        EngineFailure failure = Failure(EngineErrorCode::UnknownEngineError);
        failure.report = false;
        return failure;
    }
    // A success code thrown by mistake must not turn the failure into success.
    EngineFailure failure = Failure(EngineErrorCode::UnknownHResult, FAILED(hr) ? hr : E_FAIL);
    // The argument keeps the code as thrown even where the result was replaced: a thrown S_OK
    // gives argument 0 and result E_FAIL.
    failure.argument = EngineFailure::Argument::HResult;
    failure.argumentValue = hr;
    return failure;
}

// As the FileException family: a missing file is not found, any other failure
// leaves it unopened.
EngineFailure FileSystemFailure(const win32::FileSystemError& error) {
    const EngineErrorCode code = error.code() == std::errc::no_such_file_or_directory
                                     ? EngineErrorCode::DictionaryNotFound
                                     : EngineErrorCode::CannotOpenDictionary;
    // Replace substitutes characters the ANSI code page lacks. A strict conversion could throw
    // here, and the handlers beside the running one would not catch that.
    return WithText(code, win32::AnsiFromSystemPath(error.Path().string(), InvalidText::Replace));
}

// A failure whose only description is its own text (UTF-8, as the platform writes it).
EngineFailure InternalFailure(const std::exception& error) {
    return WithText(EngineErrorCode::InternalEngineError,
                    Utf8ToAnsi(error.what(), InvalidText::Replace));
}

// A page the system lacks is named by number, so 12345 gives MissingCodePage with 12345. If the
// page exists, the text was at fault, and the exception's own message is reported.
EngineFailure TextConversionFailure(const TextConversionError& error) {
    if (!IsValidCodePage(error.CodePage()))
        return WithNumber(EngineErrorCode::MissingCodePage, static_cast<LONG>(error.CodePage()));
    return InternalFailure(error);
}

}  // namespace

EngineFailure ClassifyEngineFailure(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const UserCanceledException&) {
        EngineFailure failure = Failure(EngineErrorCode::UserCanceled, E_ABORT);
        // Cancelling is the user's choice, so it is the one case lowered to a warning, and it
        // returns E_ABORT.
        failure.severity = kWarningSeverity;
        return failure;
    } catch (const HResultError& e) {
        return HResultFailure(e.Hr());
    } catch (const ej::CorruptDictionary& e) {
        return WithText(EngineErrorCode::CorruptDictionary, e.FileName());
    } catch (const ej::OldUnsupportedFormatDictionary& e) {
        return WithText(EngineErrorCode::DictionaryFormatTooOld, e.FileName());
    } catch (const ej::MultiStreamFile::FileNotFoundException& e) {
        return WithText(EngineErrorCode::DictionaryNotFound, e.FileName());
    } catch (const FileException& e) {
        return WithText(EngineErrorCode::CannotOpenDictionary, e.FileName());
    } catch (const win32::FileSystemError& e) {
        return FileSystemFailure(e);
    } catch (const NoSystemDictionarySpecified&) {
        return Failure(EngineErrorCode::NoSystemDictionary);
    } catch (const TooManySystemDictionariesSpecified&) {
        return Failure(EngineErrorCode::TooManySystemDictionaries);
    } catch (const MoreThanOneTDWithSameIDSpecified&) {
        return Failure(EngineErrorCode::DuplicateTechnicalDictionary);
    } catch (const UseLearningButNoLearningDirectorySpecified&) {
        return Failure(EngineErrorCode::LearningDirectoryUnavailable);
    } catch (const LearningDirectoryNotFullPath& e) {
        return WithText(EngineErrorCode::LearningDirectoryNotFullPath, e.Directory());
    } catch (const TextConversionError& e) {
        return TextConversionFailure(e);
    } catch (const zt::registry::RegistryError& e) {
        return InternalFailure(e);
    } catch (const std::bad_alloc&) {
        return Failure(EngineErrorCode::OutOfMemory, E_OUTOFMEMORY);
    } catch (...) {
        // Also takes thrown values that are not std::exception, such as an integer. No text is
        // kept: a runtime_error("x") arrives without its "x".
        return Failure(EngineErrorCode::UnknownEngineError);
    }
}
