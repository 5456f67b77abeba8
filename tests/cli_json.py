"""k306-capacity --json, read back by Python's json module: one line, one object (or an array of
eight with --all-periods) whose figures are those of the text output for the same options, with
numbers as numbers and texts as strings; with --what-if and --at, the object ends with the rows of
the table or the lines of the standing, and each what-if row's seconds are those the tool gives
when the change is made on its command line.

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



def check_figures(name, obj, expected_keys):
    if not isinstance(obj, dict) or list(obj) != expected_keys:
        failures.append(f"{name}: keys {list(obj) if isinstance(obj, dict) else obj!r}")
        return False
    return True


# --at: the figures, then "at" holding the figures of the lines that follow the result.
AT_KEYS = ["at", "state", "recorded_seconds", "recorded", "used_percent", "left_seconds", "left",
           "full_at", "standing"]
AT_NUMBERS = {"recorded_seconds", "used_percent", "left_seconds"}
for args in (["--at", "01/05/05 00:00:00"], ["--lang", "fr", "--used", "50", "--at", "now"],
             ["--at", "12/31/04 23:59:59", "--for-days", "13"]):
    args = [*args, *START]
    obj = parse_one_line([*args, "--json"])
    text = text_result(args)
    if not check_figures(" ".join(args), obj, [*KEYS, "at"]):
        continue
    at = obj["at"]
    if not isinstance(at, dict) or list(at) != AT_KEYS:
        failures.append(f"{args}: at holds {at!r}")
        continue
    for key in AT_KEYS:
        wanted_type = int if key in AT_NUMBERS else str
        if type(at[key]) is not wanted_type:
            failures.append(f"{args}: at.{key} is {type(at[key]).__name__}")
        if str(at[key]) != text[key]:
            failures.append(f"{args}: at.{key} is {at[key]!r} in JSON, {text[key]!r} in the text")

# --what-if: the figures, then "what_if" with one object per row of the table.
ROW_KEYS = ["control", "choice", "value", "seconds", "duration", "difference_seconds",
            "difference"]
WIRINGS = {"Single-phase": "single", "Two-phase": "two", "Three-phase 3 wire": "three3",
           "Three-phase 4 wire": "three4"}
FIRMWARES = {"Versions 1.4 and lower": "1.4", "Versions 1.5 and later": "1.5"}


def changed_arguments(plan, row):
    """The plan's options with the row's change made on the command line."""
    options = dict(plan)
    control, value = row["control"], row["value"]
    if control.startswith("cbHarm"):
        group = "--harm" + control[6]
        bounds = options.get(group, "off")
        if control.endswith("OddOnly"):
            if bounds != "off":
                options[group] = bounds[:-4] if bounds.endswith(":odd") else bounds + ":odd"
        else:
            options[group] = "0:50" if bounds == "off" else "off"
        if options.get(group) == "off":
            del options[group]
    elif control.startswith("cb") and control not in ("cbCABLAGE", "cbVersion"):
        ticked = [q for q in options["--record"].split(",") if q]
        caption = control[2:]
        ticked = [q for q in ticked if q != caption] if value == "unticked" else [*ticked, caption]
        options["--record"] = ",".join(ticked)
    else:
        option, name = {"csPINePeriode": ("--period", value),
                        "cbCABLAGE": ("--wiring", WIRINGS.get(value)),
                        "cbVersion": ("--firmware", FIRMWARES.get(value)),
                        "bChangerDeType": ("--type", value)}[control]
        options[option] = name
    return [word for pair in options.items() for word in pair]


for plan in ({"--record": "URMS,ARMS", "--harm1": "2:40", "--period": "60"},
             {"--record": "Frequence", "--wiring": "single", "--firmware": "1.4",
              "--type": "K304", "--harm2": "1:49:odd", "--period": "900"}):
    args = [word for pair in plan.items() for word in pair]
    obj = parse_one_line([*args, "--what-if", "--json"])
    table = run([*args, "--what-if"]).splitlines()
    if not check_figures(" ".join(args), obj, [*KEYS, "what_if"]):
        continue
    rows = obj["what_if"]
    if len(rows) != len(table) - 1:
        failures.append(f"{args}: {len(rows)} objects for {len(table) - 1} rows")
        continue
    for row, line in zip(rows, table[1:]):
        name = f"{args} {row.get('control')} {row.get('value')}"
        if list(row) != ROW_KEYS:
            failures.append(f"{name}: keys {list(row)}")
            continue
        if [row["choice"], row["value"], row["duration"], row["difference"]] != line.split("\t"):
            failures.append(f"{name}: {row} in JSON, {line!r} in the table")
        if row["difference_seconds"] != row["seconds"] - obj["seconds"]:
            failures.append(f"{name}: difference {row['difference_seconds']}")
        made = text_result(changed_arguments(plan, row))
        if str(row["seconds"]) != made["seconds"]:
            failures.append(f"{name}: {row['seconds']} s, {made['seconds']} s with the change made")

for failure in failures:
    print("FAIL:", failure)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
