#include "util/program_io.h"

#include "util/windows_api.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <streambuf>
#include <string_view>
#include <windows.h>

namespace util {

namespace {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

// The length of the part of `text` that ends with a whole UTF-8 character.
std::size_t WholeCharacters(std::string_view text) {
    // Looks back for the last lead byte, at most 4 bytes away. For 'a' E2 82 it passes 82, finds
    // E2 at back = 2, which needs 3 bytes, and returns 1: only the 'a' is whole.
    for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: the character began further back
        }
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return length > back ? text.size() - back : text.size();
    }
    // Empty text, or a tail of continuation bytes alone: nothing to wait for, so all of it goes
    // out.
    return text.size();
}

// UTF-8 text written to a console as UTF-16; a character split between two writes is held back
// until it is whole.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {
        setp(m_buffer, m_buffer + sizeof m_buffer);
    }

protected:
    int_type overflow(int_type c) override {
        if (!writeOut()) {
            return traits_type::eof();
        }
        // writeOut() leaves at most 3 bytes behind, so there is room for `c`.
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return writeOut() ? 0 : -1; }

private:
    bool writeOut() {
        const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        const std::size_t whole = WholeCharacters(text);
        const std::wstring wide = Utf16(text.substr(0, whole));
        // WriteConsoleW may take fewer units than offered, so the loop goes on from where it
        // stopped.
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            if (::WriteConsoleW(m_console, wide.data() + done,
                                static_cast<DWORD>(wide.size() - done), &written, nullptr) == 0) {
                return false;
            }
            done += written;
        }
        const std::size_t rest = text.size() - whole;
        // The held-back bytes move to the front, and pbump() puts the next character after them.
        std::char_traits<char>::move(m_buffer, text.data() + whole, rest);
        setp(m_buffer, m_buffer + sizeof m_buffer);
        pbump(static_cast<int>(rest));
        return true;
    }

    HANDLE m_console;
    char m_buffer[4096];
};

} // namespace

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name; a failed split gives no arguments.
    for (int i = 1; wide != nullptr && i < count; ++i) {
        args.push_back(Utf8(wide[i]));
    }
    ::LocalFree(wide);
    return args;
}

void PrepareStandardStreams() {
    for (FILE* stream : {stdin, stdout, stderr}) {
        ::_setmode(::_fileno(stream), _O_BINARY);
    }
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (IsConsole(output)) {
        // Static, because the stream keeps just a pointer to the buffer and outlives this call.
        static ConsoleBuffer outputBuffer(output);
        std::cout.rdbuf(&outputBuffer);
    }
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    if (IsConsole(error)) {
        static ConsoleBuffer errorBuffer(error);
        std::cerr.rdbuf(&errorBuffer);
    }
}

bool StandardErrorIsTerminal() {
    return IsConsole(::GetStdHandle(STD_ERROR_HANDLE));
}

bool StandardOutputIsFile() {
    return ::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_DISK;
}

} // namespace util
