#!/usr/bin/env python3
"""LibreOffice Calc on workload W1, for bench/compare_with_others.sh.

    python3 libreoffice_w1.py SHEET.fods ROWS

Starts a headless soffice of its own (a fresh profile, a private pipe), loads the sheet that
bench_inputs wrote, and prints one line:

    calculate_all_ms=... entry_last_ms=... entry_first_ms=...

calculate_all_ms is the median of five calculateAll() calls after a first one; the entry figures
are the median time of setting a value into the input cell of the last row (and of the first row)
with automatic calculation on, until the end of the chain has its new value, as sheetrun's
benchmarks time a typed value until its recalculation is done. SOFFICE names the soffice binary.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BLOCK_ROWS = 8000  # as bench/W1Source.h folds the sheet


def position(row, part):
    """Column and row (0-based) of W1's cell `part` (0 the input) of sheet row `row` (1-based)."""
    block = (row - 1) // BLOCK_ROWS
    return block * 5 + part, (row - 1) % BLOCK_ROWS


def connect(uno, pipe, process):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + 120
    while True:
        try:
            return resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            if process.poll() is not None or time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def property_value(uno, name, value):
    prop = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
    prop.Name = name
    prop.Value = value
    return prop


def median_ms(seconds):
    return statistics.median(seconds) * 1000.0


def time_entries(sheet, rows, row):
    column, r = position(row, 0)
    cell = sheet.getCellByPosition(column, r)
    end_column, end_row = position(rows, 3)
    chain_end = sheet.getCellByPosition(end_column, end_row)
    seconds = []
    for value in range(10, 18):
        start = time.perf_counter()
        cell.setValue(value)
        chain_end.getValue()
        seconds.append(time.perf_counter() - start)
    return median_ms(seconds)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    path, rows = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    import uno  # only here: the script's usage works without it

    profile = tempfile.mkdtemp(prefix="sheetrun-lo-")
    pipe = "sheetrun_bench_%d" % os.getpid()
    process = subprocess.Popen(
        [os.environ.get("SOFFICE", "soffice"), "--headless", "--invisible", "--norestore",
         "--nologo", "--nodefault", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop = None
    try:
        context = connect(uno, pipe, process)
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        document = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(path), "_blank", 0,
            (property_value(uno, "Hidden", True),))
        document.calculateAll()
        seconds = []
        for _ in range(5):
            start = time.perf_counter()
            document.calculateAll()
            seconds.append(time.perf_counter() - start)
        calculate_all = median_ms(seconds)
        document.enableAutomaticCalculation(True)
        sheet = document.Sheets.getByIndex(0)
        entry_last = time_entries(sheet, rows, rows)
        entry_first = time_entries(sheet, rows, 1)
        document.close(True)
        print("calculate_all_ms=%.2f entry_last_ms=%.3f entry_first_ms=%.3f"
              % (calculate_all, entry_last, entry_first))
        return 0
    finally:
        if desktop is not None:
            try:
                desktop.terminate()
            except Exception:
                pass
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
