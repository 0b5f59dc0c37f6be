# Firebird through a server: the test script's throwaway server on the loopback
# (BACKOFFICE_TEST_FB_SERVER HOST:PORT, BACKOFFICE_TEST_FB_DIR, _USER and _PASSWORD, its SYSDBA).
# The sample goes into a new database of the server's folder, made through SYSDBA; the host reads
# it as a user of the server that may only read, its password given in a password file. The query
# is run by hand as on embedded Firebird, through the server. The database and the user go again at
# the end.
# shellcheck shell=bash disable=SC2034  # host_db and host_options are the driver's
# shellcheck source=engine-firebird.sh disable=SC2154  # here is the driver's folder
source "$here/engine-firebird.sh"

readonly FB_SERVER_READER="E2E_READER_$$"
fb_server_made=false

# Skipped without a server; with one, every step that fails fails the test.
engine_require() {
  if [[ -z "${BACKOFFICE_TEST_FB_SERVER:-}" ]]; then
    echo "skipped: no Firebird server (scripts/test starts one)"
    exit 77
  fi
  if [[ -z "${BACKOFFICE_TEST_FB_DIR:-}" || -z "${BACKOFFICE_TEST_FB_PASSWORD:-}" ]]; then
    fail "BACKOFFICE_TEST_FB_SERVER is set but BACKOFFICE_TEST_FB_DIR or _PASSWORD is not"
  fi
  require_tool isql-fb
  # isql-fb takes SYSDBA's password from its environment, out of the command line.
  export ISC_PASSWORD="$BACKOFFICE_TEST_FB_PASSWORD"
}

# Runs isql-fb statements as SYSDBA on the sample through the server.
fb_server_admin() {
  isql-fb -q -b -user SYSDBA "$firebird_isql_database"
}

engine_make_sample() {
  local server=$BACKOFFICE_TEST_FB_SERVER password_file="$2/reader-password"
  firebird_file="$BACKOFFICE_TEST_FB_DIR/e2e_print_$$.fdb"
  # isql-fb writes a server's port as HOST/PORT.
  firebird_isql_database="${server%:*}/${server##*:}:$firebird_file"
  BACKOFFICE_DB_PASSWORD="$BACKOFFICE_TEST_FB_PASSWORD" \
    make_sample "$1" "firebird://SYSDBA@$server$firebird_file" --reader "$FB_SERVER_READER"
  fb_server_made=true
  fb_server_admin <<<"CREATE USER $FB_SERVER_READER PASSWORD 'e2e-reader' USING PLUGIN Srp;" ||
    fail "the Firebird server at $server cannot be used"
  install -m 600 /dev/null "$password_file"
  echo e2e-reader >"$password_file"
  host_db="firebird://$FB_SERVER_READER@$server$firebird_file"
  host_options=(--password-file "$password_file")
}

engine_cleanup() {
  if [[ "$fb_server_made" == true ]]; then
    fb_server_admin <<<"DROP USER $FB_SERVER_READER USING PLUGIN Srp; DROP DATABASE;" || true
  fi
}
