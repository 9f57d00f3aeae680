// The file record through its seam: the order of its calls, a type it cannot use, and what it
// does with a record that is not open.

#include "PosixFileCalls.h"

#include "CreateEmptyFile.h"
#include "EInOutError.h"
#include "InOutRes.h"
#include "OpenDescriptorCount.h"
#include "TempDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::string kContent = "kept as it was";

std::vector<std::string> trace;  // the calls made, in order

// Puts the real calls back however the test ends.
class SeamTest : public testing::Test {
protected:
    void SetUp() override { trace.clear(); }
    void TearDown() override { FileCalls() = SystemFileCalls(); }
};

// Every call failing with every errno is TextFileEveryFailureTest's; what is left is a call that
// succeeds with what the record cannot use: a descriptor of no type it knows.
TEST_F(SeamTest, AnUnknownFileTypeIsTheRuntimeErrorAndKeepsTheFile)
{
    TempDir dir;
    const std::string path = dir / "target";
    WriteFile(path, kContent);
    FileCalls().Fstat = [](int fd, struct stat* status) {
        const int result = SystemFileCalls().Fstat(fd, status);
        status->st_mode &= ~S_IFMT;
        return result;
    };
    const int descriptorsBefore = OpenDescriptorCount();

    try {
        CreateEmptyFile(path);
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.OsErrorCode, 105);
        EXPECT_EQ(error.Message(), "I/O error 105");
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(ReadFile(path), kContent);
}

std::vector<int> openFlags;  // what each traced open was asked for

// Saves to the path with every call of the record traced.
void TraceOneSave(const std::string& path)
{
    PosixFileCalls& calls = FileCalls();
    calls.Open = [](const char* p, int flags, mode_t mode) {
        trace.push_back("open");
        openFlags.push_back(flags);
        return SystemFileCalls().Open(p, flags, mode);
    };
    calls.Fstat = [](int fd, struct stat* s) { return trace.push_back("fstat"), SystemFileCalls().Fstat(fd, s); };
    calls.Flock = [](int fd, int op) { return trace.push_back("flock"), SystemFileCalls().Flock(fd, op); };
    calls.SetOfdLock = [](int fd, struct flock* l) {
        return trace.push_back("ofd-lock"), SystemFileCalls().SetOfdLock(fd, l);
    };
    calls.Ftruncate = [](int fd, off_t n) { return trace.push_back("ftruncate"), SystemFileCalls().Ftruncate(fd, n); };
    calls.Close = [](int fd) { return trace.push_back("close"), SystemFileCalls().Close(fd); };
    CreateEmptyFile(path);
}

TEST_F(SeamTest, ChecksEverythingBeforeTheTruncationAndNothingAfter)
{
    TempDir dir;
    const std::string path = dir / "target";
    WriteFile(path, kContent);

    openFlags.clear();
    TraceOneSave(path);

    // The exclusive open finds the file there; the second one opens it for the checks.
    EXPECT_EQ(trace, (std::vector<std::string>{"open", "open", "fstat", "flock", "ofd-lock", "ftruncate", "close"}));
    ASSERT_EQ(openFlags.size(), 2u);
    EXPECT_EQ(openFlags[0] & (O_CREAT | O_EXCL), O_CREAT | O_EXCL);
    for (const int flags : openFlags) {
        EXPECT_EQ(flags & O_TRUNC, 0) << "no open may empty the file before the checks";
        EXPECT_NE(flags & O_NONBLOCK, 0) << "a FIFO without a reader would block";
    }
    EXPECT_EQ(ReadFile(path), "");
}

// A name made by this very open has nothing to guard; an existing empty file is checked like any
// other, and only the truncation is left out.
TEST_F(SeamTest, ChecksAnExistingEmptyFileButNotANewOne)
{
    TempDir dir;
    TraceOneSave(dir / "target");
    EXPECT_EQ(trace, (std::vector<std::string>{"open", "close"})) << "new file";
    trace.clear();
    TraceOneSave(dir / "target");
    EXPECT_EQ(trace, (std::vector<std::string>{"open", "open", "fstat", "flock", "ofd-lock", "close"}))
        << "existing empty file";
}

// Whatever path leaves a record open, dropping it releases the descriptor.
TEST_F(SeamTest, ARecordDroppedWhileOpenClosesItsDescriptor)
{
    TempDir dir;
    const int descriptorsBefore = OpenDescriptorCount();
    {
        TextFile file;
        AssignFile(file, dir / "target");
        Rewrite(file);
        ASSERT_EQ(IOResult().Code, 0);
        ASSERT_EQ(file.Mode, TextFile::TMode::Output);
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore + 1);
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

// A record that is not open has nothing to close: the run-time library's "file not open", and
// no system call, before the first open and after a close alike.
TEST_F(SeamTest, ClosingARecordThatIsNotOpenLeavesFileNotOpen)
{
    TempDir dir;
    TextFile file;
    AssignFile(file, dir / "target");
    FileCalls().Close = [](int fd) { return trace.push_back("close"), SystemFileCalls().Close(fd); };

    CloseFile(file);
    EXPECT_EQ(IOResult().Code, kFileNotOpen);

    Rewrite(file);
    CloseFile(file);
    ASSERT_EQ(IOResult().Code, 0);
    CloseFile(file);
    EXPECT_EQ(IOResult().Code, kFileNotOpen);
    EXPECT_EQ(trace, std::vector<std::string>{"close"});
}

}  // namespace
