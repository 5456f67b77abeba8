"""What a screen reader finds of the window's drop-down lists over the accessibility bus (AT-SPI).

Walks the running calculator's accessible tree from the desktop, as a screen reader does, and
checks that each combo box carries its name, a list whose items have their texts, positions and
the selected one marked, and its text field. Prints one line per box; exits 1 on any difference.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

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


def main():
    application = find_application()
    if application is None:
        print("the calculator never appeared on the accessibility bus")
        return 1
    problems = []
    seen = set()
    for box in combo_boxes(application):
        seen.add(box.get_name())
        problems += check(box)
    problems += [f"no combo box named {name!r}" for name in EXPECTED if name not in seen]
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
