"""What a screen reader finds of the window over the accessibility bus (AT-SPI).

Walks the running calculator's accessible tree from the desktop, as a screen reader does, and
checks that each combo box carries its name, a list whose items have their texts, positions and
the selected one marked, and its text field. Then opens the wiring list with the keyboard and
walks it with the arrow keys (keys typed into the X server with xdotool): each item the highlight
reaches is heard (a focus event) and is the one item focused and selected however the reader
walks to it; closing the list marks the selected item again and hands the focus back to the box.
Then: one object only claims the focus wherever it is; the spin fields give their value, minimum
and maximum; each change of the results is announced once, with a sentence naming the service
life and the end date (after the start date the window put back, if it did), and nothing is
announced when nothing changed; every control's name follows the language box, in the three
languages. Prints one line per check; exits 1 on any difference.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The window opens in English on three-phase 4 wire and versions 1.5 and later.
EXPECTED = {
    "language": (["Français", "English", "Deutsch"], 1),
    "wiring": (["Single-phase", "Two-phase", "Three-phase 3 wire", "Three-phase 4 wire"], 3),
    "firmware generation": (["Versions 1.4 and lower", "Versions 1.5 and later"], 1),
}


def find_application():
    desktop = Atspi.get_desktop(0)
    for _ in range(100):
        for i in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(i)
            if application is not None and "calcul" in (application.get_name() or "").lower():
                return application
        time.sleep(0.1)
    return None


def combo_boxes(node):
    if node is None:
        return
    if node.get_role() == Atspi.Role.COMBO_BOX:
        yield node
        return
    for i in range(node.get_child_count()):
        yield from combo_boxes(node.get_child_at_index(i))


def check(box):
    """The differences between a combo box and what is expected of it."""
    name = box.get_name()
    if name not in EXPECTED:
        return [f"a combo box named {name!r}"]
    items, selected = EXPECTED[name]
    children = [box.get_child_at_index(i) for i in range(box.get_child_count())]
    roles = [child.get_role() for child in children]
    if roles != [Atspi.Role.LIST, Atspi.Role.TEXT]:
        return [f"{name}: children {[child.get_role_name() for child in children]}"]
    problems = []
    listed = children[0]
    found = [listed.get_child_at_index(i) for i in range(listed.get_child_count())]
    names = [item.get_name() for item in found]
    if names != items:
        problems.append(f"{name}: items {names}")
    for i, item in enumerate(found):
        if item.get_role() != Atspi.Role.LIST_ITEM or item.get_index_in_parent() != i:
            problems.append(f"{name}: item {i} is a {item.get_role_name()} at {item.get_index_in_parent()}")
    marked = [i for i, item in enumerate(found)
              if item.get_state_set().contains(Atspi.StateType.SELECTED)]
    if marked != [selected]:
        problems.append(f"{name}: selected items {marked}, expected [{selected}]")
    print(f"{name}: {len(found)} items, {names[selected] if marked == [selected] else marked} "
          f"selected, {selected + 1} of {len(found)}")
    return problems


# Walks of the wiring list, one after the other from three-phase 4 wire: the arrow keys pressed
# in the open list, the key that closes it, and the item selected afterwards (Escape keeps the
# selected item, Enter picks the highlighted one).
WALKS = [
    (["Up", "Up"], "Escape", "Three-phase 4 wire"),
    (["Up", "Up", "Up", "Down"], "Return", "Two-phase"),
    (["Down", "Down"], "Escape", "Two-phase"),
]
TIMEOUT = 10  # seconds for the program to answer a key, generous for a loaded machine


class Ear:
    """What a screen reader hears: the objects that gain the focus, in order."""

    def __init__(self):
        self.heard = []
        self.listener = Atspi.EventListener.new(self.on_focus)
        self.listener.register("object:state-changed:focused")

    def on_focus(self, event):
        if event.detail1 == 1:
            self.heard.append((event.source.get_role(), event.source.get_name()))

    def last(self):
        return self.heard[-1] if self.heard else None


def settle():
    """Delivers the events that have arrived."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(condition):
    deadline = time.monotonic() + TIMEOUT
    while True:
        settle()
        if condition():
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)


def has_state(node, state):
    node.clear_cache()
    return node.get_state_set().contains(state)


def marked_items(box):
    """The items focused and selected, read afresh from the box down, as a screen reader walks."""
    box.clear_cache()
    listed = box.get_child_at_index(0)
    items = [listed.get_child_at_index(i) for i in range(listed.get_child_count())]
    return marked(items)


def marked(items):
    focused, selected = [], []
    for item in items:
        item.clear_cache()
        states = item.get_state_set()
        if states.contains(Atspi.StateType.FOCUSED):
            focused.append(item.get_name())
        if states.contains(Atspi.StateType.SELECTED):
            selected.append(item.get_name())
    return focused, selected


def press(key):
    subprocess.run(["xdotool", "key", key], check=True, timeout=TIMEOUT)


def walk_with_keys(application, box):
    """The differences between the wiring list walked with the keyboard and what is expected."""
    name = box.get_name()
    names = EXPECTED[name][0]
    listed = box.get_child_at_index(0)
    held = [listed.get_child_at_index(i) for i in range(listed.get_child_count())]
    field = box.get_child_at_index(1)
    # The window takes the keyboard, the box the focus, as a screen reader moves it there.
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                              str(application.get_process_id())],
                             capture_output=True, text=True, timeout=TIMEOUT).stdout.split()
    if len(windows) != 1:
        return [f"the calculator shows {len(windows)} windows"]
    subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], check=True, timeout=TIMEOUT)
    box.grab_focus()
    if not wait_until(lambda: has_state(box, Atspi.StateType.FOCUSED)):
        return [f"{name}: it never took the focus"]
    ear = Ear()
    selected = EXPECTED[name][1]
    for keys, close, kept in WALKS:
        press("F4")
        if not wait_until(lambda: has_state(listed, Atspi.StateType.SHOWING)):
            return [f"{name}: F4 did not open the list"]
        highlighted = selected
        for key in keys:
            highlighted = max(0, min(len(names) - 1, highlighted + (1 if key == "Down" else -1)))
            expected = names[highlighted]
            del ear.heard[:]
            press(key)
            if not wait_until(lambda: (Atspi.Role.LIST_ITEM, expected) in ear.heard):
                return [f"{name}: {key} was not heard on {expected!r}: {ear.heard}"]
            # Twice: reading the tree must not move the highlight back.
            for _ in range(2):
                focused, marked_selected = marked_items(box)
                if focused != [expected] or marked_selected != [expected]:
                    return [f"{name}: after {key}, focused {focused}, selected {marked_selected}, "
                            f"expected {expected!r} highlighted"]
            print(f"{name}: {key}: {expected} heard, focused and selected")
        del ear.heard[:]
        press(close)
        if not wait_until(lambda: not has_state(listed, Atspi.StateType.SHOWING)):
            return [f"{name}: {close} did not close the list"]
        # Read through the items held since the start: the list itself marks its selected item
        # again, without the reader walking down from the box; no item claims the focus, which
        # is the box's.
        if not wait_until(lambda: marked(held) == ([], [kept])):
            return [f"{name}: after {close}, focused and selected {marked(held)}, "
                    f"expected {kept!r}"]
        settle()
        if ear.last() != (Atspi.Role.COMBO_BOX, name):
            return [f"{name}: after {close} the focus was last heard on {ear.last()}"]
        field.clear_cache()
        text = Atspi.Text.get_text(field, 0, -1)
        if text != kept:
            return [f"{name}: after {close} the field reads {text!r}, expected {kept!r}"]
        print(f"{name}: {close}: {kept} selected, the focus back on the box")
        selected = names.index(kept)
    return []


def walk_tree(node, found=None):
    """Every object under `node`, read afresh."""
    if found is None:
        found = []
    node.clear_cache()
    found.append(node)
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk_tree(child, found)
    return found


def focused_objects(application):
    return [(node.get_role_name(), node.get_name()) for node in walk_tree(application)
            if node.get_state_set().contains(Atspi.StateType.FOCUSED)]


def by_name(application, name, role):
    for node in walk_tree(application):
        if node.get_role() == role and node.get_name() == name:
            return node
    return None


def check_one_focus(application):
    """One object claims the focus, the one moved to, wherever the reader moves it."""
    problems = []
    for name, role in [("Frequence", Atspi.Role.CHECK_BOX),
                       ("Harm1 lowest rank", Atspi.Role.SPIN_BUTTON),
                       ("language", Atspi.Role.COMBO_BOX),
                       ("Full proportion", Atspi.Role.SCROLL_BAR),
                       ("Start date", Atspi.Role.TEXT)]:
        target = by_name(application, name, role)
        if target is None:
            problems.append(f"no {role.value_nick} named {name!r}")
            continue
        target.grab_focus()
        wait_until(lambda: any(n == name for _, n in focused_objects(application)))
        focused = focused_objects(application)
        if len(focused) != 1 or focused[0][1] != name:
            problems.append(f"focus on {name!r}: focused objects {focused}")
        else:
            print(f"focus on {name}: one object focused ({focused[0][0]})")
    return problems


# The spin fields as the window opens: name, value, minimum, maximum.
SPINS = [("Harm1 lowest rank", 0, 0, 50), ("Harm1 highest rank", 50, 0, 50),
         ("Harm2 lowest rank", 0, 0, 50), ("Harm2 highest rank", 50, 0, 50),
         ("Period in seconds", 1, 1, 900)]


def check_spin_values(application):
    problems = []
    for name, value, low, high in SPINS:
        spin = by_name(application, name, Atspi.Role.SPIN_BUTTON)
        if spin is None:
            problems.append(f"no spin field named {name!r}")
            continue
        got = (Atspi.Value.get_current_value(spin), Atspi.Value.get_minimum_value(spin),
               Atspi.Value.get_maximum_value(spin))
        if got != (value, low, high):
            problems.append(f"{name}: value, minimum, maximum {got}, expected {(value, low, high)}")
        else:
            print(f"{name}: {value} in {low} to {high}")
    return problems


class Announcements:
    """What a screen reader is told to say: the notifications that show, in order."""

    def __init__(self):
        self.heard = []
        self.listener = Atspi.EventListener.new(self.on_showing)
        self.listener.register("object:state-changed:showing")

    def on_showing(self, event):
        if event.detail1 == 1 and event.source.get_role() == Atspi.Role.NOTIFICATION:
            self.heard.append(event.source.get_name())


# The fixed names in each language, and the labels the results are read with.
LANGUAGES = {
    "Français": {"names": [("langue", Atspi.Role.COMBO_BOX), ("câblage", Atspi.Role.COMBO_BOX),
                           ("génération du micrologiciel", Atspi.Role.COMBO_BOX),
                           ("type d'appareil", Atspi.Role.TEXT),
                           ("Harm1 rang le plus bas", Atspi.Role.SPIN_BUTTON),
                           ("Harm2 impaires seulement", Atspi.Role.CHECK_BOX),
                           ("mémoire occupée", Atspi.Role.PROGRESS_BAR),
                           ("logo Telvarine", Atspi.Role.IMAGE)],
                  "duration": "Durée", "end": "date de fin", "start": "date de début",
                 "reset": "Date de début remise à"},
    "Deutsch": {"names": [("Sprache", Atspi.Role.COMBO_BOX), ("Verdrahtung", Atspi.Role.COMBO_BOX),
                          ("Firmware-Generation", Atspi.Role.COMBO_BOX),
                          ("Gerätetyp", Atspi.Role.TEXT),
                          ("Harm1 niedrigste Ordnung", Atspi.Role.SPIN_BUTTON),
                          ("Harm2 nur ungerade", Atspi.Role.CHECK_BOX),
                          ("belegter Speicher", Atspi.Role.PROGRESS_BAR),
                          ("Telvarine-Logo", Atspi.Role.IMAGE)],
                "duration": "Dauer", "end": "Stopp-Datum", "start": "Start-Datum",
                "reset": "Start-Datum zurückgesetzt auf"},
    "English": {"names": [("language", Atspi.Role.COMBO_BOX), ("wiring", Atspi.Role.COMBO_BOX),
                          ("firmware generation", Atspi.Role.COMBO_BOX),
                          ("device type", Atspi.Role.TEXT),
                          ("Harm1 lowest rank", Atspi.Role.SPIN_BUTTON),
                          ("Harm2 odd only", Atspi.Role.CHECK_BOX),
                          ("used memory", Atspi.Role.PROGRESS_BAR),
                          ("Telvarine logo", Atspi.Role.IMAGE)],
                "duration": "service life", "end": "end date", "start": "Start date",
                "reset": "Start date reset to"},
}
QUIET = 1.5  # seconds without an announcement that say none is coming


def text_of(node):
    node.clear_cache()
    return Atspi.Text.get_text(node, 0, -1)


def expect_announcement(ear, application, language, what, reset=None):
    """One announcement, naming the results shown; then no second one."""
    words = LANGUAGES[language]
    if not wait_until(lambda: ear.heard):
        return [f"{what}: nothing announced"]
    time.sleep(QUIET)
    settle()
    heard = ear.heard[:]
    del ear.heard[:]
    duration = text_of(by_name(application, words["duration"], Atspi.Role.TEXT))
    end = text_of(by_name(application, words["end"], Atspi.Role.TEXT))
    expected = f"{words['duration']} {duration}, {words['end']} {end}"
    if reset is not None:
        expected = f"{words['reset']} {reset}. {expected}"
    if heard != [expected]:
        return [f"{what}: announced {heard}, expected [{expected!r}]"]
    print(f"{what}: {expected!r} announced once")
    return []


def expect_silence(ear, what):
    time.sleep(QUIET)
    settle()
    if ear.heard:
        heard = ear.heard[:]
        del ear.heard[:]
        return [f"{what}: announced {heard}, expected nothing"]
    print(f"{what}: nothing announced")
    return []


def pick_language(application, current, wanted):
    """Picks a language in the language box with the keyboard, as a screen reader user does."""
    order = ["Français", "English", "Deutsch"]  # the box's items
    box = by_name(application, LANGUAGES[current]["names"][0][0], Atspi.Role.COMBO_BOX)
    box.grab_focus()
    wait_until(lambda: has_state(box, Atspi.StateType.FOCUSED))
    press("F4")
    steps = order.index(wanted) - order.index(current)
    for _ in range(abs(steps)):
        press("Down" if steps > 0 else "Up")
    press("Return")


def check_announcements_and_names(application):
    ear = Announcements()
    problems = []
    urms = by_name(application, "URMS", Atspi.Role.CHECK_BOX)
    urms.grab_focus()
    wait_until(lambda: has_state(urms, Atspi.StateType.FOCUSED))
    settle()
    del ear.heard[:]
    press("space")
    problems += expect_announcement(ear, application, "English", "URMS ticked")
    press("space")
    problems += expect_announcement(ear, application, "English", "URMS cleared")
    press("Tab")  # the focus moves, the results stay
    problems += expect_silence(ear, "Tab")
    # An 18th character: the window puts the default start date back.
    start = by_name(application, "Start date", Atspi.Role.TEXT)
    start.grab_focus()
    wait_until(lambda: has_state(start, Atspi.StateType.FOCUSED))
    press("End")
    press("9")
    problems += expect_announcement(ear, application, "English", "an 18th character",
                                    reset="01/01/05 00:00:00")
    # The Today button writes the clock's date and time into the start field.
    today = by_name(application, "Today ==>", Atspi.Role.PUSH_BUTTON)
    today.grab_focus()
    wait_until(lambda: has_state(today, Atspi.StateType.FOCUSED))
    press("space")
    wait_until(lambda: ear.heard)
    problems += expect_announcement(ear, application, "English", "Today pressed")
    # Each language: the names, and the results in its words; the start field rewritten in its
    # order is no start put back, and is not said to be one.
    current = "English"
    for language in ["Français", "Deutsch", "English"]:
        pick_language(application, current, language)
        wait_until(lambda: ear.heard)
        problems += expect_announcement(ear, application, language, f"{language} picked")
        missing = [(name, role) for name, role in LANGUAGES[language]["names"]
                   if by_name(application, name, role) is None]
        problems += [f"{language}: no {role.value_nick} named {name!r}" for name, role in missing]
        if not missing:
            print(f"{language}: {len(LANGUAGES[language]['names'])} names found")
        focused = focused_objects(application)
        if len(focused) != 1:
            problems.append(f"{language}: focused objects {focused}")
        current = language
    return problems


def main():
    application = find_application()
    if application is None:
        print("the calculator never appeared on the accessibility bus")
        return 1
    problems = []
    boxes = {}
    for box in combo_boxes(application):
        boxes[box.get_name()] = box
        problems += check(box)
    problems += [f"no combo box named {name!r}" for name in EXPECTED if name not in boxes]
    if not problems:
        problems += walk_with_keys(application, boxes["wiring"])
    problems += check_spin_values(application)
    if not problems:
        problems += check_one_focus(application)
    if not problems:
        problems += check_announcements_and_names(application)
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
