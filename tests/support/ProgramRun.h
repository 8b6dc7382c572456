#pragma once
// The mpremark program started as a child of a test: its arguments, working
// folder, standard streams, TMPDIR and file size limit set, nothing else of
// the test's process inherited but the environment.

#include "EInOutError.h"
#include "FileSystem.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mpremark::test {

// A message as the program says it, with the system's words for the error
// number code after it, in the language the program, started with the
// test's environment, takes from it: "Invalid filename (No such file or
// directory)."
inline std::string WithSystemWords(const std::string& message, int code)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    const std::string words = SystemErrorWords(code);
    std::setlocale(LC_ALL, before.c_str());
    return message + (words.empty() ? "." : " (" + words + ").");
}

// "I/O error N" as the program says it.
inline std::string IoErrorMessage(int code)
{
    return WithSystemWords("I/O error " + std::to_string(code), code);
}

struct TLaunch {
    std::string Program;              // the executable
    std::vector<std::string> Arguments;
    std::string Folder = ".";         // the working folder
    std::string Input = "/dev/null";  // standard input, a path...
    int InputFd = -1;                 // ...or a descriptor of the test's (a pipe)
    std::string Output = "/dev/null"; // standard output
    bool AppendOutput = false;        // opened to append to it, as ">>" does, not emptied
    std::string Errors = "/dev/null"; // standard error
    std::string TempFolder;           // TMPDIR; empty: as the test's
    // Further variables set for the program (LC_ALL...), over the test's.
    std::vector<std::pair<std::string, std::string>> Environment;
    rlim_t FileSizeLimit = RLIM_INFINITY;
    bool Unprivileged = false;        // run as nobody when the tests run as root
};

// Changes the working folder to path, one part at a time where the whole
// path is longer than the system takes at once.
inline bool ChangeFolder(const std::string& path)
{
    if (::chdir(path.c_str()) == 0)
        return true;
    if (errno != ENAMETOOLONG)
        return false;
    std::size_t start = 0;
    if (!path.empty() && path.front() == '/') {
        if (::chdir("/") != 0)
            return false;
        start = 1;
    }
    while (start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && ::chdir(part.c_str()) != 0)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

// Starts the program; the child ends with 126 when it cannot be set up.
inline pid_t Start(const TLaunch& launch)
{
    std::vector<char*> argv{const_cast<char*>(launch.Program.c_str())};
    for (const std::string& argument : launch.Arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // Default dispositions, whatever the test runner set: the program must
    // make its own choices.
    for (int signal = 1; signal < NSIG; ++signal)
        ::signal(signal, SIG_DFL);
    const int in = launch.InputFd >= 0 ? launch.InputFd : ::open(launch.Input.c_str(), O_RDONLY);
    const int out =
        ::open(launch.Output.c_str(), O_WRONLY | O_CREAT | (launch.AppendOutput ? O_APPEND : O_TRUNC), 0666);
    const int err = ::open(launch.Errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        !ChangeFolder(launch.Folder) ||
        (!launch.TempFolder.empty() && ::setenv("TMPDIR", launch.TempFolder.c_str(), 1) != 0))
        ::_exit(126);
    for (const auto& [name, value] : launch.Environment)
        if (::setenv(name.c_str(), value.c_str(), 1) != 0)
            ::_exit(126);
    if (launch.FileSizeLimit != RLIM_INFINITY) {
        const struct rlimit limit = {launch.FileSizeLimit, launch.FileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(126);
    }
    if (launch.Unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(126);
    ::execv(launch.Program.c_str(), argv.data());
    ::_exit(127);
}

// The exit status, or 128 + the signal that ended the program.
inline int Finish(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace mpremark::test
