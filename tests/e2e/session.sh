# Writes the scripted session that sets the filters of filters.sh on the screen and prints the
# third report to a PDF file: with the mouse, or from the keyboard alone.
# shellcheck shell=bash

# The keys as the script's steps take them: "01" "02".
quoted_keys() {
  local key out=""
  for key in "$@"; do out+=" \"$key\""; done
  printf '%s' "${out# }"
}

# Picks the keys in the list that the search button opens, after choosing the list radio.
pick_step() {
  local radio=$1 button=$2
  shift 2
  printf 'click %s\nanswer pick %s\nclick %s\n' "$radio" "$(quoted_keys "$@")" "$button"
}

# Types a date into a date field, as its digits.
date_step() {
  printf 'click %s\ntype "%s"\nexpect %s.EditText "%s"\n' "$1" "${2//\//}" "$1" "$2"
}

# write_session SCRIPT PDF
write_session() {
  {
    printf 'open Pkg_Svc47100\n'
    printf 'select cbbReportNames %s\nexpect grbServico.Enabled "true"\n' "$E2E_REPORT_INDEX"
    # The branch first: every pick list offers the branch's rows.
    printf 'click edtCdFilial\nkey End\n'
    printf 'key Backspace\n%.0s' 1 2 3 4
    printf 'type "%s"\nkey Tab\nexpect edtCdFilial.Text "%s"\n' "$E2E_BRANCH" "$E2E_BRANCH"
    # Registers first, while every store's are offered; the store list chosen after it leaves
    # them chosen. The consumer types after the customers, whose search empties them.
    pick_step rbtListaCaixa btnCaixa "${E2E_REGISTERS[@]}"
    pick_step rdbLojaLista btpLoja "${E2E_STORES[@]}"
    pick_step rbtListaClie btpCliente "${E2E_CUSTOMERS[@]}"
    pick_step rbtListaServico btnPesqServico "${E2E_SERVICES[@]}"
    pick_step rbtListaTipoCons BtnPesqTipoCons "${E2E_TYPES[@]}"
    date_step depDataIni "$E2E_START_DATE"
    date_step depDataFim "$E2E_END_DATE"
    printf 'answer print pdf "%s"\nclick sbtPrint\n' "$2"
  } >"$1"
}

# The same from the keyboard alone: Tab and the arrow keys walk the screen, F2 opens the list of
# the filter that has the focus, Ctrl+P prints.
keyboard_pick_step() {
  printf 'key Down\nanswer pick %s\nshortcut "F2"\n' "$(quoted_keys "$@")"
}

keyboard_date_step() {
  printf 'key Tab\nexpect focus %s\ntype "%s"\nexpect %s.EditText "%s"\n' "$1" "${2//\//}" \
    "$1" "$2"
}

# write_keyboard_session SCRIPT PDF
write_keyboard_session() {
  {
    printf 'open Pkg_Svc47100\nexpect focus edtCdFilial\n'
    # Shift+Tab goes round to the report list.
    printf 'key Backtab\nexpect focus cbbReportNames\n'
    printf 'key Down\n%.0s' $(seq "$E2E_REPORT_INDEX")
    printf 'expect grbServico.Enabled "true"\nkey Tab\nexpect focus edtCdFilial\nkey End\n'
    printf 'key Backspace\n%.0s' 1 2 3 4
    printf 'type "%s"\nkey Tab\nexpect edtCdFilial.Text "%s"\n' "$E2E_BRANCH" "$E2E_BRANCH"
    printf 'expect focus rdbLojaTodos\nkey Tab\nexpect focus rbtTodosCaixa\n'
    keyboard_pick_step "${E2E_REGISTERS[@]}"
    printf 'key Backtab\nexpect focus rdbLojaTodos\n'
    keyboard_pick_step "${E2E_STORES[@]}"
    printf 'key Tab\nkey Tab\nexpect focus rbtTodosClie\n'
    keyboard_pick_step "${E2E_CUSTOMERS[@]}"
    printf 'key Tab\nexpect focus rbtTodosServico\n'
    keyboard_pick_step "${E2E_SERVICES[@]}"
    printf 'key Tab\nexpect focus rbttodosTipoCons\n'
    keyboard_pick_step "${E2E_TYPES[@]}"
    keyboard_date_step depDataIni "$E2E_START_DATE"
    keyboard_date_step depDataFim "$E2E_END_DATE"
    printf 'answer print pdf "%s"\nshortcut "Ctrl+P"\n' "$2"
  } >"$1"
}
