/*
 * Checks that the error macros pack severity, facility and code into the expected HRESULT values,
 * and that a last error set on one thread does not show on another.
 */
#include "platform/win32/errors.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/last_error.h"

TEST(Errors, HresultComposition) {
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), hresult(0x80070002));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER), E_INVALIDARG);
    EXPECT_EQ(HRESULT_CODE(E_OUTOFMEMORY), ERROR_OUTOFMEMORY);
    EXPECT_EQ(HRESULT_FACILITY(STG_E_FILENOTFOUND), FACILITY_STORAGE);
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    // The severity bit gives 0x80000000, facility 4 shifted by 16 gives 0x00040000, and the code
    // fills the low half.
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x265), hresult(0x80040265));
}

TEST(Errors, LastErrorIsPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    std::thread([] {
        EXPECT_EQ(GetLastError(), 0u);
        SetLastError(ERROR_FILE_EXISTS);
    }).join();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}
