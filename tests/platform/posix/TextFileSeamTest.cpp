// The file record with single system calls made to fail through the seam.

#include "PosixFileCalls.h"

#include "CreateEmptyFile.h"
#include "EInOutError.h"
#include "CaseName.h"
#include "OpenDescriptorCount.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kContent = "kept as it was";

int injected = 0;                  // the errno the failing call reports
std::vector<std::string> trace;    // the calls made, in order

// Puts the real calls back however the test ends.
class SeamTest : public testing::Test {
protected:
    void SetUp() override { trace.clear(); }
    void TearDown() override { FileCalls() = SystemFileCalls(); }
};

struct SeamCase {
    const char* name;
    void (*arm)(PosixFileCalls&);
    int errnum;
    std::int32_t code;
    const char* message;
    bool emptied;  // whether the file is empty afterwards: only once the truncation has been made
};

class FailingCall : public SeamTest, public testing::WithParamInterface<SeamCase> {};

TEST_P(FailingCall, RaisesItsErrorAndLeavesNoDescriptorOpen)
{
    TempDir dir;
    const std::string path = dir / "target";
    WriteFile(path, kContent);
    injected = GetParam().errnum;
    GetParam().arm(FileCalls());
    const int descriptorsBefore = OpenDescriptorCount();

    try {
        CreateEmptyFile(path);
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.OsErrorCode, GetParam().code);
        EXPECT_EQ(error.Message(), GetParam().message);
    }

    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(ReadFile(path), GetParam().emptied ? "" : kContent);
}

INSTANTIATE_TEST_SUITE_P(
    Seam, FailingCall,
    testing::Values(
        SeamCase{"OpenTooManyFiles",
                 [](PosixFileCalls& c) { c.Open = [](const char*, int, mode_t) { return errno = injected, -1; }; },
                 EMFILE, EMFILE, "Too many open files", false},
        SeamCase{"OpenDiskFailure",
                 [](PosixFileCalls& c) { c.Open = [](const char*, int, mode_t) { return errno = injected, -1; }; },
                 EIO, EIO, "I/O error 5", false},
        // The type check failing is the run-time library's "unknown file type", whatever fstat said.
        SeamCase{"TypeCheckFails",
                 [](PosixFileCalls& c) { c.Fstat = [](int, struct stat*) { return errno = injected, -1; }; },
                 EIO, 105, "I/O error 105", false},
        SeamCase{"TypeCheckFindsAnUnknownType",
                 [](PosixFileCalls& c) {
                     c.Fstat = [](int fd, struct stat* status) {
                         const int result = SystemFileCalls().Fstat(fd, status);
                         status->st_mode &= ~S_IFMT;
                         return result;
                     };
                 },
                 0, 105, "I/O error 105", false},
        SeamCase{"FlockHeldElsewhere",
                 [](PosixFileCalls& c) { c.Flock = [](int, int) { return errno = injected, -1; }; },
                 EWOULDBLOCK, EWOULDBLOCK, "I/O error 11", false},
        SeamCase{"FlockUnsupported",
                 [](PosixFileCalls& c) { c.Flock = [](int, int) { return errno = injected, -1; }; },
                 ENOLCK, ENOLCK, "I/O error 37", false},
        // POSIX allows a lock conflict to come back as EACCES: it is still a lock, not a permission.
        SeamCase{"OfdLockConflictAsEacces",
                 [](PosixFileCalls& c) { c.SetOfdLock = [](int, struct flock*) { return errno = injected, -1; }; },
                 EACCES, EWOULDBLOCK, "I/O error 11", false},
        SeamCase{"OfdLockConflictAsEagain",
                 [](PosixFileCalls& c) { c.SetOfdLock = [](int, struct flock*) { return errno = injected, -1; }; },
                 EAGAIN, EWOULDBLOCK, "I/O error 11", false},
        SeamCase{"OfdLockUnknownToTheKernel",
                 [](PosixFileCalls& c) { c.SetOfdLock = [](int, struct flock*) { return errno = injected, -1; }; },
                 EINVAL, EINVAL, "I/O error 22", false},
        // An immutable or append-only file refuses the truncation itself.
        SeamCase{"TruncateRefused",
                 [](PosixFileCalls& c) { c.Ftruncate = [](int, off_t) { return errno = injected, -1; }; },
                 EPERM, EPERM, "File access denied", false},
        SeamCase{"TruncateDiskFailure",
                 [](PosixFileCalls& c) { c.Ftruncate = [](int, off_t) { return errno = injected, -1; }; },
                 EIO, EIO, "I/O error 5", false},
        // Linux releases the descriptor even when close() fails; the fake does the same.
        SeamCase{"CloseFails",
                 [](PosixFileCalls& c) {
                     c.Close = [](int fd) {
                         SystemFileCalls().Close(fd);
                         return errno = injected, -1;
                     };
                 },
                 EIO, EIO, "I/O error 5", true}),
    CaseName());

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

}  // namespace
