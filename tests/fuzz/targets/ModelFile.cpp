// Model files, through the loader registry both by extension and by their
// first four bytes: any bytes load or are refused without harm. The model's
// meshes, materials and other sections go to a core as a real file's would.
#include <algorithm>
#include <cctype>
#include <string>

#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/Root.h"
#include "tests/fuzz/FuzzGraphics.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// "Wait" sleeps as long as the document asks and "Execute" starts threads
// that outlive the input: neither is the model loader's work, and both would
// only slow the fuzzer down.
bool AsksForTimeOrThreads(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text.find("wait") != std::string::npos || text.find("execute") != std::string::npos;
}

void LoadAs(Qx::Core& core, const std::uint8_t* data, std::size_t size, const char* extension) {
    Qx::Scene::IObject* object = core.GetRoot()->CreateObject("Model");
    auto* model = dynamic_cast<Qx::Scene::Model*>(object);
    QX_FUZZ_CHECK(model != nullptr);
    model->LoadFromMemory(data, Qx::uint(size), extension);
    delete object;
}

}  // namespace

QX_FUZZ_TARGET(ModelFile) {
    if (AsksForTimeOrThreads(data, size)) return 0;
    Qx::Fuzz::FuzzGraphics graphics;
    Qx::Core core(nullptr, nullptr, &graphics, nullptr);
    LoadAs(core, data, size, "txt");
    LoadAs(core, data, size, "bin");
    return 0;
}
