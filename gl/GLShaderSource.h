#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Qx::OpenGL {

// Where the files a shader includes come from: a folder on disk for the
// engine, memory for the tests and the fuzzer.
class IShaderFiles {
public:
    virtual ~IShaderFiles() = default;
    // The file at `path` (relative to the shader folder); false when there is
    // none, it is not a plain file, or it holds more than `limit` bytes.
    virtual bool Read(const std::string& path, size_t limit, std::string& text) = 0;
    // How messages name the file at `path`.
    virtual std::string Describe(const std::string& path) const { return path; }
};

// Reads the included files under one folder on disk.
class ShaderFolder : public IShaderFiles {
public:
    explicit ShaderFolder(std::string root) : mRoot(std::move(root)) {}
    bool Read(const std::string& path, size_t limit, std::string& text) override;
    std::string Describe(const std::string& path) const override { return mRoot + path; }
    const std::string& GetRoot() const { return mRoot; }

    // The folder a shader's includes are resolved in: everything up to the
    // last "Shaders/" in its path, so "Shaders/Blur/evenH.frag" includes
    // from "Shaders/"; the shader's own folder when its path has none.
    static std::string RootOf(const std::string& shaderPath);

private:
    std::string mRoot;
};

// Turns a shader file and what it includes into the one text the driver
// compiles. A line `#include "path"` is replaced by that file (each file
// once; a later include of it leaves an empty line), the defines go after
// the top file's #version line, and #line directives give every file its own
// source-string number, so the driver's messages name the file and line
// where the error is. A source with no include and no define comes out
// unchanged.
class GLShaderSource {
public:
    struct Define {
        std::string mName;
        std::string mValue;
    };

    // Bounds on what a shader may pull in: outside input must not take the
    // engine into deep recursion or unbounded memory.
    static constexpr unsigned kMaxDepth = 16;
    static constexpr unsigned kMaxFiles = 64;
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr size_t kMaxTotalBytes = 1024 * 1024;

    // Assembles the top file (`topName` names it in messages, `topPath` is
    // its path under the folder of `files`, empty when it is not there).
    // On a refusal logs why, names the chain of files, and returns false;
    // the reason also goes to `refusal` when one is given.
    static bool Assemble(const std::string& topName, const std::string& topPath,
                         const std::string& topText, const std::vector<Define>& defines,
                         IShaderFiles& files, std::string& text, std::vector<std::string>& names,
                         std::string* refusal = nullptr);

    // The driver's message with each source-string number at a line's start
    // ("2:14(3): error") replaced by that file's name ("Blur/depth.glsl:14(3): error").
    static std::string NameSources(const std::string& message, const std::vector<std::string>& names);

    // True for a name the preprocessor accepts as a macro name.
    static bool IsDefineName(const std::string& name);
};

}  // namespace Qx::OpenGL
