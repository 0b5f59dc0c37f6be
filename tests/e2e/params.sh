# The report query's parameters as the screen gives them for the filters of filters.sh: every
# list in list mode, so each selection parameter holds the chosen codes and each marker is empty.
# shellcheck shell=bash

# The codes joined as the pick lists write them: "01,02".
join_codes() {
  local IFS=,
  printf '%s' "$*"
}

# dd/mm/yyyy as the engines write a date: yyyy-mm-dd.
iso_date() {
  local day month year
  IFS=/ read -r day month year <<<"$1"
  printf '%s-%s-%s' "$year" "$month" "$day"
}

# Fills the associative array named $1 with the thirteen parameters and their values.
filter_params() {
  local -n into=$1
  # shellcheck disable=SC2034  # the caller's array
  into=(
    [P_CDFILIAL]="$E2E_BRANCH"
    [P_CDLOJA]="$(join_codes "${E2E_STORES[@]}")" [P_TCDLOJA]=""
    [P_CDCAIXA]="$(join_codes "${E2E_REGISTERS[@]}")" [P_TCDCAIXA]=""
    [P_CDCLIENTE]="$(join_codes "${E2E_CUSTOMERS[@]}")" [P_TCDCLIENTE]=""
    [P_CDSERVFILI]="$(join_codes "${E2E_SERVICES[@]}")" [P_TCDSERVFILI]=""
    [P_CDTIPOCONS]="$(join_codes "${E2E_TYPES[@]}")" [P_TCDTIPOCONS]=""
    [P_DTVENDAINI]="$(iso_date "$E2E_START_DATE")"
    [P_DTVENDAFIN]="$(iso_date "$E2E_END_DATE")"
  )
}

# Puts the list dimension of column $2 of the array named $1 in "all" mode: marker "T", empty
# selection.
all_of() {
  local -n of=$1
  # shellcheck disable=SC2034  # the caller's array
  of[P_$2]=""
  # shellcheck disable=SC2034
  of[P_T$2]="T"
}
