// Every system call of the file step failing, one at a time, with every error number its manual
// page lists for it. Whatever fails, the step raises the right EInOutError, leaves no descriptor
// open, makes none of the calls after the failing one but the close, and leaves the file as it
// was: only a failing close comes after the truncation, and finds the file already empty. A close
// that fails on the way out after an earlier failure changes none of that.
//
// The expected codes come from the tables below and the messages from ErrnoMessage, both written
// out for the tests, not taken from the program's own tables.

#include "PosixFileCalls.h"

#include "CreateEmptyFile.h"
#include "EInOutError.h"
#include "ErrnoMessage.h"
#include "InOutRes.h"
#include "CaseName.h"
#include "OpenDescriptorCount.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

// Create is the exclusive open that makes a new file; Open opens one that is already there.
enum class Call { Create, Open, Fstat, Flock, OfdLock, Ftruncate, Close };

constexpr const char* kCallNames[] = {"Create", "Open", "Fstat", "Flock", "OfdLock", "Ftruncate", "Close"};

// The order the step makes its calls in on a file with content when nothing fails: the exclusive
// open finds it there.
const std::vector<Call> kAllCalls = {Call::Create,  Call::Open,      Call::Fstat, Call::Flock,
                                     Call::OfdLock, Call::Ftruncate, Call::Close};

struct Errno {
    const char* name;
    int value;
};

// As man 2 open, fstat, flock, fcntl, ftruncate and close list them (fcntl's and ftruncate's
// lists cover every command and truncate(2) too, so some cannot come from these calls; they cost
// nothing and are mapped like any other), and EIO, which a failing disk gives any call on a file.
const std::vector<Errno> kOpenErrors = {
    {"EACCES", EACCES},   {"EBADF", EBADF},   {"EBUSY", EBUSY},       {"EDQUOT", EDQUOT},
    {"EEXIST", EEXIST},   {"EFAULT", EFAULT}, {"EFBIG", EFBIG},       {"EINTR", EINTR},
    {"EINVAL", EINVAL},   {"EISDIR", EISDIR}, {"ELOOP", ELOOP},       {"EMFILE", EMFILE},
    {"ENAMETOOLONG", ENAMETOOLONG},           {"ENFILE", ENFILE},     {"ENODEV", ENODEV},
    {"ENOENT", ENOENT},   {"ENOMEM", ENOMEM}, {"ENOSPC", ENOSPC},     {"ENOTDIR", ENOTDIR},
    {"ENXIO", ENXIO},     {"EOPNOTSUPP", EOPNOTSUPP},                 {"EOVERFLOW", EOVERFLOW},
    {"EPERM", EPERM},     {"EROFS", EROFS},   {"ETXTBSY", ETXTBSY},   {"EWOULDBLOCK", EWOULDBLOCK},
    {"EIO", EIO},
};
// The exclusive open lists the same, but EEXIST is how it finds the file there, not a failure.
const std::vector<Errno> kCreateErrors = [] {
    std::vector<Errno> errors = kOpenErrors;
    std::erase_if(errors, [](const Errno& e) { return e.value == EEXIST; });
    return errors;
}();
const std::vector<Errno> kFstatErrors = {
    {"EACCES", EACCES}, {"EBADF", EBADF},   {"EFAULT", EFAULT},   {"EINVAL", EINVAL},
    {"ELOOP", ELOOP},   {"ENAMETOOLONG", ENAMETOOLONG},           {"ENOENT", ENOENT},
    {"ENOMEM", ENOMEM}, {"ENOTDIR", ENOTDIR}, {"EOVERFLOW", EOVERFLOW}, {"EIO", EIO},
};
// Without the errors of a file system that takes no locks, which leave the file to be emptied
// (kLocksNotTaken).
const std::vector<Errno> kFlockErrors = {
    {"EBADF", EBADF}, {"EINTR", EINTR}, {"EWOULDBLOCK", EWOULDBLOCK},
};
const std::vector<Errno> kFcntlErrors = {
    {"EACCES", EACCES}, {"EAGAIN", EAGAIN}, {"EBADF", EBADF},   {"EBUSY", EBUSY},   {"EDEADLK", EDEADLK},
    {"EFAULT", EFAULT}, {"EINTR", EINTR},   {"EINVAL", EINVAL}, {"EMFILE", EMFILE}, {"ENOTDIR", ENOTDIR},
    {"EPERM", EPERM},
};
const std::vector<Errno> kFtruncateErrors = {
    {"EACCES", EACCES}, {"EBADF", EBADF},   {"EFAULT", EFAULT}, {"EFBIG", EFBIG},   {"EINTR", EINTR},
    {"EINVAL", EINVAL}, {"EIO", EIO},       {"EISDIR", EISDIR}, {"ELOOP", ELOOP},
    {"ENAMETOOLONG", ENAMETOOLONG},         {"ENOENT", ENOENT}, {"ENOTDIR", ENOTDIR},
    {"EPERM", EPERM},   {"EROFS", EROFS},   {"ETXTBSY", ETXTBSY},
};
const std::vector<Errno> kCloseErrors = {
    {"EBADF", EBADF}, {"EINTR", EINTR}, {"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
};

struct FaultCase {
    std::string name;
    Call call;
    int errnum;
};

std::vector<FaultCase> AllFaults()
{
    const std::pair<Call, const std::vector<Errno>*> calls[] = {
        {Call::Create, &kCreateErrors},   {Call::Open, &kOpenErrors},
        {Call::Fstat, &kFstatErrors},     {Call::Flock, &kFlockErrors},
        {Call::OfdLock, &kFcntlErrors}, {Call::Ftruncate, &kFtruncateErrors}, {Call::Close, &kCloseErrors},
    };
    std::vector<FaultCase> cases;
    for (const auto& [call, errors] : calls) {
        for (const Errno& error : *errors) {
            cases.push_back({std::string(kCallNames[static_cast<int>(call)]) + "_" + error.name, call, error.value});
        }
    }
    return cases;
}

// What the fakes share; they are plain function pointers and can capture nothing.
Call failing = Call::Open;
int failingErrno = 0;
bool closeFailsToo = false;  // the close after the failing call fails as well, with EIO
int injected = 0;
std::vector<Call> made;

// Makes the call, or reports the chosen failure if it is the failing one.
template <class Real>
int Through(Call call, Real real)
{
    made.push_back(call);
    if (call != failing) return real();
    ++injected;
    errno = failingErrno;
    return -1;
}

void InstallFakes(PosixFileCalls& calls)
{
    calls.Open = [](const char* path, int flags, mode_t mode) {
        return Through((flags & O_EXCL) != 0 ? Call::Create : Call::Open,
                       [&] { return SystemFileCalls().Open(path, flags, mode); });
    };
    calls.Fstat = [](int fd, struct stat* status) {
        return Through(Call::Fstat, [&] { return SystemFileCalls().Fstat(fd, status); });
    };
    calls.Flock = [](int fd, int operation) {
        return Through(Call::Flock, [&] { return SystemFileCalls().Flock(fd, operation); });
    };
    calls.SetOfdLock = [](int fd, struct flock* lock) {
        return Through(Call::OfdLock, [&] { return SystemFileCalls().SetOfdLock(fd, lock); });
    };
    calls.Ftruncate = [](int fd, off_t length) {
        return Through(Call::Ftruncate, [&] { return SystemFileCalls().Ftruncate(fd, length); });
    };
    // Linux releases the descriptor even when close() reports a failure, and so does the fake.
    calls.Close = [](int fd) {
        const int released = SystemFileCalls().Close(fd);
        if (closeFailsToo) {
            made.push_back(Call::Close);
            ++injected;
            errno = EIO;
            return -1;
        }
        return Through(Call::Close, [&] { return released; });
    };
}

struct Expected {
    std::int32_t code;
    std::string message;
    std::vector<Call> calls;
    bool emptied;
};

Expected Expect(const FaultCase& fault)
{
    int code = fault.errnum;
    if (fault.call == Call::Fstat) {
        code = 105;  // a type that cannot be told is the run-time library's "unknown type"
    } else if (fault.call == Call::OfdLock && (code == EACCES || code == EAGAIN)) {
        code = EWOULDBLOCK;  // a lock conflict, however POSIX lets it be reported
    }
    std::vector<Call> calls;
    for (Call call : kAllCalls) {
        calls.push_back(call);
        if (call == fault.call) break;
    }
    if (fault.call != Call::Create && fault.call != Call::Open && fault.call != Call::Close) {
        calls.push_back(Call::Close);
    }
    // 105 is the run-time library's own number, no errno, and has no row.
    return {code, code == 105 ? "I/O error 105" : ErrnoMessage(code), calls, fault.call == Call::Close};
}

const std::string kContent = "kept as it was\n";

// Runs the step on a file with content, the fault armed, and checks everything it leaves.
void CheckFault(const FaultCase& fault, bool closeFailsAfterwards)
{
    made.clear();
    injected = 0;
    failing = fault.call;
    failingErrno = fault.errnum;
    closeFailsToo = closeFailsAfterwards;
    const Expected expected = Expect(fault);
    TempDir dir;
    const std::string path = dir / "target";
    WriteFile(path, kContent);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const int descriptorsBefore = OpenDescriptorCount();
    InstallFakes(FileCalls());

    try {
        CreateEmptyFile(path);
        ADD_FAILURE() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.OsErrorCode, expected.code);
        EXPECT_EQ(error.Message(), expected.message);
    }
    FileCalls() = SystemFileCalls();

    EXPECT_EQ(injected, closeFailsAfterwards ? 2 : 1) << "the failing calls were not made exactly once";
    EXPECT_EQ(made, expected.calls);
    EXPECT_EQ(IOResult().Code, 0) << "the check leaves no error pending";
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_dev, before.st_dev);
    EXPECT_EQ(ReadFile(path), expected.emptied ? "" : kContent);
    if (!expected.emptied) {
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

// A lock that the file system cannot take (NFS without a lock manager: ENOLCK) is no lock held:
// the file is emptied as on a file system that takes them.
std::vector<FaultCase> LocksNotTaken()
{
    return {{"Flock_ENOLCK", Call::Flock, ENOLCK},       {"Flock_EOPNOTSUPP", Call::Flock, EOPNOTSUPP},
            {"Flock_ENOSYS", Call::Flock, ENOSYS},       {"Flock_EINVAL", Call::Flock, EINVAL},
            {"OfdLock_ENOLCK", Call::OfdLock, ENOLCK},   {"OfdLock_EOPNOTSUPP", Call::OfdLock, EOPNOTSUPP},
            {"OfdLock_ENOSYS", Call::OfdLock, ENOSYS}};
}

class LockNotTaken : public testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { FileCalls() = SystemFileCalls(); }
};

TEST_P(LockNotTaken, CountsAsNoLockAndTheFileIsEmptied)
{
    made.clear();
    injected = 0;
    failing = GetParam().call;
    failingErrno = GetParam().errnum;
    closeFailsToo = false;
    TempDir dir;
    const std::string path = dir / "target";
    WriteFile(path, kContent);
    const int descriptorsBefore = OpenDescriptorCount();
    InstallFakes(FileCalls());

    EXPECT_NO_THROW(CreateEmptyFile(path));
    FileCalls() = SystemFileCalls();

    EXPECT_EQ(injected, 1);
    EXPECT_EQ(made, kAllCalls);
    EXPECT_EQ(IOResult().Code, 0);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(ReadFile(path), "");
}

INSTANTIATE_TEST_SUITE_P(Seam, LockNotTaken, testing::ValuesIn(LocksNotTaken()), CaseName());

// A file nobody may write stays refused, whether or not its file system takes locks.
class LockNotTakenReadOnly : public testing::Test {
protected:
    void TearDown() override { FileCalls() = SystemFileCalls(); }
};

TEST_F(LockNotTakenReadOnly, StillRefusesAFileNobodyMayWrite)
{
    made.clear();
    failing = Call::Flock;
    failingErrno = ENOLCK;
    TempDir dir;
    const std::string path = dir / "target";
    WriteFile(path, kContent);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    InstallFakes(FileCalls());
    try {
        CreateEmptyFile(path);
        ADD_FAILURE() << "a read-only file was emptied";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.OsErrorCode, EACCES);
    }
    FileCalls() = SystemFileCalls();
    EXPECT_EQ(ReadFile(path), kContent);
}

class EveryFailure : public testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { FileCalls() = SystemFileCalls(); }
};

TEST_P(EveryFailure, RaisesItsErrorLeavesNoDescriptorAndKeepsTheFile) { CheckFault(GetParam(), false); }

// The close that releases the descriptor after a refusal may fail too; the refusal is what the
// user is told, and the descriptor is gone all the same.
class CloseFailsToo : public EveryFailure {};

TEST_P(CloseFailsToo, KeepsTheFirstErrorAndLeavesNoDescriptor) { CheckFault(GetParam(), true); }

std::vector<FaultCase> FaultsWithACloseOnTheWayOut()
{
    std::vector<FaultCase> cases = AllFaults();
    std::erase_if(cases, [](const FaultCase& c) {
        return c.call == Call::Create || c.call == Call::Open || c.call == Call::Close;
    });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Seam, EveryFailure, testing::ValuesIn(AllFaults()), CaseName());
INSTANTIATE_TEST_SUITE_P(Seam, CloseFailsToo, testing::ValuesIn(FaultsWithACloseOnTheWayOut()), CaseName());

}  // namespace
