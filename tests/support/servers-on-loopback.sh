#!/usr/bin/env bash
# The test script's throwaway servers are reachable from this machine alone: the Firebird server
# listens on its port on 127.0.0.1 and on no other address, and the PostgreSQL cluster on no TCP
# port at all (its Unix socket only). Skipped (exit 77) when the test script started no server.
set -euo pipefail

fail() {
  echo "servers-on-loopback: $*" >&2
  exit 1
}

if [[ -z "${BACKOFFICE_TEST_FB_SERVER:-}" && -z "${BACKOFFICE_TEST_PG_PORT:-}" ]]; then
  echo "skipped: no server (scripts/test starts them)"
  exit 77
fi
command -v ss >/dev/null 2>&1 || fail "ss is not installed (scripts/deps installs iproute2)"

# The local addresses that listen for TCP on port $1, one a line.
listening_on() {
  ss -Hltn "sport = :$1" | awk '{ print $4 }'
}

if [[ -n "${BACKOFFICE_TEST_FB_SERVER:-}" ]]; then
  port=${BACKOFFICE_TEST_FB_SERVER##*:}
  addresses=$(listening_on "$port")
  [[ -n "$addresses" ]] || fail "nothing listens on the Firebird server's port $port"
  while read -r address; do
    [[ "$address" == "127.0.0.1:$port" ]] ||
      fail "the Firebird server listens on $address, beyond the loopback (127.0.0.1:$port)"
  done <<<"$addresses"
fi
if [[ -n "${BACKOFFICE_TEST_PG_PORT:-}" ]]; then
  addresses=$(listening_on "$BACKOFFICE_TEST_PG_PORT")
  [[ -z "$addresses" ]] ||
    fail "the PostgreSQL cluster listens for TCP on $(tr '\n' ' ' <<<"$addresses")"
fi
echo "servers-on-loopback: the test servers listen on the loopback alone"
