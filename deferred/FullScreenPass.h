#pragma once

#include <initializer_list>

#include "foundation/Types.h"

namespace Qx {

class IGraphics;
class IRenderTarget;
class IShader;
class ITexture;
struct PassState;

// A texture a program samples, with the name the program gives it. Inputs
// are bound on units 0, 1, 2, ... in the order they are listed.
struct PassInput {
    const char* mName = "";
    const ITexture* mTexture = nullptr;
};

// One full-screen draw of a deferred frame: the target made active (null is
// the window; or the active one kept), optionally cleared to its background, the pass state
// applied, the inputs bound, the program made active and the quad drawn.
// A pass without a program draws with whatever the state left active.
class FullScreenPass {
public:
    static constexpr uint kMaxInputs = 4;

    FullScreenPass(IRenderTarget* target, const IShader* program,
                   std::initializer_list<PassInput> inputs = {});
    // A pass over whatever target is active when it draws.
    static FullScreenPass IntoActiveTarget(const IShader* program,
                                           std::initializer_list<PassInput> inputs);

    // Both return the pass, so a pass reads as one expression.
    FullScreenPass& With(const PassState& state);
    FullScreenPass& ClearingColor();

    // Returns the triangles drawn.
    uint Draw(IGraphics& graphics) const;

    // Binds `inputs` on units 0, 1, ...: for passes that draw other shapes
    // with the same inputs (the light volumes).
    static void Bind(IGraphics& graphics, std::initializer_list<PassInput> inputs);

private:
    IRenderTarget* mTarget = nullptr;
    const IShader* mProgram = nullptr;
    PassInput mInputs[kMaxInputs];
    uint mInputCount = 0;
    const PassState* mState = nullptr;
    bool mClear = false;
    bool mKeepTarget = false;
};

// The program `name`, fetched from the graphics into `cached` the first time
// a pass draws with it.
const IShader* FetchProgram(IGraphics& graphics, const IShader*& cached, const char* name);

}  // namespace Qx
