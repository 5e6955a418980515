#pragma once

#include <string>
#include <vector>

#include "app/TestApp.h"
#include "foundation/Vector2i.h"

namespace Qx::Test {

// A running program on a temporary copy of the engine's resources, driven
// one frame at a time: its shaders, fonts and textures are the engine's own,
// its document and model file are written by the bench. The files are
// saved the way an editor saves them (a temporary file renamed over the
// old one) unless a test asks otherwise.
class ReloadBench {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    // The panel covers the window from this many rows below its top edge;
    // the rows above are the scene alone.
    static constexpr int kSceneRows = 60;

    ReloadBench();
    ~ReloadBench();

    // False, with the reason, when the program could not start (no display).
    bool Start(std::string& error);

    // The document with the lamp at `lamp` ("x y z").
    static std::string Document(const char* lamp);
    // The model file: a block of the given height.
    static std::string Block(float height);
    // The imported model file (Wavefront OBJ): a crate behind the block, of
    // the given height.
    static std::string Crate(float height);

    // Replaces a file under the resources by the editor's save.
    void Save(const std::string& path, const std::string& text);
    // Writes the file in place, as a program that rewrites it does.
    void Overwrite(const std::string& path, const std::string& text);
    std::string Read(const std::string& path) const;
    // The whole path of a file under the resources.
    std::string PathOf(const std::string& path) const { return mFolder + "/" + path; }

    // One frame; returns its picture (RGB, bottom row first).
    std::vector<unsigned char> Frame();
    // One frame, whose picture goes to a PNG file.
    bool SavePicture(const std::string& path);
    // The rows above the panel only.
    std::vector<unsigned char> SceneRows();
    // Frames until no saved model file is being read off the frame (the last
    // of them has built it); false when `limit` frames were not enough.
    bool FramesUntilModelsRead(int limit);
    // How many files the last frame's reload saw changed.
    uint Changed() const { return mChanged; }

    TestApp& App() { return *mApp; }
    LiveReload& Reload() { return mApp->GetLiveReload(); }

private:
    std::string mFolder;
    std::string mPrevious;
    TestApp* mApp = nullptr;
    uint mChanged = 0;
};

}  // namespace Qx::Test
