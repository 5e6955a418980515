/*
 * Changes the packed fields and turns the difference between two states into GL calls. The setters
 * touch only the value in memory; the device is reached through SendDifferences, whose helpers
 * each compare their own part of the two states. Enumerators stored in the fields serve directly
 * as indices into the constant tables, so both must keep the same order. Neither state is modified
 * by sending, so the caller has to record that the device now holds the second one.
 * SendDifferences needs a current GL context.
 */
#include "gl/PackedState.h"

#include <cstring>

#include "gl/GLApi.h"

namespace Qx::OpenGL {

namespace {

// Indexed by PackedState::Switch.
constexpr GLenum kCapabilities[] = {GL_FOG,         GL_DEPTH_TEST,      GL_ALPHA_TEST,
                                    GL_STENCIL_TEST, GL_BLEND,           GL_CULL_FACE,
                                    GL_LIGHTING,    GL_VERTEX_PROGRAM_TWO_SIDE, GL_RESCALE_NORMAL,
                                    GL_POLYGON_OFFSET_FILL, GL_COLOR_MATERIAL, GL_DEBUG_OUTPUT};
// Only the number of entries is checked, not their order: a switch inserted in the middle needs
// its capability at the same position.
static_assert(sizeof(kCapabilities) / sizeof(kCapabilities[0]) ==
                  unsigned(PackedState::Switch::Count),
              "one device capability per switch");

// Indexed by PackedState::BlendFunction: source and destination factors.
constexpr GLenum kBlendFactors[][2] = {
    {GL_ONE, GL_ZERO}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_ONE, GL_ONE}, {GL_DST_COLOR, GL_ZERO}};
// Four functions fill the two-bit kBlendFunction field completely; a fifth would need a wider
// field and new shifts for the fields above it.
static_assert(sizeof(kBlendFactors) / sizeof(kBlendFactors[0]) ==
                  unsigned(PackedState::BlendFunction::Count),
              "one pair of factors per blend function");

// Indexed by Condition.
constexpr GLenum kComparisons[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// The eight comparisons use up the three bits of each condition field, so any value read back from
// such a field has an entry here.
static_assert(sizeof(kComparisons) / sizeof(kComparisons[0]) == unsigned(Condition::Always) + 1,
              "one device comparison per condition");

// Indexed by StencilOperation.
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
// Six operations fit the three-bit stencil fields, which could also hold 6 and 7; those values
// have no entry here.
static_assert(sizeof(kStencilOperations) / sizeof(kStencilOperations[0]) ==
                  unsigned(StencilOperation::Invert) + 1,
              "one device operation per stencil operation");

void CopyColor(float (&to)[4], float r, float g, float b, float a) {
    to[0] = r;
    to[1] = g;
    to[2] = b;
    to[3] = a;
}

// Comparing bits makes 0.0 and -0.0 differ, which costs at most a redundant call, and makes a NaN
// equal to an identical NaN, so it is not sent again and again.
bool SameFloats(const float* a, const float* b, unsigned count) {
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

}  // namespace

void PackedState::Set(Switch which, bool on) {
    // The enumerator is the bit number: DepthTest is 1, so its bit is 2. Count is not a switch and
    // must not be passed.
    std::uint32_t bit = 1u << unsigned(which);
    mSwitches = on ? mSwitches | bit : mSwitches & ~bit;
}

void PackedState::SetField(FieldPlace place, uint value) {
    // For kDepthFunction, with shift 8 and width 3, the mask is 0x700. Storing 3 clears those bits
    // and sets 0x300, leaving the neighbouring fields alone.
    std::uint32_t mask = ((1u << place.mWidth) - 1u) << place.mShift;
    // The old bits must be cleared first, or they would merge with the new ones. The last mask
    // cuts off a value too wide for its field, so it cannot spill into the next: 9 in a three-bit
    // field is stored as 1.
    mSettings = (mSettings & ~mask) | ((std::uint32_t(value) << place.mShift) & mask);
}

void PackedState::SetAlphaFunction(Condition condition, float reference) {
    SetField(kAlphaFunction, uint(condition));
    // The reference is a full float kept outside mSettings, so a change to it alone does not show
    // in the packed word.
    mAlphaReference = reference;
}

void PackedState::SetStencilFunction(Condition condition, uint reference, uint mask) {
    SetField(kStencilFunction, uint(condition));
    mStencilReference = reference;
    mStencilMask = mask;
}

void PackedState::SetStencilOperation(StencilOperation fail, StencilOperation depthFail,
                                      StencilOperation pass) {
    SetField(kStencilFail, uint(fail));
    SetField(kStencilDepthFail, uint(depthFail));
    SetField(kStencilPass, uint(pass));
}

void PackedState::SetClearColor(float r, float g, float b, float a) { CopyColor(mClearColor, r, g, b, a); }

void PackedState::SetFogColor(float r, float g, float b, float a) { CopyColor(mFogColor, r, g, b, a); }

void PackedState::SetAmbientLight(float r, float g, float b, float a) {
    CopyColor(mAmbientLight, r, g, b, a);
}

void PackedState::SetFogDistances(float start, float end) {
    mFogStart = start;
    mFogEnd = end;
}

void PackedState::SetModes(Lighting lighting, Blending blending, Culling culling) {
    // Only records the request. The switches and settings that carry out these modes have to be
    // set separately.
    mModes[0] = std::uint32_t(lighting);
    mModes[1] = std::uint32_t(blending);
    mModes[2] = std::uint32_t(culling);
}

// The modes count here but are never sent, so two states can be unequal and still need no GL call.
// A new member must be added both here and to one of the Send functions.
bool PackedState::operator==(const PackedState& other) const {
    // Floats compare by their bits: the device was given exactly these.
    return mSwitches == other.mSwitches && mSettings == other.mSettings &&
           mStencilReference == other.mStencilReference && mStencilMask == other.mStencilMask &&
           SameFloats(&mAlphaReference, &other.mAlphaReference, 1) &&
           SameFloats(&mFogStart, &other.mFogStart, 1) && SameFloats(&mFogEnd, &other.mFogEnd, 1) &&
           SameFloats(mClearColor, other.mClearColor, 4) && SameFloats(mFogColor, other.mFogColor, 4) &&
           SameFloats(mAmbientLight, other.mAmbientLight, 4) &&
           std::memcmp(mModes, other.mModes, sizeof(mModes)) == 0;
}

void PackedState::SendDifferences(const PackedState& from, const PackedState& to) {
    // Settings before switches: a function is in place before its switch
    // turns it on.
    if (from.mSettings != to.mSettings) SendSettings(from, to);
    // These three run even when the packed words are equal, because references, the stencil mask,
    // colours and distances live outside mSettings.
    SendAlphaFunction(from, to);
    SendStencil(from, to);
    SendColors(from, to);
    if (from.mSwitches != to.mSwitches) SendSwitches(from.mSwitches, to.mSwitches);
}

void PackedState::SendSwitches(std::uint32_t from, std::uint32_t to) {
    // Going from DepthTest (binary 00010) to DepthTest and Blend (10010) leaves 10000, so the loop
    // skips four positions and makes one call, enabling GL_BLEND at index 4.
    std::uint32_t changed = from ^ to;
    // Stops after the highest changed bit. The index stays inside kCapabilities as long as only
    // bits below Switch::Count are ever set.
    for (unsigned i = 0; changed; ++i, changed >>= 1) {
        if (!(changed & 1u)) continue;
        if ((to >> i) & 1u)
            GL().Enable(kCapabilities[i]);
        else
            GL().Disable(kCapabilities[i]);
    }
}

void PackedState::SendSettings(const PackedState& from, const PackedState& to) {
    if (from.GetDepthMask() != to.GetDepthMask()) GL().DepthMask(to.GetDepthMask() ? GL_TRUE : GL_FALSE);
    if (from.GetColorMask() != to.GetColorMask()) {
        GLboolean mask = to.GetColorMask() ? GL_TRUE : GL_FALSE;
        // One bit stands for all four channels; a mask for single channels cannot be expressed in
        // this state.
        GL().ColorMask(mask, mask, mask, mask);
    }
    if (from.GetPolygonLines() != to.GetPolygonLines())
        GL().PolygonMode(GL_FRONT_AND_BACK, to.GetPolygonLines() ? GL_LINE : GL_FILL);
    if (from.GetTwoSidedLightModel() != to.GetTwoSidedLightModel())
        GL().LightModeli(GL_LIGHT_MODEL_TWO_SIDE, to.GetTwoSidedLightModel() ? 1 : 0);
    if (from.GetCullFront() != to.GetCullFront()) GL().CullFace(to.GetCullFront() ? GL_FRONT : GL_BACK);
    // Negative units pull polygons slightly towards the viewer. For filled polygons the offset
    // takes effect only while the PolygonOffsetFill switch is on.
    if (from.GetPolygonOffset() != to.GetPolygonOffset())
        GL().PolygonOffset(0.0f, to.GetPolygonOffset() ? -1.0f : 0.0f);
    if (from.GetBlendFunction() != to.GetBlendFunction()) {
        // The row is chosen by the stored enumerator: Modulate, value 3, gives GL_DST_COLOR and
        // GL_ZERO, which multiplies the incoming colour by the one already there.
        const GLenum* factors = kBlendFactors[unsigned(to.GetBlendFunction())];
        GL().BlendFunc(factors[0], factors[1]);
    }
    if (from.GetDepthFunction() != to.GetDepthFunction())
        GL().DepthFunc(kComparisons[unsigned(to.GetDepthFunction())]);
    if (from.GetLinearFog() != to.GetLinearFog())
        GL().Fogi(GL_FOG_MODE, to.GetLinearFog() ? GL_LINEAR : GL_EXP);
    if (from.GetFastestFog() != to.GetFastestFog())
        GL().Hint(GL_FOG_HINT, to.GetFastestFog() ? GL_FASTEST : GL_DONT_CARE);
    if (from.GetSeparateSpecular() != to.GetSeparateSpecular())
        GL().LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                         to.GetSeparateSpecular() ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
}

void PackedState::SendAlphaFunction(const PackedState& from, const PackedState& to) {
    // AlphaFunc sets the function and the reference together, so a change in either sends both.
    if (from.GetAlphaFunction() != to.GetAlphaFunction() ||
        !SameFloats(&from.mAlphaReference, &to.mAlphaReference, 1))
        GL().AlphaFunc(kComparisons[unsigned(to.GetAlphaFunction())], to.mAlphaReference);
}

void PackedState::SendStencil(const PackedState& from, const PackedState& to) {
    // Function, reference and mask also travel in one call, so the unchanged ones are repeated
    // from the target state.
    if (from.GetStencilFunction() != to.GetStencilFunction() ||
        from.mStencilReference != to.mStencilReference || from.mStencilMask != to.mStencilMask)
        GL().StencilFunc(kComparisons[unsigned(to.GetStencilFunction())], GLint(to.mStencilReference),
                         to.mStencilMask);
    // Independent of the test above: changing only what happens on a pass sends StencilOp, with
    // all three operations, and no StencilFunc.
    if (from.GetStencilFail() != to.GetStencilFail() ||
        from.GetStencilDepthFail() != to.GetStencilDepthFail() ||
        from.GetStencilPass() != to.GetStencilPass())
        GL().StencilOp(kStencilOperations[unsigned(to.GetStencilFail())],
                       kStencilOperations[unsigned(to.GetStencilDepthFail())],
                       kStencilOperations[unsigned(to.GetStencilPass())]);
}

void PackedState::SendColors(const PackedState& from, const PackedState& to) {
    if (!SameFloats(from.mClearColor, to.mClearColor, 4))
        GL().ClearColor(to.mClearColor[0], to.mClearColor[1], to.mClearColor[2], to.mClearColor[3]);
    if (!SameFloats(from.mFogColor, to.mFogColor, 4)) GL().Fogfv(GL_FOG_COLOR, to.mFogColor);
    if (!SameFloats(from.mAmbientLight, to.mAmbientLight, 4))
        GL().LightModelfv(GL_LIGHT_MODEL_AMBIENT, to.mAmbientLight);
    // Start and end are separate GL parameters, so moving one sends one call. GL uses them only in
    // the GL_LINEAR fog mode, but they are kept up to date in either mode.
    if (!SameFloats(&from.mFogStart, &to.mFogStart, 1)) GL().Fogf(GL_FOG_START, to.mFogStart);
    if (!SameFloats(&from.mFogEnd, &to.mFogEnd, 1)) GL().Fogf(GL_FOG_END, to.mFogEnd);
}

}  // namespace Qx::OpenGL
