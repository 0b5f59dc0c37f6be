"""Reads back a spreadsheet export for the report tests and prints it as JSON.

read_export.py xlsx FILE: the first sheet's name, frozen cell, autofilter range, column widths
(characters) and rows, each cell as its kind (text, number, date), value, number format and bold,
null for an empty cell; the document's title; and the page setup: orientation, paper, fitting to
pages (wide, tall), the rows repeated on each page and the page header's centre text.
read_export.py csv FILE: the rows of a ";"-separated UTF-8 file with a byte-order mark, as the
csv module reads them (RFC 4180 quotes).
"""
import csv
import datetime
import json
import sys

import openpyxl


def cell(c):
    if c.value is None:
        return None
    if isinstance(c.value, datetime.datetime):
        kind, value = "date", c.value.isoformat()
    elif isinstance(c.value, (int, float)) and not isinstance(c.value, bool):
        kind, value = "number", c.value
    else:
        kind, value = "text", str(c.value)
    return {"kind": kind, "value": value, "format": c.number_format, "bold": bool(c.font.b)}


def read_xlsx(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    return {
        "sheet": sheet.title,
        "title": book.properties.title,
        "frozen": sheet.freeze_panes,
        "filter": sheet.auto_filter.ref,
        "widths": [sheet.column_dimensions[chr(ord("A") + i)].width
                   for i in range(sheet.max_column)],
        "rows": [[cell(c) for c in row] for row in sheet.iter_rows()],
        "orientation": sheet.page_setup.orientation,
        "paper": sheet.page_setup.paperSize,
        "fit": bool(sheet.sheet_properties.pageSetUpPr and
                    sheet.sheet_properties.pageSetUpPr.fitToPage),
        # Left out of the file, each is 1 (OOXML's default).
        "fitWide": 1 if sheet.page_setup.fitToWidth is None else int(sheet.page_setup.fitToWidth),
        "fitTall": 1 if sheet.page_setup.fitToHeight is None else int(sheet.page_setup.fitToHeight),
        "titleRows": sheet.print_title_rows,
        "header": sheet.oddHeader.center.text,
    }


def read_csv(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return {"rows": list(csv.reader(f, delimiter=";"))}


if __name__ == "__main__":
    reader = {"xlsx": read_xlsx, "csv": read_csv}[sys.argv[1]]
    json.dump(reader(sys.argv[2]), sys.stdout)
