# SQLite: the sample in a file of the work folder; the host opens it read-only; the report's
# default text is run by hand through the sqlite3 shell, its parameters bound by name.
# shellcheck shell=bash disable=SC2034  # ENGINE_QUERY_TEXT and host_db are the driver's

readonly ENGINE_QUERY_TEXT="SQL.Strings"
sqlite_file=""

engine_require() {
  require_tool sqlite3
}

# engine_make_sample BACKOFFICE WORK: sets host_db, the host's address of the sample.
engine_make_sample() {
  sqlite_file="$2/tiny.sqlite"
  make_sample "$1" "sqlite:$sqlite_file"
  host_db="sqlite:$sqlite_file"
}

# engine_run_query QUERY_FILE PARAMS_ARRAY: the rows, their columns joined by "|".
engine_run_query() {
  local -n bound=$2
  local name
  {
    for name in "${!bound[@]}"; do
      printf '.parameter set :%s "%s"\n' "$name" "$(sql_text "${bound[$name]}")"
    done
    cat "$1"
    printf ';\n'
  } | sqlite3 -batch -bail -readonly -noheader -separator '|' "$sqlite_file"
}

engine_cleanup() {
  :
}
