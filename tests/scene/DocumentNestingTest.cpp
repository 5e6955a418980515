#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Thread.h"
#include "foundation/Time.h"
#include "scene/DocumentDepth.h"
#include "tests/scene/ModelFixture.h"

namespace Qx {
namespace {

using Fixture::SceneBench;
using Entries = std::vector<std::string>;

const std::string kStopped = "[WARNING] Documents are nested more than 16 deep; 'self.txt' is not read";

long Count(const Entries& entries, const std::string& entry) {
    return long(std::count(entries.begin(), entries.end(), entry));
}

// A model file whose scene section names the file again, from each of the
// models given, then counts its reading and declares a limb.
std::string SelfLoadingFile(const Entries& models) {
    std::string file = "Scene\n{\n";
    for (const std::string& model : models) file += "Model = " + model + "\n{\nSource = self.txt\n}\n";
    return file + "}\n" + Fixture::kTriangleMesh + "Read = 1\n" +
           "Model\n{\nLimb = Body\n{\nMesh = Tri\nMaterial = Stone\n}\n}\n";
}

TEST(DocumentNesting, AModelFileThatLoadsItselfStopsAtTheBoundAndSaysSoOnce) {
    const struct {
        const char* name;
        Entries models;
    } cases[] = {
        {"one model", {"Loop"}},
        {"two models, each naming the file", {"Loop", "Echo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneBench bench;
        Qx::Test::WriteFile("self.txt", SelfLoadingFile(c.models));
        bench.Read("Scene\n{\nModel = Loop\n{\nSource = self.txt\n}\n}\n");
        EXPECT_EQ(bench.log.Lines(), Entries{kStopped});
        for (const std::string& name : c.models) {
            Scene::Model* model = bench.GetModel(name.c_str());
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->GetSource(), String("self.txt"));
            EXPECT_EQ(SceneBench::Limbs(*model), Entries{"Body: Tri / Stone"});
        }
        if (c.models.size() == 1) {
            EXPECT_EQ(Count(bench.journal.Entries(), "app section Read 1"), long(DocumentDepth::kMaxDepth));
        }
        EXPECT_EQ(DocumentDepth::GetCurrent(), 0u);
    }
}

TEST(DocumentNesting, EachOutermostDocumentReportsItsOwnStop) {
    SceneBench bench;
    Qx::Test::WriteFile("self.txt", SelfLoadingFile({"Loop"}));
    Qx::Test::WriteFile("plain.txt", "Plain = 1\n");
    // Loading another file in between makes the model read self.txt anew.
    bench.Read("Scene\n{\nModel = Loop\n{\nSource = self.txt\nSource = plain.txt\nSource = self.txt\n}\n}\n");
    EXPECT_EQ(bench.log.Lines(), (Entries{kStopped, kStopped}));
    EXPECT_EQ(Count(bench.journal.Entries(), "app section Read 1"), 2 * long(DocumentDepth::kMaxDepth));
}

// Waits for the script threads to finish, up to ten seconds.
bool WaitForScripts() {
    for (int waited = 0; waited < 10000; ++waited) {
        if (Core::GetRunningScripts() == 0) return true;
        Thread::Sleep(1);
    }
    return false;
}

TEST(ThreadDocumentNesting, AScriptThatStartsItselfStopsAtTheBound) {
    SceneBench bench;
    Qx::Test::WriteFile("self.txt", "Tick = 1\nExecute = self.txt\n");
    bench.Read("Execute = self.txt\n");
    ASSERT_TRUE(WaitForScripts());
    EXPECT_EQ(Count(bench.journal.Entries(), "app section Tick 1"), long(DocumentDepth::kMaxDepth));
    EXPECT_EQ(bench.log.Lines(), Entries{kStopped});
}

// Each run starting two more: the nesting bound alone would allow 2^16
// runs. The chain stops at its count and says so once.
TEST(ThreadDocumentNesting, AScriptThatStartsItselfTwiceStopsAtTheChainsCount) {
    SceneBench bench;
    Qx::Test::WriteFile("twice.txt", "Tick = 1\nExecute = twice.txt\nExecute = twice.txt\n");
    bench.Read("Execute = twice.txt\n");
    ASSERT_TRUE(WaitForScripts());
    EXPECT_EQ(Count(bench.journal.Entries(), "app section Tick 1"), long(Core::kMaxChainedScripts));
    EXPECT_EQ(Count(bench.log.Lines(), "[WARNING] More than 64 scripts started from one document; "
                                       "'twice.txt' is not run"),
              1);
}

}  // namespace
}  // namespace Qx
