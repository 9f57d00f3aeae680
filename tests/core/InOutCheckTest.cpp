// The I/O check and the messages it raises, from the numbers a failed call leaves pending.

#include "InOutCheck.h"

#include "EInOutError.h"
#include "InOutRes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct MessageCase {
    bool native;  // a system call's errno, or one of the run-time library's own numbers
    std::int32_t code;
    const char* message;
};

class Message : public testing::TestWithParam<MessageCase> {};

TEST_P(Message, IsTheTableRowOfWhatTheNumberMeans)
{
    if (GetParam().native) {
        SetOsIoError(GetParam().code);
    } else {
        SetRuntimeIoError(GetParam().code);
    }
    try {
        InOutCheck();
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
        EXPECT_EQ(error.OsErrorCode, GetParam().code);
    }
    EXPECT_NO_THROW(InOutCheck()) << "the check resets the pending error";
}

INSTANTIATE_TEST_SUITE_P(
    InOutCheck, Message,
    testing::Values(
        MessageCase{true, ENXIO, "File not found"},
        MessageCase{true, ENODEV, "File not found"},
        MessageCase{true, ENOENT, "Invalid filename"},
        MessageCase{true, ENOTDIR, "Invalid filename"},
        MessageCase{true, ENAMETOOLONG, "Invalid filename"},
        MessageCase{true, EMFILE, "Too many open files"},
        MessageCase{true, ENFILE, "Too many open files"},
        MessageCase{true, EACCES, "File access denied"},
        MessageCase{true, EPERM, "File access denied"},
        MessageCase{true, EROFS, "File access denied"},
        MessageCase{true, EISDIR, "File access denied"},
        // Native numbers that equal table codes mean something else entirely on Linux.
        MessageCase{true, EIO, "I/O error 5"},
        MessageCase{true, EINTR, "I/O error 4"},
        MessageCase{true, ESRCH, "I/O error 3"},
        MessageCase{true, EAGAIN, "I/O error 11"},
        MessageCase{true, ENETDOWN, "I/O error 100"},
        MessageCase{true, ENETUNREACH, "I/O error 101"},
        MessageCase{true, ENOBUFS, "I/O error 105"},
        MessageCase{true, EISCONN, "I/O error 106"},
        MessageCase{true, ENOSPC, "I/O error 28"},
        MessageCase{true, -7, "I/O error -7"},
        MessageCase{false, 100, "Read beyond end of file"},
        MessageCase{false, 101, "Disk full"},
        MessageCase{false, 105, "I/O error 105"},
        MessageCase{false, 106, "Invalid numeric input"}));

TEST(InOutCheck, RaisesNothingWhenNoErrorIsPending)
{
    EXPECT_NO_THROW(InOutCheck());
}

}  // namespace
