// file_step_once (quorvel|bare) PATH: one file step and nothing else between two marker calls, so
// that a system call trace can count exactly what the step costs. The markers are access() calls
// on names that cannot exist, easy to find in the trace.
#include "CreateEmptyFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: file_step_once (quorvel|bare) PATH\n");
        return 64;
    }
    const std::string mode = argv[1];
    const std::string path = argv[2];
    if (mode != "quorvel" && mode != "bare") {
        std::fprintf(stderr, "file_step_once: unknown step %s\n", mode.c_str());
        return 64;
    }

    int status = 0;
    ::access("/quorvel-file-step-begin", F_OK);
    if (mode == "bare") {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || ::close(fd) != 0) status = 1;
    } else {
        try {
            CreateEmptyFile(path);
        } catch (const std::exception&) {
            status = 1;
        }
    }
    ::access("/quorvel-file-step-end", F_OK);
    if (status != 0) std::fprintf(stderr, "file_step_once: the step failed on %s\n", path.c_str());
    return status;
}
