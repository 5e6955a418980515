// Shader sources through include resolution, defines and the per-light
// expansion. The first byte picks the light count (low four bits) and
// whether a define is given (high bit); the rest is split at each byte 0x01
// into the top file and the files "1", "2", ... it may include, held in
// memory. Each light adds a copy of the block, so an expansion is never
// shorter than the one for no light. A small input must stay cheap: under
// 1 KB, over half a second or 64 MB of text is a finding.
#include <chrono>
#include <string>
#include <vector>

#include "gl/GLShader.h"
#include "gl/GLShaderSource.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/render/GLShaderTestSources.h"

QX_FUZZ_TARGET(ShaderLights) {
    using Qx::OpenGL::GLShader;
    using Qx::OpenGL::GLShaderSource;
    if (size == 0) return 0;
    const auto started = std::chrono::steady_clock::now();
    const Qx::uint lights = (data[0] & 0x0f) % 9;
    std::vector<GLShaderSource::Define> defines;
    if (data[0] & 0x80) defines.push_back({"QX_FUZZ", "1"});

    std::vector<std::string> pieces(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0x01)
            pieces.emplace_back();
        else
            pieces.back().push_back(char(data[i]));
    }
    Qx::Test::MemoryShaderFiles files;
    for (size_t i = 1; i < pieces.size(); ++i) files.mFiles[std::to_string(i)] = pieces[i];

    std::string assembled;
    std::vector<std::string> names;
    if (!GLShaderSource::Assemble("top", "", pieces[0], defines, files, assembled, names)) return 0;
    QX_FUZZ_CHECK(assembled.size() <= GLShaderSource::kMaxTotalBytes);
    QX_FUZZ_CHECK(!names.empty() && names.size() <= GLShaderSource::kMaxFiles);
    // Nothing to include and nothing to define leaves the source as it was.
    if (defines.empty() && assembled.find("#line") == std::string::npos)
        QX_FUZZ_CHECK(assembled == pieces[0]);
    // Every source number the driver could report maps to a name.
    for (size_t n = 0; n < names.size(); ++n)
        QX_FUZZ_CHECK(GLShaderSource::NameSources(std::to_string(n) + ":1(1): x", names) == names[n] + ":1(1): x");

    Qx::String code;
    if (!code.Assign(assembled.data(), Qx::uint(assembled.size()))) return 0;
    Qx::String none;
    Qx::String expanded;
    bool balanced = GLShader::ExpandLights(code, 0, none);
    QX_FUZZ_CHECK(GLShader::ExpandLights(code, lights, expanded) == balanced);
    if (balanced) {
        QX_FUZZ_CHECK(expanded.GetLength() >= none.GetLength());
        // Each light adds at most one copy of the source.
        QX_FUZZ_CHECK(expanded.GetLength() <= size_t(lights + 1) * code.GetLength());
    }
#ifdef QX_LIBFUZZER
    // Only when fuzzing: the replay in the test runs is no place for a clock.
    if (size < 1024) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        QX_FUZZ_CHECK(seconds < 0.5);
        QX_FUZZ_CHECK(expanded.GetLength() < (64u << 20));
    }
#else
    (void)started;
#endif
    return 0;
}
