"""Opens the third report's XLSX and CSV in LibreOffice Calc and checks what Calc reads and
computes: the values are numbers that hold what the report prints, Calc's sums of the service
lines equal the report's totals to the cent, the codes keep their leading zeros and the accents
are right.

calc-check.py PIPE XLSX CSV ITEMS QUANTITY VALUE
  PIPE: the pipe of a Calc started with --accept="pipe,name=PIPE;urp;". ITEMS, QUANTITY and
  VALUE: the report's totals as it prints them ("114", "464,192", "66.400,45").
Prints what differs and ends with status 1 when anything does.
"""
import os
import re
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table.CellContentType import TEXT, VALUE, FORMULA

CAPTIONS = ["Serviço", "Descrição", "Itens", "Quantidade", "Valor total"]
SUMMED = ["Itens", "Quantidade", "Valor total"]
# Descriptions of the sample's services that carry accents, as the report prints them.
ACCENTED = ["Instalação", "Calibração", "Troca de óleo"]
# How a Brazilian opens a CSV in Calc: ";" between fields, quotes around texts, UTF-8, from the
# first line, Portuguese (Brasil) numbers, quoted fields as texts.
CSV_OPTIONS = "59,34,76,1,,1046,true,false"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def printed_number(text):
    return float(text.replace(".", "").replace(",", "."))


def decimals_of(text):
    return len(text.split(",")[1]) if "," in text else 0


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + 120
    while True:
        try:
            context = resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context)
        except Exception:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.5)


def load(desktop, path, csv):
    props = [("Hidden", True), ("ReadOnly", True)]
    if csv:
        props += [("FilterName", "Text - txt - csv (StarCalc)"), ("FilterOptions", CSV_OPTIONS)]
    args = tuple(PropertyValue(Name=name, Value=value) for name, value in props)
    return desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, args)


def used_rows(sheet):
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    return cursor.RangeAddress.EndRow + 1, cursor.RangeAddress.EndColumn + 1


def column_name(index):
    return chr(ord("A") + index)


def check_sheet(kind, sheet, header, columns, lines, totals):
    """lines: the rows (from 0) of the service lines; columns: each caption's column."""
    code = columns["Serviço"]
    codes = [sheet.getCellByPosition(code, r) for r in lines]
    check(all(c.Type == TEXT and re.fullmatch(r"\d{5}", c.String) for c in codes),
          "%s: the codes are texts of five digits: %s" % (kind, [c.String for c in codes[:5]]))
    descriptions = {sheet.getCellByPosition(columns["Descrição"], r).String for r in lines}
    for accented in ACCENTED:
        check(accented in descriptions, "%s: the description %s" % (kind, accented))
    found = [sheet.getCellByPosition(c, header).String for c in range(len(columns) + 2)]
    for caption in CAPTIONS:
        check(caption in found, "%s: the caption %s among %s" % (kind, caption, found))
    free_row = max(lines) + 3
    for n, caption in enumerate(SUMMED):
        column = columns[caption]
        cells = [sheet.getCellByPosition(column, r) for r in lines]
        check(all(c.Type == VALUE for c in cells), "%s: every %s is a number" % (kind, caption))
        # A cell holds what it shows: its value is the number of its text.
        shown = [(c.String, c.Value) for c in cells
                 if printed_number(c.String) != c.Value]
        check(not shown, "%s: %s cells hold other values than they show: %s"
              % (kind, caption, shown[:3]))
        # Calc's own sum of the service lines.
        letter = column_name(column)
        target = sheet.getCellByPosition(len(columns) + 3, free_row + n)
        target.Formula = "=" + "+".join("%s%d" % (letter, r + 1) for r in lines)
        check(target.Type == FORMULA and target.getError() == 0,
              "%s: Calc summed %s" % (kind, caption))
        expected = printed_number(totals[caption])
        places = decimals_of(totals[caption])
        check(abs(target.Value - expected) < 0.5 * 10 ** -max(places, 2) and
              round(target.Value, places) == round(expected, places),
              "%s: Calc's sum of %s is %r, the report's total %s"
              % (kind, caption, target.Value, totals[caption]))


def check_xlsx(desktop, path, totals):
    doc = load(desktop, path, False)
    try:
        sheet = doc.Sheets.getByIndex(0)
        rows, cols = used_rows(sheet)
        cell = sheet.getCellByPosition
        header = next(r for r in range(rows) if cell(0, r).String == "Serviço")
        columns = {cell(c, header).String: c for c in range(cols)}
        lines = [r for r in range(header + 1, rows)
                 if re.fullmatch(r"\d+", cell(columns["Serviço"], r).String)]
        check(len(lines) > 10, "xlsx: service lines (%d)" % len(lines))
        check(any(cell(0, r).String == "Cliente" and
                  re.match(r"0\d{5} ", cell(1, r).String) for r in range(rows)),
              "xlsx: a customer's header with the code's leading zero")
        summary = next(r for r in range(rows) if cell(1, r).String.startswith("Total geral"))
        for caption in SUMMED:
            check(cell(columns[caption], summary).String == totals[caption],
                  "xlsx: the total of %s shows %s, the report prints %s"
                  % (caption, cell(columns[caption], summary).String, totals[caption]))
        check_sheet("xlsx", sheet, header, columns, lines, totals)
    finally:
        doc.close(True)


def check_csv(desktop, path, totals):
    doc = load(desktop, path, True)
    try:
        sheet = doc.Sheets.getByIndex(0)
        rows, cols = used_rows(sheet)
        columns = {sheet.getCellByPosition(c, 0).String: c for c in range(cols)}
        check("Cliente" in columns and "Tipo de consumidor" in columns,
              "csv: the groups' columns among %s" % list(columns))
        clients = [sheet.getCellByPosition(columns.get("Cliente", 0), r) for r in range(1, rows)]
        check(all(c.Type == TEXT and re.match(r"0\d{5} ", c.String) for c in clients),
              "csv: the customers with their codes' zeros: %s" % [c.String for c in clients[:3]])
        check_sheet("csv", sheet, 0, columns, list(range(1, rows)), totals)
    finally:
        doc.close(True)


def main():
    pipe, xlsx, csv, items, quantity, value = sys.argv[1:]
    xlsx, csv = os.path.abspath(xlsx), os.path.abspath(csv)
    totals = {"Itens": items, "Quantidade": quantity, "Valor total": value}
    desktop = connect(pipe)
    try:
        check_xlsx(desktop, xlsx, totals)
        check_csv(desktop, csv, totals)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass  # Calc ends as it answers; the bridge's end is no failure
    for failure in failures:
        print("calc: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
