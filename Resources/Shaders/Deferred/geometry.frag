#version 120
// Writes the surface for the later passes: the view-space normal, the
// diffuse colour (texture times material) and the specular colour with the
// shininess / 128 in alpha. The diffuse alpha of 1 marks a covered pixel for
// the combine pass.
uniform sampler2D Qx_texture0;
varying vec3 vNormal;
varying vec2 vTexCoord;

void main() {
    vec3 normal = normalize(vNormal);
    vec4 albedo = texture2D(Qx_texture0, vTexCoord) * gl_FrontMaterial.diffuse;
    gl_FragData[0] = vec4(normal * 0.5 + 0.5, 1.0);
    gl_FragData[1] = vec4(albedo.rgb, 1.0);
    gl_FragData[2] = vec4(gl_FrontMaterial.specular.rgb, gl_FrontMaterial.shininess / 128.0);
}
