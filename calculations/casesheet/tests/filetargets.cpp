#include "filetargets.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace filetargets
{

namespace
{

const std::string earlier = "%PDF-1.4 the sheets printed last week\n";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

void makeFolder(const std::string& path, mode_t mode)
{
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    // Set apart from mkdir, which the umask would trim.
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

void makeLink(const std::string& to, const std::string& path)
{
    ASSERT_EQ(symlink(to.c_str(), path.c_str()), 0) << path;
}

void makeNode(const std::string& path, unsigned major, unsigned minor)
{
    ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)), 0)
        << path << ": " << std::strerror(errno);
}

uid_t nobody()
{
    const passwd* entry = getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

mode_t modeOf(const std::string& path)
{
    struct stat st {
    };
    lstat(path.c_str(), &st);
    return st.st_mode;
}

mode_t currentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The scene's folder holds these entries and nothing else: no temporary file was left.
void expectOnly(const Scene& scene, std::vector<std::string> names)
{
    std::vector<std::string> held;
    for (const auto& [path, what] : snapshot(scene.folder))
        held.push_back(path.substr(scene.folder.size() + 1));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(held, names);
}

void expectWholeFile(const std::string& path, const Whole& whole, mode_t mode)
{
    const mode_t found = modeOf(path);
    EXPECT_TRUE(S_ISREG(found)) << path << " is no regular file";
    EXPECT_EQ(found & 07777, mode) << path;
    EXPECT_TRUE(whole(readFile(path))) << path << " holds something else";
}

void expectNode(const std::string& path, unsigned major, unsigned minor)
{
    struct stat st {
    };
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << path << " is no longer a device";
    EXPECT_EQ(st.st_rdev, makedev(major, minor)) << path;
}

const std::string longestName = std::string(251, 'n') + ".pdf";

gid_t nogroup()
{
    const group* entry = getgrnam("nogroup");
    return entry ? entry->gr_gid : 65534;
}

void giveTo(const std::string& path, uid_t owner, gid_t group)
{
    ASSERT_EQ(lchown(path.c_str(), owner, group), 0) << path << ": " << std::strerror(errno);
}

// Runs a tool of the row's set-up, which must succeed.
void runTool(const std::vector<std::string>& argv)
{
    const ProcessRun run = runProcess(argv);
    ASSERT_EQ(run.status, 0) << argv.front() << ": " << run.err;
}

void setAttribute(const std::string& path, const std::string& name, const std::string& value)
{
    ASSERT_EQ(setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0)
        << path << " " << name << ": " << std::strerror(errno);
}

// The target keeps its owner, group, permissions and attributes, and holds the whole content.
void expectKept(const Scene& s, const Whole& whole)
{
    EXPECT_EQ(keptOf(s.target), s.kept);
    EXPECT_TRUE(whole(readFile(s.target))) << s.target << " holds something else";
}

// A file whose folder is so deep that the whole path to it is longer than a path may be, each
// folder's name as long as a name may be; its path from the scene's folder, which a link may
// hold.
std::string deepFile(const Scene& s)
{
    std::string relative;
    int folder = open(s.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int depth = 0; depth < 20; ++depth) {
        const std::string name(202, static_cast<char>('a' + depth));
        EXPECT_EQ(mkdirat(folder, name.c_str(), 0755), 0) << std::strerror(errno);
        const int next = openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        folder = next;
        relative += name + "/";
    }
    const int file = openat(folder, "sheets.pdf", O_WRONLY | O_CREAT | O_CLOEXEC, 0640);
    EXPECT_EQ(write(file, earlier.data(), earlier.size()), static_cast<ssize_t>(earlier.size()));
    fchmod(file, 0640);
    close(file);
    close(folder);
    return relative + "sheets.pdf";
}

} // namespace

const std::vector<TargetRow>& targetRows()
{
    static const std::vector<TargetRow> rows{
        {"newFile", [](Scene& s) { s.target = s.folder + "/sheets.pdf"; }, nullptr,
         [](const Scene& s, const Whole& whole) {
             expectWholeFile(s.target, whole, 0666 & ~currentUmask());
             expectOnly(s, {"sheets.pdf"});
         }},
        {"regularFileReplacedKeepingItsPermissions",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectWholeFile(s.target, whole, 0640);
             expectOnly(s, {"sheets.pdf"});
         }},
        // As /dev/null: written into, never replaced.
        {"deviceNode",
         [](Scene& s) {
             s.target = s.folder + "/null";
             makeNode(s.target, 1, 3);
         },
         nullptr,
         [](const Scene& s, const Whole&) {
             expectNode(s.target, 1, 3);
             expectOnly(s, {"null"});
         },
         User::Root, 0, "make device nodes"},
        // As /dev/full: every write fails, and says so.
        {"fullDevice",
         [](Scene& s) {
             s.target = s.folder + "/full";
             makeNode(s.target, 1, 7);
         },
         "No space left on device", nullptr, User::Root, 0, "make device nodes"},
        {"fifo",
         [](Scene& s) {
             s.target = s.folder + "/fifo";
             ASSERT_EQ(mkfifo(s.target.c_str(), 0600), 0);
             s.fifoReader = open(s.target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             ASSERT_GE(s.fifoReader, 0);
             // Room for a whole class set, so the writer never waits for the reader.
             fcntl(s.fifoReader, F_SETPIPE_SZ, 1 << 20);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             EXPECT_TRUE(S_ISFIFO(modeOf(s.target))) << "the FIFO was replaced";
             EXPECT_TRUE(whole(s.fromFifo)) << s.fromFifo.size() << " bytes came through";
             expectOnly(s, {"fifo"});
         }},
        // The file is replaced in its own folder, and the link still leads to it.
        {"linkToRegularFile",
         [](Scene& s) {
             makeFolder(s.folder + "/real", 0755);
             writeFile(s.folder + "/real/sheets.pdf", earlier, 0640);
             s.target = s.folder + "/sheets.pdf";
             makeLink("real/sheets.pdf", s.target);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             const std::map<std::string, std::string> after = snapshot(s.folder);
             EXPECT_EQ(after.at(s.target), "link real/sheets.pdf");
             expectWholeFile(s.folder + "/real/sheets.pdf", whole, 0640);
             expectOnly(s, {"real", "real/sheets.pdf", "sheets.pdf"});
         }},
        {"linkToDeviceNode",
         [](Scene& s) {
             makeNode(s.folder + "/null", 1, 3);
             s.target = s.folder + "/sheets.pdf";
             makeLink("null", s.target);
         },
         nullptr,
         [](const Scene& s, const Whole&) {
             EXPECT_EQ(snapshot(s.folder).at(s.target), "link null");
             expectNode(s.folder + "/null", 1, 3);
             expectOnly(s, {"null", "sheets.pdf"});
         },
         User::Root, 0, "make device nodes"},
        {"danglingLink",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             makeLink("missing/sheets.pdf", s.target);
         },
         "it is a symbolic link to a file that does not exist"},
        {"linkLoop",
         [](Scene& s) {
             s.target = s.folder + "/a.pdf";
             makeLink("b.pdf", s.target);
             makeLink("a.pdf", s.folder + "/b.pdf");
         },
         "Too many levels of symbolic links"},
        {"folder",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             makeFolder(s.target, 0755);
             writeFile(s.target + "/notes.txt", "kept");
         },
         "it is a folder"},
        {"socket",
         [](Scene& s) {
             s.target = s.folder + "/socket";
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", s.target.c_str());
             EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(fd);
         },
         "it is a socket"},
        {"folderMissing", [](Scene& s) { s.target = s.folder + "/missing/sheets.pdf"; },
         "the folder '{folder}/missing' does not exist"},
        // "sheets/": a folder that is not there.
        {"folderMissingBeforeTheSlash", [](Scene& s) { s.target = s.folder + "/missing/"; },
         "the folder '{folder}/missing' does not exist"},
        {"folderIsAFile",
         [](Scene& s) {
             writeFile(s.folder + "/notes.txt", "kept");
             s.target = s.folder + "/notes.txt/sheets.pdf";
         },
         "'{folder}/notes.txt' is not a folder"},
        // The bytes of the name as given: two names that are not UTF-8 stay two files.
        {"nameNotUtf8",
         [](Scene& s) {
             writeFile(s.folder + "/\xFE.pdf", earlier);
             s.target = s.folder + "/\xFF.pdf";
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectWholeFile(s.target, whole, 0666 & ~currentUmask());
             EXPECT_EQ(readFile(s.folder + "/\xFE.pdf"), earlier);
             expectOnly(s, {"\xFE.pdf", "\xFF.pdf"});
         }},
        {"longestNameNew", [](Scene& s) { s.target = s.folder + "/" + longestName; }, nullptr,
         [](const Scene& s, const Whole& whole) {
             expectWholeFile(s.target, whole, 0666 & ~currentUmask());
             expectOnly(s, {longestName});
         }},
        {"longestNameReplaced",
         [](Scene& s) {
             s.target = s.folder + "/" + longestName;
             writeFile(s.target, earlier, 0600);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectWholeFile(s.target, whole, 0600);
             expectOnly(s, {longestName});
         }},
        {"nameTooLong", [](Scene& s) { s.target = s.folder + "/n" + longestName; },
         "File name too long"},
        {"fileSizeLimitNew", [](Scene& s) { s.target = s.folder + "/sheets.pdf"; },
         "File too large", nullptr, User::Root, 8192},
        {"fileSizeLimitReplacing",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier);
         },
         "File too large", nullptr, User::Root, 8192},
        // The file may be written, its folder not: no temporary file can be made beside it.
        {"readOnlyFolder",
         [](Scene& s) {
             const std::string folder = s.folder + "/readonly";
             makeFolder(folder, 0755);
             s.target = folder + "/sheets.pdf";
             writeFile(s.target, earlier);
             ASSERT_EQ(chown(s.target.c_str(), nobody(), static_cast<gid_t>(-1)), 0);
             ASSERT_EQ(chown(folder.c_str(), nobody(), static_cast<gid_t>(-1)), 0);
             ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
         },
         "the folder '{folder}/readonly' may not be written in: Permission denied", nullptr,
         User::Nobody},
        // The folder may be written, the file not: replacing it would go round its permissions.
        {"fileNotWritable",
         [](Scene& s) {
             makeFolder(s.folder + "/shared", 0777);
             s.target = s.folder + "/shared/sheets.pdf";
             writeFile(s.target, earlier, 0644);
         },
         "Permission denied", nullptr, User::Nobody},
        // The file a link leads to is replaced in its own folder, which is named when it refuses.
        {"linkIntoReadOnlyFolder",
         [](Scene& s) {
             const std::string folder = s.folder + "/readonly";
             makeFolder(folder, 0755);
             writeFile(folder + "/sheets.pdf", earlier);
             giveTo(folder + "/sheets.pdf", nobody(), static_cast<gid_t>(-1));
             giveTo(folder, nobody(), static_cast<gid_t>(-1));
             ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
             s.target = s.folder + "/sheets.pdf";
             makeLink("readonly/sheets.pdf", s.target);
         },
         "the folder '{folder}/readonly' may not be written in: Permission denied", nullptr,
         User::Nobody},
        // Longer than a path may be from the root, each step of the way short enough.
        {"linkWithAVeryLongTarget",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             makeLink(deepFile(s), s.target);
             s.kept = keptOf(s.target);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectKept(s, whole);
             EXPECT_TRUE(S_ISLNK(modeOf(s.target))) << "the link was replaced";
             // Twenty folders, the file and the link: no temporary file anywhere.
             EXPECT_EQ(snapshot(s.folder).size(), 22u);
         }},
        // A folder that may be written in but not read, as a drop-box for handing in.
        {"dropBox",
         [](Scene& s) {
             makeFolder(s.folder + "/dropbox", 0733);
             s.target = s.folder + "/dropbox/sheets.pdf";
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectWholeFile(s.target, whole, 0666 & ~currentUmask());
             expectOnly(s, {"dropbox", "dropbox/sheets.pdf"});
         },
         User::Nobody},
        // Root writing over a user's file leaves it that user's, who can still read it.
        {"ownerAndGroupKept",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
             giveTo(s.target, nobody(), nogroup());
             s.kept = keptOf(s.target);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectKept(s, whole);
             expectOnly(s, {"sheets.pdf"});
         },
         User::Root, 0, "give a file to another user"},
        // An access list and an attribute are carried over, and the group, whose permissions
        // the list's mask shows in the mode, gains nothing.
        {"accessListAndAttributesKept",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
             runTool({"setfacl", "-m", "u:nobody:rw-", s.target});
             setAttribute(s.target, "user.course", "physiology, week 3");
             s.kept = keptOf(s.target);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectKept(s, whole);
             expectOnly(s, {"sheets.pdf"});
         }},
        // A new file in that folder would take its default access list; the replaced file had
        // none.
        {"folderAccessListNotAdded",
         [](Scene& s) {
             makeFolder(s.folder + "/shared", 0755);
             s.target = s.folder + "/shared/sheets.pdf";
             writeFile(s.target, earlier, 0644);
             runTool({"setfacl", "-d", "-m", "u:nobody:rwx", s.folder + "/shared"});
             s.kept = keptOf(s.target);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectKept(s, whole);
             expectOnly(s, {"shared", "shared/sheets.pdf"});
         }},
        // Written through in place, as cp does: the other name holds the same new content.
        {"hardLinkKept",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
             ASSERT_EQ(link(s.target.c_str(), (s.folder + "/week3.pdf").c_str()), 0);
             s.kept = keptOf(s.target);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectKept(s, whole);
             struct stat one {
             };
             struct stat other {
             };
             ASSERT_EQ(stat(s.target.c_str(), &one), 0);
             ASSERT_EQ(stat((s.folder + "/week3.pdf").c_str(), &other), 0);
             EXPECT_EQ(one.st_ino, other.st_ino) << "the names were split";
             EXPECT_EQ(one.st_nlink, 2u);
             expectOnly(s, {"sheets.pdf", "week3.pdf"});
         }},
        // Another user's file that nobody may write into but not give away: written in place.
        {"othersFileWrittenInPlace",
         [](Scene& s) {
             makeFolder(s.folder + "/shared", 0777);
             s.target = s.folder + "/shared/sheets.pdf";
             writeFile(s.target, earlier, 0666);
             s.kept = keptOf(s.target);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectKept(s, whole);
             expectOnly(s, {"shared", "shared/sheets.pdf"});
         },
         User::Nobody},
        // Where no file without a name can be made, one with a name of its own takes its place.
        {"noUnnamedFilesNew", [](Scene& s) { s.target = s.folder + "/sheets.pdf"; }, nullptr,
         [](const Scene& s, const Whole& whole) {
             expectWholeFile(s.target, whole, 0666 & ~currentUmask());
             expectOnly(s, {"sheets.pdf"});
         },
         User::Root, 0, nullptr, 0, EOPNOTSUPP},
        {"noUnnamedFilesReplacing",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
             s.kept = keptOf(s.target);
         },
         nullptr,
         [](const Scene& s, const Whole& whole) {
             expectKept(s, whole);
             expectOnly(s, {"sheets.pdf"});
         },
         User::Root, 0, nullptr, 0, EISDIR},
        // Killed while the new content waits to be put in place: nothing changed, nothing left.
        {"killedMidWriteNew", [](Scene& s) { s.target = s.folder + "/sheets.pdf"; }, nullptr,
         nullptr, User::Root, 0, nullptr, SIGKILL},
        {"killedMidWriteReplacing",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
         },
         nullptr, nullptr, User::Root, 0, nullptr, SIGKILL},
        // Ctrl-C or SIGTERM before the new content is in place cancels.
        {"interruptedMidWriteReplacing",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
         },
         nullptr, nullptr, User::Root, 0, nullptr, SIGINT},
        {"terminatedMidWriteNew", [](Scene& s) { s.target = s.folder + "/sheets.pdf"; }, nullptr,
         nullptr, User::Root, 0, nullptr, SIGTERM},
        {"interruptedMidWriteWithoutUnnamedFiles",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
         },
         nullptr, nullptr, User::Root, 0, nullptr, SIGINT, EOPNOTSUPP},
        {"terminatedMidWriteWithoutUnnamedFiles",
         [](Scene& s) {
             s.target = s.folder + "/sheets.pdf";
             writeFile(s.target, earlier, 0640);
         },
         nullptr, nullptr, User::Root, 0, nullptr, SIGTERM, EOPNOTSUPP},
    };
    return rows;
}

void PrintTo(const TargetRow& row, std::ostream* os)
{
    *os << row.name;
}

namespace
{

// The flags of openat, its third argument, as a filter sees its lower half.
constexpr std::size_t openatFlags =
    offsetof(seccomp_data, args[2]) + (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 0 : 4);

#if defined(__x86_64__)
constexpr std::uint32_t thisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t thisArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t thisArchitecture = 0;
#endif

// From now on, and in what this process runs, every open of a file without a name fails with
// code. Safe between fork and exec.
bool refuseUnnamedFiles(int code)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, thisArchitecture, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, openatFlags),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, O_TMPFILE),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, O_TMPFILE, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(code) & SECCOMP_RET_DATA)),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool onPath(const char* tool)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (access((folder + "/" + tool).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

std::string cannotRun(const TargetRow& row)
{
    if (row.signal != 0 && !onPath("strace"))
        return "a signal at the writer's fsync needs strace (tools/setup --tests installs it)";
    if (row.unnamedRefused != 0 && thisArchitecture == 0)
        return "refusing files without a name needs a system call filter for this processor";
    if (geteuid() == 0)
        return {};
    if (row.needsRootTo)
        return std::string("the row needs root to ") + row.needsRootTo +
               " (CI runs the tests as root)";
    if (row.user == User::Nobody)
        return "writing as the user nobody needs root to switch to it (CI runs the tests as root)";
    return {};
}

namespace
{

std::string hashOf(const std::string& bytes)
{
    return std::to_string(std::hash<std::string>()(bytes));
}

// An open file's extended attributes, each name with its value's hash; empty when it has none.
std::string attributesOf(int fd)
{
    std::string list(65536, '\0');
    const ssize_t size = flistxattr(fd, list.data(), list.size());
    list.resize(static_cast<std::size_t>(std::max<ssize_t>(0, size)));
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find('\0', start), list.size());
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) {
        std::string value(65536, '\0');
        const ssize_t length = fgetxattr(fd, name.c_str(), value.data(), value.size());
        value.resize(static_cast<std::size_t>(std::max<ssize_t>(0, length)));
        out += ", " + name + " " + hashOf(value);
    }
    return out;
}

std::string ownerOf(const struct stat& st)
{
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::string(mode) + " " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
}

std::string contentOf(int fd)
{
    std::string bytes;
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

// The names in an open folder but "." and "..".
std::vector<std::string> namesIn(int folder)
{
    std::vector<std::string> names;
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            close(listing);
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

// Each entry in the open folder, and in the folders in it, under path + "/" + its name.
void snapshotInto(int folder, const std::string& path, std::map<std::string, std::string>& entries)
{
    for (const std::string& name : namesIn(folder)) {
        struct stat st {
        };
        fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
        std::string& what = entries[path + "/" + name];
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
            const int fd = openat(folder, name.c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (S_ISREG(st.st_mode)) {
                const std::string bytes = fd >= 0 ? contentOf(fd) : "";
                what = "file " + ownerOf(st) + ", " + std::to_string(bytes.size()) +
                       " bytes, hash " + hashOf(bytes);
            } else {
                what = "folder " + ownerOf(st);
            }
            what += fd >= 0 ? attributesOf(fd) : ", unreadable";
            if (fd >= 0 && S_ISDIR(st.st_mode))
                snapshotInto(fd, path + "/" + name, entries);
            if (fd >= 0)
                close(fd);
        } else if (S_ISLNK(st.st_mode)) {
            std::string to(4096, '\0');
            to.resize(static_cast<std::size_t>(
                std::max<ssize_t>(0, readlinkat(folder, name.c_str(), to.data(), to.size()))));
            what = "link " + to;
        } else if (S_ISCHR(st.st_mode)) {
            what = "device " + std::to_string(major(st.st_rdev)) + "," +
                   std::to_string(minor(st.st_rdev));
        } else {
            what = S_ISFIFO(st.st_mode) ? "fifo" : "other";
        }
    }
}

// Removes name in the open folder, and all that it holds.
void removeAll(int folder, const std::string& name)
{
    struct stat st {
    };
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        unlinkat(folder, name.c_str(), 0);
        return;
    }
    // A folder made read-only for a row must be writable again to be emptied.
    fchmodat(folder, name.c_str(), 0700, 0);
    const int inner = openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner >= 0) {
        for (const std::string& entry : namesIn(inner))
            removeAll(inner, entry);
        close(inner);
    }
    unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

} // namespace

std::string keptOf(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {
    };
    if (fd < 0 || fstat(fd, &st) != 0) {
        const std::string why = std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return path + ": " + why;
    }
    const std::string kept = ownerOf(st) + attributesOf(fd);
    close(fd);
    return kept;
}

Folder::Folder()
{
    char name[] = "/tmp/casesheet-targets-XXXXXX";
    if (!mkdtemp(name)) {
        ADD_FAILURE() << "no temporary folder: " << std::strerror(errno);
        return;
    }
    path_ = name;
    // Rows that write as nobody need to reach into it.
    chmod(path_.c_str(), 0755);
}

Folder::~Folder()
{
    if (!path_.empty())
        removeAll(AT_FDCWD, path_);
}

std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        snapshotInto(fd, folder, entries);
        close(fd);
    }
    return entries;
}

ProcessRun runProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    std::vector<std::string> command = argv;
    if (options.user == User::Nobody)
        command.insert(command.begin(), {"runuser", "-u", "nobody", "--"});
    std::vector<char*> args;
    for (std::string& arg : command)
        args.push_back(arg.data());
    args.push_back(nullptr);

    const int input = memfd_create("input", 0);
    const int out = memfd_create("out", 0);
    const int err = memfd_create("err", 0);
    if (input < 0 || out < 0 || err < 0 ||
        write(input, options.input.data(), options.input.size()) !=
            static_cast<ssize_t>(options.input.size())) {
        ADD_FAILURE() << "no files for the process's input and output";
        return {};
    }
    lseek(input, 0, SEEK_SET);

    const pid_t pid = fork();
    if (pid == 0) {
        // Only what is safe between fork and exec.
        const int output = options.outputFile.empty() ? out
                                                      : open(options.outputFile.c_str(),
                                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(err, 2) < 0)
            _exit(125);
        if (options.outputClosed)
            close(1);
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                           static_cast<rlim_t>(options.fileSizeLimit)};
        if (options.fileSizeLimit > 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(125);
        // As from a shell: a test runner in the background may have been started with Ctrl-C
        // ignored, which its children would inherit.
        struct sigaction byDefault {
        };
        byDefault.sa_handler = SIG_DFL;
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
            sigaction(signal, &byDefault, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.unnamedRefused != 0 && !refuseUnnamedFiles(options.unnamedRefused))
            _exit(125);
        execvp(args[0], args.data());
        _exit(127);
    }
    ProcessRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << argv[0] << " did not end within a minute";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = contentOf(out);
    run.err = contentOf(err);
    for (const int fd : {input, out, err})
        close(fd);
    return run;
}

namespace
{

// strace sends the signal as the writer enters its first fsync: by then the new content is in the
// temporary file and not yet in place, and no killer has to catch that moment on a busy machine.
std::string signalAtFirstFsync(int signal)
{
    return "inject=fsync:signal=" + std::to_string(signal) + ":when=1";
}

std::string withFolder(std::string text, const std::string& folder)
{
    for (std::size_t at; (at = text.find("{folder}")) != std::string::npos;)
        text.replace(at, 8, folder);
    return text;
}

} // namespace

void runTargetRow(
    const TargetRow& row, const std::vector<std::string>& writer, const std::string& input,
    const Whole& whole,
    const std::function<std::string(const std::string& target, const std::string& reason)>& failure)
{
    const Folder folder;
    ASSERT_FALSE(folder.path().empty());
    Scene scene;
    scene.folder = folder.path();
    row.setUp(scene);
    ASSERT_FALSE(scene.target.empty());
    const std::map<std::string, std::string> before = snapshot(folder.path());

    std::vector<std::string> argv = writer;
    argv.push_back(scene.target);
    const ProcessOptions options{row.user, row.fileSizeLimit, input, {}, false, row.unnamedRefused};
    if (row.signal != 0)
        argv.insert(argv.begin(),
                    {"strace", "-f", "-o", "/dev/null", "-e", signalAtFirstFsync(row.signal)});
    const ProcessRun run = runProcess(argv, options);
    if (scene.fifoReader >= 0) {
        scene.fromFifo = contentOf(scene.fifoReader);
        close(scene.fifoReader);
    }

    EXPECT_NE(run.status, 125) << "the test could not set the writer's limits";
    if (row.signal != 0) {
        // What strace says of a tracee killed while it held it is strace's own.
        std::istringstream lines(run.err);
        std::string writerSaid;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("strace: ", 0) != 0)
                writerSaid += line + "\n";
        }
        EXPECT_EQ(run.status, 128 + row.signal) << run.err;
        EXPECT_EQ(writerSaid, "");
        EXPECT_EQ(snapshot(folder.path()), before)
            << "a file changed, or a partial or temporary file was left beside the target";
    } else if (row.reason) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, failure(scene.target, withFolder(row.reason, scene.folder)));
        EXPECT_EQ(snapshot(folder.path()), before)
            << "a file changed, or a partial or temporary file was left beside the target";
    } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        row.check(scene, whole);
    }
}

} // namespace filetargets
