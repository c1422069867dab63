#include "outputfile.h"

#include "quoting.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// WebAssembly's file system has neither files without a name nor extended attributes; there a
// file is always written under a name of its own first, and has no attributes to carry over.
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#define OUTPUTFILE_ATTRIBUTES 1
#ifdef O_TMPFILE
#define OUTPUTFILE_UNNAMED 1
#endif
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace
{

bool fail(std::string& error, int code)
{
    error = escapedArgument(std::strerror(code));
    return false;
}

bool fail(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // A file system may report a failed write only when the file is closed.
    int close() { return ::close(std::exchange(fd_, -1)); }
    // Closes it, leaving errno as it was, so that a failure is reported for what caused it.
    void reset()
    {
        if (fd_ < 0)
            return;
        const int code = errno;
        ::close(std::exchange(fd_, -1));
        errno = code;
    }

private:
    int fd_;
};

// What a signal does when nobody handles it: these go unnoticed, or stop the program for a while.
bool endsByDefault(int signal)
{
    switch (signal) {
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
        return false;
    default:
        return true;
    }
}

// Holds back every signal that can be held while it lives, so that nothing that would end the
// program finds a file half put in place; what arrived meanwhile is delivered at its end.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { release(); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

    // Whether a signal came meanwhile that ends the program once it is delivered: Ctrl-C, a
    // SIGTERM. A signal that the program handles itself is left to its handler.
    bool endingSignalCame() const
    {
        sigset_t pending;
        if (sigpending(&pending) != 0)
            return false;
        for (int signal = 1; signal < NSIG; ++signal) {
            if (sigismember(&pending, signal) != 1 || sigismember(&previous_, signal) == 1)
                continue;
            struct sigaction action {
            };
            if (sigaction(signal, nullptr, &action) == 0 && !(action.sa_flags & SA_SIGINFO) &&
                action.sa_handler == SIG_DFL && endsByDefault(signal))
                return true;
        }
        return false;
    }

    void release()
    {
        if (held_)
            sigprocmask(SIG_SETMASK, &previous_, nullptr);
        held_ = false;
    }

private:
    sigset_t previous_;
    bool held_ = true;
};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where a file is: its folder, open only to look names up in it, and its name there; and the
// folder as a message names it: as the user gave it, or as the links' targets lead to it.
struct Location {
    Descriptor folder;
    std::string name;
    std::string shown; // empty for the current folder
};

std::string folderNamed(const std::string& shown)
{
    return shown.empty() ? "the current folder" : "the folder " + quotedArgument(shown);
}

// shown joined with a link target's folder part, which may be absolute.
std::string joined(const std::string& shown, const std::string& part)
{
    if (part.empty())
        return shown;
    if (shown.empty() || part.front() == '/')
        return part;
    return shown.back() == '/' ? shown + part : shown + "/" + part;
}

// The folder is the cause: the message names it.
bool folderUnreachable(std::string& error, const std::string& shown, int code)
{
    if (code == ENOENT)
        return fail(error, folderNamed(shown) + " does not exist");
    if (code == ENOTDIR)
        return fail(error, quotedArgument(shown) + " is not a folder");
    return fail(error,
                folderNamed(shown) + " cannot be reached: " + escapedArgument(std::strerror(code)));
}

// A step that makes or moves a name in the folder failed; where the folder refused it, the
// message names the folder.
bool failedInFolder(std::string& error, const Location& at, int code)
{
    if (code == EACCES || code == EPERM || code == EROFS)
        return fail(error, folderNamed(at.shown) +
                               " may not be written in: " + escapedArgument(std::strerror(code)));
    return fail(error, code);
}

// The file's folder and its name in it, split at the last slash and otherwise as given. The
// folder is never opened for reading, so that a drop-box, which may be written in but not read,
// takes files as it does from any other program.
bool locate(const std::string& path, Location& at)
{
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        at.shown = path.substr(0, slash == 0 ? 1 : slash);
        at.name = path.substr(slash + 1);
    } else {
        at.name = path;
    }
    at.folder = Descriptor(
        open(at.shown.empty() ? "." : at.shown.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return static_cast<bool>(at.folder);
}

// From a link to the file at the end of its links, one link at a time, each link's target
// looked up from the link's own folder, as the kernel did when it opened that file; the caller
// checks that the same file was reached. However long the whole path to it grows, each step is
// as short as a link's target.
bool follow(Location& at, std::string& error)
{
    for (int links = 0;; ++links) {
        struct stat st {
        };
        if (fstatat(at.folder.get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(error, errno);
        if (!S_ISLNK(st.st_mode))
            return true;
        if (links == 40)
            return fail(error, ELOOP);
        std::string target(4096, '\0');
        const ssize_t length =
            readlinkat(at.folder.get(), at.name.c_str(), target.data(), target.size());
        if (length < 0)
            return fail(error, errno);
        if (static_cast<std::size_t>(length) >= target.size())
            return fail(error, ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = target.rfind('/');
        std::string part;
        if (slash != std::string::npos) {
            part = target.substr(0, slash == 0 ? 1 : slash);
            target.erase(0, slash + 1);
            Descriptor next(
                openat(at.folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!next)
                return folderUnreachable(error, joined(at.shown, part), errno);
            at.folder = std::move(next);
            at.shown = joined(at.shown, part);
        }
        // A link that now names a folder was changed since the kernel found a file at its end.
        if (target.empty() || target == "." || target == "..")
            return fail(error, "another file took its place while it was opened");
        at.name = std::move(target);
    }
}

#ifdef OUTPUTFILE_UNNAMED
// Where a file without a name can be reached to give it one.
std::string procPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}
#endif

// A name in the folder for a file of its own, short whatever the target's is, so that a target
// whose name is as long as a name may be can still be replaced; make(candidate) makes the file
// under that name, and fails with EEXIST where the name is taken.
template <typename Make> bool freshName(const Make& make, std::string& name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, ".casesheet-%08x.tmp",
                      static_cast<unsigned>(random()));
        if (make(candidate)) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The new content's file, in the folder of the file it is for: without a name while it is
// written, where the file system can make such a file, so that nothing is left behind whatever
// ends the program; elsewhere under a name of its own, removed unless it is put in place.
class Temporary
{
public:
    explicit Temporary(int folder) : folder_(folder) {}
    ~Temporary() { discard(); }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // False, with errno set, where the folder refuses it.
    bool open(mode_t mode)
    {
#ifdef OUTPUTFILE_UNNAMED
        // Without O_EXCL, so that it may be given a name once whole.
        file_ = Descriptor(openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (file_ && reachable()) {
            unnamed_ = true;
            return true;
        }
        // Some file systems cannot make a file without a name; a kernel older than 3.11 takes
        // O_TMPFILE for a folder.
        if (!file_ && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
        file_.reset();
#endif
        return freshName(
            [&](const char* candidate) {
                file_ =
                    Descriptor(openat(folder_, candidate,
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
                return static_cast<bool>(file_);
            },
            name_);
    }

    int fd() const
    {
        return file_.get();
    }

    // Gives the whole file its name, where no other file may have appeared meanwhile.
    bool placeNew(const std::string& name)
    {
#ifdef OUTPUTFILE_UNNAMED
        if (unnamed_) {
            // linkat never replaces a name that exists.
            if (linkat(AT_FDCWD, procPath(file_.get()).c_str(), folder_, name.c_str(),
                       AT_SYMLINK_FOLLOW) != 0)
                return false;
            unnamed_ = false;
            if (file_.close() != 0) {
                const int code = errno;
                unlinkat(folder_, name.c_str(), 0);
                errno = code;
                return false;
            }
            return true;
        }
#endif
        if (file_.close() != 0)
            return false;
        int renamed = renameat2(folder_, name_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE);
        // Some file systems cannot promise that; the name was free a moment ago.
        if (renamed != 0 && errno == EINVAL)
            renamed = renameat(folder_, name_.c_str(), folder_, name.c_str());
        if (renamed != 0)
            return false;
        name_.clear();
        return true;
    }

    // Closes the whole file under a name of its own, ready to be put in place of another.
    bool close()
    {
#ifdef OUTPUTFILE_UNNAMED
        if (unnamed_) {
            const std::string from = procPath(file_.get());
            if (!freshName(
                    [&](const char* candidate) {
                        return linkat(AT_FDCWD, from.c_str(), folder_, candidate,
                                      AT_SYMLINK_FOLLOW) == 0;
                    },
                    name_))
                return false;
            unnamed_ = false;
        }
#endif
        return file_.close() == 0;
    }

    // Puts the closed file in place of name, over the file that is there.
    bool placeOver(const std::string& name)
    {
        if (renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

    // Leaves nothing of it, and errno as it was.
    void discard()
    {
        const int code = errno;
        file_.reset();
        unnamed_ = false;
        if (!name_.empty())
            unlinkat(folder_, name_.c_str(), 0);
        name_.clear();
        errno = code;
    }

private:
#ifdef OUTPUTFILE_UNNAMED
    // linkat finds a file without a name through /proc, which may not be mounted.
    bool reachable() const
    {
        struct stat opened {
        };
        struct stat seen {
        };
        return fstat(file_.get(), &opened) == 0 &&
               stat(procPath(file_.get()).c_str(), &seen) == 0 && sameFile(opened, seen);
    }
#endif

    int folder_;
    Descriptor file_;
    bool unnamed_ = false;
    std::string name_; // while it has a name of its own
};

// An open file's extended attributes, its access list among them, each name with its value.
using Attributes = std::vector<std::pair<std::string, std::string>>;

#ifdef OUTPUTFILE_ATTRIBUTES
// False when they cannot all be read.
bool readAttributes(int fd, Attributes& attributes)
{
    std::string list;
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP; // a file system without them
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find('\0', start), list.size());
        std::string name = list.substr(start, end - start);
        start = end + 1;
        std::string value;
        for (;;) {
            const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
            if (size < 0)
                return false;
            value.resize(static_cast<std::size_t>(size));
            const ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<std::size_t>(got));
                break;
            }
            if (errno != ERANGE)
                return false;
        }
        attributes.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

// Gives file exactly the attributes wanted; false where it cannot.
bool setAttributes(int file, const Attributes& wanted)
{
    Attributes own;
    if (!readAttributes(file, own))
        return false;
    const auto has = [](const Attributes& list, const std::string& name) {
        return std::find_if(list.begin(), list.end(),
                            [&](const auto& a) { return a.first == name; }) != list.end();
    };
    // Such as an access list inherited from the folder, which the replaced file did not have.
    for (const auto& [name, value] : own) {
        if (!has(wanted, name) && fremovexattr(file, name.c_str()) != 0)
            return false;
    }
    for (const auto& attribute : wanted) {
        // A label that the system gave already may not be set again by whoever writes.
        if (std::find(own.begin(), own.end(), attribute) == own.end() &&
            fsetxattr(file, attribute.first.c_str(), attribute.second.data(),
                      attribute.second.size(), 0) != 0)
            return false;
    }
    return true;
}
#else
bool readAttributes(int, Attributes&)
{
    return true;
}

bool setAttributes(int, const Attributes&)
{
    return true;
}
#endif

// The replaced file's attributes, which its replacement is to have: all but a file capability,
// which stays behind as the special permission bits do. False when they cannot all be read.
bool attributesToCarry(int fd, Attributes& attributes)
{
    if (!readAttributes(fd, attributes))
        return false;
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                    [](const auto& a) { return a.first == "security.capability"; }),
                     attributes.end());
    return true;
}

// Gives the new file, which this program made, the replaced file's owner, group, attributes and
// permissions; false where it cannot.
bool carryOver(int file, const struct stat& existing, const Attributes& attributes)
{
    struct stat made {
    };
    if (fstat(file, &made) != 0)
        return false;
    if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        fchown(file, existing.st_uid, existing.st_gid) != 0)
        return false;
    if (!setAttributes(file, attributes))
        return false;
    // Special bits stay behind, as cp leaves them: new content must not run as its owner.
    return fchmod(file, existing.st_mode & 0777) == 0;
}

// Only root can give a new file to another user: the file of someone else that this user may
// write into is written in place.
bool ownerCanBeKept(const struct stat& existing)
{
    return existing.st_uid == geteuid() || geteuid() == 0;
}

const std::string cancelled = "it was cancelled by a signal";

// Writes bytes over the open file in place, once all of them are ready, as cp does: for a file
// with other names, which a new file would split from them, or one whose owner, group, access
// list or attributes a new file could not be given.
bool writeInPlace(int file, std::string_view bytes, SignalsHeld& held, std::string& error)
{
    // A file size limit would cut it short: refuse before anything is changed.
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        bytes.size() > limit.rlim_cur)
        return fail(error, EFBIG);
    if (held.endingSignalCame()) {
        held.release();
        return fail(error, cancelled);
    }
    if (ftruncate(file, 0) != 0)
        return fail(error, errno);
    if (!writeAll(file, bytes, error))
        return false;
    if (fsync(file) != 0)
        return fail(error, errno);
    return true;
}

// A signal that would end the program came before the new content was in place: what was there
// stays, and nothing of the new content; then the signal is delivered.
bool cancel(Temporary& temporary, SignalsHeld& held, std::string& error)
{
    temporary.discard();
    held.release();
    return fail(error, cancelled);
}

// The whole of bytes in the temporary file and on disk; a signal that would end the program,
// come meanwhile, cancels.
bool fill(Temporary& temporary, SignalsHeld& held, std::string_view bytes, std::string& error)
{
    if (!writeAll(temporary.fd(), bytes, error))
        return false;
    if (held.endingSignalCame())
        return cancel(temporary, held, error);
    if (fsync(temporary.fd()) != 0)
        return fail(error, errno);
    if (held.endingSignalCame())
        return cancel(temporary, held, error);
    return true;
}

// The new name on disk too, where the folder can be opened for that: a drop-box may not be
// read, and some file systems cannot sync a folder. The file is whole in place either way.
void syncFolder(const Location& at)
{
    const Descriptor folder(openat(at.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        fsync(folder.get());
}

// Bytes as a new file under the name, which nothing had.
bool writeNew(const Location& at, std::string_view bytes, std::string& error)
{
    SignalsHeld held;
    Temporary temporary(at.folder.get());
    if (!temporary.open(0666))
        return failedInFolder(error, at, errno);
    if (!fill(temporary, held, bytes, error))
        return false;
    if (!temporary.placeNew(at.name))
        return failedInFolder(error, at, errno);
    syncFolder(at);
    return true;
}

// Bytes in place of the regular file existing, which is open for writing.
bool replaceRegular(const Location& at, const struct stat& existing, const Descriptor& file,
                    std::string_view bytes, std::string& error)
{
    SignalsHeld held;
    Attributes attributes;
    if (existing.st_nlink > 1 || !ownerCanBeKept(existing) ||
        !attributesToCarry(file.get(), attributes))
        return writeInPlace(file.get(), bytes, held, error);
    Temporary temporary(at.folder.get());
    if (!temporary.open(0600))
        return failedInFolder(error, at, errno);
    if (!carryOver(temporary.fd(), existing, attributes)) {
        temporary.discard();
        return writeInPlace(file.get(), bytes, held, error);
    }
    if (!fill(temporary, held, bytes, error))
        return false;
    if (!temporary.close())
        return failedInFolder(error, at, errno);
    struct stat now {
    };
    if (fstatat(at.folder.get(), at.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(now, existing))
        return fail(error, "another file took its place while it was written");
    if (!temporary.placeOver(at.name))
        return failedInFolder(error, at, errno);
    syncFolder(at);
    return true;
}

// A device, FIFO or terminal takes the bytes as they come, as it would from cp.
bool writeInto(const Location& at, const struct stat& found, std::string_view bytes,
               std::string& error)
{
    Descriptor file(openat(at.folder.get(), at.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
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
    Location at;
    if (!locate(path, at))
        return folderUnreachable(error, at.shown, errno);
    // "sheets/" names a folder.
    if (at.name.empty())
        return fail(error, "it is a folder");
    struct stat seen {
    };
    if (fstatat(at.folder.get(), at.name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0) {
        // A folder that may not be searched: its names cannot be looked up.
        if (errno == EACCES)
            return folderUnreachable(error, at.shown, errno);
        if (errno != ENOENT)
            return fail(error, errno);
        return writeNew(at, bytes, error);
    }

    // The kernel follows a link, and refuses one planted in a shared folder, as for any program.
    const bool link = S_ISLNK(seen.st_mode);
    const Descriptor found(openat(at.folder.get(), at.name.c_str(), O_PATH | O_CLOEXEC));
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
        return writeInto(at, target, bytes, error);

    // The file is replaced in its own folder.
    if (link && !follow(at, error))
        return false;
    struct stat named {
    };
    if (fstatat(at.folder.get(), at.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(named, target))
        return fail(error, "another file took its place while it was opened");
    // Whoever may not write into the file may not replace it either, whatever the folder allows.
    const Descriptor file(openat(at.folder.get(), at.name.c_str(),
                                 O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return fail(error, errno);
    struct stat opened {
    };
    if (fstat(file.get(), &opened) != 0 || !sameFile(opened, target))
        return fail(error, "another file took its place while it was opened");
    return replaceRegular(at, opened, file, bytes, error);
}
