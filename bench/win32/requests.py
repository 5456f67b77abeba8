#!/usr/bin/python3
"""Counts the wine server requests each start of two Windows programs made until its window was
painted and its message loop had nothing left to do.

Reads the log of a wine server run with -d1 (`wineserver -f -d1 2>LOG`), in which every request
and every reply is a line "TID: name( arguments )" or "TID: name() = STATUS { ... }". A process is
known by the new_process request that named its executable and the reply that gave its id; its
threads by the replies to init_first_thread and init_thread. A start is counted from its first
request to the first reply PENDING to a get_message of GetMessage (flags 1cff0001: remove the
message, every kind): the server answers PENDING only when the thread has no message to handle
and no window to paint. Unlike a time, the count does not move with the machine's load.

  requests.py LOG PROGRAM.exe BARE.exe      prints each start's count and the ratio of the medians
"""

import re
import statistics
import sys

CALL = re.compile(r"^([0-9a-f]{4}): (\w+)\((.*)\)\s*$")
REPLY = re.compile(r"^([0-9a-f]{4}): (\w+)\(\) = (\w+)(.*)$")
GET_MESSAGE_WAITING_FOR_ANY = "flags=1cff0001"


def count_starts(log, names):
    """The request counts of each start of the programs `names`, in order, by name."""
    image_of_caller = {}  # thread that asked for a new process: the executable it named
    program_of_process = {}  # process id: the name of `names` it runs
    process_of_thread = {}
    order = []  # processes of `names`, in the order they started
    counts = {}
    idle = set()
    last_get_message = {}  # thread: arguments of its last get_message request
    with open(log, errors="replace") as lines:
        for line in lines:
            reply = REPLY.match(line)
            if reply:
                thread, name, status, rest = reply.groups()
                if name == "new_process" and thread in image_of_caller:
                    found = re.search(r"pid=([0-9a-f]+)", rest)
                    image = image_of_caller.pop(thread)
                    program = next((n for n in names if image.lower().endswith(n.lower())), None)
                    if found and program:
                        program_of_process[found.group(1)] = program
                        order.append(found.group(1))
                        counts[found.group(1)] = 0
                elif name in ("init_first_thread", "init_thread"):
                    found = re.search(r"pid=([0-9a-f]+), tid=([0-9a-f]+)", rest)
                    if found:
                        process_of_thread[found.group(2)] = found.group(1)
                elif name == "get_message" and status == "PENDING":
                    process = process_of_thread.get(thread)
                    if process in counts and last_get_message.get(thread, "").startswith(
                        GET_MESSAGE_WAITING_FOR_ANY
                    ):
                        idle.add(process)
                continue
            call = CALL.match(line)
            if not call:
                continue
            thread, name, arguments = call.group(1), call.group(2), call.group(3).strip()
            if name == "new_process":
                found = re.search(r'imagepath=L"([^"]*)"', arguments)
                image_of_caller[thread] = found.group(1) if found else ""
            if name == "get_message":
                last_get_message[thread] = arguments
            process = process_of_thread.get(thread)
            if process in counts and process not in idle:
                counts[process] += 1
    starts = {name: [] for name in names}
    for process in order:
        if process in idle:
            starts[program_of_process[process]].append(counts[process])
    return starts


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    log, program, bare = sys.argv[1:]
    starts = count_starts(log, [program, bare])
    for name in (program, bare):
        # The first start of each warms the system's caches and starts wine's desktop.
        if len(starts[name]) < 2:
            sys.exit(f"requests.py: fewer than two whole starts of {name} in {log}")
        starts[name] = starts[name][1:]
    medians = {name: statistics.median(counts) for name, counts in starts.items()}
    print("wine server requests from process start to the first paint (warm starts):")
    for name, counts in starts.items():
        print(f"  {name:22} median {medians[name]:7.0f}   each start: {' '.join(map(str, counts))}")
    print(f"  ratio {medians[program] / medians[bare]:.3f}")


if __name__ == "__main__":
    main()
