#include "TextFile.h"

#include "InOutRes.h"
#include "PosixFileCalls.h"

#include <cerrno>
#include <sys/file.h>

namespace {
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The home system's file types are disk, character, pipe and unknown; a Linux descriptor that is
// none of these (fstat failing, or a type the kernel added later) is the unknown one.
bool KnownFileType(mode_t mode)
{
    return S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// Empties an open regular file unless something protects it, and returns the errno that refuses
// it, or 0. Every check comes before the truncation, and the locks taken here are held until the
// descriptor is closed, so no writer that locks can slip in between the check and the truncation.
int EmptyRegularFile(const PosixFileCalls& os, int fd, const struct stat& status)
{
    // An empty file has nothing to lose, so nothing to guard: it is left as it is, without the
    // locks and the truncation, which would only cost time. (It may well be the file this very
    // open has just created, perhaps under a umask that leaves it without write bits.)
    if (status.st_size == 0) return 0;

    // Root may write anything, but a file nobody may write is read-only and keeps its content,
    // as the read-only attribute does for administrators on Windows.
    if ((status.st_mode & kWriteBits) == 0) return EACCES;

    // Advisory locks are the nearest Linux has to sharing modes: a process that holds a lock on
    // the file does not allow it to be written under it. flock() and fcntl() locks are separate,
    // so both are asked; the OFD lock also conflicts with classic fcntl() locks.
    if (os.Flock(fd, LOCK_EX | LOCK_NB) != 0) return errno;
    struct flock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    if (os.SetOfdLock(fd, &wholeFile) != 0) {
        // POSIX lets a conflict come back as either; report it as flock() does.
        return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
    }

    if (os.Ftruncate(fd, 0) != 0) return errno;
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
    // No O_TRUNC: nothing may be emptied before it has been checked. O_NONBLOCK keeps a FIFO
    // without a reader from blocking the GUI thread forever (it fails with ENXIO instead).
    const int fd = os.Open(file.Name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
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
