#include "casesheet.h"
#include "outputfile.h"
#include "quoting.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

// At most largestClassList + 1 bytes of fd, to its end.
bool readUpToLimit(int fd, std::string& text, std::string& error)
{
    text.clear();
    char buffer[65536];
    while (text.size() <= largestClassList) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = escapedArgument(std::strerror(errno));
            return false;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

} // namespace

CaseSheetInput systemInput()
{
    return {[](std::string& text, std::string& error) {
                return readUpToLimit(STDIN_FILENO, text, error);
            },
            [](const std::string& path, std::string& text, std::string& error) {
                int fd;
                do
                    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
                while (fd < 0 && errno == EINTR);
                if (fd < 0) {
                    error = escapedArgument(std::strerror(errno));
                    return false;
                }
                const bool read = readUpToLimit(fd, text, error);
                close(fd);
                return read;
            }};
}

CaseSheetOutput systemOutput()
{
    return {[](std::string_view bytes, std::string& error) {
                return writeAll(STDOUT_FILENO, bytes, error);
            },
            writeWholeFile};
}
