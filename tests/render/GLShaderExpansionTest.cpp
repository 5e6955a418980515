#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "gl/GLShader.h"
#include "tests/render/GLShaderTestSources.h"

// The memory the program asks for, counted while a test holds the counter
// armed: an expansion that rebuilds the whole source for each marker asks for
// far more than its input and output, whatever the machine's speed.
namespace {

thread_local bool gCounting = false;
thread_local size_t gRequested = 0;

}  // namespace

// Every block below comes from malloc and goes back to free. Where a test's
// constructor could throw, GCC inlines the sized delete after the library's
// operator new and, not knowing it is replaced here, warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    if (gCounting) gRequested += size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
// The nothrow forms too: the engine's arrays allocate with them, and a block
// one allocator made must go back to the same one.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) gRequested += size;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace Qx::Test {
namespace {

using OpenGL::GLShader;

// "ok:<text>" or "refused", so one comparison covers both outcomes.
std::string Outcome(const std::string& code, uint lights, bool reference) {
    std::string text;
    bool ok = false;
    if (reference) {
        ok = ExpandByRebuilding(code, lights, text);
    } else {
        String source;
        String expanded;
        if (!source.Assign(code.data(), uint(code.size()))) return "unassignable";
        ok = GLShader::ExpandLights(source, lights, expanded);
        if (ok) text.assign(expanded.GetBuffer(), expanded.GetLength());
    }
    return ok ? "ok:" + text : "refused";
}

const std::string kMarker = GLShader::kLightMarker;

TEST(GLShaderExpansionOracle, MatchesTheRebuildingExpansionOnMarkerCases) {
    const std::string cases[] = {
        "",
        "no marker {[0]}",
        kMarker,
        kMarker + "{}",
        kMarker + "{[0]}" + kMarker + "{[0][0]}",
        // A marker inside a block is copied, not expanded.
        kMarker + "{ " + kMarker + " {[0]} }",
        // Markers before the brace share the block.
        kMarker + " " + kMarker + " {a[0]}",
        // A closing brace before the block drives the depth below zero.
        kMarker + " } { [0] } }",
        kMarker + " } { [0] } } {x}",
        // With no light the two halves of a marker may meet around the block.
        kMarker + " Qx_FOR_EACH_LI{[0]}GHT {b[0]}",
        "[0" + kMarker + "{0]}[0]",
        kMarker + "{[[0]0]]}",
        kMarker + "{" + std::string("\0[0]\0", 5) + "}",
        kMarker + "{ {} ",
        "}{" + kMarker + "{}}{",
    };
    for (const std::string& code : cases)
        for (uint lights : {0u, 1u, 2u, 8u, 12u})
            EXPECT_EQ(Outcome(code, lights, false), Outcome(code, lights, true))
                << "lights " << lights << " code '" << code << "'";
}

// The expansion may write over its own source, and over a string that held
// a longer text before.
TEST(GLShaderExpansionOracle, TheTargetMayBeTheSourceOrHoldOldText) {
    const std::string code = kMarker + "{a[0];}\nb";
    std::string reference;
    ASSERT_TRUE(ExpandByRebuilding(code, 3, reference));
    String text;
    ASSERT_TRUE(text.Assign(code.data(), uint(code.size())));
    ASSERT_TRUE(GLShader::ExpandLights(text, 3, text));
    EXPECT_EQ(std::string(text.GetBuffer(), text.GetLength()), reference);

    String source;
    ASSERT_TRUE(source.Assign(code.data(), uint(code.size())));
    String used;
    used = std::string(500, 'x').c_str();
    ASSERT_TRUE(GLShader::ExpandLights(source, 3, used));
    EXPECT_EQ(std::string(used.GetBuffer(), used.GetLength()), reference);
}

// Sources made of the pieces that matter to the expansion, in random order.
TEST(GLShaderExpansionOracle, MatchesTheRebuildingExpansionOnMixedSources) {
    const std::string pieces[] = {kMarker, "{", "}", "[0]", "[", "0", "]", "x", "\n", "Qx_FOR_"};
    std::mt19937 random(20261217);
    for (int round = 0; round < 2000; ++round) {
        std::string code;
        int length = int(random() % 24);
        for (int i = 0; i < length; ++i) code += pieces[random() % std::size(pieces)];
        uint lights = uint(random() % 10);
        ASSERT_EQ(Outcome(code, lights, false), Outcome(code, lights, true))
            << "lights " << lights << " code '" << code << "'";
    }
}

size_t RequestedBytes(const String& source, uint lights, size_t& outputLength) {
    String text;
    gRequested = 0;
    gCounting = true;
    bool ok = GLShader::ExpandLights(source, lights, text);
    gCounting = false;
    EXPECT_TRUE(ok);
    outputLength = text.GetLength();
    return gRequested;
}

// Many small blocks, as a hostile or generated source could hold: the memory
// asked for stays within a few times what goes in and comes out, however
// many markers there are.
TEST(GLShaderExpansionCost, MemoryGrowsWithTheSourceNotWithMarkersTimesSource) {
    for (uint markers : {100u, 2500u, 10000u}) {
        std::string code;
        for (uint i = 0; i < markers; ++i) code += kMarker + "{a[0];}\n";
        String source;
        ASSERT_TRUE(source.Assign(code.data(), uint(code.size())));
        for (uint lights : {0u, 8u}) {
            size_t output = 0;
            size_t requested = RequestedBytes(source, lights, output);
            EXPECT_LE(requested, 8 * (code.size() + output) + 4096)
                << markers << " markers, " << lights << " lights";
        }
    }
}

}  // namespace
}  // namespace Qx::Test
