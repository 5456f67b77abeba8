"""What a screen reader finds of the window's drop-down lists over the accessibility bus (AT-SPI).

Walks the running calculator's accessible tree from the desktop, as a screen reader does, and
checks that each combo box carries its name, a list whose items have their texts, positions and
the selected one marked, and its text field. Then opens the wiring list with the keyboard and
walks it with the arrow keys (keys typed into the X server with xdotool): each item the highlight
reaches is heard (a focus event) and is the one item focused and selected however the reader
walks to it; closing the list marks the selected item again and hands the focus back to the box.
Prints one line per box and per key; exits 1 on any difference.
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
    if not wait_until(lambda: has_state(field, Atspi.StateType.FOCUSED)):
        return [f"{name}: its field never took the focus"]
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
        # again, without the reader walking down from the box.
        if not wait_until(lambda: marked(held) == ([kept], [kept])):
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
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
