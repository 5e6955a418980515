# Shared set-up for the entry scripts: package checks and the build folders.
# Sourced, not run.

QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QX_JOBS="${QX_JOBS:-$(nproc)}"

# Three builds of the same sources (normal, ASan, TSan) in every checkout:
# ccache keeps what was compiled, and paths taken relative to the checkout
# (debug information's build folder left out of the key) let another clone
# or worktree of the repository reuse it.
export CCACHE_BASEDIR="$QX_ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

# Debian packages the build, the tests and the demonstration need.
QX_PACKAGES=(
  cmake g++ make ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libbenchmark-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev fonts-dejavu-core
  libembree-dev libcli11-dev
  libassimp-dev assimp-testmodels
  xvfb xauth xdotool x11-apps imagemagick
  ccache
)

# Installs the missing packages when running as root; otherwise prints the
# exact command and stops.
qx_require_packages() {
  local missing=()
  for package in "${QX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

# Configures one build folder with Ninja: qx_configure <folder> [cmake options...]
# A folder made earlier with another generator is started afresh.
qx_configure() {
  local folder="$1"
  shift
  local cache="$QX_ROOT/$folder/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=Ninja$" "$cache"; then
    echo "$folder/ was made with another generator: starting it afresh with Ninja"
    rm -rf "${QX_ROOT:?}/$folder"
  fi
  cmake -S "$QX_ROOT" -B "$QX_ROOT/$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" \
    > "$QX_ROOT/$folder.configure.log" 2>&1 \
    || { cat "$QX_ROOT/$folder.configure.log"; return 1; }
}

# Configures and builds everything in one build folder.
qx_build() {
  qx_configure "$@" && cmake --build "$QX_ROOT/$1" -j "$QX_JOBS"
}

# Runs a command with an X display: the current one, or a private Xvfb.
qx_with_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}
