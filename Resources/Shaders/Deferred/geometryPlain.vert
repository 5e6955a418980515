#version 120
// Geometry pass of deferred shading for surfaces of one colour.
varying vec3 vNormal;

void main() {
    gl_Position = ftransform();
    vNormal = gl_NormalMatrix * gl_Normal;
}
