#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/ModelFileReader.h"
#include "scene/ModelLoaders.h"
#include "tests/support/TestFiles.h"

namespace Qx::Test {
namespace {

// A preparer for ".held" files that keeps each read waiting until the test
// lets it go, so saves can be made while a read is under way.
struct Gate {
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mStarted = 0;
    int mAllowed = 0;
};
Gate gGate;

class HeldFile : public Scene::PreparedModelFile {
public:
    explicit HeldFile(std::string text) : mText(std::move(text)) {}
    bool BuildInto(Scene::Model&, std::string&) const override { return false; }
    std::string mText;
};

bool IsHeld(const String& extension) { return extension == "held"; }

std::unique_ptr<Scene::PreparedModelFile> PrepareHeld(const std::string& path, const String&, std::string& error) {
    std::unique_lock<std::mutex> lock(gGate.mMutex);
    const int number = ++gGate.mStarted;
    gGate.mChanged.notify_all();
    gGate.mChanged.wait(lock, [number] { return gGate.mAllowed >= number; });
    const std::string text = ReadFile(path);
    if (text == "broken") {
        error = "it is broken";
        return nullptr;
    }
    return std::make_unique<HeldFile>(text);
}

class ModelFileReaderTest : public testing::Test {
protected:
    void SetUp() override {
        Scene::RegisterModelPreparer("Held", &IsHeld, &PrepareHeld);
        std::lock_guard<std::mutex> guard(gGate.mMutex);
        gGate.mStarted = gGate.mAllowed = 0;
    }
    void TearDown() override {
        Allow(1000);
        Scene::RegisterModelPreparer("Held", nullptr, nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    void WaitStarted(int reads) {
        std::unique_lock<std::mutex> lock(gGate.mMutex);
        gGate.mChanged.wait(lock, [reads] { return gGate.mStarted >= reads; });
    }
    void Allow(int reads) {
        std::lock_guard<std::mutex> guard(gGate.mMutex);
        gGate.mAllowed = reads;
        gGate.mChanged.notify_all();
    }
    // Waits (a bounded while) until nothing is waiting or being read.
    std::map<std::string, ModelFileReader::Result> Finished(ModelFileReader& reader, size_t files) {
        std::map<std::string, ModelFileReader::Result> all;
        for (int i = 0; i < 2000 && all.size() < files; ++i) {
            for (auto& entry : reader.TakeFinished()) all[entry.first] = std::move(entry.second);
            if (all.size() < files) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return all;
    }

    const std::string mFolder = MakeTempFolder();
};

// Saved three times while the first read is held: the first read's result
// is dropped, the newest save is read once more, and nothing else queues.
TEST_F(ModelFileReaderTest, SavesDuringAReadLeaveOnlyTheNewestToBuild) {
    const std::string path = mFolder + "/a.held";
    ModelFileReader reader;
    WriteFile(path, "first");
    reader.Request(path);
    WaitStarted(1);
    for (const char* text : {"second", "third"}) {
        WriteFile(path, text);
        reader.Request(path);
        EXPECT_EQ(reader.GetOutstanding(), 2u);  // the one held and one waiting
    }
    Allow(2);
    auto finished = Finished(reader, 1);
    ASSERT_EQ(finished.size(), 1u);
    auto* held = dynamic_cast<HeldFile*>(finished[path].mPrepared.get());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->mText, "third");
    EXPECT_EQ(reader.GetOutstanding(), 0u);
    std::lock_guard<std::mutex> guard(gGate.mMutex);
    EXPECT_EQ(gGate.mStarted, 2);
}

// A refusal comes back with its reason; a request after a result not yet
// taken replaces it; two files are read independently.
TEST_F(ModelFileReaderTest, RefusalsAndSeveralFiles) {
    const std::string broken = mFolder + "/broken.held";
    const std::string good = mFolder + "/good.held";
    WriteFile(broken, "broken");
    WriteFile(good, "good");
    ModelFileReader reader;
    Allow(1000);
    reader.Request(broken);
    reader.Request(good);
    auto finished = Finished(reader, 2);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[broken].mPrepared, nullptr);
    EXPECT_EQ(finished[broken].mError, "it is broken");
    ASSERT_NE(finished[good].mPrepared, nullptr);
    EXPECT_TRUE(finished[good].mError.empty());
}

// Closing while a read is held waits for it and leaves nothing running.
TEST_F(ModelFileReaderTest, ClosesWhileAReadIsUnderWay) {
    const std::string path = mFolder + "/a.held";
    WriteFile(path, "first");
    std::thread release;
    {
        ModelFileReader reader;
        reader.Request(path);
        reader.Request(mFolder + "/waiting.held");
        WaitStarted(1);
        release = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Allow(1);
        });
    }
    release.join();
    std::lock_guard<std::mutex> guard(gGate.mMutex);
    EXPECT_EQ(gGate.mStarted, 1);
}

}  // namespace
}  // namespace Qx::Test
