#!/usr/bin/env bash
# The real backoffice never waits without end for a file or a server: a FIFO where it reads a
# file (the database, the settings file, the state file, a screen's saved filters) is refused
# with its name, and a PostgreSQL server that logs the host in and then never answers ends the
# start with exit code 2 and one line that says so. A host still running after 60 seconds has
# hung and fails the case; nothing here measures how fast it ends.
#
# Usage: never-waits.sh CASE BACKOFFICE TINY_DATABASE WORK_DIR
#   CASE: database-fifo, settings-fifo, state-fifo, filters-fifo or silent-postgresql.
#   WORK_DIR is made afresh. silent-postgresql needs the test script's PostgreSQL cluster
#   (BACKOFFICE_TEST_PG_SOCKET, _PORT and _USER) and is skipped (77) without it.
set -euo pipefail

(($# == 4)) || {
  echo "usage: never-waits.sh CASE BACKOFFICE TINY_DATABASE WORK_DIR" >&2
  exit 1
}
readonly case_name=$1 backoffice=$2 tiny=$3 work=$4
[[ -n "$work" && "$work" != / ]] || exit 1

fail() {
  echo "never-waits: $case_name: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/reports" "$work/config/backoffice/filters"
database="sqlite:$tiny"
script='open Pkg_Svc47100\n'
expected_status=2
expected=""
proxy=""

stop_proxy() {
  if [[ -n "$proxy" ]]; then kill "$proxy" 2>/dev/null || true; fi
}
trap stop_proxy EXIT

case "$case_name" in
  database-fifo)
    mkfifo "$work/sales.sqlite"
    database="sqlite:$work/sales.sqlite"
    expected="backoffice: O arquivo de banco de dados $work/sales.sqlite não é um arquivo comum."
    ;;
  settings-fifo)
    mkfifo "$work/config/backoffice/backoffice.ini"
    expected="backoffice: O arquivo de configurações $work/config/backoffice/backoffice.ini não é um arquivo comum."
    ;;
  state-fifo)
    mkfifo "$work/config/backoffice/state.ini"
    expected="backoffice: O arquivo de estado $work/config/backoffice/state.ini não é um arquivo comum."
    ;;
  filters-fifo)
    # The screen says why it cannot load, and the session goes on.
    sets="$work/config/backoffice/filters/Svc47100.json"
    mkfifo "$sets"
    script+='menu "Filtros > Carregar filtros..."\n'
    script+="expect message \"O arquivo $sets não pôde ser lido: não é um arquivo comum.\"\\n"
    script+='expect edtCdFilial.Text "0001"\n'
    expected_status=0
    ;;
  silent-postgresql)
    if [[ -z "${BACKOFFICE_TEST_PG_SOCKET:-}" ]]; then
      echo "skipped: no PostgreSQL cluster (scripts/test starts one)"
      exit 77
    fi
    python3 "$(dirname "$0")/silent-after-login.py" \
      "$BACKOFFICE_TEST_PG_SOCKET/.s.PGSQL.$BACKOFFICE_TEST_PG_PORT" "$work/port" &
    proxy=$!
    for ((attempt = 0; attempt < 100; attempt++)); do
      [[ -s "$work/port" ]] && break
      kill -0 "$proxy" 2>/dev/null || fail "the silent server did not start"
      sleep 0.1
    done
    [[ -s "$work/port" ]] || fail "the silent server did not listen"
    database="postgresql://$BACKOFFICE_TEST_PG_USER@127.0.0.1:$(cat "$work/port")/postgres"
    expected="backoffice: Não foi possível abrir o banco de dados $database: o servidor não respondeu em 20 segundos."
    ;;
  *) fail "unknown case" ;;
esac

printf "%b" "$script" >"$work/session.script"
status=0
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" timeout 60 "$backoffice" \
  -platform offscreen --db "$database" --reports "$work/reports" --branch 0001 \
  --script "$work/session.script" 2>"$work/stderr" || status=$?
((status != 124)) || fail "the host still waited after 60 seconds"
((status == expected_status)) ||
  fail "exit code $status, expected $expected_status; it said: $(cat "$work/stderr")"
if [[ -n "$expected" ]]; then
  grep -qxF "$expected" "$work/stderr" ||
    fail "expected the line '$expected'; it said: $(cat "$work/stderr")"
fi
echo "never-waits: $case_name: ended as expected"
