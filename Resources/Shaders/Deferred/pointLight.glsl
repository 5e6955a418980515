// One point light, drawn over the pixels its sphere covers: diffuse and
// specular (Blinn-Phong) light added to what the other lights left, in the
// two light textures or in the picture (Common/lightPass.glsl).
//
// Inputs: depth (unit 0), view-space normals (1), material specular with
// shininess / 128 in alpha (2), ambient occlusion (3), and for the picture
// material diffuse (4). The light is slot 0 of the fixed-function lights,
// in view space; its constant attenuation holds the range and its linear
// attenuation the power of the falloff.
#include "Common/lightPass.glsl"

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    vec3 position = ViewPosition(uv, texture2D(depthTexture, uv).r);
    vec3 normal = DecodeNormal(texture2D(normalTexture, uv).xyz);
    vec3 lightDirection;
    float falloff = PointLightFalloff(gl_LightSource[0], position, normal, lightDirection);
    if (falloff <= 0.0) discard;
    vec3 viewDirection = normalize(-position);
    vec4 material = texture2D(materialTexture, uv);
    float occlusion = ReadOcclusion(uv, position, normal);
    float directOcclusion = mix(1.0, occlusion, kDirectOcclusion);

    vec2 terms = BlinnPhong(normal, lightDirection, viewDirection, max(material.a * 128.0, 1.0));

    vec3 diffuse = gl_LightSource[0].ambient.rgb * occlusion +
                   gl_LightSource[0].diffuse.rgb * terms.x * directOcclusion;
    vec3 specular = gl_LightSource[0].specular.rgb * terms.y * directOcclusion;
    WriteLight(uv, material.rgb, diffuse * falloff, specular * falloff);
}
