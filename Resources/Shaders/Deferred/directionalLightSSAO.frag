#version 120
// Up to eight directional lights in one full-screen pass: each adds its
// ambient, diffuse and specular (Blinn-Phong) light. The engine repeats the
// block marked below once per light the program variant serves, with [0]
// counting up; the marker may appear only there, as the engine takes the
// first one it finds.
//
// Inputs: depth (unit 0), view-space normals (1), material specular with
// shininess / 128 in alpha (2), ambient occlusion (3). The lights are the
// fixed-function light slots, their directions in view space.
uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
uniform sampler2D Qx_texture2;
uniform sampler2D Qx_texture3;
uniform vec2 Qx_pixelSize;
uniform mat4 Qx_projectionMatrix;

// As in Deferred/pointLightSSAO.
const float kLightScale = 0.25;
const float kDirectOcclusion = 0.5;

vec3 ViewPosition(vec2 uv, float depth) {
    vec3 ndc = vec3(uv, depth) * 2.0 - 1.0;
    float z = -Qx_projectionMatrix[3][2] / (ndc.z + Qx_projectionMatrix[2][2]);
    return vec3(ndc.xy * -z / vec2(Qx_projectionMatrix[0][0], Qx_projectionMatrix[1][1]), z);
}

vec3 ViewNormal(vec2 uv) {
    vec3 normal = texture2D(Qx_texture1, uv).xyz * 2.0 - 1.0;
    float magnitude = length(normal);
    return magnitude > 1e-4 ? normal / magnitude : vec3(0.0, 0.0, 1.0);
}

vec3 gNormal;
vec3 gViewDirection;
float gShininess;
vec3 gAmbient = vec3(0.0);
vec3 gDirect = vec3(0.0);
vec3 gSpecular = vec3(0.0);

// The light's sums are gathered first and the occlusion applied once, so
// each further light in the pass costs as little as it can.
void AddLight(gl_LightSourceParameters light) {
    // The position of a directional light is the unit direction towards it.
    vec3 lightDirection = light.position.xyz;
    float lambert = max(dot(gNormal, lightDirection), 0.0);
    vec3 halfway = normalize(lightDirection + gViewDirection);
    float highlight = lambert > 0.0 ? pow(max(dot(gNormal, halfway), 0.0), gShininess) : 0.0;
    gAmbient += light.ambient.rgb;
    gDirect += light.diffuse.rgb * lambert;
    gSpecular += light.specular.rgb * highlight * lambert;
}

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    vec3 position = ViewPosition(uv, texture2D(Qx_texture0, uv).r);
    gNormal = ViewNormal(uv);
    gViewDirection = normalize(-position);
    gShininess = max(texture2D(Qx_texture2, uv).a * 128.0, 1.0);
    // Qx_FOR_EACH_LIGHT
    {
        AddLight(gl_LightSource[0]);
    }
    float occlusion = texture2D(Qx_texture3, uv).r;
    float directOcclusion = mix(1.0, occlusion, kDirectOcclusion);
    gl_FragData[0] = vec4((gAmbient * occlusion + gDirect * directOcclusion) * kLightScale, 0.0);
    gl_FragData[1] = vec4(gSpecular * directOcclusion * kLightScale, 0.0);
}
