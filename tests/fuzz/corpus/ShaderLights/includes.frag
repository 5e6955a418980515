ˆ#version 120
#include "1"
void main() {
    // Qx_FOR_EACH_LIGHT
    {
        s += l[0];
    }
}
#include "2"
float x;
float y[0];
