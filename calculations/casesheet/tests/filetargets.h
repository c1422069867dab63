#pragma once

// The places a sheet can be asked to be written to, as table rows that the tests of the file
// writer and of casesheet --pdf share, and what the tests need to run a writer as a separate
// process: as another user, under a file size limit, with its output going where a test says.

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace filetargets
{

enum class User { Root, Nobody };

// Where a row's target lives: a fresh folder of its own, which nobody may enter.
struct Scene {
    std::string folder;
    std::string target;   // set up by the row
    int fifoReader = -1;  // a FIFO row holds its reading end open, so writing never waits
    std::string fromFifo; // what came through the FIFO, read once the writer has ended
    std::string kept;     // what the target must keep, as keptOf gave it before the write
};

// Whether content is the whole of what the writer was given.
using Whole = std::function<bool(const std::string& content)>;

struct TargetRow {
    const char* name;
    void (*setUp)(Scene& scene);
    // Why the write is refused, as the writer says it, with {folder} for the scene's folder;
    // nullptr when it succeeds.
    const char* reason = nullptr;
    // What a successful write leaves in the scene's folder.
    void (*check)(const Scene& scene, const Whole& whole) = nullptr;
    User user = User::Root;
    long fileSizeLimit = 0; // bytes, 0 for none
    // What the row needs root for besides writing as nobody ("make device nodes"); nullptr for
    // nothing.
    const char* needsRootTo = nullptr;
    // A signal sent to the writer once its new content is written, as it enters its first fsync:
    // the writer must end by that signal, having changed and left nothing. 0 for none.
    int signal = 0;
    // The error with which the writer's files without a name are refused, as a file system that
    // cannot make one refuses them (EOPNOTSUPP), or a kernel without them (EISDIR); 0 for none.
    int unnamedRefused = 0;
};

const std::vector<TargetRow>& targetRows();
// Rows show their names in test listings.
void PrintTo(const TargetRow& row, std::ostream* os);

// Why a row cannot run here, or empty when it can: device nodes, other users' files and writing
// as another user need root, a signal mid-write needs strace, refused files without a name need
// a system call filter for this processor.
std::string cannotRun(const TargetRow& row);

// A file's owner, group, permissions and extended attributes (its access list among them),
// following links, to tell that a write kept them.
std::string keptOf(const std::string& path);

// A fresh folder for a scene, removed with everything in it.
class Folder
{
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Every entry under folder, each with its kind, permissions, owner, attributes and content (or
// link target, or device number), to tell that nothing changed. Paths may be longer than the
// system's limit for a path.
std::map<std::string, std::string> snapshot(const std::string& folder);

struct ProcessRun {
    int status = -1; // the exit status; 128 + the signal that ended it
    std::string out;
    std::string err;
};

struct ProcessOptions {
    User user = User::Root;
    long fileSizeLimit = 0;
    std::string input;
    std::string outputFile; // standard output goes there; empty: it is captured
    bool outputClosed = false;
    int unnamedRefused = 0; // as in TargetRow
};

// Runs argv and waits for it, at most a minute. It starts with the signals that end a program
// unblocked and not ignored, whatever the test runner was started with.
ProcessRun runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Runs a row's scene: sets it up in a fresh folder, runs the writer (argv, the target last), and
// checks what it said and left: on a refusal, exit status 1, one line saying failure(reason) and
// the folder as it was; on a signal, status 128 + the signal, nothing said and the folder as it
// was; on a success, status 0, nothing said and the row's own check.
void runTargetRow(const TargetRow& row, const std::vector<std::string>& writer,
                  const std::string& input, const Whole& whole,
                  const std::function<std::string(const std::string& target,
                                                  const std::string& reason)>& failure);

} // namespace filetargets
