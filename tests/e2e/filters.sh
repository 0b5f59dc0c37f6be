# The filters that the end-to-end session sets on the screen, as a person enters them. Chosen on
# the tiny sample (seed 7) so that each list filter and the period leave some of the branch's
# sales out, the stores among them sales of a chosen register (a register of the third store);
# the driver checks that they still do.
# shellcheck shell=bash disable=SC2034  # read by the files that source this one

# The host starts in the other branch, so the report shows the branch that the session typed.
readonly E2E_START_BRANCH="0001"
readonly E2E_BRANCH="0002"
readonly E2E_STORES=("01" "02")
readonly E2E_REGISTERS=("0002001" "0002002" "0002004" "0002006")
readonly E2E_CUSTOMERS=("000001" "000004" "000008" "000011")
readonly E2E_SERVICES=("00005" "00009" "00015")
readonly E2E_TYPES=("01" "02" "03")
readonly E2E_START_DATE="01/02/2025"
readonly E2E_END_DATE="31/07/2026"

# The third shipped report, the one that enables the service and consumer-type filters.
readonly E2E_REPORT_INDEX=2
readonly E2E_REPORT_FILE="Svc471_03_cliente.rep"
readonly E2E_REPORT_TITLE="Consumo por Serviço por Cliente e Tipo de Consumidor"
