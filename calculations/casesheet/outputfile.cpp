#include "outputfile.h"

#include "quoting.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace
{

bool fail(std::string& error, int code)
{
    error = escapedArgument(std::strerror(code));
    return false;
}

bool fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // A file system may report a failed write only when the file is closed.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

// Holds back every signal that can be held while it lives, so that nothing that would end the
// program finds a temporary file in place; what arrived meanwhile is delivered at its end.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// A file's folder and its name in it, split at the last slash and otherwise as given.
struct Place {
    std::string folder;
    std::string name;
};

Place placeOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new file of its own in the folder, its name short whatever the target's is, so that a target
// whose name is as long as a name may be can still be replaced.
int createTemporary(int folder, mode_t mode, std::string& name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, ".casesheet-%08x.tmp",
                      static_cast<unsigned>(random()));
        const int fd =
            openat(folder, candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            name = candidate;
            return fd;
        }
    }
    return -1;
}

// Puts the whole new content in place under name at once: over the file that was there
// (existing), or where nothing was, never over anything that appeared meanwhile.
bool replaceRegular(int folder, const std::string& name, const struct stat* existing,
                    std::string_view bytes, std::string& error)
{
    const SignalsHeld held;
    std::string temporary;
    Descriptor file(createTemporary(folder, existing ? 0600 : 0666, temporary));
    if (!file)
        return fail(error, errno);
    const auto discard = [&](int code) {
        unlinkat(folder, temporary.c_str(), 0);
        return code == 0 ? false : fail(error, code);
    };
    // Special bits stay behind: a file replaced by another user must not turn into a program
    // that runs as that user.
    if (existing && fchmod(file.get(), existing->st_mode & 0777) != 0)
        return discard(errno);
    if (!writeAll(file.get(), bytes, error))
        return discard(0);
    if (fsync(file.get()) != 0 || file.close() != 0)
        return discard(errno);
    if (existing) {
        struct stat now {
        };
        if (fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(now, *existing)) {
            discard(0);
            return fail(error, "another file took its place while it was written");
        }
        if (renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
            return discard(errno);
        return true;
    }
    int renamed = renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
    // Some file systems cannot promise that; the name was free a moment ago.
    if (renamed != 0 && errno == EINVAL)
        renamed = renameat(folder, temporary.c_str(), folder, name.c_str());
    if (renamed != 0)
        return discard(errno);
    return true;
}

// A device, FIFO or terminal takes the bytes as they come, as it would from cp.
bool writeInto(const std::string& path, const struct stat& found, std::string_view bytes,
               std::string& error)
{
    Descriptor file(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return fail(error, errno);
    struct stat opened {
    };
    if (fstat(file.get(), &opened) != 0)
        return fail(error, errno);
    if (!sameFile(opened, found))
        return fail(error, "another file took its place while it was opened");
    if (!writeAll(file.get(), bytes, error))
        return false;
    if (file.close() != 0)
        return fail(error, errno);
    return true;
}

// Where the kernel found the file it opened, to replace it in its own folder.
std::string pathOf(int fd)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(4096, '\0');
    const ssize_t length = readlink(link.c_str(), path.data(), path.size());
    if (length < 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

} // namespace

bool writeAll(int fd, std::string_view bytes, std::string& error)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(error, errno);
        if (written == 0)
            return fail(error, "it took no more bytes");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error)
{
    const Place place = placeOf(path);
    struct stat seen {
    };
    if (lstat(path.c_str(), &seen) != 0) {
        if (errno != ENOENT)
            return fail(error, errno);
        // "sheets/" names a folder that is not there.
        if (place.name.empty())
            return fail(error, EISDIR);
        const Descriptor folder(open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder)
            return fail(error, errno);
        return replaceRegular(folder.get(), place.name, nullptr, bytes, error);
    }

    // The kernel follows a link, and refuses one planted in a shared folder, as for any program.
    const bool link = S_ISLNK(seen.st_mode);
    const Descriptor found(open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!found && link && errno == ENOENT)
        return fail(error, "it is a symbolic link to a file that does not exist");
    if (!found)
        return fail(error, errno);
    struct stat target {
    };
    if (fstat(found.get(), &target) != 0)
        return fail(error, errno);
    if (S_ISDIR(target.st_mode))
        return fail(error, "it is a folder");
    if (S_ISSOCK(target.st_mode))
        return fail(error, "it is a socket");
    if (!S_ISREG(target.st_mode))
        return writeInto(path, target, bytes, error);

    const Place real = link ? placeOf(pathOf(found.get())) : place;
    if (real.name.empty())
        return fail(error, "the file it links to cannot be found");
    const Descriptor folder(open(real.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return fail(error, errno);
    struct stat named {
    };
    if (fstatat(folder.get(), real.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(named, target))
        return fail(error, "another file took its place while it was opened");
    // Whoever may not write into the file may not replace it either, whatever the folder allows.
    Descriptor probe(openat(folder.get(), real.name.c_str(),
                            O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!probe)
        return fail(error, errno);
    probe.close();
    return replaceRegular(folder.get(), real.name, &target, bytes, error);
}
