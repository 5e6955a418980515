#include "tools/generator/SkinLayout.h"

namespace Qx {

// Every face keeps at least 4 transparent pixels from its neighbours, so
// that filtering at a face's edge never reaches into another face.
const std::vector<SkinFace>& GetSkinFaces() {
    static const std::vector<SkinFace> faces = {
        {"Button: Enabled", 0, 0, 32, 32, 8},
        {"Button: Highlighted", 36, 0, 32, 32, 8},
        {"Button: Pressed", 72, 0, 32, 32, 8},
        {"Button: Disabled", 108, 0, 32, 32, 8},
        {"Window: Background", 144, 0, 32, 32, 8},
        {"Window: Titlebar", 180, 0, 32, 32, 8},
        {"Tooltip", 216, 0, 32, 32, 6},
        {"Checkbox: Unchecked", 0, 36, 24, 24, 0},
        {"Checkbox: Highlighted", 28, 36, 24, 24, 0},
        {"Checkbox: Checked", 56, 36, 24, 24, 0},
        {"Checkbox: Disabled", 84, 36, 24, 24, 0},
        {"Slider: Knob", 112, 36, 24, 24, 0},
        {"Down Arrow", 144, 40, 16, 16, 0},
        // Drawn 2 pixels larger than each entry it lies under: the face is
        // the middle of a 24 x 24 square whose outer ring shows outside.
        {"Generic Highlight", 170, 38, 20, 20, -2},
        {"Panel", 200, 36, 32, 32, 8},
        {"Slider: Empty", 0, 72, 64, 16, 0},
        {"Slider: Full", 68, 72, 64, 16, 0},
        {"List", 136, 72, 32, 24, 6},
        {"Input", 172, 72, 32, 24, 6},
    };
    return faces;
}

}  // namespace Qx
