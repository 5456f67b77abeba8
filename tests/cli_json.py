"""k306-capacity --json, read back by Python's json module: one line, one object (or an array of
eight with --all-periods) whose figures are those of the text output for the same options, with
numbers as numbers and texts as strings.

Usage: /usr/bin/python3 cli_json.py PROGRAM
"""
import json
import subprocess
import sys

PROGRAM = sys.argv[1]
START = ["--start", "01/01/05 00:00:00"]
KEYS = ["period", "values_per_record", "free_blocks", "seconds", "duration", "end"]
NUMBERS = {"period", "values_per_record", "free_blocks", "seconds"}

failures = []


def run(args):
    done = subprocess.run([PROGRAM, *args], capture_output=True, check=False)
    if done.returncode != 0 or done.stderr:
        failures.append(f"{args}: status {done.returncode}, stderr {done.stderr!r}")
    return done.stdout.decode("utf-8")


def parse_one_line(args):
    out = run(args)
    if not out.endswith("\n") or out.count("\n") != 1:
        failures.append(f"{args}: --json did not write one line: {out!r}")
    return json.loads(out)


def check_object(name, obj, expected):
    if not isinstance(obj, dict) or list(obj) != KEYS:
        failures.append(f"{name}: keys {list(obj) if isinstance(obj, dict) else obj!r}")
        return
    for key in KEYS:
        value = obj[key]
        wanted_type = int if key in NUMBERS else str
        if type(value) is not wanted_type:
            failures.append(f"{name}: {key} is {type(value).__name__}, not {wanted_type.__name__}")
        if str(value) != expected[key]:
            failures.append(f"{name}: {key} is {value!r} in JSON, {expected[key]!r} in the text")


def text_result(args, period=None):
    """The figures of the five (or six) text lines, keyed as in the JSON."""
    fields = {}
    for line in run(args).splitlines():
        name, _, value = line.partition(": ")
        fields[name.replace("-", "_")] = value
    if period is not None:
        fields.setdefault("period", str(period))
    return fields


ONE_RESULT = [
    (["--period", "60"], 60),
    (["--lang", "fr", "--type", "K304", "--record", "URMS,W,AUNB", "--period", "900"], 900),
    (["--lang", "de", "--used", "100"], 1),
    (["--record", ""], 1),
    (["--harm1", "1:49:odd", "--record", "URMS,ARMS", "--period", "300"], 300),
]
for args, period in ONE_RESULT:
    args = [*args, *START]
    check_object(" ".join(args), parse_one_line([*args, "--json"]), text_result(args, period))

# The period chosen by --for-days or --until: the text's first line gives it.
CHOSEN = [
    ["--for-days", "7", "--record", "URMS,ARMS"],
    ["--until", "01/13/05 03:14:05"],
    ["--lang", "de", "--until", "01/02/05 00:00:00", "--record", "Frequence,URMS,W"],
]
for args in CHOSEN:
    args = [*args, *START]
    check_object(" ".join(args), parse_one_line([*args, "--json"]), text_result(args))

# --all-periods: an array of eight objects, one per row of the table, periods increasing.
for args in (["--all-periods"], ["--all-periods", "--lang", "fr", "--record", "URMS,VRMS,W"]):
    args = [*args, *START]
    array = parse_one_line([*args, "--json"])
    rows = run(args).splitlines()
    header = rows[0].split("\t")
    if not isinstance(array, list) or len(array) != 8 or len(rows) != 9:
        failures.append(f"{args}: {len(array)} objects for {len(rows) - 1} rows")
        continue
    periods = [obj.get("period") for obj in array]
    if periods != sorted(periods) or len(set(periods)) != 8:
        failures.append(f"{args}: periods {periods} not increasing")
    for obj, row in zip(array, rows[1:]):
        expected = {h.replace("-", "_"): v for h, v in zip(header, row.split("\t"))}
        free = text_result([a for a in args if a != "--all-periods"])["free_blocks"]
        expected["free_blocks"] = free
        check_object(f"{args} row {row.split()[0]}", obj, expected)

for failure in failures:
    print("FAIL:", failure)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
