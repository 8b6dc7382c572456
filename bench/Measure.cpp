// mpremark-measure: runs one command and tells how long it took and the most
// memory it held.
//
//   mpremark-measure [--stdout FILE] [--fsync FILE] [--report FILE] [--touch BYTES] -- COMMAND [ARG...]
//
// --stdout sends the command's standard output to FILE (created or emptied),
// so that "cat MAP > COPY" needs no shell. --fsync makes FILE durable after
// the command ended, inside the time measured. The report is one line,
// "SECONDS MAX_RSS_KIB EXIT_STATUS USER_SECONDS", to the report file or
// standard error: wall-clock seconds from start to end, the peak resident
// memory of the command as the kernel counts it for the ended child (wait4's
// ru_maxrss), and the processor time the command spent in user space
// (ru_utime).
// The exit status is the command's; 127 when it could not be started.
//
// --touch writes to every page of BYTES of fresh memory and gives it back
// just before the command starts (outside the time measured). On a virtual
// machine that hands memory left free for a while back to its host, the
// first touch of such a page is slow, and a command that happens to write
// its file into such pages can take twice as long; with --touch every
// command finds the free memory it will use in the same state.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

const char* const Usage =
    "Usage: mpremark-measure [--stdout FILE] [--fsync FILE] [--report FILE] [--touch BYTES] -- COMMAND [ARG...]\n";

double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Writes to every page of size bytes of new memory, then frees it.
bool TouchMemory(std::size_t size)
{
    if (size == 0)
        return true;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (std::size_t at = 0; at < size; at += page)
        static_cast<volatile char*>(memory)[at] = 1;
    return munmap(memory, size) == 0;
}

bool SyncFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string stdoutPath;
    std::string syncPath;
    std::string reportPath;
    std::size_t touchBytes = 0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string argument = argv[first];
        const bool hasValue = first + 1 < argc;
        if (argument == "--") {
            ++first;
            break;
        }
        if (argument == "--stdout" && hasValue)
            stdoutPath = argv[++first];
        else if (argument == "--fsync" && hasValue)
            syncPath = argv[++first];
        else if (argument == "--report" && hasValue)
            reportPath = argv[++first];
        else if (argument == "--touch" && hasValue)
            touchBytes = std::strtoull(argv[++first], nullptr, 10);
        else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    if (first >= argc) {
        std::fputs(Usage, stderr);
        return 2;
    }

    int outputFd = -1;
    if (!stdoutPath.empty()) {
        outputFd = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (outputFd < 0) {
            std::fprintf(stderr, "mpremark-measure: %s: %s\n", stdoutPath.c_str(), std::strerror(errno));
            return 2;
        }
    }

    if (!TouchMemory(touchBytes)) {
        std::fprintf(stderr, "mpremark-measure: touching %zu bytes: %s\n", touchBytes, std::strerror(errno));
        return 2;
    }
    const double start = Now();
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "mpremark-measure: fork: %s\n", std::strerror(errno));
        return 2;
    }
    if (child == 0) {
        if (outputFd >= 0 && dup2(outputFd, STDOUT_FILENO) < 0)
            _exit(127);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "mpremark-measure: %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }
    if (outputFd >= 0)
        close(outputFd);

    int status = 0;
    rusage usage;
    std::memset(&usage, 0, sizeof usage);
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "mpremark-measure: wait4: %s\n", std::strerror(errno));
            return 2;
        }
    }
    if (!syncPath.empty() && !SyncFile(syncPath)) {
        std::fprintf(stderr, "mpremark-measure: fsync %s: %s\n", syncPath.c_str(), std::strerror(errno));
        return 2;
    }
    const double seconds = Now() - start;

    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE* report = stderr;
    if (!reportPath.empty()) {
        report = std::fopen(reportPath.c_str(), "w");
        if (!report) {
            std::fprintf(stderr, "mpremark-measure: %s: %s\n", reportPath.c_str(), std::strerror(errno));
            return 2;
        }
    }
    const double userSeconds =
        static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
    std::fprintf(report, "%.6f %ld %d %.6f\n", seconds, static_cast<long>(usage.ru_maxrss), exitStatus, userSeconds);
    if (report != stderr && std::fclose(report) != 0)
        return 2;
    return exitStatus;
}
