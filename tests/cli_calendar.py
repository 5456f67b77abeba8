"""k306-capacity --calendar, read by a real iCalendar library (python3-icalendar) and imported into
a real calendar program (khal): the event falls at the moment the memory fills in the user's time
zone, which --until's arithmetic confirms on both sides of a change of the clocks (the recording
lasts exactly until then, and one second more needs a longer period); its texts, a hostile note
included, come back as they were given; the same plan gives the same event, which a second import
replaces; and bad or hostile input gives a clear error and no file.

Usage: /usr/bin/python3 cli_calendar.py PROGRAM
"""
import datetime
import os
import subprocess
import sys
import tempfile
import zoneinfo

import icalendar

PROGRAM = sys.argv[1]
failures = []


def run(args, zone, check=True):
    env = dict(os.environ, TZ=zone)
    done = subprocess.run([PROGRAM, *args], capture_output=True, check=False, env=env)
    if check and (done.returncode != 0 or done.stderr):
        failures.append(f"{args} in {zone}: status {done.returncode}, {done.stderr!r}")
    return done


def calendar(args, zone):
    return icalendar.Calendar.from_ical(run([*args, "--calendar", "-"], zone).stdout)


def events(cal):
    return [c for c in cal.walk() if c.name == "VEVENT"]


def period_until(start, until, lang, zone):
    """The period --until chooses from `start` to `until`, both written in `lang`."""
    out = run(["--lang", lang, "--start", start, "--until", until], zone).stdout.decode()
    return int(out.splitlines()[0].removeprefix("period: "))


def local_text(moment, lang):
    return moment.strftime("%m/%d/%y %H:%M:%S" if lang == "en" else "%d/%m/%y %H:%M:%S")


# The start-up plan lasts 1048444 s, 12 days 03:14:04: across the night the clocks go forward the
# memory fills at 04:14:04 on the user's clock, across the night they go back at 02:14:04.
CASES = [
    ("Europe/Paris", "fr", "20/03/26 00:00:00", datetime.datetime(2026, 4, 1, 4, 14, 4)),
    ("Europe/Paris", "fr", "20/10/26 00:00:00", datetime.datetime(2026, 11, 1, 2, 14, 4)),
    ("Europe/Paris", "de", "01/05/26 00:00:00", datetime.datetime(2026, 5, 13, 3, 14, 4)),
    ("America/New_York", "en", "03/01/26 00:00:00", datetime.datetime(2026, 3, 13, 4, 14, 4)),
    ("America/New_York", "en", "10/25/26 00:00:00", datetime.datetime(2026, 11, 6, 2, 14, 4)),
    ("UTC", "en", "01/01/05 00:00:00", datetime.datetime(2005, 1, 13, 3, 14, 4)),
]
for zone, lang, start, expected in CASES:
    name = f"{zone} from {start}"
    cal = calendar(["--lang", lang, "--start", start], zone)
    found = events(cal)
    if len(found) != 1:
        failures.append(f"{name}: {len(found)} events")
        continue
    begins = found[0].decoded("DTSTART")
    if begins.utcoffset() != datetime.timedelta(0):
        failures.append(f"{name}: DTSTART {begins!r} is not in UTC")
    local = begins.astimezone(zoneinfo.ZoneInfo(zone)).replace(tzinfo=None)
    if local != expected:
        failures.append(f"{name}: the event is at {local} local time, not {expected}")
    # --until's arithmetic: the recording at 1 s lasts exactly until the event, not a second more.
    at = local_text(local, lang)
    after = local_text(local + datetime.timedelta(seconds=1), lang)
    if period_until(start, at, lang, zone) != 1 or period_until(start, after, lang, zone) != 5:
        failures.append(f"{name}: --until {at} does not take exactly the recording time")
    alarms = [c for c in found[0].walk() if c.name == "VALARM"]
    if [a.decoded("TRIGGER") for a in alarms] != [datetime.timedelta(days=-1)]:
        failures.append(f"{name}: alarms {[a.get('TRIGGER') for a in alarms]}")

# The texts come back as given, a note that tries to end the event included; two alarms.
NOTE = "Poste Nord; armoire 3, clé \\ l'accueil\nEND:VEVENT\nBEGIN:VEVENT\nSUMMARY:x"
cal = calendar(["--lang", "fr", "--start", "01/01/05 00:00:00", "--remind", "1d,2h",
                "--note", NOTE], "UTC")
found = events(cal)
if len(found) != 1:
    failures.append(f"hostile note: {len(found)} events")
else:
    event = found[0]
    summary = str(event.get("SUMMARY"))
    if summary != "Mémoire du K306 pleine : Poste Nord; armoire 3, clé \\ l'accueil":
        failures.append(f"hostile note: summary {summary!r}")
    description = str(event.get("DESCRIPTION"))
    if not description.endswith("\nSite et notes : " + NOTE):
        failures.append(f"hostile note: description {description!r}")
    if not description.startswith("Réglages : K306, 0 % occupés ; Triphasé 4 fils ; "):
        failures.append(f"hostile note: description {description!r}")
    if event.get("SUMMARY").params.get("LANGUAGE") != "fr":
        failures.append(f"hostile note: summary parameters {event.get('SUMMARY').params!r}")
    triggers = [a.decoded("TRIGGER") for a in event.walk() if a.name == "VALARM"]
    if triggers != [datetime.timedelta(days=-1), datetime.timedelta(hours=-2)]:
        failures.append(f"hostile note: alarms {triggers}")

# The start field does not look at its separators, so a start may carry any character there; the
# file writes the date-time it reads, never the text as typed.
raw = run(["--start", "01\n01\r05\x1b00\u202e00\u200b00", "--calendar", "-"], "UTC").stdout
found = events(icalendar.Calendar.from_ical(raw))
lines = raw.split(b"\r\n")
if len(found) != 1 or any(b < 0x20 and b != 0x09 for line in lines for b in line) or any(
        b"\xe2\x80\xae" in line for line in lines):
    failures.append(f"a start with controls for separators: {raw!r}")
elif "\nStart: 01/01/05 00:00:00\n" not in str(found[0].get("DESCRIPTION")):
    failures.append(f"a start with controls for separators: {found[0].get('DESCRIPTION')!r}")


def uid_of(args, zone="UTC"):
    return str(events(calendar(args, zone))[0].get("UID"))


same = uid_of(["--start", "01/01/05 00:00:00"])
if uid_of(["--lang", "de", "--start", "01/01/05 00:00:00", "--note", "Umspannwerk"]) != same:
    failures.append("the same plan in another language with a note has another UID")
if uid_of(["--start", "01/01/05 00:00:01"]) == same or uid_of(
        ["--start", "01/01/05 00:00:00", "--period", "5"]) == same:
    failures.append("another plan has the same UID")

# Imported into khal: the event at the local time found above; imported again after a change of
# the note, the same event replaced.
with tempfile.TemporaryDirectory() as home:
    vdir = os.path.join(home, "calendar")
    os.mkdir(vdir)
    config = os.path.join(home, "khal.conf")
    with open(config, "w", encoding="utf-8") as f:
        f.write(f"""[calendars]
[[plan]]
path = {vdir}
[sqlite]
path = {home}/khal.db
[locale]
local_timezone = Europe/Paris
default_timezone = Europe/Paris
timeformat = %H:%M:%S
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M:%S
longdatetimeformat = %Y-%m-%d %H:%M:%S
""")
    env = dict(os.environ, HOME=home, TZ="Europe/Paris")

    def khal(*args):
        done = subprocess.run(["khal", "-c", config, *args], capture_output=True, env=env,
                              check=False, text=True)
        if done.returncode != 0:
            failures.append(f"khal {args}: status {done.returncode}, {done.stderr}")
        return done.stdout

    for note in ("Poste Nord", "Poste Sud"):
        path = os.path.join(home, "plan.ics")
        run(["--lang", "fr", "--start", "20/03/26 00:00:00", "--calendar", path, "--note", note],
            "Europe/Paris")
        khal("import", "--batch", "-a", "plan", path)
    listed = [line for line in khal("list", "--format", "{start}|{title}", "2026-03-25",
                                    "30d").splitlines() if "|" in line]
    if listed != ["2026-04-01 04:14:04|Mémoire du K306 pleine : Poste Sud"]:
        failures.append(f"khal lists {listed}")

# Bad or hostile input: a clear error, status 2, and no file.
with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "plan.ics")
    REFUSED = [
        (["--start", "31/12/05 23:59:59"], "--start: "),
        (["--lang", "fr", "--start", "30/02/26 00:00:00"], "--start: "),
        (["--note", "a\r\nBEGIN:VALARM"], "--note: "),
        (["--note", "\x1b]0;title\x07"], "--note: "),
        (["--note", "\u202eevil"], "--note: "),
        (["--note", "x" * 301], "--note: "),
        (["--remind", "1d,\n2h"], "--remind: "),
        (["--record", ""], "--calendar: the recording lasts no time"),
    ]
    for args, said in REFUSED:
        done = run([*args, "--calendar", path], "UTC", check=False)
        err = done.stderr.decode("utf-8")
        if done.returncode != 2 or done.stdout or not err.startswith("k306-capacity: " + said):
            failures.append(f"{args}: status {done.returncode}, {done.stdout!r}, {err!r}")
        if err.count("\n") != 1 or any(ord(c) < 0x20 for c in err[:-1]):
            failures.append(f"{args}: the error is not one plain line: {err!r}")
        if os.listdir(folder):
            failures.append(f"{args}: {os.listdir(folder)} written")

for failure in failures:
    print("FAIL:", failure)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
