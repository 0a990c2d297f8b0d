/*
 * Picks the message form for an error code and fills it in. FormatErrorReport handles the
 * self-describing code first, then looks for a table row, and otherwise falls back to the form
 * that lists code, arguments and summary. The kind of the row decides which argument texts are
 * requested, so property reads that could throw happen just for the kinds that ask for them.
 */
#include "framework/error_report_format.h"

namespace {

std::string CutToBuffer(std::string text, std::size_t bufferSize) {
    // One byte is held back, as for a terminator, so a size of 4 leaves 3 bytes. The size must be
    // at least 1: 0 - 1 wraps round to the largest value and nothing would be cut.
    if (text.size() > bufferSize - 1) text.resize(bufferSize - 1);
    return text;
}

std::string UnknownCodeMessage(TextLanguage language, LONG code, const ErrorReportArguments& args,
                               const std::string* summary) {
    std::string format = TableTextToNarrow(UnknownErrorFormat(language), language);
    // The order must match the placeholders of UnknownErrorFormat. The strings made here are
    // temporaries that last until the full expression ends, long enough for the views taken of
    // them.
    return FormatErrorText(format,
                           {std::to_string(code), args.ArgText(0), args.ArgText(1), args.ArgText(2),
                            args.ArgText(3), summary ? *summary : "(null)"},
                           kLongMessageBufferSize);
}

}  // namespace

std::string FormatErrorReport(TextLanguage language, LONG code, const ErrorReportArguments& args,
                              const std::string* summary) {
    if (code == ErrorCodeNumber(EngineErrorCode::SelfDescribingValidationError)) {
        if (std::optional<std::string> own = args.OwnMessage())
            return CutToBuffer(std::move(*own), kLongMessageBufferSize);
        return UnknownCodeMessage(language, code, args, summary);
    }
    const EngineErrorText* row = FindEngineErrorText(code);
    if (!row) return UnknownCodeMessage(language, code, args, summary);

    std::string format = TableTextToNarrow(EngineErrorTextIn(*row, language), language);
    switch (row->kind) {
        case ErrorArgKind::None:
            // This text skips FormatErrorText, so a % in it would stay as written.
            return CutToBuffer(std::move(format), kMessageBufferSize);
        case ErrorArgKind::Arg:
            return FormatErrorText(format, {args.ArgText(0)}, kMessageBufferSize);
        case ErrorArgKind::HResult:
            return FormatErrorText(format, {args.ArgTextOrHResult()}, kMessageBufferSize);
        case ErrorArgKind::Field:
            return FormatErrorText(format, {args.FieldDescription(language)}, kMessageBufferSize);
        case ErrorArgKind::FieldUnshown:
            args.FieldDescription(language);  // its reads may fail, and that failure counts
            return CutToBuffer(std::move(format), kMessageBufferSize);
        case ErrorArgKind::EndingOf:
            return FormatErrorText(format, {args.FieldLabel(language), args.MiscData()},
                                   kMessageBufferSize);
    }
    return {};
}
