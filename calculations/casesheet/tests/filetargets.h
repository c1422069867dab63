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
};

// Whether content is the whole of what the writer was given.
using Whole = std::function<bool(const std::string& content)>;

struct TargetRow {
    const char* name;
    void (*setUp)(Scene& scene);
    // Why the write is refused, as the writer says it; nullptr when it succeeds.
    const char* reason = nullptr;
    // What a successful write leaves in the scene's folder.
    void (*check)(const Scene& scene, const Whole& whole) = nullptr;
    User user = User::Root;
    long fileSizeLimit = 0; // bytes, 0 for none
    bool makesDeviceNodes = false;
};

const std::vector<TargetRow>& targetRows();
// Rows show their names in test listings.
void PrintTo(const TargetRow& row, std::ostream* os);

// Why a row cannot run here, or empty when it can: device nodes and other users need root.
std::string cannotRun(const TargetRow& row);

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

// Every entry under folder, each with its kind, permissions and content (or link target, or
// device number), to tell that nothing changed.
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
};

// Runs argv and waits for it, at most a minute.
ProcessRun runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Runs a row's scene: sets it up in a fresh folder, runs the writer (argv, the target last), and
// checks what it said and left: on a refusal, exit status 1, one line saying failure(reason) and
// the folder as it was; on a success, status 0, nothing said and the row's own check.
void runTargetRow(const TargetRow& row, const std::vector<std::string>& writer,
                  const std::string& input, const Whole& whole,
                  const std::function<std::string(const std::string& target,
                                                  const std::string& reason)>& failure);

} // namespace filetargets
