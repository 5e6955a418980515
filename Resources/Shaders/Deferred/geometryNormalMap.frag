#version 120
// As Deferred/geometry, with the normal bent by the relief map on unit 1.
// The map holds tangent-space normals; its rows run down the picture while
// the texture's v runs up, hence the flipped green.
uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
varying vec3 vNormal;
varying vec3 vTangent;
varying vec2 vTexCoord;

void main() {
    vec3 normal = normalize(vNormal);
    // A vertex without texture coordinates has no tangent: no relief there.
    vec3 tangent = vTangent - normal * dot(vTangent, normal);
    float tangentLength = length(tangent);
    if (tangentLength > 1e-4) {
        tangent /= tangentLength;
        vec3 bitangent = cross(normal, tangent);
        vec3 relief = texture2D(Qx_texture1, vTexCoord).xyz * 2.0 - 1.0;
        normal = normalize(tangent * relief.x - bitangent * relief.y + normal * relief.z);
    }
    vec4 albedo = texture2D(Qx_texture0, vTexCoord) * gl_FrontMaterial.diffuse;
    gl_FragData[0] = vec4(normal * 0.5 + 0.5, 1.0);
    gl_FragData[1] = vec4(albedo.rgb, 1.0);
    gl_FragData[2] = vec4(gl_FrontMaterial.specular.rgb, gl_FrontMaterial.shininess / 128.0);
}
