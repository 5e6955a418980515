/*
 * Runs a TestApp on a throwaway copy of the engine's resources, so that a test can change files
 * and compare the frames drawn before and after. The constructor fills the folder, Start makes it
 * the current directory and loads the document, and Save or Overwrite then change files between
 * frames. Frame, SceneRows and FramesUntilModelsRead share one path through StartFrame,
 * RenderFrame and FinishFrame, with the pixels read just before the finish. The destructor takes
 * things down in the opposite order, with the program going before its folder. Apart from the
 * static text builders and the file methods, nothing here works until Start has returned true.
 */
#include "tests/reload/ReloadBench.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"
#include "gl/GLShader.h"
#include "import/AssimpModelLoader.h"
#include "platform/IWindow.h"
#include "scene/Core.h"
#include "tests/support/TestFiles.h"
#include "tools/capture/BackBuffer.h"
#include "tools/capture/DeviceObjectCounter.h"

namespace Qx::Test {

namespace fs = std::filesystem;

namespace {

// A plane of floor tiles, a block from the model file on it and a lamp
// above; the high-quality mode draws it with the deferred shaders, with the
// original frame settings: each frame's occlusion is its own, so an
// unchanged scene gives the same picture every frame (the means the fast
// settings keep over frames change it until they are full).
const char* const kDocumentStart = R"(Window
{
    Title = Qx Live Reload Test
    Position = 0 0
    Size = 320 240
}

Frame Settings = Original

Graphics
{
    Background Color = 0.2 0.2 0.2 1
    Texture = Textures/floor.png
    Material = Floor
    {
        Diffuse = 1 1 1 1
        Specular = 0 0 0 0
        Technique = Opaque
        {
            Texture 0 = Textures/floor.png
        }
        Technique = Deferred
        {
            Shader = Deferred/geometry
            Texture 0 = Textures/floor.png
        }
    }
    Material = White
    {
        Diffuse = 1 1 1 1
        Specular = 0 0 0 0
        Technique = Opaque
        Technique = Deferred
        {
            Shader = Deferred/geometryPlain
        }
    }
    Font = Label
    {
        Source = DejaVuSans
        Size = 15
    }
}

UI
{
    Default Skin = Default
    Default Font = Label
    Skin = Default
    {
        Texture = Textures/skin.png
        Face = Panel
        {
            Position = 200 36
            Size = 32 32
            Border = 8
        }
    }
}

Mesh = Plane
{
    Vertices
    {
        -4 -4 0  0 0 1  0 0
         4 -4 0  0 0 1  2 0
         4  4 0  0 0 1  2 2
        -4  4 0  0 0 1  0 2
    }
    Indices = Triangles
    {
        0 1 2
        0 2 3
    }
}

Scene
{
    Camera = Default Camera
    {
        Position = 0 -7 6
        Rotation = 0 7 -6
        Range = 0.5 50
    }
    Directional Light = Sun
    {
        Rotation = 0.2 0.3 -1
        Ambient = 0.3 0.3 0.3 1
        Diffuse = 0.3 0.3 0.3 1
        Specular = 0 0 0 1
    }
    Model = Floor
    {
        Limb = Surface
        {
            Mesh = Plane
            Material = Floor
        }
    }
    Model = Block
    {
        Source = Models/block.txt
    }
    Model = Crate
    {
        Source = Models/crate.obj
    }
    Point Light = Lamp
    {
        Diffuse = 1 0.8 0.6 1
        Range = 4
        Position = )";

}  // namespace

// The fixed text stops right after the lamp's "Position = ", so `lamp` completes that line and the
// tail closes the lamp and the scene. Anything added to the document must go before the lamp, or
// into this tail.
std::string ReloadBench::Document(const char* lamp) {
    return std::string(kDocumentStart) + lamp + "\n    }\n}\n";
}

// Writes 20 vertices, four for each of five faces, because a corner shared by faces needs a
// different normal in each. There is no bottom face, as the block stands on the floor. Only the z
// values of the upper corners depend on `height`.
std::string ReloadBench::Block(float height) {
    std::ostringstream text;
    const float h = height;
    text << "Mesh = Block\n{\n    Vertices\n    {\n";
    // The four sides and the top, each face with its own normal.
    const float faces[5][4][6] = {
        {{1, -1, 0, 1, 0, 0}, {1, 1, 0, 1, 0, 0}, {1, 1, h, 1, 0, 0}, {1, -1, h, 1, 0, 0}},
        {{-1, 1, 0, -1, 0, 0}, {-1, -1, 0, -1, 0, 0}, {-1, -1, h, -1, 0, 0}, {-1, 1, h, -1, 0, 0}},
        {{1, 1, 0, 0, 1, 0}, {-1, 1, 0, 0, 1, 0}, {-1, 1, h, 0, 1, 0}, {1, 1, h, 0, 1, 0}},
        {{-1, -1, 0, 0, -1, 0}, {1, -1, 0, 0, -1, 0}, {1, -1, h, 0, -1, 0}, {-1, -1, h, 0, -1, 0}},
        {{-1, -1, h, 0, 0, 1}, {1, -1, h, 0, 0, 1}, {1, 1, h, 0, 0, 1}, {-1, 1, h, 0, 0, 1}},
    };
    // The index loop below relies on this order: face f owns vertices 4f to 4f + 3, going round
    // its edge.
    for (const auto& face : faces)
        for (const auto& v : face)
            text << "        " << v[0] << ' ' << v[1] << ' ' << v[2] << "  " << v[3] << ' ' << v[4]
                 << ' ' << v[5] << "  0 0\n";
    text << "    }\n    Indices = Triangles\n    {\n";
    // Each face is split along its first diagonal. Face 2, for example, gives the triangles 8 9 10
    // and 8 10 11.
    for (int f = 0; f < 5; ++f)
        text << "        " << 4 * f << ' ' << 4 * f + 1 << ' ' << 4 * f + 2 << "\n        " << 4 * f
             << ' ' << 4 * f + 2 << ' ' << 4 * f + 3 << '\n';
    text << "    }\n}\n\nModel\n{\n    Limb = Body\n    {\n        Mesh = Block\n"
            "        Material = White\n    }\n}\n";
    return text.str();
}

std::string ReloadBench::Crate(float height) {
    std::ostringstream text;
    text << "# a crate\n";
    // The bits of the corner number choose x, y and z in turn. Corner 5 has bits 1 and 4 set, so
    // it lies at 3.5 1.5 and the full height, and the faces below call it vertex 6.
    for (int corner = 0; corner < 8; ++corner)
        text << "v " << ((corner & 1) ? 3.5f : 1.5f) << ' ' << ((corner & 2) ? 3.5f : 1.5f) << ' '
             << ((corner & 4) ? height : 0.0f) << '\n';
    // Counter-clockwise seen from outside; OBJ counts from 1.
    text << "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
    return text.str();
}

// Remembers the current directory here, before Start changes it, so that the destructor can go
// back. The bench is not yet running afterwards: mApp stays null until Start.
ReloadBench::ReloadBench() : mFolder(MakeTempFolder()), mPrevious(fs::current_path().string()) {
    const fs::path resources(QX_RESOURCES_DIR);
    fs::copy(resources / "Shaders", fs::path(mFolder) / "Shaders", fs::copy_options::recursive);
    fs::create_directories(fs::path(mFolder) / "Textures");
    fs::create_directories(fs::path(mFolder) / "Fonts");
    fs::create_directories(fs::path(mFolder) / "Models");
    // copy_file does not create missing directories, so the ones above have to exist by now.
    for (const char* file : {"Textures/floor.png", "Textures/checker.png", "Textures/skin.png",
                             "Fonts/DejaVuSans.ttf"})
        fs::copy_file(resources / file, fs::path(mFolder) / file);
    WriteFile(PathOf("Scene.txt"), Document("0 0 2.5"));
    WriteFile(PathOf("Models/block.txt"), Block(1.0f));
    WriteFile(PathOf("Models/crate.obj"), Crate(1.0f));
}

// The program goes first, while its folder still exists and is current; the directory is then
// changed back so that the folder being removed is no longer in use. Deleting a null mApp is
// harmless when Start was never called. Passing an error code keeps a failed removal from throwing
// out of the destructor.
ReloadBench::~ReloadBench() {
    delete mApp;
    fs::current_path(mPrevious);
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
}

bool ReloadBench::Start(std::string& error) {
    // The document is opened by its bare name and names its textures and models by relative paths,
    // so this has to come before the load.
    fs::current_path(mFolder);
    // The crate is imported; the importer's helper starts as a copy of this
    // process, once.
    static const bool importer = [] {
        Import::RegisterImportedModelLoader();
        return true;
    }();
    (void)importer;
    // A program before this one in the process knew another device.
    OpenGL::ResetBindings();
    OpenGL::ResetDeviceInfo();
    OpenGL::GLShader::ForgetCurrentProgram();
    mApp = new TestApp;
    String name;
    name = "Scene.txt";
    // On this and the next failure mApp stays set, and the destructor deletes it.
    if (!mApp->Load(name)) {
        error = "the document did not load";
        return false;
    }
    IWindow* window = mApp->GetCore()->GetWindow();
    if (!window || window->GetStyle() == IWindow::Undefined) {
        error = "no window (is there a display?)";
        return false;
    }
    // Dithering lets the device vary a stored colour with the pixel's position, which would blur
    // comparisons between pictures.
    OpenGL::GL().Disable(GL_DITHER);
    // Every device object the frames make is counted from here on.
    DeviceObjectCounter::Install();
    return true;
}

// The temporary file lies beside its target, for example Models/block.txt.saving, so the rename
// stays within one directory. The target's name passes from the old text to the complete new one
// in one step.
void ReloadBench::Save(const std::string& path, const std::string& text) {
    const std::string temporary = PathOf(path) + ".saving";
    WriteFile(temporary, text);
    std::rename(temporary.c_str(), PathOf(path).c_str());
}

void ReloadBench::Overwrite(const std::string& path, const std::string& text) {
    WriteFile(PathOf(path), text);
}

std::string ReloadBench::Read(const std::string& path) const { return ReadFile(PathOf(path)); }

// Returns an empty picture when the frame could not start or the pixels could not be read, so
// callers should check for that before comparing. A frame that could not start also leaves
// mChanged at its earlier value.
std::vector<unsigned char> ReloadBench::Frame() {
    std::vector<unsigned char> picture;
    if (!mApp->StartFrame()) return picture;
    mChanged = Reload().GetChangedFiles();
    mApp->RenderFrame();
    BackBuffer buffer;
    if (buffer.Read(Vector2i(kWidth, kHeight))) picture = buffer.GetPixels();
    mApp->FinishFrame();
    return picture;
}

// Draws before it checks, so a save made just before the call gets at least one frame to be
// noticed. With a limit of 0 it returns false without looking.
bool ReloadBench::FramesUntilModelsRead(int limit) {
    for (int i = 0; i < limit; ++i) {
        Frame();
        if (Reload().GetModelsInFlight() == 0) return true;
    }
    return false;
}

// Draws a frame of its own without going through Frame, so Changed() keeps its earlier value. The
// path is used as given, not placed under the resources by PathOf. FinishFrame is called even when
// the read failed, to keep the frame's calls paired.
bool ReloadBench::SavePicture(const std::string& path) {
    if (!mApp->StartFrame()) return false;
    mApp->RenderFrame();
    BackBuffer buffer;
    bool read = buffer.Read(Vector2i(kWidth, kHeight));
    mApp->FinishFrame();
    String name;
    name = path.c_str();
    return read && buffer.Save(name);
}

std::vector<unsigned char> ReloadBench::SceneRows() {
    std::vector<unsigned char> picture = Frame();
    const size_t rowBytes = size_t(kWidth) * 3;
    // Rows run from the bottom up, so the rows above the panel are the last ones. A row takes 320
    // * 3 = 960 bytes; skipping 180 rows starts the copy at byte 172800 and leaves 57600.
    const size_t first = size_t(kHeight - kSceneRows) * rowBytes;
    // An empty picture from a failed frame is passed on as it is, as the iterators below would run
    // past its end.
    if (picture.size() < first) return picture;
    return std::vector<unsigned char>(picture.begin() + long(first), picture.end());
}

}  // namespace Qx::Test
