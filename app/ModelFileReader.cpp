/*
 * Passes model file paths to one worker thread and the results back, all under one mutex. A path
 * moves from mWaiting through mReading to mFinished, which TakeFinished empties. The mutex is
 * released during the read itself, so callers do not wait for an import.
 */
#include "app/ModelFileReader.h"

#include <algorithm>
#include <utility>

namespace Qx {

// The thread uses the other members as soon as it starts, so mWorker must stay the last one
// declared.
ModelFileReader::ModelFileReader() : mWorker([this] { Work(); }) {}

ModelFileReader::~ModelFileReader() {
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mStopping = true;
        mWaiting.clear();
    }
    mWake.notify_all();
    mWorker.join();
}

void ModelFileReader::Request(const std::string& path) {
    {
        std::lock_guard<std::mutex> guard(mMutex);
        // Comes before the early return, so an outdated result is dropped even when the path is
        // already waiting.
        mFinished.erase(path);
        if (std::find(mWaiting.begin(), mWaiting.end(), path) != mWaiting.end()) return;
        mWaiting.push_back(path);
    }
    mWake.notify_one();
}

std::map<std::string, ModelFileReader::Result> ModelFileReader::TakeFinished() {
    std::lock_guard<std::mutex> guard(mMutex);
    std::map<std::string, Result> finished;
    finished.swap(mFinished);
    return finished;
}

uint ModelFileReader::GetOutstanding() const {
    std::lock_guard<std::mutex> guard(mMutex);
    // A file saved again while it is being read counts twice, once as waiting and once as being
    // read.
    return uint(mWaiting.size() + mFinished.size() + (mReading.empty() ? 0 : 1));
}

void ModelFileReader::Work() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mWaiting.empty(); });
        if (mStopping) return;
        mReading = mWaiting.front();
        mWaiting.pop_front();
        const std::string path = mReading;
        lock.unlock();
        Result result;
        result.mPrepared = Scene::PrepareModelFile(path, result.mError);
        lock.lock();
        mReading.clear();
        // Saved again while it was read: the newer save is read next and
        // this result would only be replaced.
        if (std::find(mWaiting.begin(), mWaiting.end(), path) == mWaiting.end()) mFinished[path] = std::move(result);
    }
}

}  // namespace Qx
