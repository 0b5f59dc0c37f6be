#!/usr/bin/env bash
# The real backoffice refuses a bad database, password file or fixed branch at start-up: it exits
# with 2 and one line that names the file or the branch and what is wrong with it, and never waits
# for anything. The accepted case plays a one-step script and exits 0.
#
# Usage: startup-refusal.sh CASE BACKOFFICE TINY_DATABASE WORK_DIR
#   CASE: not-a-database, empty-file, dev-zero, locked-database, password-fifo, password-folder,
#   password-empty, password-others-may-read, password-group-may-read, password-regular,
#   fixed-branch-unfitted or fixed-branch-unknown. WORK_DIR is made afresh.
set -euo pipefail

(($# == 4)) || {
  echo "usage: startup-refusal.sh CASE BACKOFFICE TINY_DATABASE WORK_DIR" >&2
  exit 1
}
readonly case_name=$1 backoffice=$2 tiny=$3 work=$4
[[ -n "$work" && "$work" != / ]] || exit 1

fail() {
  echo "startup-refusal: $case_name: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/reports"
database="sqlite:$tiny"
password_file=""
branch=(--branch 0001)
expected=""
lock_holder=""

# Holds an exclusive lock on the database file until the script ends, through the sqlite3 shell
# reading its commands from a FIFO that this script keeps open.
hold_lock() {
  mkfifo "$work/lock-commands"
  sqlite3 -batch "$1" <"$work/lock-commands" >"$work/lock-output" 2>&1 &
  lock_holder=$!
  exec 3>"$work/lock-commands"
  printf "BEGIN EXCLUSIVE;\nSELECT 'locked';\n" >&3
  local attempt
  for ((attempt = 0; attempt < 100; attempt++)); do
    if grep -q locked "$work/lock-output"; then return 0; fi
    sleep 0.1
  done
  fail "the sqlite3 shell took no lock: $(cat "$work/lock-output")"
}

release_lock() {
  if [[ -n "$lock_holder" ]]; then
    exec 3>&-
    wait "$lock_holder" || true
  fi
}
trap release_lock EXIT

case "$case_name" in
  not-a-database)
    printf 'name;amount\nrice;12\n' >"$work/sales.csv"
    database="sqlite:$work/sales.csv"
    expected="Não foi possível abrir o banco de dados $database: file is not a database"
    ;;
  empty-file)
    : >"$work/empty.sqlite"
    database="sqlite:$work/empty.sqlite"
    expected="Não foi possível abrir o banco de dados $database: o arquivo não é um banco de dados: não tem nenhuma tabela"
    ;;
  dev-zero)
    database="sqlite:/dev/zero"
    expected="O arquivo de banco de dados /dev/zero não é um arquivo comum."
    ;;
  locked-database)
    cp "$tiny" "$work/locked.sqlite"
    database="sqlite:$work/locked.sqlite"
    hold_lock "$work/locked.sqlite"
    expected="Não foi possível abrir o banco de dados $database: database is locked"
    ;;
  password-fifo)
    password_file="$work/password"
    mkfifo -m 600 "$password_file"
    expected="O arquivo de senha $password_file não é um arquivo comum."
    ;;
  password-folder)
    password_file="$work/password"
    mkdir -m 700 "$password_file"
    expected="O arquivo de senha $password_file não é um arquivo comum."
    ;;
  password-empty)
    password_file="$work/password"
    install -m 600 /dev/null "$password_file"
    expected="O arquivo de senha $password_file não tem senha; escreva-a na primeira linha do arquivo."
    ;;
  password-others-may-read)
    password_file="$work/password"
    install -m 644 /dev/null "$password_file"
    echo secret >"$password_file"
    expected="O arquivo de senha $password_file pode ser lido por outros; permita a leitura só ao dono (chmod 600)."
    ;;
  password-group-may-read)
    password_file="$work/password"
    install -m 640 /dev/null "$password_file"
    echo secret >"$password_file"
    expected="O arquivo de senha $password_file pode ser lido por outros; permita a leitura só ao dono (chmod 600)."
    ;;
  fixed-branch-unfitted)
    # The database holds the code 0001: a code is matched as the database holds it.
    branch=(--branch 1 --fixed-branch)
    expected="A filial fixa '1' não está cadastrada no banco de dados $database."
    ;;
  fixed-branch-unknown)
    branch=(--branch 9999 --fixed-branch)
    expected="A filial fixa '9999' não está cadastrada no banco de dados $database."
    ;;
  password-regular)
    password_file="$work/password"
    install -m 600 /dev/null "$password_file"
    echo secret >"$password_file"
    ;;
  *) fail "unknown case" ;;
esac

printf 'open Pkg_Svc47100\nexpect edtCdFilial.Text "0001"\n' >"$work/session.script"
arguments=(-platform offscreen --db "$database" --reports "$work/reports" "${branch[@]}"
  --script "$work/session.script")
if [[ -n "$password_file" ]]; then arguments+=(--password-file "$password_file"); fi

# A host that waits is stopped after 30 seconds and fails the case.
status=0
XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work" timeout 30 "$backoffice" "${arguments[@]}" \
  2>"$work/stderr" || status=$?
((status != 124)) || fail "the host still waited after 30 seconds"

if [[ -z "$expected" ]]; then
  ((status == 0)) || fail "the session failed with $status: $(cat "$work/stderr")"
  echo "startup-refusal: $case_name: the session ran"
  exit 0
fi
((status == 2)) || fail "exit code $status, expected 2; it said: $(cat "$work/stderr")"
grep -qxF "backoffice: $expected" "$work/stderr" ||
  fail "expected the line 'backoffice: $expected'; it said: $(cat "$work/stderr")"
echo "startup-refusal: $case_name: refused with: $expected"
