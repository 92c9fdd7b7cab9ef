#pragma once

#include "util/windows_api.h"

#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace clitest {

// A command line that hands each argument to the program as it is, quoted as the C runtime and
// CommandLineToArgvW read quotes: backslashes count only before a quote.
inline std::wstring CommandLineOf(const std::vector<std::string>& args) {
    std::wstring line;
    for (const std::string& arg : args) {
        if (!line.empty()) {
            line += L' ';
        }
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : util::Utf16(arg)) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        // Before the closing quote every backslash is doubled.
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}

// A Windows program running as a child process with standard input on NUL and standard output
// and error to the files named.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& args, const std::string& outputFile,
                 const std::string& errorFile) {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const auto open = [&](const std::string& name, DWORD access, DWORD creation) {
            return ::CreateFileW(util::Utf16(name).c_str(), access,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, creation,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        const HANDLE input = open("NUL", GENERIC_READ, OPEN_EXISTING);
        const HANDLE output = open(outputFile, GENERIC_WRITE, CREATE_ALWAYS);
        const HANDLE error = open(errorFile, GENERIC_WRITE, CREATE_ALWAYS);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = error;
        std::wstring line = CommandLineOf(args);
        const bool started =
            ::CreateProcessW(util::Utf16(args.front()).c_str(), line.data(), nullptr, nullptr, TRUE,
                             0, nullptr, nullptr, &startup, &m_process) != 0;
        for (const HANDLE handle : {input, output, error}) {
            ::CloseHandle(handle);
        }
        if (!started) {
            throw std::runtime_error("cannot start " + args.front());
        }
    }
    ~ChildProcess() {
        if (!ended()) {
            ::TerminateProcess(m_process.hProcess, 1);
        }
        ::CloseHandle(m_process.hThread);
        ::CloseHandle(m_process.hProcess);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool ended() const { return ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; }

    // Waits for the child and returns its exit code.
    DWORD wait() const {
        ::WaitForSingleObject(m_process.hProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process{};
};

} // namespace clitest
