#version 120
// Geometry pass of deferred shading for textured surfaces.
varying vec3 vNormal;
varying vec2 vTexCoord;

void main() {
    gl_Position = ftransform();
    vNormal = gl_NormalMatrix * gl_Normal;
    vTexCoord = gl_MultiTexCoord0.xy;
}
