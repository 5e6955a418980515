#include "gl/GLShaderSource.h"

#include <sys/stat.h>

#include <cstdio>
#include <string_view>

#include "foundation/Log.h"

namespace Qx::OpenGL {

namespace {

// Before GLSL 3.30 "#line n" numbers the line after it n + 1; later
// versions number it n. The engine's shaders are all older, and so is a
// source without #version.
std::string LineDirective(size_t nextLine, size_t source) {
    return "#line " + std::to_string(nextLine - 1) + " " + std::to_string(source) + "\n";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

// The directive's name after "#" and any blanks ("include", "version"), or
// nothing for a line that is no directive.
std::string_view DirectiveOf(std::string_view line, std::string_view& rest) {
    line = Trimmed(line);
    if (line.empty() || line.front() != '#') return {};
    line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && ((line[end] >= 'a' && line[end] <= 'z'))) ++end;
    rest = Trimmed(line.substr(end));
    return line.substr(0, end);
}

// Where the lines before the code end when they hold a #version line: only
// blank and // comment lines may come before it.
size_t VersionEnd(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + at, end - at);
        std::string_view rest;
        if (DirectiveOf(line, rest) == "version") return end;
        std::string_view trimmed = Trimmed(line);
        if (!trimmed.empty() && trimmed.substr(0, 2) != "//") return 0;
        at = end;
    }
    return 0;
}

enum class Include { None, Valid, Malformed };

// `#include "path"`, optionally followed by a // comment.
Include ParseInclude(std::string_view line, std::string& path) {
    std::string_view rest;
    if (DirectiveOf(line, rest) != "include") return Include::None;
    if (rest.size() < 2 || rest.front() != '"') return Include::Malformed;
    size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return Include::Malformed;
    std::string_view after = Trimmed(rest.substr(close + 1));
    if (!after.empty() && after.substr(0, 2) != "//") return Include::Malformed;
    path.assign(rest.substr(1, close - 1));
    return Include::Valid;
}

// A relative path of plain segments: nothing may reach outside the shader
// folder, and the name appears in messages as written.
bool IsSafePath(const std::string& path) {
    if (path.empty() || path.size() > 200 || path.front() == '/') return false;
    for (char c : path)
        if (c < ' ' || c > '~' || c == '\\') return false;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('/', start);
        std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// The state of one assembly: the files being included (outermost first),
// the files already included, and the text so far.
class Assembler {
public:
    Assembler(IShaderFiles& files, std::string& out, std::vector<std::string>& names)
        : mFiles(files), mOut(out), mNames(names) {}

    bool AddFile(size_t source, const std::string& path, const std::string& text,
                 const std::string* defines);

    // Where the reason of a refusal goes besides the log; may be null.
    std::string* mRefusal = nullptr;

private:
    bool AddLines(size_t source, const std::string& text, size_t start, size_t line);
    bool AddInclude(size_t source, size_t line, const std::string& path);
    bool Refuse(const std::string& what);
    bool Append(std::string_view text);
    std::string Chain() const;

    IShaderFiles& mFiles;
    std::string& mOut;
    std::vector<std::string>& mNames;
    std::vector<std::string> mPaths;  // by source number; empty for a top file held in memory
    std::vector<size_t> mOpen;        // source numbers of the files being included
};

std::string Assembler::Chain() const {
    std::string chain;
    for (size_t source : mOpen) chain += (chain.empty() ? "" : " -> ") + mNames[source];
    return chain;
}

bool Assembler::Refuse(const std::string& what) {
    std::string reason = what + " (through " + Chain() + ")";
    Log("[SHADER]  ERROR! %s", reason.c_str());
    if (mRefusal) *mRefusal = reason;
    return false;
}

bool Assembler::Append(std::string_view text) {
    if (mOut.size() + text.size() > GLShaderSource::kMaxTotalBytes)
        return Refuse("The shader with its includes exceeds " +
                      std::to_string(GLShaderSource::kMaxTotalBytes) + " bytes");
    mOut.append(text);
    return true;
}

// `defines`, for the top file, is the text placed after its #version line
// (or before its first line when it has none).
bool Assembler::AddFile(size_t source, const std::string& path, const std::string& text,
                        const std::string* defines) {
    if (source == mPaths.size()) mPaths.push_back(path);
    mOpen.push_back(source);
    size_t start = 0;
    size_t line = 1;
    if (defines && !defines->empty()) {
        // The version must stay the first directive: the defines follow it.
        start = VersionEnd(text);
        for (size_t i = 0; i < start; ++i) line += text[i] == '\n';
        if (!Append(std::string_view(text).substr(0, start))) return false;
        if (start > 0 && text[start - 1] != '\n' && !Append("\n")) return false;
        if (!Append(*defines) || !Append(LineDirective(line, source))) return false;
    }
    if (!AddLines(source, text, start, line)) return false;
    mOpen.pop_back();
    return true;
}

// The lines of the file from `start` on (line number `line`), each include
// replaced by its file.
bool Assembler::AddLines(size_t source, const std::string& text, size_t start, size_t line) {
    for (size_t at = start; at < text.size(); ++line) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view piece(text.data() + at, end - at);
        std::string include;
        Include kind = ParseInclude(piece, include);
        if (kind == Include::Malformed)
            return Refuse(mNames[source] + ":" + std::to_string(line) + ": malformed #include");
        if (kind == Include::Valid ? !AddInclude(source, line, include) : !Append(piece)) return false;
        at = end;
    }
    return true;
}

bool Assembler::AddInclude(size_t source, size_t line, const std::string& path) {
    const std::string where = mNames[source] + ":" + std::to_string(line);
    if (!IsSafePath(path))
        return Refuse(where + ": the include '" + path + "' is not a plain path under the shader folder");
    for (size_t open : mOpen) {
        if (mPaths[open] != path) continue;
        mOpen.push_back(open);
        bool refused = Refuse(where + ": include cycle");
        mOpen.pop_back();
        return refused;
    }
    for (const std::string& done : mPaths) {
        if (done != path) continue;
        // Included once already: an empty line keeps the numbering.
        return Append("\n");
    }
    if (mOpen.size() >= GLShaderSource::kMaxDepth)
        return Refuse(where + ": includes nest deeper than " + std::to_string(GLShaderSource::kMaxDepth));
    if (mNames.size() >= GLShaderSource::kMaxFiles)
        return Refuse(where + ": more than " + std::to_string(GLShaderSource::kMaxFiles) + " files");
    std::string text;
    if (!mFiles.Read(path, GLShaderSource::kMaxFileBytes, text))
        return Refuse(where + ": cannot read '" + path + "' (missing, not a plain file, or over " +
                      std::to_string(GLShaderSource::kMaxFileBytes) + " bytes)");
    size_t included = mNames.size();
    mNames.push_back(mFiles.Describe(path));
    if (!Append(LineDirective(1, included))) return false;
    if (!AddFile(included, path, text, nullptr)) return false;
    if (!text.empty() && text.back() != '\n' && !Append("\n")) return false;
    return Append(LineDirective(line + 1, source));
}

}  // namespace

bool ShaderFolder::Read(const std::string& path, size_t limit, std::string& text) {
    const std::string full = mRoot + path;
    struct stat info {};
    if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) > limit)
        return false;
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) return false;
    text.assign(size_t(info.st_size), '\0');
    size_t read = text.empty() ? 0 : std::fread(&text[0], 1, text.size(), file);
    // The file may have changed size since: never read past the limit.
    bool whole = read == text.size() && std::fgetc(file) == EOF;
    std::fclose(file);
    return whole;
}

std::string ShaderFolder::RootOf(const std::string& shaderPath) {
    size_t found = std::string::npos;
    for (size_t at = shaderPath.find("Shaders/"); at != std::string::npos; at = shaderPath.find("Shaders/", at + 1))
        if (at == 0 || shaderPath[at - 1] == '/') found = at;
    if (found != std::string::npos) return shaderPath.substr(0, found + 8);
    size_t slash = shaderPath.rfind('/');
    return slash == std::string::npos ? std::string() : shaderPath.substr(0, slash + 1);
}

bool GLShaderSource::IsDefineName(const std::string& name) {
    if (name.empty() || name.size() > 64 || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool GLShaderSource::Assemble(const std::string& topName, const std::string& topPath,
                              const std::string& topText, const std::vector<Define>& defines,
                              IShaderFiles& files, std::string& text, std::vector<std::string>& names,
                              std::string* refusal) {
    text.clear();
    names.assign(1, topName);
    std::string defineText;
    for (const Define& define : defines) {
        // A value is one line of the define: a line break would end it and
        // start code of its own.
        if (!IsDefineName(define.mName) || define.mValue.find_first_of("\r\n") != std::string::npos) {
            std::string reason = "'" + topName + "' is given a define that is not a name and one line: '" +
                                 define.mName + "'";
            Log("[SHADER]  ERROR! %s", reason.c_str());
            if (refusal) *refusal = reason;
            return false;
        }
        defineText += "#define " + define.mName + (define.mValue.empty() ? "" : " ") + define.mValue + "\n";
    }
    if (topText.size() > kMaxTotalBytes) {
        std::string reason = "'" + topName + "' exceeds " + std::to_string(kMaxTotalBytes) + " bytes";
        Log("[SHADER]  ERROR! %s", reason.c_str());
        if (refusal) *refusal = reason;
        return false;
    }
    text.reserve(topText.size() + defineText.size());
    Assembler assembler(files, text, names);
    assembler.mRefusal = refusal;
    if (!assembler.AddFile(0, topPath, topText, &defineText)) {
        text.clear();
        return false;
    }
    return true;
}

std::string GLShaderSource::NameSources(const std::string& message, const std::vector<std::string>& names) {
    std::string named;
    named.reserve(message.size());
    for (size_t at = 0; at < message.size();) {
        size_t end = message.find('\n', at);
        std::string_view line(message.data() + at, (end == std::string::npos ? message.size() : end + 1) - at);
        size_t digits = 0;
        while (digits < line.size() && digits < 6 && line[digits] >= '0' && line[digits] <= '9') ++digits;
        size_t source = digits > 0 ? std::stoul(std::string(line.substr(0, digits))) : names.size();
        if (digits > 0 && digits < line.size() && line[digits] == ':' && source < names.size()) {
            named += names[source];
            named.append(line.substr(digits));
        } else {
            named.append(line);
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return named;
}

}  // namespace Qx::OpenGL
