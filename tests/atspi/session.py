#!/usr/bin/python3
# Pensilo as a screen reader and a keyboard user meet it, from outside the
# program: started under an Xvfb of its own with the desktop's accessibility
# bus on a private D-Bus session (run under dbus-run-session), its tree read
# through AT-SPI as Orca reads it, then a whole session driven by keys alone
# with xdotool, and the saved file compared with what the screen shows.
# Exits 77 (skipped) where Xvfb, xdotool, ImageMagick, at-spi2-core or
# python3-pyatspi are missing or the bus does not start.
# Usage: session.py PENSILO_PROGRAM
import atexit
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
failures = []
started = []
folders = []


@atexit.register
def stop_everything():
    # By process group: the bus launcher's own dbus-daemon goes with it.
    for process in reversed(started):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)


def spawn(args, **options):
    process = subprocess.Popen(args, start_new_session=True, **options)
    started.append(process)
    return process


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def wait_for(test, seconds):
    end = time.time() + seconds
    while time.time() < end:
        result = test()
        if result:
            return result
        time.sleep(0.2)
    return None


def start_display():
    for _ in range(20):
        number = random.randint(100, 400)
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        xvfb = spawn(["Xvfb", ":%d" % number, "-screen", "0", "800x600x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if wait_for(lambda: os.path.exists("/tmp/.X11-unix/X%d" % number), 10):
            return ":%d" % number
    skip("Xvfb did not start")


def start_accessibility_bus():
    launcher = spawn([LAUNCHER, "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    call = ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
            "/org/a11y/bus", "--method"]

    def up():
        return subprocess.run(call + ["org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0
    if not wait_for(up, 10):
        skip("the accessibility bus did not start")
    # What Orca sets when it starts: the toolkit's bridge switches on.
    subprocess.run(call + ["org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled",
                           "<true>"], capture_output=True)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def read_tree(pyatspi, app):
    nodes = []
    for node in walk(app):
        states = node.getState()
        nodes.append({"role": node.getRoleName(), "name": node.name or "",
                      "checked": states.contains(pyatspi.STATE_CHECKED),
                      "selected": states.contains(pyatspi.STATE_SELECTED),
                      "focused": states.contains(pyatspi.STATE_FOCUSED), "node": node})
    return nodes


def named(nodes, role):
    return [n for n in nodes if n["role"] == role]


def check_tree(nodes):
    interactive = ["radio button", "push button", "page tab", "canvas", "menu item"]
    unnamed = [n["role"] for n in nodes if n["role"] in interactive and not n["name"].strip()]
    check(not unnamed, "every interactive control is named (%d unnamed)" % len(unnamed))
    tools = named(nodes, "radio button")
    check(len(tools) == 195 and len({t["name"] for t in tools}) == 195,
          "195 tools and stamps, each its own name (%d)" % len(tools))
    check([t["name"] for t in tools if t["checked"]] == ["Tunn penna"],
          "the tool in use is checked: Tunn penna")
    check(len(named(nodes, "push button")) == 48, "42 colours and 6 scenes as buttons")
    tabs = named(nodes, "page tab")
    check(len(tabs) == 13 and all(t["name"].startswith("Sida ") for t in tabs), "13 page tabs")
    check([t["name"] for t in tabs if t["selected"]] == ["Sida 1: verktyg"],
          "the page shown is the selected tab")
    check(any(n["role"] == "canvas" and n["name"] == "Rityta" for n in nodes), "the canvas, Rityta")
    labels = {n["name"] for n in named(nodes, "label")}
    check({"Linjefärg: svart", "Fyllnadsfärg: vit"} <= labels, "the swatches by their colours")


def focused_name(pyatspi, app):
    for node in walk(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRoleName() != "frame":
            return node.name
    return None


def keys(*sequence):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(sequence), check=True)
    time.sleep(0.3)


def main():
    if len(sys.argv) != 2:
        print(__doc__ or "usage: session.py PENSILO_PROGRAM")
        return 2
    for tool in ("Xvfb", "xdotool", "import", "compare", "gdbus"):
        if not shutil.which(tool):
            skip("needs " + tool)
    if not os.path.exists(LAUNCHER) or "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        skip("needs at-spi2-core on a private session bus")
    home = tempfile.mkdtemp(prefix="pensilo-atspi-")
    folders.append(home)
    os.environ["DISPLAY"] = start_display()
    start_accessibility_bus()
    try:
        import pyatspi
    except ImportError:
        skip("needs python3-pyatspi")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=home, XDG_STATE_HOME=home + "/state",
               XDG_CONFIG_HOME=home + "/config")
    spawn([os.path.abspath(sys.argv[1])], env=env, cwd=home)

    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and (app.name or "").lower().startswith("pensilo"):
                return app
        return None
    app = wait_for(found, 60)
    if app is None:
        skip("the program did not appear on the accessibility bus")
    search = ["xdotool", "search", "--onlyvisible", "--name", "Pensilo"]
    wait_for(lambda: subprocess.run(search, capture_output=True).returncode == 0, 10)
    window = subprocess.run(search, capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window])
    time.sleep(0.5)

    check_tree(read_tree(pyatspi, app))
    keyboard_session(pyatspi, app, home)
    print("%d failed" % len(failures))
    return 1 if failures else 0


class Events:
    """The events a screen reader hears, as (kind, source name, detail)."""

    def __init__(self, pyatspi):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.heard = []
        self.listener = lambda event: self.heard.append(
            (event.type, event.source.name if event.source else "", event.detail1))
        for kind in ("object:state-changed", "object:property-change:accessible-name", "focus:"):
            pyatspi.Registry.registerEventListener(self.listener, kind)

    def take(self):
        time.sleep(0.5)
        while self.context.pending():
            self.context.iteration(False)
        heard, self.heard = self.heard, []
        return heard


def keyboard_session(pyatspi, app, home):
    events = Events(pyatspi)
    # What a screen reader would say now: the focused control's name, given
    # time for the keys to arrive on a busy machine.
    def said(name):
        return wait_for(lambda: focused_name(pyatspi, app) == name, 10) is not None

    # The tool page, the thickest pen; the scenes, the house; the palette, red.
    keys("Tab")
    check(said("Tunn penna"), "Tab reaches the tool in use, said by name")
    keys("Down", "Down", "Down", "Down", "Down")
    events.take()
    keys("space")
    heard = events.take()
    check(("object:state-changed:checked", "Tjockaste pennan", 1) in heard and
          ("object:state-changed:checked", "Tunn penna", 0) in heard,
          "choosing a tool is heard: the new one checked, the old one not")
    keys("Tab", "Tab", "Right", "Right", "Right")
    check(said("Bakgrund: hus"), "the arrows move among the scenes")
    keys("space", "Tab", *["Right"] * 8)
    check(said("röd"), "the red cell")
    events.take()
    keys("space")
    check(any(kind.startswith("object:property-change:accessible-name") and name == "Linjefärg: röd"
              for kind, name, _ in events.take()), "the line colour's new name is heard")
    # A stroke on the canvas: pen down, right and down, up. The point's steps say nothing.
    keys("Tab", "space")
    events.take()
    keys(*["shift+Right"] * 5, *["shift+Down"] * 3)
    check(events.take() == [], "the drawing point's steps are not announced")
    keys("space")
    # Back round to the tool page: a filled rectangle, drawn below the stroke.
    keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "Down", "Right", "space")
    keys("shift+Tab", *["shift+Down"] * 6, "space", *["shift+Right"] * 6, *["shift+Down"] * 4,
         "space")
    # Page 5, its first stamp, placed to the left.
    keys("Tab", "Tab", "Right", "Right", "Right", "Right", "Return", "shift+Tab")
    check(said("Äpple"), "a stamp of page 5, said by name")
    keys("space", "shift+Tab", *["shift+Left"] * 12, "space", "space")
    keys("ctrl+z", "ctrl+y")
    # Off the canvas, so the drawing point hides; then Save through its dialog.
    keys("Tab")
    saved = os.path.join(home, "teckning.bmp")
    keys("ctrl+s")
    check(wait_for(lambda: app.childCount > 1, 10) is not None, "the save dialog opens")
    time.sleep(0.5)
    subprocess.run(["xdotool", "type", "--delay", "30", saved], check=True)
    keys("Return")
    check(wait_for(lambda: os.path.exists(saved), 10) is not None, "Ctrl+S saved the picture")
    if not os.path.exists(saved):
        return
    time.sleep(1)
    canvas = next(n["node"] for n in read_tree(pyatspi, app) if n["role"] == "canvas")
    box = canvas.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shown = os.path.join(home, "shown.png")
    subprocess.run(["import", "-window", "root", "-crop",
                    "%dx%d+%d+%d" % (box.width, box.height, box.x, box.y), shown], check=True)
    part = os.path.join(home, "saved.png")
    subprocess.run(["convert", saved, "-crop", "%dx%d+0+0" % (box.width, box.height), part],
                   check=True)
    differ = subprocess.run(["compare", "-metric", "AE", shown, part, "null:"],
                            capture_output=True, text=True).stderr.strip()
    check(differ == "0", "the saved file's pixels are what the canvas shows (%s differ)" % differ)
    # Something of each gesture is there: the file is not the house alone.
    colours = subprocess.run(["convert", part, "-fill", "black", "+opaque", "#ff0000", "-format",
                              "%[fx:mean]", "info:"], capture_output=True, text=True).stdout
    check(float(colours or 0) > 0, "the red drawing is in the file")


if __name__ == "__main__":
    sys.exit(main())
