#!/usr/bin/python3
"""Instructions per call of one function in a callgrind profile collected around it.

Usage: callgrind_calls.py PROFILE FUNCTION_PATTERN

The profile is one collected with --toggle-collect on the function, so that its total is what
the calls of that function executed. Prints "CALLS INSTRUCTIONS_PER_CALL"; the calls are counted
from the call lines whose callee matches the pattern (a regular expression).
"""
import re
import sys


def main():
    path, pattern = sys.argv[1], re.compile(sys.argv[2])
    names = {}  # callgrind writes a name once, then refers to it by its number
    callee = None
    calls = 0
    total = None
    with open(path, errors="replace") as profile:
        for line in profile:
            if line.startswith(("fn=", "cfn=")):
                match = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
                if match.group(2):
                    names[match.group(1)] = match.group(2)
                if line.startswith("cfn="):
                    callee = names.get(match.group(1), "")
            elif line.startswith("calls=") and callee and pattern.search(callee):
                calls += int(line.split()[0][len("calls="):])
            elif line.startswith(("summary:", "totals:")) and total is None:
                total = int(line.split()[1])
    if not calls or total is None:
        print(f"{path}: no call of {sys.argv[2]}", file=sys.stderr)
        return 1
    print(calls, round(total / calls))
    return 0


if __name__ == "__main__":
    sys.exit(main())
