#version 120
// As Deferred/geometry, with the material's colour alone.
varying vec3 vNormal;

void main() {
    vec3 normal = normalize(vNormal);
    gl_FragData[0] = vec4(normal * 0.5 + 0.5, 1.0);
    gl_FragData[1] = vec4(gl_FrontMaterial.diffuse.rgb, 1.0);
    gl_FragData[2] = vec4(gl_FrontMaterial.specular.rgb, gl_FrontMaterial.shininess / 128.0);
}
