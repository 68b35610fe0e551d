"""The Open dialog's file names as a screen reader reads them: over AT-SPI,
the desktop's accessibility bus, from a real viewer on the test display.

Run by open_dialog_atspi_test.sh inside a D-Bus session of its own, with
Debian's python3 and pyatspi. Arguments: the viewer, and a folder to start
it in, holding an accented name and one whose bytes are not UTF-8.
"""
import os
import subprocess
import sys
import time

import pyatspi

viewer, folder = sys.argv[1], sys.argv[2]


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def wait_for(what, find, seconds=20):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    fail("no " + what + " within " + str(seconds) + " s")


def walk(node, depth=0):
    """Every accessible below node (a bounded depth: the dialog is small)."""
    if node is None or depth > 12:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(min(count, 500)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.childCount  # the first answer after a start may be an old one
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def names(app):
    found = []
    for node in walk(app):
        try:
            found.append(node.name)
        except Exception:
            pass
    return found


env = dict(os.environ)
env.update({
    "QT_QPA_PLATFORM": "xcb",
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    "QT_ACCESSIBILITY": "1",
    "PLOTVUE_SESSION_DIR": os.path.join(folder, "..", "session"),
})
os.makedirs(env["PLOTVUE_SESSION_DIR"], mode=0o700, exist_ok=True)
process = subprocess.Popen([viewer], cwd=folder, env=env, stdin=subprocess.DEVNULL)
try:
    app = wait_for("viewer on the accessibility bus", lambda: application(process.pid))
    window = wait_for("main window", lambda: app.childCount > 0 and app.getChildAtIndex(0))
    if window.name != "Plotvue":
        fail("the window is read as %r" % window.name)

    # File > Open from the keyboard, as a screen reader's user opens it.
    xid = wait_for("X window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
        capture_output=True, text=True).stdout.split())[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", xid], check=False)
    for key in ("F10", "Return", "Return"):
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        time.sleep(0.3)

    accented = "caf\u00e9.gfl"
    latin1 = "caf\ufffdx.gfl"  # its byte 0xE9 is no UTF-8
    spoken = wait_for("Open dialog listing " + accented,
                      lambda: (lambda n: n if accented in n else None)(names(app)))
    if latin1 not in spoken:
        fail("the Latin-1 name is not read as %r: %r" % (latin1, spoken))
    if not any("donn\u00e9es" in name for name in spoken):
        fail("the folder's path is not read with its accent: %r" % spoken)
    if any("\u00c3" in name for name in spoken):
        fail("a name is read as mojibake: %r" % spoken)
    print("ok: " + ", ".join(n for n in spoken if n), flush=True)
finally:
    process.kill()
    process.wait()
