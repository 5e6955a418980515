/*
 * Changes real files in temporary folders and compares what FileWatcher::Poll returns with the
 * expected names. The tests write their files first, then call Watch, then save again and poll, so
 * the first writes must stay unreported. Poll hands over the changes since the previous call, each
 * file once, and leaves nothing queued.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/FileWatcher.h"
#include "tests/support/TestFiles.h"

namespace Qx {
namespace {

using Paths = std::vector<std::string>;

// Each case saves files the way some program does, between two polls, in a
// folder holding "shader.frag" (watched) and "other.txt" (not watched).
TEST(FileWatcher, EachWayOfSavingIsSeenOncePerPoll) {
    const struct {
        const char* name;
        std::function<void(const std::string& folder)> save;
        Paths expected;  // names inside the folder
    } cases[] = {
        {"nothing saved", [](const std::string&) {}, {}},
        {"written in place", [](const std::string& f) { Qx::Test::WriteFile(f + "/shader.frag", "a"); },
         {"shader.frag"}},
        {"written three times", [](const std::string& f) {
             // Three writes between two polls merge into one entry.
             for (const char* text : {"a", "ab", "abc"}) Qx::Test::WriteFile(f + "/shader.frag", text);
         }, {"shader.frag"}},
        {"editor's save: a temporary file renamed over it", [](const std::string& f) {
             // The rename puts a different file under the watched name, so the watcher has to
             // follow the name and not the original file. The temporary name itself must not be
             // reported.
             Qx::Test::WriteFile(f + "/.shader.frag.swp", "new");
             std::rename((f + "/.shader.frag.swp").c_str(), (f + "/shader.frag").c_str());
         }, {"shader.frag"}},
        {"a neighbour saved", [](const std::string& f) { Qx::Test::WriteFile(f + "/other.txt", "x"); },
         {}},
        {"renamed away, then back", [](const std::string& f) {
             // The file ends up as it was, yet its return under the watched name counts as a
             // change.
             std::rename((f + "/shader.frag").c_str(), (f + "/shader.frag~").c_str());
             std::rename((f + "/shader.frag~").c_str(), (f + "/shader.frag").c_str());
         }, {"shader.frag"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = Qx::Test::MakeTempFolder();
        Qx::Test::WriteFile(folder + "/shader.frag", "old");
        Qx::Test::WriteFile(folder + "/other.txt", "old");
        // A new watcher and folder for each case keep the changes of one case out of the next.
        FileWatcher watcher;
        ASSERT_TRUE(watcher.IsValid()) << watcher.Error();
        ASSERT_TRUE(watcher.Watch(folder + "/shader.frag"));
        c.save(folder);
        Paths expected;
        for (const std::string& name : c.expected) expected.push_back(folder + "/" + name);
        EXPECT_EQ(watcher.Poll(), expected);
        // Everything queued was taken by the first poll.
        EXPECT_EQ(watcher.Poll(), Paths());
    }
}

// Files are reported under the names they were given, relative ones too,
// and a folder is watched once for all its files.
TEST(FileWatcher, ReportsFilesAsTheyWereNamedAcrossFolders) {
    Qx::Test::ScopedWorkingFolder working;
    std::filesystem::create_directories("Shaders/Common");
    Qx::Test::WriteFile("Shaders/a.frag", "a");
    Qx::Test::WriteFile("Shaders/b.frag", "b");
    Qx::Test::WriteFile("Shaders/Common/c.glsl", "c");
    FileWatcher watcher;
    for (const char* path : {"Shaders/a.frag", "Shaders/b.frag", "Shaders/Common/c.glsl"})
        ASSERT_TRUE(watcher.Watch(path)) << path;
    // Watching the same file again succeeds and must not lead to a second entry below.
    EXPECT_TRUE(watcher.Watch("Shaders/a.frag"));
    EXPECT_TRUE(watcher.IsWatched("Shaders/b.frag"));
    // Its folder is watched, but this name was never passed to Watch.
    EXPECT_FALSE(watcher.IsWatched("Shaders/d.frag"));

    Qx::Test::WriteFile("Shaders/Common/c.glsl", "c2");
    Qx::Test::WriteFile("Shaders/a.frag", "a2");
    Qx::Test::WriteFile("Shaders/Common/c.glsl", "c3");
    // Files come in the order of their first change. c.glsl was written first and last and appears
    // once, in front; going by the last change would put a.frag first.
    EXPECT_EQ(watcher.Poll(), (Paths{"Shaders/Common/c.glsl", "Shaders/a.frag"}));
}

TEST(FileWatcher, RefusesFilesInFoldersThatDoNotExist) {
    FileWatcher watcher;
    const std::string folder = Qx::Test::MakeTempFolder();
    EXPECT_FALSE(watcher.Watch(folder + "/missing/shader.frag"));
    EXPECT_FALSE(watcher.Error().empty());
    EXPECT_FALSE(watcher.Watch(""));
    // A refused file must not stay registered.
    EXPECT_FALSE(watcher.IsWatched(folder + "/missing/shader.frag"));
}

}  // namespace
}  // namespace Qx
