// Which message a failed system call's error number is reported with.

#include "InOutCheck.h"

#include "CaseName.h"
#include "EInOutError.h"
#include "InOutRes.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct MessageCase {
    const char* name;
    DWORD error;
    const char* message;
};

class NativeErrorMessage : public testing::TestWithParam<MessageCase> {};

// The number goes in through SetOsIoError and has to come out of InOutCheck as an exception, so no
// real system call needs to fail.
TEST_P(NativeErrorMessage, IsTheTableRowOfTheSystemsOwnNumber)
{
    SetOsIoError(static_cast<std::int32_t>(GetParam().error));
    try {
        InOutCheck();
        // Reached only if InOutCheck returns; without it a missing exception would let the test
        // pass.
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
        // The exception keeps the system's number whichever text was chosen for it.
        EXPECT_EQ(error.OsErrorCode, static_cast<std::int32_t>(GetParam().error));
    }
}

// The errors 2 to 5 have texts of their own, while 32, 112, 123 and 206 get the fallback that
// spells out the number. The last two rows are the errors 100 and 101.
INSTANTIATE_TEST_SUITE_P(
    OsErrorTable, NativeErrorMessage,
    testing::Values(
        MessageCase{"FileNotFound", ERROR_FILE_NOT_FOUND, "File not found"},
        MessageCase{"PathNotFound", ERROR_PATH_NOT_FOUND, "Invalid filename"},
        MessageCase{"TooManyOpenFiles", ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        MessageCase{"AccessDenied", ERROR_ACCESS_DENIED, "File access denied"},
        MessageCase{"SharingViolation", ERROR_SHARING_VIOLATION, "I/O error 32"},
        MessageCase{"InvalidName", ERROR_INVALID_NAME, "I/O error 123"},
        MessageCase{"DiskFull", ERROR_DISK_FULL, "I/O error 112"},
        MessageCase{"FileNameTooLong", ERROR_FILENAME_EXCED_RANGE, "I/O error 206"},
        // The system's numbers and the run-time library's share one table, so these read as the
        // library's rows.
        MessageCase{"TooManySemaphores", ERROR_TOO_MANY_SEMAPHORES, "Read beyond end of file"},
        MessageCase{"SemaphoreAlreadyOwned", ERROR_EXCL_SEM_ALREADY_OWNED, "Disk full"}),
    CaseName());

}  // namespace
