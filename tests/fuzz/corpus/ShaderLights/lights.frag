uniform sampler2D Qx_texture0;
varying vec3 normal;
void main()
{
    vec4 color = vec4(0.0);
    Qx_FOR_EACH_LIGHT
    {
        color += gl_LightSource[0].diffuse * max(dot(normal, gl_LightSource[0].position.xyz), 0.0);
    }
    gl_FragColor = color * texture2D(Qx_texture0, gl_TexCoord[0].xy);
}
