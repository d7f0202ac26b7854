#!/usr/bin/python3
"""Checks that the copies of the screens' layout agree with the program's.

Usage: check_layout.py PRINT_LAYOUT SCREEN_LAYOUT_PY SCREEN_LAYOUT_SH

PRINT_LAYOUT prints the program's layout (src/app/ScreenLayout.h) and switch
names as "NAME value..." lines. Every one of those names that the artwork's
screen_layout.py or the scenarios' screen-layout.sh defines must have the same
value there; ROWS_Y in the Python file must be the rows the program places.
A name either file defines that the program does not know is an error too, so
that a copy cannot drift out of reach of this check.
"""
import importlib.util
import subprocess
import sys

sys.dont_write_bytecode = True  # the source tree stays as checked out


def program_layout(printer):
    out = subprocess.run([printer], check=True, capture_output=True, text=True).stdout
    return {name: values for name, *values in (line.split() for line in out.splitlines())}


def python_layout(path):
    found = importlib.util.spec_from_file_location("screen_layout", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    layout = {}
    for name, value in vars(module).items():
        if not name.isupper():
            continue
        layout[name] = [str(v) for v in value] if isinstance(value, (tuple, list)) else [str(value)]
    return layout


def shell_layout(path):
    # The file has no side effects: source it alone and list what it set.
    script = 'set -e; before=$(compgen -v); source "$1"; ' \
             'for name in $(comm -13 <(sort <<<"$before") <(compgen -v | sort)); do ' \
             '[[ $name == before || $name == BASH_* ]] && continue; ' \
             'declare -n value=$name; echo "$name ${value[*]}"; unset -n value; done'
    out = subprocess.run(["bash", "-c", script, "bash", path], check=True, capture_output=True, text=True).stdout
    return {name: values for name, *values in (line.split() for line in out.splitlines())}


def main(printer, python_path, shell_path):
    program = program_layout(printer)
    copies = {python_path: python_layout(python_path), shell_path: shell_layout(shell_path)}
    rows = int(program["ROW_COUNT"][0])
    first, pitch = int(program["FIRST_ROW_TOP"][0]), int(program["ROW_PITCH"][0])
    program["ROWS_Y"] = [str(first + pitch * i) for i in range(rows)]
    if len(program["SWITCHES"]) != rows:
        print(f"the program has {len(program['SWITCHES'])} switches but {rows} rows")
        return 1

    failures = 0
    for path, copy in copies.items():
        if not copy:
            print(f"{path}: defines nothing")
            failures += 1
        for name, values in sorted(copy.items()):
            if name not in program:
                print(f"{path}: {name} is no name of the program's layout")
                failures += 1
            elif values != program[name]:
                print(f"{path}: {name} is {' '.join(values)}, the program's is {' '.join(program[name])}")
                failures += 1
        print(f"{path}: {len(copy)} names compared")
    if failures:
        print("A change to src/app/ScreenLayout.h (or the switches) needs the same change in the copies;")
        print("a change to the artwork's places also a new run of assets/make_assets.py.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
