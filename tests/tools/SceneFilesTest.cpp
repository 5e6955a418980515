#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "assets/Image.h"
#include "tests/support/TestFiles.h"
#include "tools/generator/SceneFiles.h"

namespace Qx::Test {
namespace {

const std::string kResources = QX_RESOURCES_DIR;

// The generator run once into a fresh folder, shared by the cases.
class SceneFilesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        sFolder = new std::string(Qx::Test::MakeTempFolder());
        sFiles = new SceneFiles();
        sWritten = sFiles->Write(*sFolder);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(*sFolder, ignored);
        delete sFiles;
        delete sFolder;
    }

    static std::string* sFolder;
    static SceneFiles* sFiles;
    static bool sWritten;
};

std::string* SceneFilesTest::sFolder = nullptr;
SceneFiles* SceneFilesTest::sFiles = nullptr;
bool SceneFilesTest::sWritten = false;

// Where two byte strings first differ, for a readable failure.
size_t FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

TEST_F(SceneFilesTest, ReproducesEveryCommittedFileByteForByte) {
    ASSERT_TRUE(sWritten) << sFiles->GetFailure();
    ASSERT_EQ(sFiles->GetWritten().size(), 16u);
    for (const SceneFiles::Written& file : sFiles->GetWritten()) {
        SCOPED_TRACE(file.mPath);
        std::string generated = Qx::Test::ReadFile(*sFolder + "/" + file.mPath);
        std::string committed = Qx::Test::ReadFile(kResources + "/" + file.mPath);
        EXPECT_EQ(generated.size(), committed.size());
        EXPECT_EQ(FirstDifference(generated, committed), generated.size())
            << "regenerate with qx_scene_generator Resources, or undo the hand edit";
    }
}

TEST_F(SceneFilesTest, EveryCommittedModelFileComesFromTheGenerator) {
    std::set<std::string> written;
    for (const SceneFiles::Written& file : sFiles->GetWritten()) written.insert(file.mPath);
    for (const auto& entry : std::filesystem::directory_iterator(kResources + "/Models")) {
        std::string path = "Models/" + entry.path().filename().string();
        EXPECT_EQ(written.count(path), 1u) << path << " is not generated any more";
    }
}

TEST_F(SceneFilesTest, ModelsReportTheirTrianglesAndPicturesNone) {
    unsigned models = 0;
    for (const SceneFiles::Written& file : sFiles->GetWritten()) {
        bool isModel = file.mPath.rfind("Models/", 0) == 0;
        models += isModel;
        EXPECT_EQ(file.mTriangles > 0, isModel) << file.mPath;
    }
    EXPECT_EQ(models, 7u);
}

TEST_F(SceneFilesTest, PicturesDecodeAtTheirSizes) {
    // Grey pictures (the glow and glare) load as one intensity channel; the
    // UI skin keeps its alpha and has power-of-two sides, as the skin's
    // texture coordinates need.
    struct Case {
        const char* path;
        uint width, height;
        Image::Format format;
    };
    const Image::Format rgb = Image::Format::RGB, grey = Image::Format::Alpha, rgba = Image::Format::RGBA;
    const Case cases[] = {{"Textures/checker.png", 64, 64, rgb},   {"Textures/tiles.png", 128, 128, rgb},
                          {"Textures/floor.png", 256, 256, rgb},   {"Textures/bricks.png", 256, 256, rgb},
                          {"Textures/stone.png", 256, 256, rgb},   {"Textures/stone_normal.png", 256, 256, rgb},
                          {"Textures/glow.png", 128, 128, grey},   {"Textures/glare.png", 128, 128, grey},
                          {"Textures/skin.png", 256, 128, rgba}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Image image;
        ASSERT_TRUE(image.Load(String("%s/%s", sFolder->c_str(), c.path)));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetFormat(), uint(c.format));
    }
}

// Every texel of the normal map holds a unit vector leaning out of the
// surface (blue above one half), within the rounding of bytes.
TEST_F(SceneFilesTest, NormalMapHoldsUnitNormals) {
    Image image;
    ASSERT_TRUE(image.Load(String("%s/Textures/stone_normal.png", sFolder->c_str())));
    ASSERT_EQ(image.GetSize(), 256u * 256u * 3u);
    const byte* texel = image.GetPixels();
    double flattest = 1.0;
    for (uint i = 0; i < 256u * 256u; ++i, texel += 3) {
        double x = texel[0] / 127.5 - 1.0, y = texel[1] / 127.5 - 1.0, z = texel[2] / 127.5 - 1.0;
        ASSERT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0, 0.015) << "texel " << i;
        ASSERT_GT(z, 0.0) << "texel " << i;
        flattest = std::min(flattest, z);
    }
    // The relief is visible: some texels lean well away from flat.
    EXPECT_LT(flattest, 0.9);
}

TEST(SceneFilesFailure, UnwritableFolderNamesTheFirstFile) {
    std::string folder = Qx::Test::MakeTempFolder();
    // A file where the Textures folder should be.
    Qx::Test::WriteFile(folder + "/Textures", "not a folder");
    SceneFiles files;
    EXPECT_FALSE(files.Write(folder));
    EXPECT_EQ(files.GetFailure(), folder + "/Textures/checker.png");
    EXPECT_TRUE(files.GetWritten().empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Qx::Test
