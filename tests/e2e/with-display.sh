#!/usr/bin/env bash
# Runs its command on a virtual X server of its own (with_display, common.sh): for test programs
# that ctest starts directly.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
with_display "$@"
