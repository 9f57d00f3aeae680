// The file step against another process that keeps writing to the file under an advisory lock:
// every attempt is refused while the lock is held, and not one byte of the writer's is lost.

#include "CreateEmptyFile.h"

#include "EInOutError.h"
#include "CaseName.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 200;
constexpr int kGuardMs = 10000;  // how long any wait on the writer may take before the test gives up
constexpr std::size_t kBlockSize = 33;  // "block 000000000000 of the writer\n"
// Far more than the attempts give it time for; a bound on the file should the test stall.
constexpr long kMostBlocks = 1L << 20;

// The writer's n-th block: its number in every one, so that a lost or moved block shows.
std::string Block(long n)
{
    char block[kBlockSize + 1];
    std::snprintf(block, sizeof block, "block %012ld of the writer\n", n);
    return std::string(block, kBlockSize);
}

long long MonotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

using Lock = bool (*)(int fd);

bool FcntlLock(int fd, int command)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // l_len 0: the whole file, however long it grows
    return fcntl(fd, command, &lock) == 0;
}

// Another process that takes the lock, then writes block after block at its own offset until it
// is told to stop, and reports how many it wrote. A truncation under it would leave a hole of
// zeros before its next block. Whatever happens, it is gone when the object is.
class LockedWriter {
public:
    LockedWriter(const std::string& path, Lock lock)
    {
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            close(ready[0]);
            close(stop[1]);
            Write(path, lock, ready[1], stop[0]);
        }
        close(ready[1]);
        close(stop[0]);
        report_ = ready[0];
        stop_ = stop[1];
    }

    ~LockedWriter()
    {
        if (stop_ >= 0) close(stop_);
        close(report_);
        if (pid_ > 0 && !Reap()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Whether the writer holds its lock; it writes from then on.
    bool Writing() { return ReadLong() == 0; }

    // Stops the writer and returns how many blocks it wrote once it has exited, and so released
    // its lock; -1 if it does not answer or exit.
    long Stop()
    {
        close(stop_);
        stop_ = -1;
        const long blocks = ReadLong();
        return Reap() ? blocks : -1;
    }

private:
    [[noreturn]] static void Write(const std::string& path, Lock lock, int ready, int stop)
    {
        const int fd = open(path.c_str(), O_WRONLY);
        if (fd < 0 || !lock(fd)) _exit(1);
        long blocks = 0;
        pollfd stopped{stop, POLLIN, 0};
        const long locked = 0;
        if (write(ready, &locked, sizeof locked) != sizeof locked) _exit(2);
        while (poll(&stopped, 1, blocks < kMostBlocks ? 0 : -1) == 0) {
            const std::string block = Block(blocks);
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) _exit(3);
            ++blocks;
        }
        if (write(ready, &blocks, sizeof blocks) != sizeof blocks) _exit(4);
        _exit(0);
    }

    // The next number the writer reports, or -1 if none comes.
    long ReadLong()
    {
        pollfd readable{report_, POLLIN, 0};
        long value = -1;
        if (poll(&readable, 1, kGuardMs) != 1 || read(report_, &value, sizeof value) != sizeof value) return -1;
        return value;
    }

    bool Reap()
    {
        for (const long long deadline = MonotonicMs() + kGuardMs; MonotonicMs() < deadline; usleep(1000)) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
        }
        return false;
    }

    pid_t pid_ = -1;
    int report_ = -1;
    int stop_ = -1;
};

off_t SizeOf(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// Waits until the writer has added to the file since it was `size` long.
bool GrowsFrom(const std::string& path, off_t size)
{
    for (const long long deadline = MonotonicMs() + kGuardMs; MonotonicMs() < deadline; usleep(100)) {
        if (SizeOf(path) > size) return true;
    }
    return false;
}

struct LockCase {
    const char* name;
    Lock lock;
};

class LockedWriterAtWork : public testing::TestWithParam<LockCase> {};

TEST_P(LockedWriterAtWork, RefusesEveryAttemptAndLosesNoneOfItsData)
{
    TempDir dir;
    const std::string path = dir / "journal";
    WriteFile(path, "");
    LockedWriter writer(path, GetParam().lock);
    ASSERT_TRUE(writer.Writing()) << "the writer did not take its lock";

    int refused = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Each attempt meets a writer that is still writing.
        ASSERT_TRUE(GrowsFrom(path, SizeOf(path))) << "the writer stopped writing";
        try {
            CreateEmptyFile(path);
            ADD_FAILURE() << "attempt " << attempt << " emptied the file under the writer";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.OsErrorCode, EWOULDBLOCK) << "attempt " << attempt;
            EXPECT_EQ(error.Message(), "I/O error 11") << "attempt " << attempt;
            ++refused;
        }
    }
    const long blocks = writer.Stop();

    EXPECT_EQ(refused, kAttempts);
    ASSERT_GT(blocks, 0) << "the writer did not stop as told";
    std::string expected;
    expected.reserve(static_cast<std::size_t>(blocks) * kBlockSize);
    for (long n = 0; n < blocks; ++n) expected += Block(n);
    const std::string content = ReadFile(path);
    EXPECT_EQ(content.size(), expected.size());
    EXPECT_TRUE(content == expected) << "the writer's blocks are not all there, in order";

    // With the lock gone, the same call goes through.
    EXPECT_NO_THROW(CreateEmptyFile(path));
    EXPECT_EQ(SizeOf(path), 0);
}

INSTANTIATE_TEST_SUITE_P(
    CreateEmptyFile, LockedWriterAtWork,
    testing::Values(LockCase{"FlockExclusive", [](int fd) { return flock(fd, LOCK_EX) == 0; }},
                    LockCase{"FcntlWriteLock", [](int fd) { return FcntlLock(fd, F_SETLKW); }},
                    LockCase{"OfdWriteLock", [](int fd) { return FcntlLock(fd, F_OFD_SETLKW); }}),
    CaseName());

}  // namespace
