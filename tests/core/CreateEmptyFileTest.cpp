// The file step against real files in a temporary folder.

#include "CreateEmptyFile.h"

#include "EInOutError.h"
#include "Attempt.h"
#include "CaseName.h"
#include "OpenDescriptorCount.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The content ends in a CR LF pair and the byte 0x1A, so a kept file has to match down to its line
// ending and its last control character.
const std::string kContent = "precious content\r\n\x1a";

TEST(CreateEmptyFile, CreatesAMissingFileEmptyWithTheUsualPermissions)
{
    TempDir dir;
    // The umask belongs to the whole process, so it is set only around the call. With 022, a file
    // asked for with mode 0666 comes out as 0666 & ~022 = 0644, whatever umask the tests were
    // started under.
    const mode_t umaskNow = umask(022);
    CreateEmptyFile(dir / "new.txt");
    umask(umaskNow);

    ASSERT_TRUE(fs::is_regular_file(dir / "new.txt"));
    EXPECT_EQ(fs::file_size(dir / "new.txt"), 0u);
    struct stat status {};
    ASSERT_EQ(stat((dir / "new.txt").c_str(), &status), 0);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so those must be
    // clear too.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST(CreateEmptyFile, EmptiesAnExistingFileInPlaceAndAgainOnTheNextCall)
{
    TempDir dir;
    const std::string path = dir / "notes";
    WriteFile(path, kContent);
    // The inode number is noted before the first call. A new file renamed over the old one would
    // read just as empty but have another number.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    CreateEmptyFile(path);
    EXPECT_EQ(ReadFile(path), "");  // strictly empty: no BOM, no line break, no end-of-file mark

    WriteFile(path, kContent);
    CreateEmptyFile(path);
    // This call meets a file that is already empty, which must succeed as well.
    CreateEmptyFile(path);
    EXPECT_EQ(ReadFile(path), "");

    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file is emptied, not replaced";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "no stray file beside it";
}

// The link is followed, as an open for writing does: the file it names is made.
TEST(CreateEmptyFile, MakesTheFileASymbolicLinkNamesBeforeItExists)
{
    TempDir dir;
    // The link dangles at this point, since its target has not been made.
    fs::create_symlink(dir / "made-later", dir / "link");
    CreateEmptyFile(dir / "link");
    // This looks at the link itself and fails if a regular file took its place; the next check
    // follows the link.
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    ASSERT_TRUE(fs::is_regular_file(dir / "made-later"));
    EXPECT_EQ(fs::file_size(dir / "made-later"), 0u);
}

TEST(CreateEmptyFile, OpensAndClosesACharacterDeviceWithoutHarm)
{
    CreateEmptyFile("/dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Another process that holds the file, for as long as the object lives.
class Holder {
public:
    using Hold = void (*)(int fd);

    // Returns only once the child has opened the file, run `hold` and sent its byte, so the caller
    // can rely on the hold being in place. It takes a separate process because classic fcntl locks
    // never conflict within the process that owns them.
    Holder(const std::string& path, int openFlags, Hold hold)
    {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // If the child kept this write end, its own read below would never see the end of the
            // pipe, and it would not exit.
            close(release[1]);
            const int fd = open(path.c_str(), openFlags);
            if (fd < 0) _exit(1);
            hold(fd);
            char byte = 'r';
            if (write(ready[1], &byte, 1) != 1) _exit(2);
            // Nothing is ever written to this pipe: the read blocks until the parent closes its
            // end, then returns 0. The file stays open, and locked, until the exit.
            while (read(release[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        // With the parent's copy closed, a child that exits early makes the read below return 0,
        // which throws, instead of blocking forever.
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char byte = 0;
        if (read(ready[0], &byte, 1) != 1) throw std::runtime_error("the holder did not start");
        close(ready[0]);
    }

    // The order matters: closing the pipe is what lets the child exit, so waiting first would
    // hang. After the wait the child's locks are gone.
    ~Holder()
    {
        close(release_);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

// Runs in the holder's child, where a failed lock exits before the ready byte is sent, so that the
// constructor throws. The zeroed start and length cover the whole file, and open file description
// locks require the zeroed l_pid.
void FcntlLock(int fd, short type, int command)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, command, &lock) != 0) _exit(3);
}

using HolderSlot = std::unique_ptr<Holder>;

// Every refusal keeps what was there: the kept file's content, the target's content and
// modification time, and no new file.
struct RefusalCase {
    const char* name;
    // Returns the path to save to; a process that must hold the file meanwhile is left in `holder`.
    std::function<std::string(const TempDir&, HolderSlot& holder)> arrange;
    // The raw errno and the text it maps to are checked separately, since codes can share a text:
    // ENOENT and ENOTDIR both give "Invalid filename".
    std::int32_t code;
    const char* message;
};

// Gives {-1, -1} when the path cannot be looked up, as for a missing file.
struct timespec ModifiedAt(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mtim : timespec{-1, -1};
}

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, RaisesTheMappedErrorAndChangesNothing)
{
    TempDir dir;
    WriteFile(dir / "kept", kContent);
    HolderSlot holder;
    // `kept` already exists here, so a case may lock it down or use it as a folder. The values to
    // compare are taken after this call, so they include what the case set up.
    const std::string path = GetParam().arrange(dir, holder);
    const bool targetExists = fs::exists(fs::symlink_status(path));
    // Only regular files are read: opening a FIFO that has no writer would block.
    const std::string targetBefore = targetExists && fs::is_regular_file(path) ? ReadFile(path) : "";
    // For the name with a NUL inside, c_str() ends at "kept", so it is that file's time that is
    // watched.
    const struct timespec modifiedBefore = ModifiedAt(path);
    const auto entriesBefore = std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator());
    // Counted once the holder is running, because its release pipe stays open in this process.
    const int descriptorsBefore = OpenDescriptorCount();

    const Failure failure = Attempt(path);

    EXPECT_EQ(failure.code, GetParam().code) << strerror(failure.code);
    EXPECT_EQ(failure.message, GetParam().message);
    EXPECT_EQ(ReadFile(dir / "kept"), kContent);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), entriesBefore);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), targetExists);
    if (targetExists && fs::is_regular_file(path)) {
        EXPECT_EQ(ReadFile(path), targetBefore);
        // An empty file reads the same whether or not it was truncated again; its modification
        // time can tell.
        const struct timespec modifiedAfter = ModifiedAt(path);
        EXPECT_EQ(modifiedAfter.tv_sec, modifiedBefore.tv_sec);
        EXPECT_EQ(modifiedAfter.tv_nsec, modifiedBefore.tv_nsec);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CreateEmptyFile, Refusal,
    testing::Values(
        RefusalCase{"MissingFolder", [](const TempDir& d, HolderSlot&) { return d / "missing/file.txt"; },
                    ENOENT, "Invalid filename"},
        RefusalCase{"FileUsedAsFolder", [](const TempDir& d, HolderSlot&) { return d / "kept/file.txt"; },
                    ENOTDIR, "Invalid filename"},
        RefusalCase{"FolderInPlaceOfTheFile",
                    [](const TempDir& d, HolderSlot&) {
                        fs::create_directory(d / "folder");
                        return d / "folder";
                    },
                    EISDIR, "File access denied"},
        // Root may write the file, so this is the program's own refusal, not the kernel's.
        RefusalCase{"ReadOnlyFile",
                    [](const TempDir& d, HolderSlot&) {
                        fs::permissions(d / "kept", fs::perms::owner_read | fs::perms::group_read |
                                                        fs::perms::others_read);
                        return d / "kept";
                    },
                    EACCES, "File access denied"},
        // An empty file has nothing to lose, but read-only is read-only whatever the file holds.
        RefusalCase{"EmptyReadOnlyFile",
                    [](const TempDir& d, HolderSlot&) {
                        WriteFile(d / "empty", "");
                        chmod((d / "empty").c_str(), 0444);
                        return d / "empty";
                    },
                    EACCES, "File access denied"},
        RefusalCase{"EmptyFileUnderAnotherProcesssLock",
                    [](const TempDir& d, HolderSlot& holder) {
                        WriteFile(d / "journal", "");
                        // The slot belongs to the test, so the lock outlasts this function and is
                        // held until the test ends.
                        holder = std::make_unique<Holder>(d / "journal", O_RDWR,
                                                          [](int fd) { FcntlLock(fd, F_WRLCK, F_SETLK); });
                        return d / "journal";
                    },
                    EWOULDBLOCK, "I/O error 11"},
        // Passed on, the name would end at the NUL and the step would empty "kept" instead.
        RefusalCase{"NulInsideTheName",
                    [](const TempDir& d, HolderSlot&) { return d / std::string("kept\0.bak", 9); }, EINVAL,
                    "I/O error 22"},
        RefusalCase{"FifoWithoutReader",
                    [](const TempDir& d, HolderSlot&) {
                        // A non-blocking open for writing fails at once with ENXIO when a FIFO has
                        // no reader; a blocking one would hang the test.
                        mkfifo((d / "fifo").c_str(), 0600);
                        return d / "fifo";
                    },
                    ENXIO, "File not found"}),
    CaseName());

// An ordinary user meets the read-only file through the kernel's own refusal; the result and
// the kept content are the same as for root.
TEST(CreateEmptyFile, RefusesAReadOnlyFileToAnOrdinaryUser)
{
    TempDir dir;
    fs::create_directory(dir / "shared");
    // The child may run as another user, so both folders are opened to everyone. That leaves the
    // file's own mode, 0444, as the reason for a refusal.
    fs::permissions(dir.Path(), fs::perms::all);
    fs::permissions(dir / "shared", fs::perms::all);
    const std::string path = dir / "shared/kept";
    WriteFile(path, kContent);
    chmod(path.c_str(), 0444);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // Status 254 keeps a failure here apart from the errno expected below.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(254);
        // An exit status carries eight bits, enough for EACCES (13); 0 would mean that the save
        // went through. _exit keeps the child from running the rest of the tests.
        _exit(Attempt(path).code & 0xff);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EACCES);
    EXPECT_EQ(ReadFile(path), kContent);
}

struct HolderCase {
    const char* name;
    // An fcntl write lock needs a descriptor open for writing and a read lock one open for
    // reading; flock accepts either.
    int openFlags;
    Holder::Hold hold;
    bool refused;
};

class HeldByAnotherProcess : public testing::TestWithParam<HolderCase> {};

TEST_P(HeldByAnotherProcess, IsRefusedWhileLockedAndEmptiedWhenOnlyRead)
{
    TempDir dir;
    const std::string path = dir / "shared.log";
    WriteFile(path, kContent);
    // Declared before the attempt and destroyed after the checks, so the file is held throughout.
    const Holder holder(path, GetParam().openFlags, GetParam().hold);

    const Failure failure = Attempt(path);

    if (GetParam().refused) {
        EXPECT_EQ(failure.code, EWOULDBLOCK);
        EXPECT_EQ(failure.message, "I/O error " + std::to_string(EWOULDBLOCK));
        // The locks are advisory, so this read works while the holder still has the file.
        EXPECT_EQ(ReadFile(path), kContent);
    } else {
        EXPECT_EQ(failure.code, 0) << failure.message;
        EXPECT_EQ(ReadFile(path), "");
    }
}

// Five cases lock and are refused; two merely have the file open and do not prevent the emptying.
// On a local Linux file system flock and fcntl locks do not see each other, so each kind needs its
// own cases.
INSTANTIATE_TEST_SUITE_P(
    CreateEmptyFile, HeldByAnotherProcess,
    testing::Values(
        HolderCase{"FcntlWriteLock", O_RDWR, [](int fd) { FcntlLock(fd, F_WRLCK, F_SETLK); }, true},
        HolderCase{"OfdWriteLock", O_RDWR, [](int fd) { FcntlLock(fd, F_WRLCK, F_OFD_SETLK); }, true},
        HolderCase{"FlockExclusive", O_RDWR, [](int fd) { if (flock(fd, LOCK_EX) != 0) _exit(3); }, true},
        // A reader that locks asks that the file not change under it.
        HolderCase{"FcntlReadLock", O_RDONLY, [](int fd) { FcntlLock(fd, F_RDLCK, F_SETLK); }, true},
        HolderCase{"FlockShared", O_RDONLY, [](int fd) { if (flock(fd, LOCK_SH) != 0) _exit(3); }, true},
        HolderCase{"PlainReader", O_RDONLY, [](int) {}, false},
        HolderCase{"PlainWriter", O_WRONLY, [](int) {}, false}),
    CaseName());

}  // namespace
