#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "scene/ModelLoaders.h"

namespace Qx {

// Reads saved model files on a thread of its own (an imported format's import
// can take longer than many frames), so the frames go on drawing the model as
// it was until the rendering thread takes the result. Each file is read once
// however often it is saved meanwhile: a save while the file is being read
// makes that read's result stale, and the file is read again.
class ModelFileReader {
public:
    struct Result {
        std::unique_ptr<Scene::PreparedModelFile> mPrepared;  // null when refused
        std::string mError;
    };

    ModelFileReader();
    // Waits for the file being read, if any; those waiting are dropped.
    ~ModelFileReader();
    ModelFileReader(const ModelFileReader&) = delete;
    ModelFileReader& operator=(const ModelFileReader&) = delete;

    // Asks for the file to be read (again); a result not yet taken is stale.
    void Request(const std::string& path);
    // The files read since the last call, by path, with their results.
    std::map<std::string, Result> TakeFinished();
    // Files asked for whose results have not been taken yet.
    uint GetOutstanding() const;

private:
    void Work();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::string> mWaiting;
    std::string mReading;
    std::map<std::string, Result> mFinished;
    bool mStopping = false;
    std::thread mWorker;
};

}  // namespace Qx
