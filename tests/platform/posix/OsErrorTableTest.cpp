// Which message a failed system call's errno is reported with.

#include "InOutCheck.h"

#include "CaseName.h"
#include "EInOutError.h"
#include "InOutRes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct MessageCase {
    const char* name;
    std::int32_t errnum;
    const char* message;
};

class NativeErrorMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(NativeErrorMessage, IsTheTableRowOfWhatTheNumberMeans)
{
    SetOsIoError(GetParam().errnum);
    try {
        InOutCheck();
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
        EXPECT_EQ(error.OsErrorCode, GetParam().errnum) << "the user is told the system's own number";
    }
}

INSTANTIATE_TEST_SUITE_P(
    OsErrorTable, NativeErrorMessage,
    testing::Values(
        MessageCase{"ENXIO", ENXIO, "File not found"},
        MessageCase{"ENODEV", ENODEV, "File not found"},
        MessageCase{"ENOENT", ENOENT, "Invalid filename"},
        MessageCase{"ENOTDIR", ENOTDIR, "Invalid filename"},
        MessageCase{"ENAMETOOLONG", ENAMETOOLONG, "Invalid filename"},
        MessageCase{"EMFILE", EMFILE, "Too many open files"},
        MessageCase{"ENFILE", ENFILE, "Too many open files"},
        MessageCase{"EACCES", EACCES, "File access denied"},
        MessageCase{"EPERM", EPERM, "File access denied"},
        MessageCase{"EROFS", EROFS, "File access denied"},
        MessageCase{"EISDIR", EISDIR, "File access denied"},
        // Native numbers that equal table codes mean something else entirely on Linux.
        MessageCase{"EIO", EIO, "I/O error 5"},
        MessageCase{"EINTR", EINTR, "I/O error 4"},
        MessageCase{"ESRCH", ESRCH, "I/O error 3"},
        MessageCase{"EAGAIN", EAGAIN, "I/O error 11"},
        MessageCase{"ENETDOWN", ENETDOWN, "I/O error 100"},
        MessageCase{"ENETUNREACH", ENETUNREACH, "I/O error 101"},
        MessageCase{"ENOBUFS", ENOBUFS, "I/O error 105"},
        MessageCase{"EISCONN", EISCONN, "I/O error 106"},
        MessageCase{"ENOSPC", ENOSPC, "I/O error 28"},
        MessageCase{"Negative", -7, "I/O error -7"}),
    CaseName());

}  // namespace
