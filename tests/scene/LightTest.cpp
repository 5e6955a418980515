/*
 * Builds small scene trees of directional and point lights and checks what comes out: effective
 * colours and attenuation in each light's parameter record, the root's list of collected lights,
 * and the text form. Setters or script text supply the values, then Update gives the lights their
 * world position, scale and rotation, and Cull, which depends on those, fills the list. The
 * round-trip test goes on to write the tree as text and read it into a second root.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/TreeNode.h"
#include "scene/DirectionalLight.h"
#include "scene/PointLight.h"
#include "scene/Root.h"
#include "tests/scene/SceneFixtures.h"

namespace Qx::Scene {
namespace {

using Fixture::Read;
using Fixture::ExpectNear;
using Fixture::BoxFrustum;

// Sine and cosine of 45 degrees. A quaternion stores the half angle, so this value in both z and w
// turns by 90 degrees about Z.
constexpr float kHalfSqrt2 = 0.70710678f;

void ExpectColor(const Color4f& actual, const Color4f& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Culled itself, so everything below it gets a false parent flag.
class CulledPlaceable : public Placeable {
public:
    // The incoming flag is ignored, but the children are still visited, so a light below can
    // decide for itself what a false parent flag means.
    void Cull(const CullParams& params, bool) override {
        mVisibility = 0;
        CullChildren(params, false);
    }
};

class LightTest : public testing::Test {
protected:
    LightTest() {
        mRoot.RegisterObjectType("Culled", [] { return static_cast<IObject*>(new CulledPlaceable); });
    }
    template <typename T>
    T* Add(IObject* parent, const char* type, const char* name) {
        // AddObject picks the class from the type string, so the string and T have to agree; the
        // cast yields null when they do not.
        return dynamic_cast<T*>(parent->AddObject(type, name));
    }
    DirectionalLight* AddDirectional(IObject* parent, const char* name = "Sun") {
        return Add<DirectionalLight>(parent, "Directional Light", name);
    }
    PointLight* AddPoint(IObject* parent, const char* name = "Lamp") {
        return Add<PointLight>(parent, "Point Light", name);
    }
    void UpdateAndCull() {
        // Zero offset, scale 1 and no rotation are applied above the root, so a top-level object's
        // relative values equal its world values. Update has to come first, because culling works
        // with the world position and scale.
        mRoot.Update(Vector3f(), 1.0f, Quaternion(), false);
        mRoot.Cull(mFrustum);
    }
    bool IsCollected(const Light* light) const {
        const Array<IObject::LightEntry>& lights = mRoot.GetLights();
        for (uint i = 0; i < lights.GetCount(); ++i)
            if (lights[i].mLight == &light->GetParams()) return true;
        return false;
    }

    Root mRoot{nullptr};
    // The culling cases put this box's edge at x = 10: a light with a reach of 10 still touches it
    // from x = 20, but not from 20.5.
    Frustum mFrustum = BoxFrustum();
};

TEST_F(LightTest, EffectiveColoursAreScaledByBrightnessButKeepAlpha) {
    DirectionalLight* sun = AddDirectional(&mRoot);
    PointLight* lamp = AddPoint(&mRoot);
    const Color4f half(0.5f, 0.5f, 0.5f, 0.3f);
    const Color4f scaled(1.0f, 1.0f, 1.0f, 0.3f);
    // The two lights get colour and brightness in opposite order, and the result must not depend
    // on it. For both, 0.5 * 2 gives 1 while alpha stays 0.3, and the getter still returns the
    // plain 0.5.
    sun->SetDiffuse(half);
    sun->SetBrightness(2.0f);
    lamp->SetBrightness(2.0f);
    lamp->SetDiffuse(half);  // a later colour is brightened too
    lamp->SetAmbient(Color4f(0.1f, 0.2f, 0.3f, 0.4f));
    for (const Light* light : {static_cast<const Light*>(sun), static_cast<const Light*>(lamp)}) {
        SCOPED_TRACE(light->GetTypeName());
        ExpectColor(light->GetDiffuse(), half);
        ExpectColor(*light->GetParams().GetDiffuse(), scaled);
        // Specular was not set, so its white default is doubled. The 2 shows that effective
        // colours are not clamped to 1.
        ExpectColor(*light->GetParams().GetSpecular(), Color4f(2, 2, 2, 1));
    }
    ExpectColor(*sun->GetParams().GetAmbient(), Color4f(0, 0, 0, 1));
    ExpectColor(*lamp->GetParams().GetAmbient(), Color4f(0.2f, 0.4f, 0.6f, 0.4f));
}

TEST_F(LightTest, PointLightRangeFollowsScaleAndPowerStaysAtLeastOne) {
    PointLight* lamp = AddPoint(&mRoot);
    // This pointer leads into the lamp's own record, so the reads further down see new values
    // without fetching it again. Element 0 is the range times the world scale, element 1 the
    // power.
    const float* attenuation = lamp->GetParams().GetAttenuation();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_FLOAT_EQ(attenuation[0], 10.0f);
    EXPECT_FLOAT_EQ(attenuation[1], 2.0f);
    EXPECT_FLOAT_EQ(attenuation[2], 0.0f);

    lamp->SetRelativeScale(3.0f);
    UpdateAndCull();
    EXPECT_FLOAT_EQ(attenuation[0], 30.0f);

    lamp->SetRange(5.0f);  // the range set now is scaled at once
    EXPECT_FLOAT_EQ(attenuation[0], 15.0f);

    struct Case {
        float power;
        float stored;
    };
    // The order matters: -4 follows 3, so a setter that merely ignored low values would leave 3
    // and fail. Values below 1 are stored as 1 instead.
    for (const Case& c : {Case{0.5f, 1.0f}, Case{3.0f, 3.0f}, Case{-4.0f, 1.0f}, Case{1.0f, 1.0f}}) {
        lamp->SetPower(c.power);
        EXPECT_FLOAT_EQ(lamp->GetPower(), c.stored) << c.power;
        EXPECT_FLOAT_EQ(attenuation[1], c.stored) << c.power;
    }
}

TEST_F(LightTest, RecordsReportTypePlacementAndAttenuation) {
    Placeable* turned = Add<Placeable>(&mRoot, "Placeable", "Turned");
    turned->SetRelativePosition(Vector3f(1, 2, 3));
    turned->SetRelativeRotation(Quaternion(0, 0, kHalfSqrt2, kHalfSqrt2));  // 90 degrees about Z
    DirectionalLight* sun = AddDirectional(turned);
    PointLight* lamp = AddPoint(turned);
    // The parent's turn takes the offset (1, 0, 0) to (0, 1, 0); adding its position (1, 2, 3)
    // gives the (1, 3, 3) expected below.
    lamp->SetRelativePosition(Vector3f(1, 0, 0));
    UpdateAndCull();

    const ILight& directional = sun->GetParams();
    EXPECT_EQ(directional.GetType(), 0u);
    // A null pointer is how a record says that the light has no such data. The directional light
    // has neither block, the point light lacks just the spotlight.
    EXPECT_EQ(directional.GetAttenuation(), nullptr);
    EXPECT_EQ(directional.GetSpotlight(), nullptr);
    ExpectNear(*directional.GetPosition(), Vector3f(1, 2, 3));
    ExpectNear(*directional.GetDirection(), Vector3f(-1, 0, 0));  // +Y turned about Z

    const ILight& point = lamp->GetParams();
    EXPECT_EQ(point.GetType(), 1u);
    EXPECT_EQ(point.GetAttenuation(), lamp->GetParams().mAttenuation);
    EXPECT_EQ(point.GetSpotlight(), nullptr);
    ExpectNear(*point.GetPosition(), Vector3f(1, 3, 3));
    ExpectNear(*point.GetDirection(), Vector3f(-1, 0, 0));
}

TEST_F(LightTest, CullingCollectsLightsThatCanReachTheView) {
    const Color4f black(0, 0, 0, 1);
    const Color4f white(1, 1, 1, 1);
    struct Case {
        const char* name;
        const char* type;
        bool underCulledParent;
        Color4f ambient;
        Color4f diffuse;
        float range;
        float scale;
        float x;
        bool collected;
    };
    // Directional lights need a non-black ambient or diffuse colour; distance and the parent's
    // flag do not count. Point lights also need a true parent flag and a positive reach, range
    // times scale, that gets to the box: from x = 40 a reach of 10 * 3 = 30 ends exactly at the
    // edge, from 40.5 it falls short.
    const Case cases[] = {
        {"directional", "Directional Light", false, black, white, 10, 1, 0, true},
        {"directional, ambient only", "Directional Light", false, Color4f(0, 0, 0.1f, 1), black, 10, 1,
         0, true},
        {"directional, black", "Directional Light", false, black, black, 10, 1, 0, false},
        {"directional, culled parent", "Directional Light", true, black, white, 10, 1, 0, true},
        {"directional, far away", "Directional Light", false, black, white, 10, 1, 1000, true},
        {"point", "Point Light", false, black, white, 10, 1, 0, true},
        {"point, ambient only", "Point Light", false, Color4f(0.1f, 0, 0, 1), black, 10, 1, 0, true},
        {"point, black", "Point Light", false, black, black, 10, 1, 0, false},
        {"point, culled parent", "Point Light", true, black, white, 10, 1, 0, false},
        {"point, range 0", "Point Light", false, black, white, 0, 1, 0, false},
        {"point, scale 0", "Point Light", false, black, white, 10, 0, 0, false},
        {"point, negative scale", "Point Light", false, black, white, 10, -1, 0, false},
        {"point, touching the view", "Point Light", false, black, white, 10, 1, 20, true},
        {"point, just outside", "Point Light", false, black, white, 10, 1, 20.5f, false},
        {"point, scale 3 reaches 30", "Point Light", false, black, white, 10, 3, 40, true},
        {"point, scale 3 ends at 30", "Point Light", false, black, white, 10, 3, 40.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root keeps the lights of earlier rows out of the list, so the count below
        // belongs to this row alone.
        Root root(nullptr);
        root.RegisterObjectType("Culled", [] { return static_cast<IObject*>(new CulledPlaceable); });
        IObject* parent = c.underCulledParent ? root.AddObject("Culled", "Parent") : &root;
        auto* light = dynamic_cast<Light*>(parent->AddObject(c.type, "Light"));
        ASSERT_NE(light, nullptr);
        light->SetAmbient(c.ambient);
        light->SetDiffuse(c.diffuse);
        // For directional rows the cast gives null and the range column is not used.
        if (auto* point = dynamic_cast<PointLight*>(light)) point->SetRange(c.range);
        light->SetRelativeScale(c.scale);
        light->SetRelativePosition(Vector3f(c.x, 0, 0));
        // A child that is always collected when its parent's flag lets it.
        PointLight* child = AddPoint(light, "Child");
        // Cancels the light's own transform so that the child lands at the origin with scale 1.
        // For scale 3 and x = 40 it is placed at -40/3, which the parent scales back to -40. A
        // scale of 0 cannot be undone; the 1 just avoids dividing by zero.
        float undo = c.scale != 0.0f ? 1.0f / c.scale : 1.0f;
        child->SetRelativePosition(Vector3f(-c.x * undo, 0, 0));
        child->SetRelativeScale(undo);
        root.Update(Vector3f(), 1.0f, Quaternion(), false);
        root.Cull(mFrustum);

        const Array<IObject::LightEntry>& lights = root.GetLights();
        // Both or neither: a collected light hands a true flag to its child and a rejected one a
        // false flag. The directional light under the culled parent thus turns the flag back on
        // for its child.
        ASSERT_EQ(lights.GetCount(), c.collected ? 2u : 0u);
        EXPECT_EQ(light->GetVisibility(), c.collected ? 1u : 0u);
        if (c.collected) {
            EXPECT_EQ(lights[0].mLight, &light->GetParams());  // parents come first
            EXPECT_EQ(lights[1].mLight, &child->GetParams());
        }
        EXPECT_EQ(child->GetVisibility(), c.collected ? 1u : 0u);
        EXPECT_EQ(root.GetVisibleObjects().GetCount(), 0u);  // lights are never drawn
    }
}

TEST_F(LightTest, KeysAreReadAndWrittenInOrder) {
    Read(mRoot,
         "Point Light = Lamp\n{\n"
         " Position = 1 2 3\n Ambient = 0.1 0.2 0.3 1\n Diffuse = 0.5 0.5 0.5 0.3\n"
         " Specular = 0 0 0 1\n Brightness = 2\n Range = 25\n Power = 0.5\n}\n"
         "Directional Light = Sun\n{\n"
         " Diffuse = 1 0.5 0.25 1\n Brightness = 0.5\n Range = 7\n}\n");
    auto* lamp = dynamic_cast<PointLight*>(mRoot.FindObject("Lamp"));
    auto* sun = dynamic_cast<DirectionalLight*>(mRoot.FindObject("Sun"));
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(sun, nullptr);
    ExpectColor(lamp->GetAmbient(), Color4f(0.1f, 0.2f, 0.3f, 1));
    // The diffuse line is read before the brightness line, yet the record holds 0.5 * 2 = 1, so
    // reading has to rescale colours just as the setters do.
    ExpectColor(*lamp->GetParams().GetDiffuse(), Color4f(1, 1, 1, 0.3f));
    EXPECT_FLOAT_EQ(lamp->GetRange(), 25.0f);
    EXPECT_FLOAT_EQ(lamp->GetPower(), 1.0f);
    ExpectColor(*sun->GetParams().GetDiffuse(), Color4f(0.5f, 0.25f, 0.125f, 1));
    EXPECT_EQ(sun->GetChildCount(), 0u);  // "Range" is no key of a directional light

    // The text holds the plain colours, 0.5 and not the effective 1, so reading it back does not
    // apply the brightness twice. Power appears as the stored 1, not the 0.5 that was read, and
    // values left at their defaults are written too.
    const char* expected =
        "Scene={Point Light=Lamp{Position=1.000000 2.000000 3.000000{}Scale=1.000000{}"
        "Rotation=0.000000 0.000000 0.000000 1.000000{}"
        "Ambient=0.100 0.200 0.300 1.000{}Diffuse=0.500 0.500 0.500 0.300{}"
        "Specular=0.000 0.000 0.000 1.000{}Brightness=2.000000{}Range=25.000000{}Power=1.000000{}}"
        "Directional Light=Sun{Position=0.000000 0.000000 0.000000{}Scale=1.000000{}"
        "Rotation=0.000000 0.000000 0.000000 1.000000{}"
        "Ambient=0.000 0.000 0.000 1.000{}Diffuse=1.000 0.500 0.250 1.000{}"
        "Specular=1.000 1.000 1.000 1.000{}Brightness=0.500000{}}}";
    Root reread(nullptr);
    Fixture::ExpectRoundTrip(mRoot, reread, expected);
}

// An unreadable value is no light key, so the reader tries it as an object
// type: registering the key as a type shows that, and the light keeps its value.
TEST_F(LightTest, UnparsableValuesLeaveTheLightAsItWas) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {{"Ambient", "red"},   {"Diffuse", "green"}, {"Specular", "none"},
                          {"Brightness", "high"}, {"Range", "far"},     {"Power", "strong"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Root root(nullptr);
        root.RegisterObjectType(c.key, [] { return static_cast<IObject*>(new Placeable); });
        String text("Point Light = Lamp\n{\n %s = %s\n}\n", c.key, c.value);
        Read(root, text.GetBuffer());
        auto* lamp = dynamic_cast<PointLight*>(root.FindObject("Lamp"));
        ASSERT_NE(lamp, nullptr);
        // The one child is the Placeable made from the bad line, which shows that the value was
        // refused and not quietly taken as 0.
        EXPECT_EQ(lamp->GetChildCount(), 1u);
        ExpectColor(lamp->GetAmbient(), Color4f(0, 0, 0, 1));
        ExpectColor(lamp->GetDiffuse(), Color4f(1, 1, 1, 1));
        ExpectColor(lamp->GetSpecular(), Color4f(1, 1, 1, 1));
        EXPECT_FLOAT_EQ(lamp->GetBrightness(), 1.0f);
        EXPECT_FLOAT_EQ(lamp->GetRange(), 10.0f);
        EXPECT_FLOAT_EQ(lamp->GetPower(), 2.0f);
        // The effective colour is checked as well, since a wrong brightness would change it even
        // with the plain diffuse intact.
        ExpectColor(*lamp->GetParams().GetDiffuse(), Color4f(1, 1, 1, 1));
    }
}

}  // namespace
}  // namespace Qx::Scene
