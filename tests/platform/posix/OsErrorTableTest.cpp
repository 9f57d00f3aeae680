// Which message a failed system call's errno is reported with.

#include "InOutCheck.h"

#include "CaseName.h"
#include "EInOutError.h"
#include "ErrnoMessage.h"
#include "InOutRes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Sets an error number as the pending I/O error, lets InOutCheck raise it, and compares the
// exception with the message ErrnoMessage gives for that number. Each row is one number, run
// through the same body.
struct MessageCase {
    const char* name;
    std::int32_t errnum;
};

class NativeErrorMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(NativeErrorMessage, IsTheTableRowOfWhatTheNumberMeans)
{
    // Stands in for a failed system call: the number is left pending, and InOutCheck below turns
    // it into the exception.
    SetOsIoError(GetParam().errnum);
    try {
        InOutCheck();
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), ErrnoMessage(GetParam().errnum));
        // The message is chosen by meaning, but the code must stay the native number,
        // untranslated.
        EXPECT_EQ(error.OsErrorCode, GetParam().errnum) << "the user is told the system's own number";
    }
}

// The last row is no errno at all; a negative number must still raise an error and keep its value.
INSTANTIATE_TEST_SUITE_P(
    OsErrorTable, NativeErrorMessage,
    testing::Values(
        MessageCase{"ENXIO", ENXIO},
        MessageCase{"ENODEV", ENODEV},
        MessageCase{"ENOENT", ENOENT},
        MessageCase{"ENOTDIR", ENOTDIR},
        MessageCase{"ENAMETOOLONG", ENAMETOOLONG},
        MessageCase{"EMFILE", EMFILE},
        MessageCase{"ENFILE", ENFILE},
        MessageCase{"EACCES", EACCES},
        MessageCase{"EPERM", EPERM},
        MessageCase{"EROFS", EROFS},
        MessageCase{"EISDIR", EISDIR},
        // Native numbers that equal table codes mean something else entirely on Linux.
        MessageCase{"EIO", EIO},
        MessageCase{"EINTR", EINTR},
        MessageCase{"ESRCH", ESRCH},
        MessageCase{"EAGAIN", EAGAIN},
        MessageCase{"ENETDOWN", ENETDOWN},
        MessageCase{"ENETUNREACH", ENETUNREACH},
        MessageCase{"ENOBUFS", ENOBUFS},
        MessageCase{"EISCONN", EISCONN},
        MessageCase{"ENOSPC", ENOSPC},
        MessageCase{"Negative", -7}),
    CaseName());

}  // namespace
