#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Qx {

// Tells which of a set of files were saved since it was last asked. It
// watches the folders the files live in (inotify), not the files: an editor
// that saves by writing a temporary file and renaming it over the old one
// replaces the file, and a watch on the old file would see it deleted and
// nothing after. Only a finished write (the file closed after writing) or a
// file moved onto a watched name counts, so a half-written file is never
// reported. Poll never blocks: it reads whatever the system has queued and
// reports each changed file once, however many events its save made.
// Linux only; elsewhere, or when the system refuses, it watches nothing.
// Used from one thread.
class FileWatcher {
public:
    FileWatcher();
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // False when the system gave no watcher (see Error()).
    bool IsValid() const { return mDescriptor >= 0; }
    const std::string& Error() const { return mError; }

    // Adds a file, named as the program opened it (relative to the working
    // folder or absolute). Watching a file twice is watching it once. False
    // when its folder cannot be watched (it does not exist, or the system's
    // limit on watches is reached).
    bool Watch(const std::string& path);
    bool IsWatched(const std::string& path) const;

    // The watched files saved since the last call, each once, named as they
    // were given to Watch, in the order of their first event.
    std::vector<std::string> Poll();

private:
    // A file's folder and its own name, both as the system spells them.
    static bool Split(const std::string& path, std::string& folder, std::string& name);

    int mDescriptor = -1;
    std::string mError;
    // Folder watch descriptor -> (file name in that folder -> the path given).
    std::map<int, std::map<std::string, std::string>> mFiles;
    std::map<std::string, int> mFolders;
    std::set<std::string> mWatched;
};

}  // namespace Qx
