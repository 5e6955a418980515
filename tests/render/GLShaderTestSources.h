#pragma once

#include <map>
#include <string>

#include "gl/GLShader.h"
#include "gl/GLShaderSource.h"

// Shared by the shader tests, the light expansion benchmark and the shader
// fuzz target.
namespace Qx::Test {

// Included files held in memory, by path.
class MemoryShaderFiles : public OpenGL::IShaderFiles {
public:
    bool Read(const std::string& path, size_t limit, std::string& text) override {
        auto found = mFiles.find(path);
        if (found == mFiles.end() || found->second.size() > limit) return false;
        text = found->second;
        return true;
    }
    std::map<std::string, std::string> mFiles;
};

// The per-light expansion as it first was, rebuilding the whole source after
// each block: the reference the engine's one-pass expansion must match byte
// for byte, and the baseline its benchmark is measured against. False when a
// marker is not followed by a balanced block.
inline bool ExpandByRebuilding(const std::string& code, unsigned lights, std::string& text) {
    std::string source = code;
    size_t start = 0;
    for (;;) {
        size_t marker = source.find(OpenGL::GLShader::kLightMarker, start);
        if (marker == std::string::npos) break;
        size_t open = std::string::npos;
        size_t close = std::string::npos;
        int depth = 0;
        for (size_t i = marker; i < source.size() && close == std::string::npos; ++i) {
            if (source[i] == '{') {
                if (++depth == 1 && open == std::string::npos) open = i;
            } else if (source[i] == '}') {
                if (--depth == 0 && open != std::string::npos) close = i;
            }
        }
        if (close == std::string::npos) return false;
        const std::string block = source.substr(open, close - open + 1);
        std::string expanded = source.substr(0, open);
        for (unsigned k = 0; k < lights; ++k) {
            std::string copy = block;
            const std::string index = "[" + std::to_string(k) + "]";
            for (size_t at = 0; k > 0 && (at = copy.find("[0]", at)) != std::string::npos;
                 at += index.size())
                copy.replace(at, 3, index);
            expanded += copy;
        }
        start = expanded.size();
        source = expanded + source.substr(close + 1);
    }
    text = source;
    return true;
}

}  // namespace Qx::Test
