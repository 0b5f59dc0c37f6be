#!/usr/bin/env bash
# The product as it is installed: from a temporary prefix laid out by cmake --install, or from the
# Debian package unpacked; its program, on its own libraries and with the sample reports it
# installs, opens the user guide it installs, prints the third report in a scripted session and
# saves its filters, which an unattended export with no display writes to a spreadsheet. The
# example units of a monthly export start that program, and systemd takes them (systemd-analyze
# verify, where it runs). The prefix install is then removed through its install_manifest.txt,
# which a cpack run in between leaves as it was; the package carries its copyright file.
#
# Usage: installed-print.sh install|deb BUILD_DIR DATABASE WORK_DIR
set -euo pipefail

fail() {
  echo "install: $*" >&2
  exit 1
}

(($# == 4)) || fail "usage: installed-print.sh install|deb BUILD_DIR DATABASE WORK_DIR"
readonly how=$1 build=$2 database=$3 work=$4
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
rm -rf "$work"
mkdir -p "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"

case "$how" in
  install)
    root="$work/prefix"
    cmake --install "$build" --prefix "$root" >"$work/install.log" ||
      fail "cmake --install failed (see $work/install.log)"
    ;;
  deb)
    cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
      fail "cpack failed (see $work/cpack.log)"
    deb=$(ls "$work"/package/backoffice_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in libqt6widgets6 libpq5 libfbclient2 libxlsxwriter4 libqt6sql6-sqlite libqt6sql6-psql \
      libqt6sql6-ibase qt6-qpa-plugins qt6-translations-l10n; do
      [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
    done
    [[ "$depends" != *libqt6test* ]] || fail "the package depends on the toolkit's test library"
    dpkg-deb -x "$deb" "$work/root"
    root="$work/root/usr"
    head -n 1 "$root/share/doc/backoffice/copyright" |
      grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
      fail "the package has no copyright file in Debian's format"
    ;;
  *) fail "unknown way $how" ;;
esac

program="$root/bin/backoffice"
[[ -L "$program" ]] || fail "$program is not the link to the host"
grep -qx 'Exec=backoffice' "$root/share/applications/backoffice.desktop" ||
  fail "the desktop entry does not start backoffice"
grep -qx 'Icon=backoffice' "$root/share/applications/backoffice.desktop" ||
  fail "the desktop entry has not the product's icon"
[[ -s "$root/share/icons/hicolor/256x256/apps/backoffice.png" ]] || fail "no icon file"
# The guides for the users and the administrators; the front page stays with the source.
[[ -s "$root/share/backoffice/guia-do-usuario.md" ]] || fail "no user guide"
[[ -s "$root/share/doc/backoffice/admin-guide.md" ]] || fail "no administrator's guide"
[[ ! -e "$root/share/doc/backoffice/README.md" ]] || fail "README.md is installed"
# Every library of the product comes from the installed folder, none from the build.
if ldd "$root/lib/backoffice/backoffice" "$root/lib/backoffice/Pkg_Svc47100.so" |
  grep -E "libhost_|not found" | grep -vF "$root/lib/backoffice/"; then
  fail "the installed program does not take its libraries from $root/lib/backoffice"
fi
# The toolkit's test library is for the tests alone: nothing installed needs it.
for library in "$root"/lib/backoffice/*; do
  if ldd "$library" | grep -q libQt6Test; then fail "$library needs the toolkit's test library"; fi
done

cat >"$work/print.script" <<'SCRIPT'
menu "Ajuda > Guia do usuário"
open Pkg_Svc47100
select cbbReportNames 2
click depDataIni
type "01012025"
click depDataFim
type "31122026"
answer print pdf "installed.pdf"
shortcut "Ctrl+P"
answer filters "Mensal" period "mês anterior"
menu "Filtros > Salvar filtros..."
SCRIPT
(cd "$work" && "$program" -platform offscreen --db "sqlite:$database" \
  --reports "$root/share/backoffice/reports" --branch 0001 --user tester --script print.script) ||
  fail "the installed program's scripted session failed"
printed=$(pdftotext "$work/installed.pdf" -)
[[ "$printed" == *"Consumo por Serviço por Cliente e Tipo de Consumidor"* ]] ||
  fail "the installed program printed no report"

(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" \
  --db "sqlite:$database" --reports "$root/share/backoffice/reports" --branch 0001 \
  --export monthly.xlsx --filters Mensal 2>"$work/export.err") ||
  fail "the installed program's export failed: $(cat "$work/export.err")"
[[ "$(unzip -Z1 "$work/monthly.xlsx")" == *"xl/worksheets/sheet1.xml"* ]] ||
  fail "the installed program's export is no spreadsheet"

units="$root/lib/systemd/user"
for unit in backoffice-export.service backoffice-export.timer; do
  [[ -s "$units/$unit" ]] || fail "the unit $unit is not installed in $units"
done
# The service starts the program of the place it is installed in: /usr for the package.
case "$how" in
  install) started="$root/bin/backoffice" ;;
  deb) started="/usr/bin/backoffice" ;;
esac
grep -qxF "ExecStart=$started --export \${BACKOFFICE_EXPORT_FILE} --filters \${BACKOFFICE_EXPORT_FILTERS}" \
  "$units/backoffice-export.service" || fail "the service does not start $started --export"
grep -qx 'OnCalendar=\*-\*-01 06:00:00' "$units/backoffice-export.timer" ||
  fail "the timer is not monthly"
if [[ "$how" == install ]] && command -v systemd-analyze >/dev/null; then
  # The user's manager checks the units, the service's program included; it needs a runtime
  # folder of its own.
  mkdir -p "$work/runtime"
  chmod 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify \
    "$units/backoffice-export.service" "$units/backoffice-export.timer" >"$work/verify.log" 2>&1 ||
    fail "systemd-analyze does not take the units: $(cat "$work/verify.log")"
fi

if [[ "$how" == install ]]; then
  manifest="$build/install_manifest.txt"
  grep -qxF "$root/bin/backoffice" "$manifest" || fail "$manifest is not the prefix install's"
  cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed (see $work/cpack.log)"
  grep -qxF "$root/bin/backoffice" "$manifest" || fail "cpack wrote over $manifest"
  # As the administrator's guide removes a prefix install.
  xargs -d '\n' rm -f -- <"$manifest"
  left=$(find "$root" ! -type d)
  [[ -z "$left" ]] || fail "removing what $manifest lists leaves: $left"
fi
echo "install ($how): the installed program printed the third report and exported it with no display"
