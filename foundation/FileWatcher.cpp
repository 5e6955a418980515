#include "foundation/FileWatcher.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace Qx {

#if defined(__linux__)

namespace {

// A write that finished, or a file moved onto the name: the two ways an
// editor's save ends. Creation and modification are left out on purpose:
// they come while the file is still being written.
constexpr uint32_t kSaveEvents = IN_CLOSE_WRITE | IN_MOVED_TO;

}  // namespace

FileWatcher::FileWatcher() {
    mDescriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mDescriptor < 0) mError = std::string("inotify: ") + std::strerror(errno);
}

FileWatcher::~FileWatcher() {
    if (mDescriptor >= 0) close(mDescriptor);
}

bool FileWatcher::Split(const std::string& path, std::string& folder, std::string& name) {
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    if (failure) return false;
    absolute = absolute.lexically_normal();
    name = absolute.filename().string();
    folder = absolute.parent_path().string();
    return !name.empty() && !folder.empty();
}

bool FileWatcher::Watch(const std::string& path) {
    if (mDescriptor < 0 || path.empty()) return false;
    if (mWatched.count(path)) return true;
    std::string folder;
    std::string name;
    if (!Split(path, folder, name)) return false;
    auto known = mFolders.find(folder);
    int watch = known != mFolders.end() ? known->second : -1;
    if (watch < 0) {
        // The same folder named twice gives the same descriptor back.
        watch = inotify_add_watch(mDescriptor, folder.c_str(), kSaveEvents | IN_ONLYDIR);
        if (watch < 0) {
            mError = folder + ": " + std::strerror(errno);
            return false;
        }
        mFolders[folder] = watch;
    }
    mFiles[watch][name] = path;
    mWatched.insert(path);
    return true;
}

bool FileWatcher::IsWatched(const std::string& path) const { return mWatched.count(path) != 0; }

std::vector<std::string> FileWatcher::Poll() {
    std::vector<std::string> changed;
    if (mDescriptor < 0) return changed;
    std::set<std::string> seen;
    // Aligned for the event records; room for several events with names.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        ssize_t length = read(mDescriptor, buffer, sizeof(buffer));
        // Nothing queued (EAGAIN), or the descriptor failed: either way the
        // frame goes on.
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (!(event->mask & kSaveEvents) || event->len == 0) continue;
            auto folder = mFiles.find(event->wd);
            if (folder == mFiles.end()) continue;
            auto file = folder->second.find(event->name);
            if (file == folder->second.end()) continue;
            if (seen.insert(file->second).second) changed.push_back(file->second);
        }
    }
    return changed;
}

#else

FileWatcher::FileWatcher() { mError = "watching files needs Linux"; }
FileWatcher::~FileWatcher() = default;
bool FileWatcher::Split(const std::string&, std::string&, std::string&) { return false; }
bool FileWatcher::Watch(const std::string&) { return false; }
bool FileWatcher::IsWatched(const std::string& path) const { return mWatched.count(path) != 0; }
std::vector<std::string> FileWatcher::Poll() { return {}; }

#endif

}  // namespace Qx
