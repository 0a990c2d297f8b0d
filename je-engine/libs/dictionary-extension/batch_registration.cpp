/*
 * Runs a batch over the user dictionary that is open in dictionary_set(). Open prepares the input
 * reader and the output files, Step takes the write access and feeds logical lines to Line, and
 * Line checks, stores or deletes and then reports each one. Errors split in two: those that belong
 * to a line go to the log and the batch goes on, while the others stop the step and reach the
 * caller as its code. A result line is written only after the dictionary operation succeeded. One
 * process-wide object holds the streams, so a new Open ends the batch before it.
 */
#include "je-engine/libs/dictionary-extension/batch_registration.h"

#include <filesystem>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/error_messages.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/libs/dictionary-extension/dictionary_set.h"
#include "je-engine/libs/dictionary-extension/entry_registration.h"
#include "je-engine/rules/euc_text.h"
#include "platform/win32/paths.h"

namespace je::dicex {
namespace {

constexpr std::size_t kLineLimit = 1500;
constexpr int kMessageTooLong = 49;
constexpr int kMessageData = 37;
constexpr int kMessageNotRegistered = 50;
constexpr int kErrorTooManyTranslations = 415;

bool ShiftJis() { return engine_state().codeMode == 1; }

std::string LineEnd() { return ShiftJis() ? "\r\n" : "\n"; }

// The same file, by what the names resolve to.
bool SameFile(const std::string& a, const std::string& b) {
    // The error_code overloads report a failure instead of throwing. Two existing files compare by
    // identity, so links to one file match.
    std::error_code error;
    const std::filesystem::path pa = win32::SystemPath(a), pb = win32::SystemPath(b);
    if (std::filesystem::exists(pa, error) && std::filesystem::exists(pb, error))
        return std::filesystem::equivalent(pa, pb, error);
    // An output may not exist yet; the resolved names then decide, so ./out.txt and out.txt still
    // match.
    return std::filesystem::weakly_canonical(pa, error) ==
           std::filesystem::weakly_canonical(pb, error);
}

}  // namespace

BatchRegistration& batch_registration() {
    static BatchRegistration batch;
    return batch;
}

int BatchRegistration::Open(int operation, const std::string& input, const std::string& result,
                            const char* errors, const std::string& dictionary) {
    Close();
    operation_ = operation;
    auto fail = [](int code) {
        engine_error_set(code);
        return code;
    };
    input_ = std::make_unique<std::ifstream>(win32::SystemPath(input), std::ios::binary);
    if (!*input_) return fail(kErrorInputFile);
    reader_ = std::make_unique<flat::LogicalLineReader>(*input_);
    // Outputs are truncated as they open: one that names the input, the
    // dictionary or the other output would destroy what the batch reads.
    const std::string log = errors ? errors : "";
    if (!log.empty()) {
        if (SameFile(log, input) || SameFile(log, dictionary) || SameFile(log, result))
            return fail(kErrorLogFile);
        log_ = std::make_unique<std::ofstream>(win32::SystemPath(log),
                                               std::ios::binary | std::ios::trunc);
        if (!*log_) return fail(kErrorLogFile);
    }
    if (SameFile(result, input) || SameFile(result, dictionary)) return fail(kErrorResultFile);
    result_ = std::make_unique<std::ofstream>(win32::SystemPath(result),
                                              std::ios::binary | std::ios::trunc);
    if (!*result_) return fail(kErrorResultFile);
    return 0;
}

void BatchRegistration::Close() {
    // The reader works on *input_, so it goes before the stream.
    reader_.reset();
    input_.reset();
    result_.reset();
    log_.reset();
}

void BatchRegistration::Log(const std::string& line, const std::string& message) {
    if (!log_) return;
    // The line is still in the caller's code, as read; only the message, built in EUC, needs
    // converting.
    std::string text = EucText("//エラー内容=") + message + "\n";
    convert_output_code(text);
    newline_to_crlf(text);
    *log_ << line << LineEnd() << text;
    log_->flush();
}

int BatchRegistration::Line(const std::string& line, bool tooLong) {
    flat::MessageList messages;
    if (tooLong) {
        Log(line, flat::msg_text(kMessageTooLong));
        return 0;
    }
    const std::string text = input_to_euc(line);
    // Messages gathered by the check or the operation win over the general text of the error code.
    auto messageText = [&](int code) {
        if (!messages.Empty()) return flat::msg_list_text(messages);
        std::string t = get_err_msg(code);
        // The error texts come in the caller's code; the log converts once.
        return ShiftJis() ? sjis_text_to_euc(t) : t;
    };
    {
        flat::FlatRecord record;
        if (!flat::flat_entry_check(text, record, messages)) {
            Log(line, messageText(engine_error_get()));
            return 0;
        }
    }
    UserDictionary& dictionary = dictionary_set().Dictionary();
    if (operation_ == 0) {
        // Bad data and too many translations concern this line alone: they are logged, and 0 lets
        // the batch go on. Another code is returned and ends the step.
        if (entry_register(dictionary, text, messages) != 0) {
            const int code = engine_error_get();
            if (code == kErrorData)
                Log(line, flat::msg_text(kMessageData));
            else if (code == kErrorTooManyTranslations)
                Log(line, messageText(code));
            else
                return code;
            return 0;
        }
        *result_ << "DR:" << line << LineEnd();
    } else if (operation_ == 1) {
        if (entry_delete(dictionary, DeletionText::kFlat, text, messages) != 0) {
            const int code = engine_error_get();
            if (code == kErrorData)
                Log(line, flat::msg_text(kMessageData));
            else if (code == kErrorNotRegistered)
                Log(line, flat::msg_text(kMessageNotRegistered));
            else
                return code;
            return 0;
        }
        *result_ << "DD:" << line << LineEnd();
    } else {
        return 0;
    }
    result_->flush();
    // A line that was stored can still carry messages, so it may stand in both the result and the
    // log.
    if (!messages.Empty()) Log(line, flat::msg_list_text(messages));
    return 0;
}

int BatchRegistration::Step(int lines) {
    if (!dictionary_set().IsOpen() || !reader_) {
        engine_error_set(kErrorNotInitialised);
        return kErrorNotInitialised;
    }
    // Held for the whole step and given up on return, so other writers can get in between steps.
    UserDicAccess writing('W');
    if (!writing.Held()) {
        engine_error_set(kErrorLocked);
        return kErrorLocked;
    }
    int read = 0;
    for (; lines < 0 || read < lines; ++read) {
        // Line reads the stored code after a failure, and it must not be one left over from the
        // line before.
        engine_error_reset();
        std::string line;
        bool tooLong = false;
        if (!reader_->Next(line, tooLong, kLineLimit)) break;
        if (const int code = Line(line, tooLong)) {
            engine_error_reset();
            engine_error_set(code);
            return code;
        }
    }
    engine_error_reset();
    // With four lines left, Step(4) returns 0 and the next call -1, while Step(5) returns -1 at
    // once. Refused lines count as read.
    return lines >= 0 && read == lines ? 0 : -1;
}

}  // namespace je::dicex
