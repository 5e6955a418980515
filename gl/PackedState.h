#pragma once

#include <cstdint>

#include "render/Enums.h"

namespace Qx::OpenGL {

// The device's switches and small settings (depth, stencil, blending,
// culling, masks, the light model, the clear and fog colours and distances)
// packed into one value, together with the modes the controller was asked
// for. The controller keeps one for what the device holds, builds the one
// it wants and sends only the difference, so a request for what the device
// already has makes no call, whichever path it comes from.
//
// A new value holds what a new OpenGL device starts with.
class PackedState {
public:
    // The switches, one bit each.
    enum class Switch : std::uint8_t {
        Fog,
        DepthTest,
        AlphaTest,
        StencilTest,
        Blend,
        CullFace,
        Lighting,
        VertexProgramTwoSide,
        RescaleNormal,
        PolygonOffsetFill,
        ColorMaterial,
        DebugOutput,
        Count
    };
    // The device's blend functions, by the Blending mode that sets them;
    // Keep is what a new device has (one, zero).
    enum class BlendFunction : std::uint8_t { Keep, Normal, Add, Modulate, Count };

    bool IsOn(Switch which) const { return (mSwitches >> unsigned(which)) & 1u; }
    void Set(Switch which, bool on);

    bool GetDepthMask() const { return Field(kDepthMask); }
    void SetDepthMask(bool on) { SetField(kDepthMask, on); }
    bool GetColorMask() const { return Field(kColorMask); }
    void SetColorMask(bool on) { SetField(kColorMask, on); }
    bool GetPolygonLines() const { return Field(kPolygonLines); }
    void SetPolygonLines(bool on) { SetField(kPolygonLines, on); }
    bool GetTwoSidedLightModel() const { return Field(kTwoSidedLightModel); }
    void SetTwoSidedLightModel(bool on) { SetField(kTwoSidedLightModel, on); }
    bool GetCullFront() const { return Field(kCullFront); }
    void SetCullFront(bool front) { SetField(kCullFront, front); }
    // Whether the polygon offset the controller uses (factor 0, units -1) is
    // set; a new device has none.
    bool GetPolygonOffset() const { return Field(kPolygonOffset); }
    void SetPolygonOffset(bool set) { SetField(kPolygonOffset, set); }
    // The engine's fixed choices, made once: linear fog at the fastest
    // quality, specular light added after texturing.
    bool GetLinearFog() const { return Field(kLinearFog); }
    void SetLinearFog(bool on) { SetField(kLinearFog, on); }
    bool GetFastestFog() const { return Field(kFastestFog); }
    void SetFastestFog(bool on) { SetField(kFastestFog, on); }
    bool GetSeparateSpecular() const { return Field(kSeparateSpecular); }
    void SetSeparateSpecular(bool on) { SetField(kSeparateSpecular, on); }
    BlendFunction GetBlendFunction() const { return BlendFunction(Field(kBlendFunction)); }
    void SetBlendFunction(BlendFunction function) { SetField(kBlendFunction, uint(function)); }
    Condition GetDepthFunction() const { return Condition(Field(kDepthFunction)); }
    void SetDepthFunction(Condition condition) { SetField(kDepthFunction, uint(condition)); }
    Condition GetAlphaFunction() const { return Condition(Field(kAlphaFunction)); }
    float GetAlphaReference() const { return mAlphaReference; }
    void SetAlphaFunction(Condition condition, float reference);
    Condition GetStencilFunction() const { return Condition(Field(kStencilFunction)); }
    uint GetStencilReference() const { return mStencilReference; }
    uint GetStencilMask() const { return mStencilMask; }
    void SetStencilFunction(Condition condition, uint reference, uint mask);
    StencilOperation GetStencilFail() const { return StencilOperation(Field(kStencilFail)); }
    StencilOperation GetStencilDepthFail() const { return StencilOperation(Field(kStencilDepthFail)); }
    StencilOperation GetStencilPass() const { return StencilOperation(Field(kStencilPass)); }
    void SetStencilOperation(StencilOperation fail, StencilOperation depthFail, StencilOperation pass);

    const float* GetClearColor() const { return mClearColor; }
    void SetClearColor(float r, float g, float b, float a);
    const float* GetFogColor() const { return mFogColor; }
    void SetFogColor(float r, float g, float b, float a);
    const float* GetAmbientLight() const { return mAmbientLight; }
    void SetAmbientLight(float r, float g, float b, float a);
    float GetFogStart() const { return mFogStart; }
    float GetFogEnd() const { return mFogEnd; }
    void SetFogDistances(float start, float end);

    // The modes as the controller was asked for them; the switches above are
    // what they made of them on the device.
    Lighting GetLighting() const { return Lighting(mModes[0]); }
    Blending GetBlending() const { return Blending(mModes[1]); }
    Culling GetCulling() const { return Culling(mModes[2]); }
    void SetModes(Lighting lighting, Blending blending, Culling culling);

    bool operator==(const PackedState& other) const;
    bool operator!=(const PackedState& other) const { return !(*this == other); }

    // Makes the device calls that take a device holding `from` to holding
    // `to`: one call for each setting that differs, none for the others.
    static void SendDifferences(const PackedState& from, const PackedState& to);

private:
    struct FieldPlace {
        std::uint8_t mShift;
        std::uint8_t mWidth;
    };
    static constexpr FieldPlace kDepthMask{0, 1};
    static constexpr FieldPlace kColorMask{1, 1};
    static constexpr FieldPlace kPolygonLines{2, 1};
    static constexpr FieldPlace kTwoSidedLightModel{3, 1};
    static constexpr FieldPlace kCullFront{4, 1};
    static constexpr FieldPlace kPolygonOffset{5, 1};
    static constexpr FieldPlace kBlendFunction{6, 2};
    static constexpr FieldPlace kDepthFunction{8, 3};
    static constexpr FieldPlace kAlphaFunction{11, 3};
    static constexpr FieldPlace kStencilFunction{14, 3};
    static constexpr FieldPlace kStencilFail{17, 3};
    static constexpr FieldPlace kStencilDepthFail{20, 3};
    static constexpr FieldPlace kStencilPass{23, 3};
    static constexpr FieldPlace kLinearFog{26, 1};
    static constexpr FieldPlace kFastestFog{27, 1};
    static constexpr FieldPlace kSeparateSpecular{28, 1};

    // What a new device holds: depth and colour writes on, depth test Less,
    // alpha and stencil tests Always, exponential fog at no particular
    // quality, specular light added with the rest.
    static constexpr std::uint32_t kNewDeviceSettings =
        1u << kDepthMask.mShift | 1u << kColorMask.mShift |
        std::uint32_t(Condition::Less) << kDepthFunction.mShift |
        std::uint32_t(Condition::Always) << kAlphaFunction.mShift |
        std::uint32_t(Condition::Always) << kStencilFunction.mShift;

    uint Field(FieldPlace place) const {
        return (mSettings >> place.mShift) & ((1u << place.mWidth) - 1u);
    }
    void SetField(FieldPlace place, uint value);

    static void SendSwitches(std::uint32_t from, std::uint32_t to);
    static void SendSettings(const PackedState& from, const PackedState& to);
    static void SendAlphaFunction(const PackedState& from, const PackedState& to);
    static void SendStencil(const PackedState& from, const PackedState& to);
    static void SendColors(const PackedState& from, const PackedState& to);

    std::uint32_t mSwitches = 0;
    std::uint32_t mSettings = kNewDeviceSettings;
    std::uint32_t mStencilReference = 0;
    std::uint32_t mStencilMask = ~std::uint32_t(0);
    float mAlphaReference = 0.0f;
    float mFogStart = 0.0f;
    float mFogEnd = 1.0f;
    float mClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mFogColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mAmbientLight[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    std::uint32_t mModes[3] = {0, 0, 0};
};

}  // namespace Qx::OpenGL
