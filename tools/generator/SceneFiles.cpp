/*
 * Generates a scene's pictures and models and writes them below a folder. Write clears the earlier
 * results, makes the two subfolders, then runs the pictures and, if they all succeed, the models.
 * Both steps walk a table that pairs a path with the function making its content. They add each
 * finished file to mWritten and stop at the first failure, leaving its path in mFailure.
 */
#include "tools/generator/SceneFiles.h"

#include <filesystem>
#include <fstream>

#include "tools/generator/SceneModels.h"
#include "tools/generator/SkinPicture.h"
#include "tools/generator/TexturePatterns.h"

namespace Qx {

bool SceneFiles::Write(const std::string& folder) {
    mWritten.clear();
    mFailure.clear();
    // Errors are dropped here because a folder that could not be made shows up as a failed file
    // write, which names the path.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(folder) / "Textures", ignored);
    std::filesystem::create_directories(std::filesystem::path(folder) / "Models", ignored);
    // The models are not tried once a picture has failed. Files written before a failure stay on
    // disk and in mWritten.
    return WritePictures(folder) && WriteModels(folder);
}

bool SceneFiles::WritePictures(const std::string& folder) {
    using Make = Picture (*)();
    struct Entry {
        const char* mPath;
        Make mMake;
        Picture::Filter mFilter;
    };
    // The first two keep the settings they were first committed with; the
    // noisy pictures compress much better with a row filter.
    const Entry entries[] = {
        {"Textures/checker.png", &MakeChecker, Picture::Filter::None},
        {"Textures/tiles.png", &MakeBrickTiles, Picture::Filter::None},
        {"Textures/floor.png", &MakeFloorTiles, Picture::Filter::Paeth},
        {"Textures/bricks.png", &MakeBricks, Picture::Filter::Paeth},
        {"Textures/stone.png", &MakeStone, Picture::Filter::Paeth},
        {"Textures/stone_normal.png", &MakeStoneNormals, Picture::Filter::Paeth},
        {"Textures/glow.png", &MakeGlow, Picture::Filter::Paeth},
        {"Textures/glare.png", &MakeGlare, Picture::Filter::Paeth},
        {"Textures/skin.png", &MakeSkin, Picture::Filter::Paeth},
    };
    for (const Entry& entry : entries) {
        // The picture is a temporary, so its memory is released before the next one is made.
        if (!entry.mMake().WritePng(folder + "/" + entry.mPath, entry.mFilter)) {
            mFailure = folder + "/" + entry.mPath;
            return false;
        }
        // Keeps the path relative to the folder, while mFailure holds the full one. Pictures have
        // no triangles, hence the 0.
        mWritten.push_back({entry.mPath, 0});
    }
    return true;
}

bool SceneFiles::WriteModels(const std::string& folder) {
    using Make = ModelDocument (*)();
    struct Entry {
        const char* mPath;
        Make mMake;
    };
    const Entry entries[] = {
        {"Models/room.txt", &MakeRoom},       {"Models/column.txt", &MakeColumn}, {"Models/steps.txt", &MakeSteps},
        {"Models/arch.txt", &MakeArch},       {"Models/sphere.txt", &MakeSphere}, {"Models/torus.txt", &MakeTorus},
        {"Models/gears.txt", &MakeGearStack},
    };
    for (const Entry& entry : entries) {
        ModelDocument document = entry.mMake();
        std::string path = folder + "/" + entry.mPath;
        // Binary mode keeps line ends as "\n" on Windows too, so the bytes are alike on each
        // platform.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << document.Write();
        // Closed before the test because buffered text may reach the disk only now. The one test
        // then covers a failed open, write or flush.
        file.close();
        if (!file) {
            mFailure = path;
            return false;
        }
        mWritten.push_back({entry.mPath, document.GetTriangleCount()});
    }
    return true;
}

}  // namespace Qx
