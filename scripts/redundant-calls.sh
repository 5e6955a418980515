#!/usr/bin/env bash
# Counts, with apitrace, the OpenGL calls of the demonstration's frames that
# set what the device already holds, in each of the three modes: an outside
# check of the figure qx_capture prints from the engine's own entry-point
# table. qx_capture runs under `apitrace trace`, `apitrace dump` writes the
# calls as text, and the awk program below follows, by the calls' text alone,
# what each one sets: switches (per texture unit), settings, fog and light
# model parameters, lights (positions with the model-view matrix they were
# given under), materials, matrices, the current colour, texture parameters
# (per bound texture), uniforms (per program), array pointers (with their
# buffer) and bindings. The first frame is left out: it finds the state of
# a new device.
#
#   scripts/redundant-calls.sh [frames] [WxH]      (default 95 frames, 320x240)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
QX_PACKAGES+=(apitrace)
qx_require_packages
cd "$QX_ROOT"
qx_configure build
cmake --build build -j "$QX_JOBS" --target qx_capture > /dev/null
frames="${1:-95}"
size="${2:-320x240}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

read -r -d '' count_redundant <<'AWK' || true
function split_arguments(text, parts,    n, depth, quoted, i, c, current) {
  n = 0; depth = 0; quoted = 0; current = ""
  for (i = 1; i <= length(text); ++i) {
    c = substr(text, i, 1)
    if (c == "\"") quoted = !quoted
    if (!quoted && (c == "{" || c == "(")) ++depth
    if (!quoted && (c == "}" || c == ")")) --depth
    if (!quoted && depth == 0 && c == ",") { parts[++n] = current; current = ""; continue }
    if (c == " " && current == "") continue
    current = current c
  }
  if (current != "") parts[++n] = current
  return n
}
function joined(parts, first, n,    i, text) {
  text = ""
  for (i = first; i <= n; ++i) text = text (i > first ? "," : "") parts[i]
  return text
}
# Records a value for a piece of state; counts the call when it was there.
function set(piece, value, bind) {
  if ((piece in held) && held[piece] == value) {
    if (frame > 1) { if (bind) ++redundant_binds; else { ++redundant; ++by_name[name] } }
  }
  held[piece] = value
}
function forget(prefix,    piece) {
  for (piece in held) if (index(piece, prefix) == 1) delete held[piece]
}
function forget_tracked_material(    piece) {
  for (piece in held)
    if (piece ~ /^material:/ && piece ~ /GL_(AMBIENT|DIFFUSE|AMBIENT_AND_DIFFUSE)$/) delete held[piece]
}
function texture_cap(cap) { return cap ~ /^GL_TEXTURE_(1D|2D|3D|CUBE_MAP|GEN_[STRQ])$/ }
function bound(target, unit) { return ("bind:" target ":" unit) in held ? held["bind:" target ":" unit] : "" }
function color_material_on() { return !(("cap:GL_COLOR_MATERIAL:") in held) || held["cap:GL_COLOR_MATERIAL:"] == "on" }
function unbind(list, targets,    count, names, i, piece, t) {
  gsub(/[{}]/, "", list)
  count = split(list, names, /, */)
  for (i = 1; i <= count; ++i)
    for (piece in held)
      if (piece ~ /^bind:/ && held[piece] == names[i])
        for (t in targets) if (index(piece, "bind:" targets[t] ":") == 1) held[piece] = "0"
}
/glXSwapBuffers|eglSwapBuffers/ { ++frame; next }
/^[0-9]+ gl/ {
  line = $0
  sub(/^[0-9]+ /, "", line)
  name = substr(line, 1, index(line, "(") - 1)
  arguments = substr(line, index(line, "(") + 1)
  sub(/\)[^)]*$/, "", arguments)
  n = split_arguments(arguments, a)
  base = name
  sub(/(ARB|EXT)$/, "", base)
  if (frame < 1) frame = 1
  if (base == "glBegin") { inside = 1; if (!("client:GL_COLOR_ARRAY:" in held) || held["client:GL_COLOR_ARRAY:"] == "on") delete held["color"]; next }
  if (base == "glEnd") { inside = 0; next }
  if (base ~ /^glDraw(Arrays|Elements)$/) {
    if (!("client:GL_COLOR_ARRAY:" in held) || held["client:GL_COLOR_ARRAY:"] == "on") {
      delete held["color"]
      if (color_material_on()) forget_tracked_material()
    }
    next
  }
  if (base == "glEnable" || base == "glDisable") {
    if (a[1] == "GL_COLOR_MATERIAL" && base == "glEnable") forget_tracked_material()
    set("cap:" a[1] ":" (texture_cap(a[1]) ? unit : ""), base == "glEnable" ? "on" : "off")
  } else if (base ~ /^gl(Enable|Disable)ClientState$/) {
    set("client:" a[1] ":" (a[1] == "GL_TEXTURE_COORD_ARRAY" ? client : ""), base ~ /Enable/ ? "on" : "off")
  } else if (base ~ /^gl(Enable|Disable)VertexAttribArray$/) {
    set("attrib:" a[1], base ~ /Enable/ ? "on" : "off")
  } else if (base ~ /^gl(DepthMask|ColorMask|DepthFunc|StencilFunc|StencilOp|StencilMask|AlphaFunc|BlendFunc|CullFace|FrontFace|PolygonOffset|ShadeModel|Scissor|ClearColor|ClearDepth|ClearStencil|Viewport|ColorMaterial)$/) {
    set(base, arguments)
  } else if (base == "glMatrixMode") {
    set(base, arguments); mode = a[1]
  } else if (base == "glActiveTexture") {
    set(base, arguments); unit = a[1]
  } else if (base == "glClientActiveTexture") {
    set(base, arguments); client = a[1]
  } else if (base ~ /^gl(PolygonMode|Hint|PixelStorei)$/) {
    set(base ":" a[1], joined(a, 2, n))
  } else if (base ~ /^glFog[if]v?$/) {
    set("fog:" a[1], joined(a, 2, n))
  } else if (base ~ /^glLightModel[if]v?$/) {
    set("lightmodel:" a[1], joined(a, 2, n))
  } else if (base ~ /^glLight[if]v?$/) {
    value = joined(a, 3, n)
    if (a[2] == "GL_POSITION" || a[2] == "GL_SPOT_DIRECTION") {
      if (!("matrix:GL_MODELVIEW" in held)) { delete held["light:" a[1] ":" a[2]]; next }
      value = value " under " held["matrix:GL_MODELVIEW"]
    }
    set("light:" a[1] ":" a[2], value)
  } else if (base ~ /^glMaterial[if]v?$/) {
    set("material:" a[1] ":" a[2], joined(a, 3, n))
  } else if (base == "glLoadMatrixf") {
    set("matrix:" mode, arguments)
  } else if (base == "glLoadIdentity") {
    set("matrix:" mode, "{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}")
  } else if (base ~ /^gl(MultMatrixf|PushMatrix|PopMatrix)$/) {
    delete held["matrix:" mode]
  } else if (base ~ /^glColor[34](ub|f)v?$/) {
    if (color_material_on()) forget_tracked_material()
    if (inside) { held["color"] = base arguments } else set("color", base arguments)
  } else if (base ~ /^glTexParameter[if]v?$/) {
    texture = bound(a[1], unit)
    if (texture == "") next
    set("texparameter:" texture ":" a[2], joined(a, 3, n))
  } else if (base == "glTexEnvi") {
    set("texenv:" unit ":" a[1] ":" a[2], a[3])
  } else if (base ~ /^gl(Vertex|Normal|Color)Pointer$/ || base == "glTexCoordPointer" || base == "glVertexAttribPointer") {
    buffer = bound("GL_ARRAY_BUFFER", "")
    if (buffer == "") next
    which = base == "glTexCoordPointer" ? client : base == "glVertexAttribPointer" ? a[1] : ""
    set("pointer:" base ":" which, arguments " from " buffer)
  } else if (base ~ /^glUniform/) {
    program = bound("program", "")
    if (program == "") next
    set("uniform:" program ":" a[1], base arguments)
  } else if (base == "glLinkProgram") {
    forget("uniform:" a[1] ":")
  } else if (base ~ /^gl(DrawBuffers?|ReadBuffer)$/) {
    framebuffer = bound("GL_FRAMEBUFFER", "")
    if (framebuffer == "") next
    set(base ":" framebuffer, arguments)
  } else if (base == "glBindTexture") {
    set("bind:" a[1] ":" unit, a[2], 1)
  } else if (base == "glBindBuffer" || base == "glBindRenderbuffer") {
    set("bind:" a[1] ":", a[2], 1)
  } else if (base == "glBindFramebuffer") {
    set("bind:GL_FRAMEBUFFER:", a[2], 1)
  } else if (base == "glUseProgramObject" || base == "glUseProgram") {
    set("bind:program:", a[1], 1)
  } else if (base == "glDeleteTextures") {
    targets[1] = "GL_TEXTURE_1D"; targets[2] = "GL_TEXTURE_2D"; targets[3] = "GL_TEXTURE_3D"; targets[4] = "GL_TEXTURE_CUBE_MAP"
    unbind(a[2], targets); delete targets
  } else if (base == "glDeleteBuffers") {
    targets[1] = "GL_ARRAY_BUFFER"; targets[2] = "GL_ELEMENT_ARRAY_BUFFER"
    unbind(a[2], targets); delete targets
  } else if (base == "glDeleteFramebuffers") {
    targets[1] = "GL_FRAMEBUFFER"
    unbind(a[2], targets); delete targets
  }
}
END {
  printf "frames %d, redundant state calls %d, redundant binds %d after the first frame\n", frame, redundant, redundant_binds
  for (name in by_name) printf "  %s %d\n", name, by_name[name]
}
AWK

for mode in 0 1 2; do
  qx_with_display apitrace trace --output "$out/mode$mode.trace" \
    build/bin/tools/qx_capture --document Resources/SSAO.txt --mode "$mode" --size "$size" \
    --frames "$frames" > "$out/capture$mode.txt" 2> "$out/trace$mode.log"
  echo "=== Mode $mode, $frames frames at $size ==="
  grep -E "^Redundant calls" "$out/capture$mode.txt" | sed 's/^/qx_capture: /'
  apitrace dump --color=never --arg-names=no "$out/mode$mode.trace" 2> /dev/null |
    awk "$count_redundant" | sed 's/^/apitrace:   /'
done
