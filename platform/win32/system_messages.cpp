/*
 * Looks up the text of a system error code in a constant table by binary search. The table's order
 * is checked while compiling, and a code that has no row gives an empty view.
 */
#include "platform/win32/system_messages.h"

#include <algorithm>
#include <array>

#include "platform/win32/errors.h"

namespace {

// The text views a string literal, so a view handed out stays valid for the whole run.
struct MessageRow {
    LONG code;
    std::u16string_view text;
};

// Sorted by code.
constexpr std::array<MessageRow, 27> kMessages = {{
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, u"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough storage is available to process this command."},
    {ERROR_INVALID_DATA, u"The data is invalid."},
    {ERROR_OUTOFMEMORY, u"Not enough storage is available to complete this operation."},
    {ERROR_WRITE_PROTECT, u"The media is write protected."},
    {ERROR_NOT_READY, u"The device is not ready."},
    {ERROR_WRITE_FAULT, u"The system cannot write to the specified device."},
    {ERROR_READ_FAULT, u"The system cannot read from the specified device."},
    {ERROR_SHARING_VIOLATION,
     u"The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     u"The process cannot access the file because another process has locked a portion of the "
     u"file."},
    {ERROR_HANDLE_DISK_FULL, u"The disk is full."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_CANNOT_MAKE, u"The directory or file cannot be created."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_DISK_FULL, u"There is not enough space on the disk."},
    {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long."},
    {ERROR_DIRECTORY, u"The directory name is invalid."},
}};

// The binary search needs this order, so a row put in the wrong place stops the build. So does an
// array size larger than the number of rows: the spare rows have code 0 and come after higher
// codes.
static_assert(std::is_sorted(kMessages.begin(), kMessages.end(),
                             [](const MessageRow& a, const MessageRow& b) {
                                 return a.code < b.code;
                             }));

}  // namespace

std::u16string_view SystemErrorMessage(DWORD code) {
    // Finds the first row whose code is not below the wanted one. Comparing as DWORD keeps large
    // codes large: 0xFFFFFFFF lies past the last row, where as a LONG it would be -1.
    auto row = std::lower_bound(
        kMessages.begin(), kMessages.end(), code,
        [](const MessageRow& row, DWORD wanted) { return static_cast<DWORD>(row.code) < wanted; });
    // The end test comes first because that position has no row to read. A code that falls between
    // rows lands on the next higher one: 7 finds the row of 8, ERROR_NOT_ENOUGH_MEMORY, and is
    // turned away by the comparison.
    if (row == kMessages.end() || static_cast<DWORD>(row->code) != code) return {};
    return row->text;
}
