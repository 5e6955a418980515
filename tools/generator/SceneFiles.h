#pragma once

#include <string>
#include <vector>

namespace Qx {

// Every generated file of the demonstration, written below a resource
// folder: the textures under "Textures/" and the model files under
// "Models/". Running it twice, or on another machine, writes the same bytes.
class SceneFiles {
public:
    struct Written {
        std::string mPath;     // relative to the resource folder, with '/'
        unsigned mTriangles;   // for a model file; 0 for a picture
    };

    // Writes them all below `folder`, creating the two subfolders. Stops at
    // the first file that cannot be written and returns false; GetFailure
    // then names it.
    bool Write(const std::string& folder);

    const std::vector<Written>& GetWritten() const { return mWritten; }
    const std::string& GetFailure() const { return mFailure; }

private:
    bool WritePictures(const std::string& folder);
    bool WriteModels(const std::string& folder);

    std::vector<Written> mWritten;
    std::string mFailure;
};

}  // namespace Qx
