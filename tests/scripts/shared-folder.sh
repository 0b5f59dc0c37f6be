#!/usr/bin/env bash
# Many desktops on one shared report folder, with the real backoffice:
#   copies-at-once: SESSIONS scripted sessions at once each press Salvar como on the same report;
#     every copy is kept, each under a number of its own, with its session's title.
#   sets-at-once: SESSIONS sessions of one person (one home, as a roaming one is) at once each save
#     the screen's filters under a name of their own; the file keeps every set.
#   two-users: two throwaway system users share a setgid, sticky folder of their group with the
#     shipped definitions of a third owner; each one's copy is made with the folder's group and is
#     writable by the group, and a designer save by one user into the other's definition is
#     refused by the file system with the file and the reason, leaving the file as it was. Needs
#     root, to make the users; skipped (77) without it.
#
# Usage: shared-folder.sh CASE BACKOFFICE TINY_DATABASE REPORT_DIR WORK_DIR
#   WORK_DIR is made afresh.
set -euo pipefail

(($# == 5)) || {
  echo "usage: shared-folder.sh CASE BACKOFFICE TINY_DATABASE REPORT_DIR WORK_DIR" >&2
  exit 1
}
readonly case_name=$1 backoffice=$2 tiny=$3 report_dir=$4 work=$5
readonly sessions=24
[[ -n "$work" && "$work" != / ]] || exit 1

fail() {
  echo "shared-folder: $case_name: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/reports"
cp "$report_dir"/*.rep "$report_dir"/*.svg "$work/reports/"

# Session N's script: a copy of the first report titled "Copia N".
copy_script() {
  printf 'open Pkg_Svc47100\nclick depDataIni\ntype "01012025"\n'
  printf 'click depDataFim\nkey Home\ntype "31122026"\nselect cbbReportNames 0\n'
  printf 'answer input "Copia %s"\nclick sbtSalvarComo\n' "$1"
}

# Session N's script: the screen's filters saved as "Filtros NN", two digits: a name that begins
# another would be completed to it as it is typed.
sets_script() {
  printf 'open Pkg_Svc47100\nanswer filters "Filtros %02d"\n' "$1"
  printf 'menu "Filtros > Salvar filtros..."\n'
}

# Runs the host in folder $1 on the shared folder, as the user $2 when given, with the settings
# of the home $3 (the folder's own when not given).
run_host() {
  local folder=$1 user=${2:-} home=${3:-$1}
  local -a as=()
  [[ -z "$user" ]] || as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups --)
  mkdir -p "$home/xdg"
  env HOME="$home" XDG_CONFIG_HOME="$home/xdg" XDG_DATA_HOME="$home/xdg" \
    "${as[@]}" "$backoffice" -platform offscreen --db "sqlite:${tiny_copy:-$tiny}" \
    --reports "$work/reports" \
    --branch 0001 --script "$folder/session.script" >"$folder/session.log" 2>&1
}

# The titles of the folder's copies, one a line, sorted.
copy_titles() {
  local file
  for file in "$work"/reports/Svc471.copy-*.rep; do
    [[ -e "$file" ]] || continue
    sed -n "s/^ *Title = '\(.*\)'\r\?$/\1/p" "$file" | head -n 1
  done | LC_ALL=C sort
}

# Runs SESSIONS sessions at once, session N with the script that $1 N writes and the home $2
# (each session's own folder when not given); fails when one fails.
run_sessions_at_once() {
  local script=$1 home=${2:-}
  local -a pids=()
  local i failed=0
  for ((i = 1; i <= sessions; ++i)); do
    mkdir -p "$work/session-$i"
    "$script" "$i" >"$work/session-$i/session.script"
    run_host "$work/session-$i" "" "${home:-$work/session-$i}" &
    pids+=($!)
  done
  for ((i = 1; i <= sessions; ++i)); do
    wait "${pids[i - 1]}" || {
      echo "session $i failed: $(tail -n 3 "$work/session-$i/session.log")" >&2
      failed=1
    }
  done
  ((failed == 0)) || fail "a session failed"
}

case "$case_name" in
  copies-at-once)
    run_sessions_at_once copy_script
    expected=$(for ((i = 1; i <= sessions; ++i)); do echo "Copia $i"; done | LC_ALL=C sort)
    found=$(copy_titles)
    [[ "$found" == "$expected" ]] ||
      fail "the folder kept other copies than the $sessions saved:"$'\n'"$found"
    echo "shared-folder: $sessions copies saved at once, all kept"
    ;;
  sets-at-once)
    run_sessions_at_once sets_script "$work/home"
    expected=$(for ((i = 1; i <= sessions; ++i)); do printf 'Filtros %02d\n' "$i"; done | LC_ALL=C sort)
    found=$(python3 -c 'import json, sys
print("\n".join(s["name"] for s in json.load(open(sys.argv[1]))["sets"]))' \
      "$work/home/xdg/backoffice/filters/Svc47100.json" | LC_ALL=C sort)
    [[ "$found" == "$expected" ]] ||
      fail "the file kept other sets than the $sessions saved:"$'\n'"$found"
    echo "shared-folder: $sessions filter sets saved at once by one person, all kept"
    ;;
  two-users)
    ((EUID == 0)) || {
      echo "shared-folder: two-users: skipped, making system users needs root"
      exit 77
    }
    if ! command -v useradd >/dev/null || ! command -v setpriv >/dev/null; then
      fail "useradd or setpriv is missing"
    fi
    group="bo_shared_$$" owner="bo_owner_$$" other="bo_other_$$"
    cleanup() {
      userdel "$owner" 2>/dev/null || true
      userdel "$other" 2>/dev/null || true
      groupdel "$group" 2>/dev/null || true
    }
    trap cleanup EXIT
    groupadd "$group"
    useradd --no-create-home --gid "$group" "$owner"
    useradd --no-create-home --gid "$group" "$other"
    chmod 755 "$work"
    cp "$tiny" "$work/sales.sqlite"
    chmod 644 "$work/sales.sqlite"
    tiny_copy="$work/sales.sqlite"
    # The folder as the guide sets it up: its group's, setgid, sticky; the shipped definitions
    # are root's and only readable to the others.
    chown -R "root:$group" "$work/reports"
    chmod 3775 "$work/reports"
    chmod 644 "$work"/reports/*.rep
    for user in "$owner" "$other"; do
      mkdir -p "$work/$user"
      chown "$user:$group" "$work/$user"
    done
    reason=$(python3 -c 'import errno, locale, os
locale.setlocale(locale.LC_ALL, "")
print(os.strerror(errno.EPERM))')

    # The owner's copy: the folder's group, writable by it.
    copy_script 1 >"$work/$owner/session.script"
    run_host "$work/$owner" "$owner" ||
      fail "the owner's copy failed: $(tail -n 3 "$work/$owner/session.log")"
    copy="$work/reports/Svc471.copy-0001.rep"
    [[ "$(stat -c '%U:%G' "$copy")" == "$owner:$group" ]] ||
      fail "the copy is $(stat -c '%U:%G' "$copy"), not $owner:$group"
    [[ "$(stat -c '%A' "$copy")" == -rw-rw-* ]] ||
      fail "the copy's mode $(stat -c '%A' "$copy") lets the group not write it"
    copy_before=$(cat "$copy")
    shipped_before=$(cat "$work/reports/Svc471_01_loja.rep")

    # The other user's designer saves of the owner's copy (the fourth report) and of a shipped
    # one (the first) are refused, naming the file and the reason.
    {
      printf 'open Pkg_Svc47100\n'
      for index in 3 0; do
        file="$copy"
        ((index == 3)) || file="$work/reports/Svc471_01_loja.rep"
        printf 'select cbbReportNames %s\nanswer designer stay\nclick sbtReportEdit\n' "$index"
        printf 'designer drag fldNmFilial 10 0\ndesigner save\n'
        printf 'expect message "Não foi possível gravar o arquivo de definição %s: %s"\n' \
          "$file" "$reason"
        printf 'answer unsaved discard\ndesigner close\n'
      done
    } >"$work/$other/session.script"
    run_host "$work/$other" "$other" ||
      fail "the other user's session failed: $(tail -n 4 "$work/$other/session.log")"
    [[ "$(cat "$copy")" == "$copy_before" && "$(stat -c '%U' "$copy")" == "$owner" ]] ||
      fail "the other user changed the owner's copy"
    [[ "$(cat "$work/reports/Svc471_01_loja.rep")" == "$shipped_before" ]] ||
      fail "the other user changed a shipped definition"

    # Its owner still saves it, and it stays the group's.
    {
      printf 'open Pkg_Svc47100\nselect cbbReportNames 3\nanswer designer stay\n'
      printf 'click sbtReportEdit\ndesigner drag fldNmFilial 10 0\ndesigner save\n'
      printf 'designer close\n'
    } >"$work/$owner/session.script"
    run_host "$work/$owner" "$owner" ||
      fail "the owner's save failed: $(tail -n 4 "$work/$owner/session.log")"
    [[ "$(cat "$copy")" != "$copy_before" ]] || fail "the owner's save changed nothing"
    [[ "$(stat -c '%U:%G %A' "$copy")" == "$owner:$group -rw-rw-"* ]] ||
      fail "the owner's save left the copy $(stat -c '%U:%G %A' "$copy")"
    echo "shared-folder: two users keep each other's definitions in a setgid, sticky folder"
    ;;
  *) fail "no such case" ;;
esac
