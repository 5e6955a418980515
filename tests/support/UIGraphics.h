#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeFont.h"
#include "tests/support/FakeResources.h"
#include "tests/support/RecordingGraphics.h"

namespace Qx::Test {

// Graphics for the UI's behaviour tests: textures and fonts are made on
// demand by name (textures 256 x 256 and valid, fonts of 10 pixels unless
// the name says "<name> <size>"), vertex buffers keep what they were given,
// and the blending, texture and draw calls of each queue are written down.
class UIGraphics : public RecordingGraphics {
public:
    ITexture* GetTexture(const String& name) override {
        auto& texture = mTextures[name.GetBuffer()];
        if (!texture) {
            texture = std::make_unique<FakeTexture>(ITexture::Type::TwoDimensional, uint(mTextures.size()));
            texture->mName = name;
            texture->mSize = Vector2i(256, 256);
        }
        return texture.get();
    }
    IFont* GetFont(const String& name) override {
        auto& font = mFonts[name.GetBuffer()];
        if (!font) {
            int size = 10;
            String face, number;
            if (name.Split(face, ' ', number)) number >> size;
            font = std::make_unique<FakeFont>(name, uint(size), 100 + uint(mFonts.size()));
        }
        return font.get();
    }
    FakeTexture& Texture(const char* name) { return *static_cast<FakeTexture*>(GetTexture(name)); }
    FakeFont& Font(const char* name) { return *static_cast<FakeFont*>(GetFont(name)); }

    void SetBlending(Blending blending) override {
        mCalls.push_back(blending == Blending::None ? "blending off" : "blending on");
    }
    void SetActiveTexture(const ITexture* texture, uint unit) override {
        mCalls.push_back("texture " + std::string(texture ? texture->GetName().GetBuffer() : "none") + " unit " +
                         std::to_string(unit));
    }
    uint DrawVertices(Primitive primitive, uint count) override {
        mCalls.push_back("draw " + std::to_string(count) + (primitive == Primitive::Quads ? " quad corners" : ""));
        ++mDrawCalls;
        return count / 2;
    }

    std::map<std::string, std::unique_ptr<FakeTexture>> mTextures;
    std::map<std::string, std::unique_ptr<FakeFont>> mFonts;
    int mDrawCalls = 0;
};

}  // namespace Qx::Test
