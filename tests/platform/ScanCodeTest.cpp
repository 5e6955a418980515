/*
 * Checks the translation of SDL scancodes to the PC key codes the engine uses, first by a table of
 * single keys and then by a sweep over SDL's whole range. Codes that belong to extended keys carry
 * bit 7, and 0 stands for a key without a code.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/Key.h"
#include "platform/ScanCode.h"

namespace Qx {
namespace {

// The SDL side is a plain int so that the table can also hold values outside the enumeration, such
// as -1.
struct ScanCodeCase {
    int sdl;
    uint code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const ScanCodeCase& c, std::ostream* out) { *out << "SDL " << c.sdl << " -> " << c.code; }

class ScanCodeTest : public ::testing::TestWithParam<ScanCodeCase> {};

// Bit 7 adds 128 to the code of the plain twin: left control is 29 and right control 29 + 128 =
// 157, the slash is 53 and the keypad's divide key 181.
TEST_P(ScanCodeTest, MapsToPcSetOneWithBit7ForExtendedKeys) {
    EXPECT_EQ(System::ToScanCode(GetParam().sdl), GetParam().code) << "SDL scancode " << GetParam().sdl;
}

// Each case becomes a test of its own, so one wrong entry does not hide the others. A new row
// needs a pair of numbers not listed yet, because the names built from them must be unique.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScanCodeTest,
    ::testing::Values(
        // The keys the engine names.
        ScanCodeCase{SDL_SCANCODE_ESCAPE, Key::Escape}, ScanCodeCase{SDL_SCANCODE_BACKSPACE, Key::Backspace},
        ScanCodeCase{SDL_SCANCODE_RETURN, Key::Enter}, ScanCodeCase{SDL_SCANCODE_S, Key::S},
        ScanCodeCase{SDL_SCANCODE_F5, Key::F5}, ScanCodeCase{SDL_SCANCODE_F6, Key::F6},
        ScanCodeCase{SDL_SCANCODE_HOME, Key::Home}, ScanCodeCase{SDL_SCANCODE_LEFT, Key::Left},
        ScanCodeCase{SDL_SCANCODE_RIGHT, Key::Right}, ScanCodeCase{SDL_SCANCODE_END, Key::End},
        ScanCodeCase{SDL_SCANCODE_DELETE, Key::Delete},
        // Same key cap, two codes: the extended twin has bit 7.
        ScanCodeCase{SDL_SCANCODE_KP_ENTER, 156},
        ScanCodeCase{SDL_SCANCODE_LCTRL, 29}, ScanCodeCase{SDL_SCANCODE_RCTRL, 157},
        ScanCodeCase{SDL_SCANCODE_LALT, 56}, ScanCodeCase{SDL_SCANCODE_RALT, 184},
        ScanCodeCase{SDL_SCANCODE_SLASH, 53}, ScanCodeCase{SDL_SCANCODE_KP_DIVIDE, 181},
        ScanCodeCase{SDL_SCANCODE_KP_7, 71}, ScanCodeCase{SDL_SCANCODE_KP_4, 75},
        ScanCodeCase{SDL_SCANCODE_KP_PERIOD, 83},
        ScanCodeCase{SDL_SCANCODE_UP, 200}, ScanCodeCase{SDL_SCANCODE_DOWN, 208},
        ScanCodeCase{SDL_SCANCODE_PAGEUP, 201}, ScanCodeCase{SDL_SCANCODE_PAGEDOWN, 209},
        ScanCodeCase{SDL_SCANCODE_INSERT, 210}, ScanCodeCase{SDL_SCANCODE_LGUI, 219},
        ScanCodeCase{SDL_SCANCODE_RGUI, 220}, ScanCodeCase{SDL_SCANCODE_APPLICATION, 221},
        // Main block, rows and edges.
        ScanCodeCase{SDL_SCANCODE_1, 2}, ScanCodeCase{SDL_SCANCODE_0, 11}, ScanCodeCase{SDL_SCANCODE_Q, 16},
        ScanCodeCase{SDL_SCANCODE_P, 25}, ScanCodeCase{SDL_SCANCODE_A, 30}, ScanCodeCase{SDL_SCANCODE_L, 38},
        ScanCodeCase{SDL_SCANCODE_Z, 44}, ScanCodeCase{SDL_SCANCODE_M, 50}, ScanCodeCase{SDL_SCANCODE_SPACE, 57},
        ScanCodeCase{SDL_SCANCODE_LSHIFT, 42}, ScanCodeCase{SDL_SCANCODE_RSHIFT, 54},
        ScanCodeCase{SDL_SCANCODE_F1, 59}, ScanCodeCase{SDL_SCANCODE_F10, 68},
        ScanCodeCase{SDL_SCANCODE_F11, 87}, ScanCodeCase{SDL_SCANCODE_F12, 88},
        ScanCodeCase{SDL_SCANCODE_NUMLOCKCLEAR, 69}, ScanCodeCase{SDL_SCANCODE_KP_MULTIPLY, 55},
        ScanCodeCase{SDL_SCANCODE_NONUSBACKSLASH, 86},
        // Keys without a code, and values outside SDL's range.
        ScanCodeCase{SDL_SCANCODE_UNKNOWN, 0}, ScanCodeCase{SDL_SCANCODE_F24, 0},
        ScanCodeCase{-1, 0}, ScanCodeCase{SDL_NUM_SCANCODES, 0}),
    [](const ::testing::TestParamInfo<ScanCodeCase>& info) {
        // Test names may hold only letters, digits and underscores, so a minus sign has to be
        // spelled out: -1 with code 0 becomes SdlMinus1_Is0, while left control, 224 in SDL,
        // becomes Sdl224_Is29.
        int sdl = info.param.sdl;
        return (sdl < 0 ? "SdlMinus" + std::to_string(-sdl) : "Sdl" + std::to_string(sdl)) + "_Is" +
               std::to_string(info.param.code);
    });

// Mouse buttons sit above every key code, so the two never collide.
TEST(ScanCodeRangeTest, NoKeyUsesAMouseButtonCode) {
    // Runs over every value below SDL's limit, including those without a key, so an entry added to
    // the mapping is covered without touching this test.
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl)
        EXPECT_LT(System::ToScanCode(sdl), Key::MouseLeft) << "SDL scancode " << sdl;
}

}  // namespace
}  // namespace Qx
