// Whole documents through the core, as the program reads its resource
// document: meshes, materials, the UI, scripts and the scene, on recording
// graphics. Then frames run (update, cull and draw of the scene and the UI)
// and the document is written back. Any bytes are read without harm.
//
// Scripts run too: the input is also written to kScriptFile in the working
// folder, so a document naming that file as a script and executing it reads
// itself again on a script thread (the nesting depth bounds the chain).
// "Wait" sleeps as long as a document asks, which is its purpose, so the
// word is spoilt before reading.
#include <cctype>
#include <cstdio>
#include <string>

#include "foundation/Frustum.h"
#include "foundation/Quaternion.h"
#include "foundation/TreeNode.h"
#include "scene/Core.h"
#include "scene/Root.h"
#include "tests/fuzz/FuzzGraphics.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/UIGraphics.h"
#include "ui/Engine.h"

namespace {

constexpr const char* kScriptFile = "fuzz-script.txt";

std::string WithoutWaits(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at + 4 <= text.size(); ++at) {
        if (std::tolower(static_cast<unsigned char>(text[at])) == 'w' &&
            std::tolower(static_cast<unsigned char>(text[at + 1])) == 'a' &&
            std::tolower(static_cast<unsigned char>(text[at + 2])) == 'i' &&
            std::tolower(static_cast<unsigned char>(text[at + 3])) == 't')
            text[at + 3] = '_';
    }
    return text;
}

bool WriteScript(const std::string& text) {
    std::FILE* file = std::fopen(kScriptFile, "wb");
    if (!file) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

void RunFrames(Qx::Core& core, Qx::Fuzz::FuzzGraphics& graphics, Qx::UI::Engine& ui) {
    ui.OnResize(Qx::Vector2i(320, 240));
    Qx::Frustum everything;
    for (int frame = 0; frame < 2; ++frame) {
        core.GetRoot()->Update(Qx::Vector3f(), 1.0f, Qx::Quaternion(), false);
        core.GetRoot()->Cull(everything);
        core.GetRoot()->Draw(&graphics, &graphics.mTechnique, false);
        ui.Update();
        ui.Draw();
    }
}

}  // namespace

QX_FUZZ_TARGET(SceneDocument) {
    const std::string text = WithoutWaits(data, size);
    QX_FUZZ_CHECK(WriteScript(text));
    Qx::TreeNode document;
    if (!document.Load(text.data(), Qx::uint(text.size()))) return 0;
    Qx::Fuzz::FuzzGraphics graphics;
    Qx::Test::UIGraphics uiGraphics;
    Qx::UI::Engine ui(&uiGraphics);
    {
        // The core waits for its scripts' threads before it goes.
        Qx::Core core(nullptr, nullptr, &graphics, &ui);
        core.SerializeFrom(document);
        RunFrames(core, graphics, ui);
        Qx::TreeNode written;
        QX_FUZZ_CHECK(core.SerializeTo(written));
    }
    return 0;
}
