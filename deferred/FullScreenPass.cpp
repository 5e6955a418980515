/*
 * Gathers what one full-screen draw needs and issues it in a fixed order. The pass keeps pointers
 * rather than copies of its target, program, textures and state, so all of them, the state given
 * to With included, must still exist when Draw runs.
 */
#include "deferred/FullScreenPass.h"

#include "deferred/PassState.h"
#include "foundation/Log.h"
#include "render/IGraphics.h"

namespace Qx {

FullScreenPass::FullScreenPass(IRenderTarget* target, const IShader* program,
                               std::initializer_list<PassInput> inputs)
    : mTarget(target), mProgram(program) {
    for (const PassInput& input : inputs) {
        // The lighting shaders read four units, the most any pass reads.
        if (mInputCount == kMaxInputs) {
            Log("[WARNING] A full-screen pass takes %u inputs; '%s' is left out", kMaxInputs,
                input.mName);
            break;
        }
        mInputs[mInputCount++] = input;
    }
}

FullScreenPass FullScreenPass::IntoActiveTarget(const IShader* program,
                                                std::initializer_list<PassInput> inputs) {
    FullScreenPass pass(nullptr, program, inputs);
    pass.mKeepTarget = true;
    return pass;
}

FullScreenPass& FullScreenPass::With(const PassState& state) {
    mState = &state;
    return *this;
}

FullScreenPass& FullScreenPass::ClearingColor() {
    mClear = true;
    return *this;
}

void FullScreenPass::Bind(IGraphics& graphics, std::initializer_list<PassInput> inputs) {
    uint unit = 0;
    for (const PassInput& input : inputs) graphics.SetActiveTexture(input.mTexture, unit++);
}

uint FullScreenPass::Draw(IGraphics& graphics) const {
    // Null already means the window, so keeping the active target needs a flag of its own.
    if (!mKeepTarget) graphics.SetActiveRenderTarget(mTarget);
    if (mClear) graphics.Clear(true, false, false);
    if (mState) mState->Apply(graphics);
    for (uint unit = 0; unit < mInputCount; ++unit)
        graphics.SetActiveTexture(mInputs[unit].mTexture, unit);
    // Comes after the state, so a program given here replaces one that the state made active.
    if (mProgram) graphics.SetActiveShader(mProgram, false);
    return graphics.Draw(Drawable::InvertedQuad);
}

const IShader* FetchProgram(IGraphics& graphics, const IShader*& cached, const char* name) {
    // Null means not fetched yet, so a lookup that gave null is repeated on the next call. Once
    // filled, the cached pointer wins whatever name is passed, so each name needs its own.
    if (!cached) cached = graphics.GetShader(name);
    return cached;
}

}  // namespace Qx
