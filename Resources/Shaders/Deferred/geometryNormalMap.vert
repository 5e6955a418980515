#version 120
// Geometry pass of deferred shading for textured surfaces with a relief
// (normal) map: the tangent frame goes to view space with the normal.
attribute vec3 Qx_tangent;
varying vec3 vNormal;
varying vec3 vTangent;
varying vec2 vTexCoord;

void main() {
    gl_Position = ftransform();
    vNormal = gl_NormalMatrix * gl_Normal;
    vTangent = gl_NormalMatrix * Qx_tangent;
    vTexCoord = gl_MultiTexCoord0.xy;
}
