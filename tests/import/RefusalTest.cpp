#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "tests/import/ImportFixture.h"
#include "tests/support/PeakMemory.h"

namespace Qx {
namespace {

using ImportFixture::ImportBench;
using ImportFixture::TestModel;

std::vector<std::string> InvalidFiles() {
    std::vector<std::string> files;
    std::string folder = TestModel("invalid");
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        bool refused = name != "malformed2.obj";
        if (name != "." && name != ".." && name != "readme.txt" && refused) files.push_back(folder + "/" + name);
    }
    closedir(dir);
    return files;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Under 200 bytes, declaring two billion vertices.
void WriteHugePly() {
    Qx::Test::WriteFile("huge.ply", "ply\nformat ascii 1.0\nelement vertex 2000000000\nproperty float x\n"
                                    "property float y\nproperty float z\nelement face 1\n"
                                    "property list uchar int vertex_indices\nend_header\n0 0 0\n");
}

// Files that must be refused with a reason, leaving the model without limbs
// and the test program's own memory as it was: the package's invalid files
// (one declares 3.5e11 vertices in 309 bytes), a PLY header declaring two
// billion vertices, an empty and a cut binary glTF, and a format the
// importer does not read. The package's malformed2.obj only names a
// material it lacks: its geometry is whole, and it loads with the default
// material.
TEST(HostileModelFiles, AreRefusedWithAReasonAndLeaveTheModelEmpty) {
    ImportBench bench;  // its own folder, for the files written here
    WriteHugePly();
    Qx::Test::WriteFile("empty.glb", "");
    std::string box = ReadBytes(TestModel("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"));
    ASSERT_GT(box.size(), 100u);
    Qx::Test::WriteFile("cut.glb", box.substr(0, box.size() / 3));
    Qx::Test::WriteFile("model.qxz", "not a model");
    std::vector<std::string> files = InvalidFiles();
    EXPECT_GE(files.size(), 10u);
    {
        std::string error;
        EXPECT_TRUE(Import::ImportModelFile(TestModel("invalid/malformed2.obj"), bench.NewModel(), error)) << error;
    }
    for (const char* written : {"huge.ply", "empty.glb", "cut.glb", "model.qxz"}) files.push_back(written);

    Qx::Test::PeakMemory memory;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Scene::Model& model = bench.NewModel();
        std::string error;
        EXPECT_FALSE(Import::ImportModelFile(file, model, error));
        EXPECT_FALSE(error.empty());
        Array<const Scene::Model::Limb*> limbs;
        model.GetLimbs(limbs);
        EXPECT_EQ(limbs.GetCount(), 0u);
    }
    if (memory.IsAvailable()) {
        EXPECT_LT(memory.Growth(), size_t(64) << 20);
    }
}

// AddressSanitizer's allocator stops the process itself on an allocation it
// cannot make, before the importer could report it: in that build the child
// ends without an answer.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kOutOfMemory = "stopped without an answer";
#else
constexpr const char* kOutOfMemory = "512 MB of memory";
#endif

// Each limit gives its own reason: a file that needs more time or memory
// than allowed is stopped and named for it. The importer's helper process is
// killed or leaves at each of them, and the next file still loads.
TEST(HostileModelFiles, AreStoppedAtTheLimitsWithTheirReason) {
    const std::string engine = TestModel("glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb");
    const struct {
        const char* name;
        std::string file;
        Import::ImportLimits limits;
        const char* reason;
    } cases[] = {
        {"a thousandth of a second", engine, {0.001, 512ull << 20}, "took longer than"},
        {"3.5e11 vertices declared", TestModel("invalid/OutOfMemory.off"), {}, kOutOfMemory},
        {"2e9 vertices declared", "huge.ply", {}, kOutOfMemory},
    };
    ImportBench bench;
    WriteHugePly();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Import::ImportModelFile(c.file, bench.NewModel(), error, nullptr, c.limits));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(Import::ImportModelFile(TestModel("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"),
                                            bench.NewModel(), error))
            << error;
    }
}

// The test program's children (the importer's helper is the only one) with
// their state letter from /proc.
std::vector<std::pair<pid_t, char>> ChildProcesses() {
    std::vector<std::pair<pid_t, char>> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // "pid (name) state parent ...": the name may hold anything.
        size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == getpid())
            children.emplace_back(pid_t(std::atol(entry->d_name)), state);
    }
    closedir(proc);
    return children;
}

void KillHelper() {
    for (const auto& child : ChildProcesses()) kill(child.first, SIGKILL);
}

// True once every child has died (waiting to be collected).
bool WaitForHelperDeath() {
    for (int wait = 0; wait < 500; ++wait) {
        bool alive = false;
        for (const auto& child : ChildProcesses()) alive |= child.second != 'Z';
        if (!alive) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The importer dying in the middle of a file (killed here at its first
// progress, as a crash would end it) refuses that file and leaves the
// program running; so does its death between files. Either way the next
// file loads in a new helper.
TEST(ImporterHelper, IsReplacedAfterDyingDuringAFileOrBetweenFiles) {
    ImportBench bench;
    const std::string box = TestModel("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    const std::string engine = TestModel("glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb");
    std::string error;
    ASSERT_TRUE(Import::ImportModelFile(box, bench.NewModel(), error)) << error;
    bool killed = false;
    auto killAtFirstProgress = [&killed](float) {
        if (!killed) KillHelper();
        killed = true;
    };
    EXPECT_FALSE(Import::ImportModelFile(engine, bench.NewModel(), error, nullptr, Import::ImportLimits(),
                                         killAtFirstProgress));
    EXPECT_TRUE(killed);
    EXPECT_NE(error.find("the importer crashed (Killed)"), std::string::npos) << error;
    EXPECT_TRUE(Import::ImportModelFile(engine, bench.NewModel(), error)) << error;

    KillHelper();
    ASSERT_TRUE(WaitForHelperDeath());
    EXPECT_TRUE(Import::ImportModelFile(box, bench.NewModel(), error)) << error;
}

// The helper is the importer's own program, started anew, not a copy of the
// importing one: a copy made while another thread held a lock (the
// allocator's, as the thread here keeps taking it) could wait on it
// forever. In the AddressSanitizer build, whose allocator a copy does not
// make safe, the copies made after each kill here hung.
TEST(ImporterHelper, IsItsOwnProgramAndReplacedWhileAnotherThreadAllocates) {
    ImportBench bench;
    const std::string box = TestModel("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    std::string error;
    ASSERT_TRUE(Import::ImportModelFile(box, bench.NewModel(), error)) << error;
    const auto children = ChildProcesses();
    ASSERT_EQ(children.size(), 1u);
    char program[4096] = {};
    const std::string link = "/proc/" + std::to_string(children[0].first) + "/exe";
    ASSERT_GT(readlink(link.c_str(), program, sizeof program - 1), 0);
    EXPECT_EQ(std::string(program).substr(std::string(program).rfind('/') + 1), "qx_import_helper");

    std::atomic<bool> stop{false};
    std::thread allocating([&stop] {
        while (!stop) {
            std::vector<std::unique_ptr<char[]>> blocks;
            for (size_t size = 16; size < (1u << 20); size *= 2) blocks.emplace_back(new char[size]);
        }
    });
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        KillHelper();
        ASSERT_TRUE(WaitForHelperDeath());
        EXPECT_TRUE(Import::ImportModelFile(box, bench.NewModel(), error)) << error;
    }
    stop = true;
    allocating.join();
}

// Through the engine's registry, a document's "Source" names an imported
// file like one of the engine's own, and a refusal is logged with the file.
TEST(ImportedModelLoader, ServesDocumentSourcesAndLogsRefusals) {
    Import::RegisterImportedModelLoader();
    ImportBench bench;
    Qx::Test::WriteFile("empty.obj", "");
    const std::string box = TestModel("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    bench.Read("Scene\n{\nModel = Box\n{\nSource = " + box + "\n}\nModel = Empty\n{\nSource = empty.obj\n}\n}\n");
    Array<const Scene::Model::Limb*> limbs;
    bench.GetModel("Box")->GetLimbs(limbs);
    EXPECT_EQ(limbs.GetCount(), 1u);
    EXPECT_EQ(bench.GetModel("Box")->GetSource(), String(box.c_str()));
    EXPECT_EQ(bench.GetModel("Empty")->GetSource().GetLength(), 0u);
    bool logged = false;
    for (const std::string& line : bench.log.Lines())
        logged |= line.find("[ERROR] Model 'empty.obj' refused: ") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace Qx
