# Firebird, embedded: the sample in a new file of the work folder, made as SYSDBA, read by the host
# as a user that may only read. The report's InterBase text is run by hand through isql-fb, whose
# statements take no parameters: each :NAME is replaced by its value as a quoted text.
# shellcheck shell=bash disable=SC2034  # ENGINE_QUERY_TEXT and host_db are the driver's

readonly ENGINE_QUERY_TEXT="SQL_IB.Strings"
readonly FB_READER="E2E_READER"
firebird_file=""
# Where isql-fb finds the sample, as SYSDBA.
firebird_isql_database=""

engine_require() {
  require_tool isql-fb
}

engine_make_sample() {
  firebird_file="$2/tiny.fdb"
  firebird_isql_database=$firebird_file
  make_sample "$1" "firebird:SYSDBA@$firebird_file" --reader "$FB_READER"
  host_db="firebird:$FB_READER@$firebird_file"
}

# The query with each parameter written as a text literal.
firebird_text() {
  local -n values=$2
  local name script=()
  for name in "${!values[@]}"; do
    script+=(-e "s/:$name\\b/$(sql_text "${values[$name]}")/g")
  done
  sed -E "${script[@]}" "$1"
}

# isql-fb's list output, a blank line before each row and a line "COLUMN value" for each column,
# as rows whose columns are joined by "|".
firebird_rows() {
  awk 'BEGIN { RS = ""; FS = "\n" }
       {
         row = ""
         for (i = 1; i <= NF; i++) {
           value = $i
           sub(/^[^ ]+ +/, "", value)
           sub(/ +$/, "", value)
           row = row (i > 1 ? "|" : "") value
         }
         print row
       }'
}

engine_run_query() {
  local output
  output=$({
    printf 'SET LIST ON;\n'
    firebird_text "$1" "$2"
    printf ';\n'
  } | isql-fb -q -b -m -ch UTF8 -user SYSDBA "$firebird_isql_database") ||
    fail "isql-fb failed: $output"
  firebird_rows <<<"$output"
}

engine_cleanup() {
  :
}
