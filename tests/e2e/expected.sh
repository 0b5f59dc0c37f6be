# The text that the third report prints for the filters of filters.sh, from its query run by hand
# on the engine.
# shellcheck shell=bash disable=SC2154  # here is the driver's folder

# write_expected_report DEFINITION FOLDER: the report's query as the definition holds it in
# FOLDER/report.sql, the rows it selects for the filters in FOLDER/expected-rows.txt, and the text
# that the report prints for them in FOLDER/expected.txt. Uses the engine file's engine_run_query.
write_expected_report() {
  local definition=$1 folder=$2 rows
  local -A params=()
  awk -v text="$ENGINE_QUERY_TEXT" -f "$here/report-query.awk" "$definition" >"$folder/report.sql"
  filter_params params
  rows=$(engine_run_query "$folder/report.sql" params)
  [[ -n "$rows" ]] || fail "the query selects no rows for the chosen filters"
  printf '%s\n' "$rows" >"$folder/expected-rows.txt"
  awk -f "$here/expected-report.awk" -v title="$E2E_REPORT_TITLE" -v branch="$E2E_BRANCH" \
    -v start="$E2E_START_DATE" -v end="$E2E_END_DATE" \
    -v stores="${params[P_CDLOJA]}" -v registers="${params[P_CDCAIXA]}" \
    -v customers="${params[P_CDCLIENTE]}" -v services="${params[P_CDSERVFILI]}" \
    -v types="${params[P_CDTIPOCONS]}" "$folder/expected-rows.txt" >"$folder/expected.txt"
}
