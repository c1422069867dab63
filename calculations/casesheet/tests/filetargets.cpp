#include "filetargets.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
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
         User::Root, 0, true},
        // As /dev/full: every write fails, and says so.
        {"fullDevice",
         [](Scene& s) {
             s.target = s.folder + "/full";
             makeNode(s.target, 1, 7);
         },
         "No space left on device", nullptr, User::Root, 0, true},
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
         User::Root, 0, true},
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
         "No such file or directory"},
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
         "Permission denied", nullptr, User::Nobody},
        // The folder may be written, the file not: replacing it would go round its permissions.
        {"fileNotWritable",
         [](Scene& s) {
             makeFolder(s.folder + "/shared", 0777);
             s.target = s.folder + "/shared/sheets.pdf";
             writeFile(s.target, earlier, 0644);
         },
         "Permission denied", nullptr, User::Nobody},
    };
    return rows;
}

void PrintTo(const TargetRow& row, std::ostream* os)
{
    *os << row.name;
}

std::string cannotRun(const TargetRow& row)
{
    if (geteuid() == 0)
        return {};
    if (row.makesDeviceNodes)
        return "making device nodes needs root (CI runs the tests as root)";
    if (row.user == User::Nobody)
        return "writing as the user nobody needs root to switch to it (CI runs the tests as root)";
    return {};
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
    if (path_.empty())
        return;
    // A folder made read-only for a row must be writable again to be emptied.
    nftw(
        path_.c_str(),
        [](const char* path, const struct stat* st, int, FTW*) {
            if (S_ISDIR(st->st_mode))
                chmod(path, 0700);
            return 0;
        },
        16, FTW_PHYS);
    nftw(
        path_.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); },
        16, FTW_DEPTH | FTW_PHYS);
}

std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {
        };
        lstat(path.c_str(), &st);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        std::string& what = entries[path];
        if (S_ISREG(st.st_mode)) {
            const std::string bytes = readFile(path);
            what = "file " + std::string(mode) + ", " + std::to_string(bytes.size()) +
                   " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
        } else if (S_ISDIR(st.st_mode)) {
            what = "folder " + std::string(mode);
            entries.merge(snapshot(path));
        } else if (S_ISLNK(st.st_mode)) {
            std::string to(4096, '\0');
            to.resize(static_cast<std::size_t>(
                std::max<ssize_t>(0, readlink(path.c_str(), to.data(), to.size()))));
            what = "link " + to;
        } else if (S_ISCHR(st.st_mode)) {
            what = "device " + std::to_string(major(st.st_rdev)) + "," +
                   std::to_string(minor(st.st_rdev));
        } else {
            what = S_ISFIFO(st.st_mode) ? "fifo" : "other";
        }
    }
    closedir(dir);
    return entries;
}

namespace
{

std::string contentOf(int fd)
{
    std::string bytes;
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

} // namespace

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
    const ProcessRun run = runProcess(argv, {row.user, row.fileSizeLimit, input, {}, false});
    if (scene.fifoReader >= 0) {
        scene.fromFifo = contentOf(scene.fifoReader);
        close(scene.fifoReader);
    }

    EXPECT_NE(run.status, 125) << "the test could not set the writer's limits";
    if (row.reason) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, failure(scene.target, row.reason));
        EXPECT_EQ(snapshot(folder.path()), before)
            << "a file changed, or a partial or temporary file was left beside the target";
    } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        row.check(scene, whole);
    }
}

} // namespace filetargets
