// Writes the demonstration's generated resources: the textures under
// Textures/ and the model files under Models/ of the resource folder.
// Every file is computed from fixed numbers alone, so a run reproduces the
// committed files byte for byte.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/generator/SceneFiles.h"

int main(int argc, char** argv) {
    std::string folder = "Resources";
    CLI::App app("Writes the demonstration's generated textures and model files.", "qx_scene_generator");
    app.add_option("folder", folder, "the resource folder to write into (default: Resources)")
        ->type_name("DIR");
    CLI11_PARSE(app, argc, argv);
    Qx::SceneFiles files;
    bool written = files.Write(folder);
    unsigned triangles = 0;
    for (const Qx::SceneFiles::Written& file : files.GetWritten()) {
        std::string path = folder + "/" + file.mPath;
        std::error_code ignored;
        auto bytes = std::filesystem::file_size(path, ignored);
        if (file.mTriangles) {
            std::printf("%-28s %8ju bytes %6u triangles\n", path.c_str(), std::uintmax_t(bytes), file.mTriangles);
        } else {
            std::printf("%-28s %8ju bytes\n", path.c_str(), std::uintmax_t(bytes));
        }
        triangles += file.mTriangles;
    }
    std::printf("%u triangles in all\n", triangles);
    if (!written) {
        std::fprintf(stderr, "Cannot write %s\n", files.GetFailure().c_str());
        return 1;
    }
    return 0;
}
