// The I/O check and the messages it raises for the run-time library's own numbers; each system's
// native numbers are tested with its backend, under tests/platform/.

#include "InOutCheck.h"

#include "CaseName.h"
#include "EInOutError.h"
#include "InOutRes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

struct MessageCase {
    const char* name;
    std::int32_t code;
    const char* message;
};

class RuntimeErrorMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(RuntimeErrorMessage, IsItsTableRowAndTheCheckResetsIt)
{
    SetRuntimeIoError(GetParam().code);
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
    InOutCheck, RuntimeErrorMessage,
    testing::Values(
        MessageCase{"ReadBeyondEndOfFile", 100, "Read beyond end of file"},
        MessageCase{"DiskFull", 101, "Disk full"},
        MessageCase{"FileNotOpen", 103, "I/O error 103"},
        MessageCase{"UnknownFileType", 105, "I/O error 105"},
        MessageCase{"InvalidNumericInput", 106, "Invalid numeric input"}),
    CaseName());

TEST(InOutCheck, RaisesNothingWhenNoErrorIsPending)
{
    EXPECT_NO_THROW(InOutCheck());
}

TEST(InOutCheck, SeesOnlyTheErrorLeftOnItsOwnThread)
{
    SetRuntimeIoError(100);
    // Shared, so that a thread that outlives a failed wait still has somewhere to write.
    auto seen = std::make_shared<std::promise<IoError>>();
    std::future<IoError> seenThere = seen->get_future();
    std::thread([seen] {
        const IoError inherited = IOResult();
        SetRuntimeIoError(106);
        seen->set_value(inherited);
    }).detach();

    ASSERT_EQ(seenThere.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(seenThere.get().Code, 0) << "a new thread starts with no error pending";
    EXPECT_EQ(IOResult().Code, 100) << "another thread's error does not replace this one's";
}

}  // namespace
