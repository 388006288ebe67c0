# Shared by scripts/run and scripts/test: installs the Debian packages the
# build needs (only what is missing) and configures a build folder.

# Every Debian package the project needs to build, test and run.
JIXIA_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libpcre2-dev libgumbo-dev libcurl4-openssl-dev libidn2-dev libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev nlohmann-json3-dev libcli11-dev libcsv-dev libpng-dev
  qt6-base-dev qt6-base-dev-tools
  fonts-wqy-microhei fonts-noto-color-emoji xdg-utils qt6-translations-l10n
  xvfb xauth x11-utils imagemagick xdotool openbox
  dbus python3-dbus python3-gi
  curl time hyperfine python3-requests python3-feedparser
  zlib1g-dev libbrotli-dev libmicrohttpd-dev
  libsqlite3-dev libsystemd-dev
)

# What the benchmarks in bench/ need besides (never the tests): a load
# generator and a static web server to compare the feed server with.
JIXIA_BENCH_PACKAGES=(
  wrk nginx-light
)

# What scripts/test --package needs besides: the package's making, installing
# and checking tools.
JIXIA_PACKAGE_CHECK_PACKAGES=(
  dpkg-dev file lintian desktop-file-utils appstream systemd man-db
)

jixia_root() { cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd; }

jixia_install_packages() {
  local missing=() p
  for p in "${JIXIA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# jixia_configure BUILD_DIR [cmake options...]
jixia_configure() {
  local dir="$1"; shift
  local root; root="$(jixia_root)"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

# jixia_build BUILD_DIR [cmake options...]
jixia_build() {
  jixia_configure "$@"
  cmake --build "$1" -j "$(nproc)"
}
