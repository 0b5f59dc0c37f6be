#!/usr/bin/env bash
# The screen read through the accessibility bus, as a screen reader reads it: the real backoffice
# runs under a virtual X server with a D-Bus session of its own and the bus of assistive
# technology (at-spi2) on the tiny sample on SQLite; the screen "Consumo por Serviço" opens from
# the keyboard, and read-screen.py reads the names and roles of its controls and the text of the
# message box that Imprimir shows while the period is empty.
#
# Usage: accessibility.sh BACKOFFICE REPORT_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"
# shellcheck source=engine-sqlite.sh
source "$here/engine-sqlite.sh"

# Inside the virtual X server and the D-Bus session the script runs itself again with --inside
# before its arguments.
inside=false
if [[ "${1:-}" == --inside ]]; then
  inside=true
  shift
fi
(($# == 3)) || fail "usage: accessibility.sh BACKOFFICE REPORT_DIR WORK_DIR"
readonly backoffice=$1 report_dir=$2 work=$3
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
# What Imprimir says while the period is empty.
readonly expected_message="Data inicial deve ser informada."
# The system's Python, where Debian installs pyatspi (python3-pyatspi).
readonly python=/usr/bin/python3

inside_display() {
  # The bus of assistive technology starts on demand; the program looks for it as it starts.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || fail "the accessibility bus (at-spi2-core) did not start"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$backoffice" -platform xcb --db "$host_db" \
    --reports "$work/reports" --branch 0001 --user e2e >"$work/host.txt" 2>&1 &
  host=$!
  trap 'kill "$host" 2>/dev/null || true' EXIT
  wait_focused_window ' - Filial 0001 - '
  # Relatórios > Consumo por Serviço.
  xdotool key alt+r Return
  timeout 180 "$python" "$here/read-screen.py" "$expected_message" ||
    fail "the screen could not be read through the accessibility bus (host: $(cat "$work/host.txt"))"
  kill "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
  echo "e2e: the screen's controls and its message read through the accessibility bus"
}

main() {
  local tool
  for tool in Xvfb xauth xdotool dbus-run-session dbus-send timeout; do require_tool "$tool"; done
  "$python" -c 'import pyatspi' 2>/dev/null || fail "pyatspi is not installed (scripts/deps installs it)"
  engine_require
  rm -rf "$work"
  mkdir -p "$work/reports"
  use_own_home "$work"
  cp "$report_dir"/*.rep "$work/reports/"
  engine_make_sample "$backoffice" "$work"
  export host_db
  with_display dbus-run-session -- "$0" --inside "$@"
}

if [[ "$inside" == true ]]; then
  inside_display
else
  main "$@"
fi
