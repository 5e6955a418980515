/*
 * Runs a program through posix_spawn, signals it, and gathers how it ended and what it printed.
 * The constructor leaves either a process id or an error text. After that Reap alone calls waitpid
 * and records the end, on behalf of IsRunning, WaitForExit and the destructor. DescribeEnd reads
 * only that record, so it says "running" until one of them has noticed the end.
 */
#include "tests/programs/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "tests/support/TestFiles.h"

extern char** environ;

namespace Qx::Testing {
namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Names in `set` are dropped from the inherited entries before being appended, so a name in both
// lists ends up set: unset DISPLAY with set DISPLAY to ":4095" gives the single entry
// "DISPLAY=:4095".
std::vector<std::string> Environment(const ChildProcess::Launch& launch) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        std::string name = NameOf(*entry);
        bool replaced = std::count(launch.unset.begin(), launch.unset.end(), name) > 0;
        for (const auto& variable : launch.set) replaced = replaced || variable.first == name;
        if (!replaced) entries.push_back(*entry);
    }
    for (const auto& variable : launch.set) entries.push_back(variable.first + "=" + variable.second);
    return entries;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive them unchanged. The
// final null marks the end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) : mOutputFile(launch.outputFile) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, mOutputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: both streams then share one file offset and don't overwrite each
    // other.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, unblocked;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigemptyset(&unblocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &unblocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> arguments = launch.arguments;
    std::vector<std::string> environment = Environment(launch);
    // posix_spawn returns the error number itself, and does not search PATH.
    int failure = posix_spawn(&mPid, arguments[0].c_str(), &files, &attributes,
                              Pointers(arguments).data(), Pointers(environment).data());
    if (failure != 0) {
        mPid = -1;
        mStartError = "cannot start " + arguments[0] + ": " + std::strerror(failure);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
}

ChildProcess::~ChildProcess() {
    if (mPid > 0 && !mEnded) {
        kill(mPid, SIGKILL);
        // Waiting after the kill leaves no zombie behind.
        Reap(true);
    }
}

bool ChildProcess::Reap(bool block) {
    if (mPid <= 0 || mEnded) return mEnded;
    int status = 0;
    if (waitpid(mPid, &status, block ? 0 : WNOHANG) == mPid) {
        mEnded = true;
        mStatus = status;
    }
    return mEnded;
}

bool ChildProcess::IsRunning() { return mPid > 0 && !Reap(false); }

void ChildProcess::Signal(int signal) const {
    // Once reaped, the id may belong to another process.
    if (mPid > 0 && !mEnded) kill(mPid, signal);
}

// Polls every 10 ms, looking at least once even with a zero limit. A program that never started
// gives false at once.
bool ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (IsRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return mPid > 0;
}

std::string ChildProcess::DescribeEnd() const {
    if (mPid <= 0) return "not started";
    if (!mEnded) return "running";
    if (WIFEXITED(mStatus)) return "exit code " + std::to_string(WEXITSTATUS(mStatus));
    // Without WUNTRACED, waitpid reports only exits and deaths by signal, so this is the latter.
    return "killed by signal " + std::to_string(WTERMSIG(mStatus));
}

std::string ChildProcess::ReadOutput() const { return Fixture::ReadFile(mOutputFile); }

}  // namespace Qx::Testing
