# shellcheck shell=bash
# The package check of scripts/test --package: makes the .deb from a build
# folder, installs it with apt-get as a user would, runs and validates what it
# installed, and removes it again, checking that nothing of it is left.
# Changes the machine (installs and purges the package jixia): run it as root
# on a test machine.

# apt-get without questions, waiting for another apt-get or dpkg to finish.
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@"
}

# True while dpkg knows the package jixia in any state but "not installed"
# (installed, half-installed, or removed with its configuration kept).
package_known() {
  dpkg-query -W -f='${Status}\n' jixia 2>/dev/null | grep -qv ' not-installed$'
}

# Counts of the checks so far; check_failures names the failed ones.
check_passed=0
check_failed=0
check_failures=()

# check NAME COMMAND...: runs COMMAND, shows its output indented when it fails
# (or always with CHECK_VERBOSE=1) and counts the result.
check() {
  local name="$1" out status=0
  shift
  out="$("$@" 2>&1)" || status=$?
  if [ "$status" -eq 0 ]; then
    check_passed=$((check_passed + 1))
    echo "ok    $name"
    [ "${CHECK_VERBOSE:-0}" = 1 ] && [ -n "$out" ] && printf '%s\n' "$out" | sed 's/^/      /'
  else
    check_failed=$((check_failed + 1))
    check_failures+=("$name")
    echo "FAIL  $name (exit $status)"
    printf '%s\n' "$out" | sed 's/^/      /'
  fi
  return 0
}

# The paths of DEB that are files or links (not folders), absolute.
deb_files() {
  dpkg-deb --fsys-tarfile "$1" | tar -t | sed -n 's|^\./|/|; /[^/]$/p'
}

# Fails, naming them, when files of DEB exist already: apt-get would replace
# them without a word, and the removal check would then remove them.
no_files_before() {
  local path found=0
  while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
      echo "already on the disk: $path ($(dpkg -S "$path" 2>/dev/null || echo 'no package'))"
      found=1
    fi
  done < <(deb_files "$1")
  return "$found"
}

# The installed jixia-fetch is the one on PATH and tells the package's version.
installed_version() {
  local version="$1" line
  if [ "$(command -v jixia-fetch)" != /usr/bin/jixia-fetch ]; then
    echo "jixia-fetch on PATH: $(command -v jixia-fetch)"
    return 1
  fi
  line="$(/usr/bin/jixia-fetch --version | head -n 1)"
  echo "$line"
  [ "$line" = "jixia-fetch $version" ]
}

# Starts the build's demo sites on free ports; sets demo_pid and demo_out.
start_demo_sites() {
  demo_out="$(mktemp)"
  "$1/demo/jixia-demo-sites" --port-base 0 >"$demo_out" 2>&1 &
  demo_pid=$!
  local _
  for _ in $(seq 200); do
    grep -qx ready "$demo_out" && return 0
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the demo sites did not start:" >&2
  cat "$demo_out" >&2
  return 1
}

stop_demo_sites() {
  [ -n "${demo_pid:-}" ] && { kill "$demo_pid" 2>/dev/null; wait "$demo_pid" 2>/dev/null; }
  [ -n "${demo_out:-}" ] && rm -f "$demo_out"
  demo_pid=""
  demo_out=""
}

# The installed jixia-fetch checks page 1 of every board of the replica: one
# line a board, exit 0 only when every board answered with posts.
installed_check() {
  local build="$1" key url hosts=() boards lines status=0
  while read -r key url; do
    case "$key" in
      forum-a|forum-b|site-c|d1|d2|d3|d4) hosts+=(--host "$key=${url#*://}") ;;
    esac
  done <"$demo_out"
  boards="$(/usr/bin/jixia-fetch --list | wc -l)"
  lines="$(/usr/bin/jixia-fetch --check --ca-file "$build/demo-ca/ca.pem" "${hosts[@]}")" ||
    status=$?
  printf '%s\n' "$lines"
  echo "boards: $boards, lines: $(printf '%s\n' "$lines" | grep -c .), exit $status"
  [ "$status" -eq 0 ] && [ "$(printf '%s\n' "$lines" | grep -c .)" -eq "$boards" ]
}

# man finds both manual pages where the package put them.
manual_pages() {
  local page path
  for page in jixia-fetch jixia; do
    path="$(man -w "$page")" || return 1
    echo "$page: $path"
    [ "$path" = "/usr/share/man/man1/$page.1.gz" ] || return 1
  done
}

# The installed program's window carries the class the desktop entry names.
window_class() {
  local wanted
  wanted="$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/jixia.desktop)"
  echo "StartupWMClass=$wanted"
  xvfb-run -a -s '-screen 0 1920x1080x24' bash -c '
    QT_QPA_PLATFORM=xcb /usr/bin/jixia & pid=$!
    class=""
    for _ in $(seq 100); do
      for window in $(xdotool search --pid "$pid" 2>/dev/null); do
        class="$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -n "s/^WM_CLASS(STRING) = //p")"
        [ -n "$class" ] && break 2
      done
      sleep 0.1
    done
    kill "$pid"; wait "$pid" 2>/dev/null
    echo "WM_CLASS = $class"
    [ "$class" = "\"$1\", \"$1\"" ]' window-class "$wanted"
}

# systemd-analyze verify on the user units, as the user manager would load
# them (the template with an instance name of its choosing). Any message
# fails too: verify only warns about an unknown or misspelt setting, which the
# manager would then ignore.
verify_units() {
  local runtime out status=0
  runtime="$(mktemp -d)"
  out="$(XDG_RUNTIME_DIR="$runtime" systemd-analyze --user verify \
    /usr/lib/systemd/user/jixia-feeds.service /usr/lib/systemd/user/jixia-watch@.service 2>&1)" ||
    status=$?
  rm -rf "$runtime"
  printf '%s' "$out"
  [ "$status" -eq 0 ] && [ -z "$out" ]
}

# Purges the package and fails, naming them, when anything it listed is left:
# a folder may stay only while another package owns it.
purge_leaves_nothing() {
  local listed path left=0
  listed="$(dpkg -L jixia)"
  apt_get purge jixia >/dev/null || return 1
  if package_known; then
    echo "dpkg still knows jixia: $(dpkg-query -W -f='${Status}' jixia)"
    left=1
  fi
  while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
      continue
    fi
    echo "left after the purge: $path"
    left=1
  done <<<"$listed"
  echo "$(grep -c . <<<"$listed") paths listed before the purge"
  return "$left"
}

# jixia_package_check BUILD_DIR: the whole check; the build folder must be
# built. Prints "package: N passed, N failed" last; fails when a check failed.
jixia_package_check() {
  local build="$1" deb version
  rm -f "$build"/jixia_*.deb
  cmake --build "$build" --target package >/dev/null
  deb="$(ls "$build"/jixia_*.deb)"
  version="$(dpkg-deb -f "$deb" Version)"
  echo "built $deb"
  dpkg-deb -f "$deb" Depends | sed 's/^/      Depends: /'

  CHECK_VERBOSE=1 check "lintian finds no error" \
    lintian --fail-on error --display-info --display-level +pedantic "$deb"
  if package_known; then
    echo "purging the jixia installed before"
    apt_get purge jixia >/dev/null
  fi
  check "no file of the package exists before" no_files_before "$deb"
  check "apt-get installs the package" apt_get install "$deb"
  if ! dpkg-query -W -f='${Status}' jixia 2>/dev/null | grep -q "install ok installed"; then
    echo "package: $check_passed passed, $check_failed failed"
    return 1
  fi
  check "installed jixia-fetch --version" installed_version "$version"
  if start_demo_sites "$build"; then
    check "installed jixia-fetch --check against the replica" installed_check "$build"
  else
    check "the demo sites start" false
  fi
  stop_demo_sites
  check "man -w finds the manual pages" manual_pages
  check "desktop-file-validate" desktop-file-validate /usr/share/applications/jixia.desktop
  check "the window's WM_CLASS is the entry's StartupWMClass" window_class
  check "appstreamcli validate --no-net" appstreamcli validate --no-net \
    "$(dpkg -L jixia | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')"
  check "systemd-analyze verify on the user units" verify_units
  check "apt-get purge leaves nothing of the package" purge_leaves_nothing

  echo "package: $check_passed passed, $check_failed failed"
  [ "$check_failed" -eq 0 ] || { printf 'failed: %s\n' "${check_failures[@]}"; return 1; }
}
