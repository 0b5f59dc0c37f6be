# What the driver and the engine files share: failing with a reason, awk, the tools, the sample,
# the run's own home.
# shellcheck shell=bash

fail() {
  echo "e2e: $*" >&2
  exit 1
}

# awk in the C locale, so that what it computes is the same under any locale: mawk and gawk read
# and print numbers with the locale's decimal mark ("%.2f" of 1.5 prints "1,50" under pt_BR, and
# "1.5" + 0 is 1), and so do the number-to-text conversions of print.
awk() {
  LC_ALL=C command awk "$@"
}

require_tool() {
  command -v "$1" >/dev/null 2>&1 || fail "$1 is not installed (scripts/deps installs it)"
}

# A value as an SQL text literal. The values are codes, commas and dates; anything else is
# refused rather than quoted, so that no engine file has to escape more than the quote.
sql_text() {
  [[ "$1" =~ ^[0-9A-Za-z,-]*$ ]] || fail "unexpected characters in the parameter value '$1'"
  printf "'%s'" "$1"
}

# make_sample BACKOFFICE URL [OPTION...]: the tiny sample with a fixed seed at URL.
make_sample() {
  local program=$1 url=$2
  shift 2
  "$program" -platform offscreen --make-sample --size tiny --seed 7 --db "$url" "$@" ||
    fail "make-sample failed for $url"
}

# The steps of a scripted session that open the screen on the third report over 2025 and 2026.
third_report_steps() {
  cat <<'STEPS'
open Pkg_Svc47100
click depDataIni
key Home
type "01012025"
click depDataFim
key Home
type "31122026"
select cbbReportNames 2
STEPS
}

# use_own_home DIR: home and settings folders of the run's own below DIR, so that a test never
# touches those of the person who runs it.
use_own_home() {
  export HOME="$1/home" XDG_CONFIG_HOME="$1/xdg/config" XDG_DATA_HOME="$1/xdg/data" \
    XDG_CACHE_HOME="$1/xdg/cache" XDG_RUNTIME_DIR="$1/xdg/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# with_display COMMAND...: runs COMMAND on a virtual X server of its own (Xvfb, 1280x1024, 24-bit
# colour), with DISPLAY and XAUTHORITY set for it and no QT_QPA_PLATFORM, so that Qt draws on it. The server picks a free display itself
# (-displayfd), so that runs beside one another, or beside another X server of the machine, never
# take the same one; it lets in only clients with the run's own cookie. Returns COMMAND's status.
with_display() {
  local folder cookie server display="" status=0 step
  folder=$(mktemp -d "${TMPDIR:-/tmp}/e2e-display.XXXXXX")
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # The server takes every cookie of its file, whatever display an entry names; the client looks
  # for its display's own, added once the number is known.
  xauth -q -f "$folder/auth" add :0 . "$cookie" 2>/dev/null
  : >"$folder/display"
  # -noreset: the server would reset each time its last client goes (a host stopped, an xdotool
  # look), and a program that connects while it resets cannot open the display.
  Xvfb -displayfd 3 -auth "$folder/auth" -nolisten tcp -noreset -screen 0 1280x1024x24 \
    3>"$folder/display" >"$folder/server.log" 2>&1 &
  server=$!
  # The number is written, with its line end, once the server takes clients.
  for ((step = 0; step < 300; step++)); do
    IFS= read -r display <"$folder/display" && break
    display=""
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z "$display" ]]; then
    kill "$server" 2>/dev/null || true
    cat "$folder/server.log" >&2
    rm -rf "$folder"
    fail "the virtual X server did not start"
  fi
  xauth -q -f "$folder/auth" add ":$display" . "$cookie"
  env -u QT_QPA_PLATFORM DISPLAY=":$display" XAUTHORITY="$folder/auth" "$@" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  # What the server said, for a run that failed on it.
  if ((status != 0)) && [[ -s "$folder/server.log" ]]; then
    echo "e2e: the virtual X server :$display said:" >&2
    cat "$folder/server.log" >&2
  fi
  rm -rf "$folder"
  return "$status"
}

# On a virtual X server: waits, at most 30 seconds, until a window whose name matches the extended
# regular expression is shown. Each look is a search of its own: a window that goes away while one
# search reads it (an X error) only means another look.
wait_window() {
  local deadline=$((SECONDS + 30))
  until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "no window named like \"$1\" appeared"
    sleep 0.1
  done
}

# The same, until such a window has the keyboard focus, so that the keys sent next reach it.
wait_focused_window() {
  local deadline=$((SECONDS + 30))
  until xdotool getwindowfocus getwindowname 2>/dev/null | grep -qE "$1"; do
    ((SECONDS < deadline)) || fail "no window named like \"$1\" appeared with the focus"
    sleep 0.1
  done
}
