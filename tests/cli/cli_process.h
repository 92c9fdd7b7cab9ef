#pragma once

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace clitest {

// Where the child's standard output goes.
enum class ChildOutput { File, DevFull, Closed };

// The tilvrane-cli program of this build running as a child process, with standard input on
// /dev/null, standard error to `errorFile` and standard output as chosen (`outputFile` for
// ChildOutput::File). The three signals the program cleans up after, and SIGXFSZ, take their
// default action in the child whatever this process does with them.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& args, const std::string& errorFile,
               ChildOutput output = ChildOutput::File,
               const std::string& outputFile = "/dev/null") {
        std::vector<std::string> all{TILVRANE_CLI};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        if (output == ChildOutput::Closed) {
            posix_spawn_file_actions_addclose(&files, 1);
        } else {
            posix_spawn_file_actions_addopen(
                &files, 1, output == ChildOutput::DevFull ? "/dev/full" : outputFile.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        posix_spawn_file_actions_addopen(&files, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
            sigaddset(&defaults, signal);
        }
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        const int failure = posix_spawn(&m_pid, argv[0], &files, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
        if (failure != 0) {
            throw std::runtime_error("cannot start " + all.front());
        }
    }
    ~CliProcess() {
        if (!m_waited) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return m_pid; }

    // Whether the child has ended, without waiting for it.
    bool ended() {
        if (!m_waited && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_waited = true;
        }
        return m_waited;
    }

    // Waits for the child and returns its wait status.
    int wait() {
        while (!m_waited) {
            if (::waitpid(m_pid, &m_status, 0) == m_pid || errno != EINTR) {
                m_waited = true;
            }
        }
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_waited = false;
};

} // namespace clitest
