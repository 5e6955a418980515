// Shader sources through the per-light expansion: the first byte picks the
// light count, the rest is the source. Each light adds a copy of the block,
// so an expansion is never shorter than the one for no light.
#include "gl/GLShader.h"
#include "tests/fuzz/FuzzTarget.h"

QX_FUZZ_TARGET(ShaderLights) {
    if (size == 0) return 0;
    const Qx::uint lights = data[0] % 9;
    Qx::String code;
    if (!code.Assign(reinterpret_cast<const char*>(data + 1), Qx::uint(size - 1))) return 0;
    Qx::String none;
    Qx::String expanded;
    bool balanced = Qx::OpenGL::GLShader::ExpandLights(code, 0, none);
    QX_FUZZ_CHECK(Qx::OpenGL::GLShader::ExpandLights(code, lights, expanded) == balanced);
    if (balanced) QX_FUZZ_CHECK(expanded.GetLength() >= none.GetLength());
    return 0;
}
