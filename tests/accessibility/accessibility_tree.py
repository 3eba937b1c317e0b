#!/usr/bin/python3
"""Runs Pictosort on the accessibility bus and reads it as a screen reader does (AT-SPI, through pyatspi).

Every control the user can reach has a name and a role; the preview's name and description follow the selection
made by keys sent with xdotool; the Add Target dialog's name box and buttons are named, and the target is added through
them; the folder picker goes into a folder by Down and Right; the target is read as "1, Cats, FOLDER"; and a filing by
its key is announced (the status texts' accessible-name changes arrive as AT-SPI events). Run by
run_accessibility_tree.sh inside Xvfb and a D-Bus session of its own.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

SKIP = 77

# The roles of what the user reads or works with; each must have a name. Fillers, panels and frames that only
# hold other objects are left out, as a screen reader passes over them.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_IMAGE,
    pyatspi.ROLE_STATUS_BAR, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SEPARATOR, pyatspi.ROLE_SPLIT_PANE,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME,
}
# Containers without a name of their own, and the status bar's row.
UNNAMED_OK = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_LAYERED_PANE, pyatspi.ROLE_MENU_BAR,
              pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_SEPARATOR, pyatspi.ROLE_STATUS_BAR}

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, flush=True)


def wait_for(what, condition, seconds=20.0):
    """Polls `condition` until it gives a true value; None after `seconds`, a failure unless `what` is None."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        # The events the program sends (a name changed) are taken in here.
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            value = condition()
        except Exception:  # an object that went away while it was read
            value = None
        if value:
            return value
        time.sleep(0.1)
    if what is not None:
        fail("timed out waiting for " + what)
    return None


def write_bmp(path, width, height, rgb):
    """A 24-bit BMP of one colour: the smallest picture the program shows without any library."""
    row = bytes(rgb[::-1]) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "pictosort":
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def check_named(root, where):
    """Every object has a role a screen reader knows, and every one it reads or works with has a name."""
    for node in walk(root):
        role = node.getRole()
        if role == pyatspi.ROLE_UNKNOWN:
            fail(f"{where}: an object of unknown role (name {node.name!r}, parent {node.parent.name!r})")
        if role in NAMED_ROLES and role not in UNNAMED_OK and not node.name.strip():
            fail(f"{where}: a {node.getRoleName()} without a name (parent {node.parent.getRoleName()} "
                 f"{node.parent.name!r})")


def visible(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        pictures = os.path.join(work, "pictures")
        os.mkdir(pictures)
        os.mkdir(os.path.join(pictures, "Cats"))
        write_bmp(os.path.join(pictures, "a.bmp"), 40, 30, (200, 0, 0))
        write_bmp(os.path.join(pictures, "b.bmp"), 24, 36, (0, 0, 200))
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "home", ".config"),
                   XDG_STATE_HOME=os.path.join(work, "home", ".state"),
                   XDG_DATA_HOME=os.path.join(work, "home", ".data"),
                   XDG_CACHE_HOME=os.path.join(work, "home", ".cache"))
        env.pop("PICTOSORT_TEST", None)
        running = subprocess.Popen([program, pictures], cwd=pictures, env=env)
        try:
            run_checks(pictures)
        finally:
            running.terminate()
            try:
                running.wait(30)
            except subprocess.TimeoutExpired:
                running.kill()
                running.wait()
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    print("the accessibility tree is complete", flush=True)
    return 0


def run_checks(pictures):
    app = wait_for("Pictosort on the accessibility bus", application)
    if app is None:
        return
    # Every read asks the program: what changes (the preview's name) is never read from a copy.
    app.set_cache_mask(Atspi.Cache.NONE)
    window = wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Pictosort"))
    if window is None:
        return
    files = wait_for("the file list with its two pictures",
                     lambda: (lambda f: f if f is not None and f.childCount == 2 else None)(
                         find(window, pyatspi.ROLE_LIST, "Files")))
    if files is None:
        return
    check_named(window, "main window")
    # On Linux Qt names a drop-down list by its entry, and the label before it says what it is.
    drive = find(window, pyatspi.ROLE_COMBO_BOX)
    labels = [target.name for relation in drive.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    if labels != ["Drive/Directory"]:
        fail(f"the drive list is labelled by {labels!r}")
    for role, name in [(pyatspi.ROLE_LIST, "Folders"),
                       (pyatspi.ROLE_LIST, "Targets"), (pyatspi.ROLE_TEXT, "File pattern"),
                       (pyatspi.ROLE_RADIO_BUTTON, "Copy"), (pyatspi.ROLE_RADIO_BUTTON, "Move"),
                       (pyatspi.ROLE_PUSH_BUTTON, "Add Target"), (pyatspi.ROLE_STATUS_BAR, "Files Moved/Copied 0")]:
        if find(window, role, name) is None:
            fail(f"no {role} named {name!r}")

    preview = find(window, pyatspi.ROLE_IMAGE, "No picture")
    if preview is None:
        fail("the empty preview is not an image named 'No picture'")
        return
    # Chosen by the keyboard: the window given the X input focus (there is no window manager to do it), Tab to the
    # file list, then Home and Down.
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Pictosort$", "windowfocus", "--sync"], check=True,
                   timeout=20)
    wait_for("the main window active", lambda: window.getState().contains(pyatspi.STATE_ACTIVE))
    focused = lambda: files.getState().contains(pyatspi.STATE_FOCUSED)
    for _ in range(12):
        if focused():
            break
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        # Each Tab is taken before the next: the focus may already have reached the list.
        wait_for(None, focused, 1.0)
    wait_for("the focus in the file list, by Tab", focused)
    # The first Down selects the entry the list starts on, the first.
    subprocess.run(["xdotool", "key", "Down"], check=True)
    if wait_for("the preview named after a.bmp", lambda: preview.name == "a.bmp"):
        wait_for("the preview's size in its description", lambda: "40 \u00d7 30 pixels" in preview.description)
    subprocess.run(["xdotool", "key", "Down"], check=True)
    if wait_for("the preview named after b.bmp", lambda: preview.name == "b.bmp"):
        wait_for("b.bmp's size in the description", lambda: "24 \u00d7 36 pixels" in preview.description)

    # A dialog's fields: Add Target, pressed through its AT-SPI action.
    add = find(window, pyatspi.ROLE_PUSH_BUTTON, "Add Target")
    add.queryAction().doAction(0)
    dialog = wait_for("the Add Target dialog", lambda: find(app, pyatspi.ROLE_DIALOG, "Add Target"))
    if dialog is None:
        return
    check_named(dialog, "Add Target dialog")
    box = find(dialog, pyatspi.ROLE_TEXT)
    if box is None or box.name != "Please Enter The Name Of The New Target:":
        fail(f"the name box is named {box.name if box else None!r}")
    for name in ("OK", "Cancel"):
        if find(dialog, pyatspi.ROLE_PUSH_BUTTON, name) is None:
            fail(f"the dialog has no button named {name!r}")
    if box is None:
        return
    box.queryEditableText().setTextContents("Cats")
    find(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK").queryAction().doAction(0)

    # The folder picker, by the keyboard alone: Down highlights Cats below the opened folder, Right opens it.
    picker = wait_for("the folder picker", lambda: find(app, pyatspi.ROLE_DIALOG, "Browser"))
    if picker is None:
        return
    check_named(picker, "folder picker")
    folders = find(picker, pyatspi.ROLE_LIST, "Folders")
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Browser$", "windowfocus", "--sync"], check=True,
                   timeout=20)
    wait_for("the picker's folder list focused", lambda: folders.getState().contains(pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "key", "Down", "Right"], check=True)
    wait_for("Cats opened in the picker", lambda: folders.getChildAtIndex(folders.childCount - 1).name == "Cats"
             and folders.getChildAtIndex(folders.childCount - 1).getState().contains(pyatspi.STATE_SELECTED))
    find(picker, pyatspi.ROLE_PUSH_BUTTON, "OK").queryAction().doAction(0)
    targets = find(window, pyatspi.ROLE_LIST, "Targets")
    cats = os.path.join(pictures, "Cats")
    wait_for("the target read as '1, Cats, FOLDER'",
             lambda: targets.childCount == 1 and targets.getChildAtIndex(0).name == "1, Cats, " + cats)

    # A filing is announced: the status texts' names change, and AT-SPI says so.
    announced = []

    def heard(event):
        if event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
            announced.append(event.source.name)

    pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Pictosort$", "windowfocus", "--sync"], check=True,
                   timeout=20)
    wait_for("the file list focused again", lambda: files.getState().contains(pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "key", "1"], check=True)
    if wait_for("the count announced", lambda: "Files Moved/Copied 1" in announced):
        wait_for("what was done announced", lambda: any("Cats" in text for text in announced))
    if not os.path.exists(os.path.join(cats, "b.bmp")):
        fail("b.bmp was not moved into Cats")


if __name__ == "__main__":
    sys.exit(main())
