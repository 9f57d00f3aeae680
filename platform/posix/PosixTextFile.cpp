#include "TextFile.h"

#include "InOutRes.h"
#include "PosixFileCalls.h"

#include <cerrno>
#include <sys/file.h>

namespace {
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Windows' file types are disk, character, pipe and unknown; a Linux descriptor that is
// none of these (fstat failing, or a type the kernel added later) is the unknown one.
bool KnownFileType(mode_t mode)
{
    return S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// A lock call's errno that says the file system takes no locks at all, rather than that someone
// holds one. flock() on some file systems also says so with EINVAL, which its caller adds.
bool LockNotTaken(int errnum)
{
    return errnum == ENOLCK || errnum == EOPNOTSUPP || errnum == ENOSYS;
}

// Empties an open regular file unless something protects it, and returns the errno that refuses
// it, or 0. Every check comes before the truncation, and the locks taken here are held until the
// descriptor is closed, so no writer that locks can slip in between the check and the truncation.
// An empty file is checked like any other: a read-only or locked file is refused whatever it holds.
int EmptyRegularFile(const PosixFileCalls& os, int fd, const struct stat& status)
{
    // Root may write anything, but a file nobody may write is read-only and keeps its content,
    // as the read-only attribute does for administrators on Windows.
    if ((status.st_mode & kWriteBits) == 0) return EACCES;

    // Advisory locks are the nearest Linux has to sharing modes: a process that holds a lock on
    // the file does not allow it to be written under it. flock() and fcntl() locks are separate,
    // so both are asked; the OFD lock also conflicts with classic fcntl() locks. A file system
    // that takes no locks (NFS without a lock manager, some FUSE and network file systems) holds
    // none for anyone either, so a lock it cannot take counts as no lock held.
    if (os.Flock(fd, LOCK_EX | LOCK_NB) != 0 && !LockNotTaken(errno) && errno != EINVAL) return errno;
    struct flock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    if (os.SetOfdLock(fd, &wholeFile) != 0 && !LockNotTaken(errno)) {
        // POSIX lets a conflict come back as either; report it as flock() does.
        return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
    }

    // Truncating an empty file would change nothing but, perhaps, its modification time.
    if (status.st_size != 0 && os.Ftruncate(fd, 0) != 0) return errno;
    return 0;
}
}  // namespace

TextFile::~TextFile()
{
    if (Mode == TMode::Output) FileCalls().Close(static_cast<int>(Handle));
}

void Rewrite(TextFile& file)
{
    // A NUL inside would end the name early and silently create or empty a different, shorter
    // path; open(2) calls a name it cannot take EINVAL.
    if (file.Name.find('\0') != std::string::npos) {
        SetOsIoError(EINVAL);
        return;
    }

    const PosixFileCalls& os = FileCalls();
    // O_NONBLOCK keeps a FIFO without a reader from blocking the GUI thread forever (it fails with
    // ENXIO instead).
    constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // A name that does not exist yet is made exclusively: the file is then new, regular, empty and
    // this process's alone, with nothing to check.
    int fd = os.Open(file.Name.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
        file.Handle = fd;
        file.Mode = TextFile::TMode::Output;
        return;
    }
    if (errno != EEXIST) {
        SetOsIoError(errno);
        return;
    }
    // Something is there. No O_TRUNC: nothing may be emptied before it has been checked. O_CREAT
    // still, for a name that has gone again since, and for a symbolic link to a file that does not
    // exist yet, which the exclusive open refuses to follow.
    fd = os.Open(file.Name.c_str(), kFlags | O_CREAT, 0666);
    if (fd < 0) {
        SetOsIoError(errno);
        return;
    }

    struct stat status {};
    if (os.Fstat(fd, &status) != 0 || !KnownFileType(status.st_mode)) {
        os.Close(fd);
        SetRuntimeIoError(kUnknownFileType);
        return;
    }

    // Devices, FIFOs and sockets are opened and closed as they are; only a file has a length.
    if (S_ISREG(status.st_mode)) {
        if (const int refusal = EmptyRegularFile(os, fd, status)) {
            os.Close(fd);
            SetOsIoError(refusal);
            return;
        }
    }

    file.Handle = fd;
    file.Mode = TextFile::TMode::Output;
}

void CloseFile(TextFile& file)
{
    if (file.Mode == TextFile::TMode::Closed) {
        SetRuntimeIoError(kFileNotOpen);
        return;
    }
    const int fd = static_cast<int>(file.Handle);
    file.Mode = TextFile::TMode::Closed;
    file.Handle = -1;
    // Linux releases the descriptor even when close() fails, so it is never retried.
    if (FileCalls().Close(fd) != 0) SetOsIoError(errno);
}
