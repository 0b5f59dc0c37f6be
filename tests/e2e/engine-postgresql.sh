# PostgreSQL: the throwaway cluster of the test script (BACKOFFICE_TEST_PG_SOCKET, _PORT and _USER,
# its superuser, trusted on the socket). The sample goes into a new database made through the
# superuser, the host reads it through a reading account of its own, and the report's default text
# is run by hand through psql, which quotes each parameter's value as a text. Both go again at
# the end.
# shellcheck shell=bash disable=SC2034  # ENGINE_QUERY_TEXT and host_db are the driver's

readonly ENGINE_QUERY_TEXT="SQL.Strings"
readonly PG_DATABASE="e2e_print_$$"
readonly PG_READER="e2e_reader_$$"
pg_made=false

# Skipped without a cluster; with one, every step that fails fails the test.
engine_require() {
  if [[ -z "${BACKOFFICE_TEST_PG_SOCKET:-}" ]]; then
    echo "skipped: no PostgreSQL cluster (scripts/test starts one)"
    exit 77
  fi
  if [[ -z "${BACKOFFICE_TEST_PG_PORT:-}" || -z "${BACKOFFICE_TEST_PG_USER:-}" ]]; then
    fail "BACKOFFICE_TEST_PG_SOCKET is set but BACKOFFICE_TEST_PG_PORT or _USER is not"
  fi
  require_tool psql
}

# Runs psql on database $1 as the cluster's superuser, stopping at the first error.
pg_admin() {
  local database=$1
  shift
  psql -X -q -v ON_ERROR_STOP=1 -h "$BACKOFFICE_TEST_PG_SOCKET" -p "$BACKOFFICE_TEST_PG_PORT" \
    -U "$BACKOFFICE_TEST_PG_USER" -d "$database" "$@"
}

engine_make_sample() {
  local server="$BACKOFFICE_TEST_PG_SOCKET:$BACKOFFICE_TEST_PG_PORT"
  pg_admin postgres -c "CREATE DATABASE $PG_DATABASE TEMPLATE template0 ENCODING 'UTF8'" ||
    fail "the PostgreSQL cluster at $server cannot be used"
  pg_made=true
  make_sample "$1" "postgresql://$BACKOFFICE_TEST_PG_USER@$server/$PG_DATABASE" \
    --reader "$PG_READER"
  host_db="postgresql://$PG_READER@$server/$PG_DATABASE"
}

engine_run_query() {
  local -n bound=$2
  local name variables=()
  for name in "${!bound[@]}"; do variables+=(-v "$name=${bound[$name]}"); done
  # :NAME becomes :'NAME', psql's place for a variable's value as a quoted text.
  sed -E "s/:(P_[A-Z]+)/:'\\1'/g" "$1" |
    pg_admin "$PG_DATABASE" -A -t -F '|' "${variables[@]}" -f -
}

engine_cleanup() {
  if [[ "$pg_made" == true ]]; then
    pg_admin postgres -c "DROP DATABASE IF EXISTS $PG_DATABASE WITH (FORCE)" \
      -c "DROP ROLE IF EXISTS $PG_READER" || true
  fi
}
