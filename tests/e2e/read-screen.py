#!/usr/bin/python3
"""Reads the screen "Consumo por Serviço" of a running backoffice through the accessibility bus
(at-spi2), as a screen reader does: every field, button, list and choice of the screen has a name
and its role, the fields carry their labels' texts and the buttons their captions or hints; then
it presses Imprimir's key and reads through the bus the message box that says what is missing.

Usage: read-screen.py EXPECTED_MESSAGE
Waits for each state it reads, at most a minute; exits 1 saying what it found instead.
"""
import subprocess
import sys
import time

import pyatspi

DEADLINE_SECONDS = 60
SCREEN_TITLE = "Consumo por Serviço"
# The roles a person acts on, each of which must carry a name.
NAMED_ROLES = {
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TABLE,
}
# The names and roles of the screen's own controls, as a person hears them.
EXPECTED = [
    (pyatspi.ROLE_COMBO_BOX, "Relatório"),
    (pyatspi.ROLE_TEXT, "Filial"),
    (pyatspi.ROLE_TEXT, "Nome da filial"),
    (pyatspi.ROLE_TEXT, "Inicial"),
    (pyatspi.ROLE_TEXT, "Final"),
    (pyatspi.ROLE_PUSH_BUTTON, "Calendário"),
    (pyatspi.ROLE_PUSH_BUTTON, "Pesquisar"),
    (pyatspi.ROLE_RADIO_BUTTON, "Todas"),
    (pyatspi.ROLE_RADIO_BUTTON, "Todos"),
    (pyatspi.ROLE_RADIO_BUTTON, "Lista"),
    (pyatspi.ROLE_PUSH_BUTTON, "Imprimir"),
    (pyatspi.ROLE_PUSH_BUTTON, "Visualizar"),
    (pyatspi.ROLE_PUSH_BUTTON, "Salvar como"),
    (pyatspi.ROLE_PUSH_BUTTON, "Editar relatório"),
]


def fail(message):
    print("read-screen: " + message, file=sys.stderr)
    sys.exit(1)


def nodes(node):
    """The node and every node below it."""
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def wait_for(what, find):
    """The first non-empty answer of find, asked again until the deadline."""
    deadline = time.monotonic() + DEADLINE_SECONDS
    while True:
        try:
            found = find()
        except Exception:  # a window going or coming while it is read; read it again
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail("no " + what + " within " + str(DEADLINE_SECONDS) + " seconds")
        time.sleep(0.2)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "backoffice":
            return app
    return None


def screen():
    """The screen's window, once it shows its fields."""
    app = application()
    if app is None:
        return None
    for node in nodes(app):
        if node.getRole() == pyatspi.ROLE_FRAME and node.name == SCREEN_TITLE:
            if any(n.getRole() == pyatspi.ROLE_TEXT for n in nodes(node)):
                return node
    return None


def label_of(node):
    """The text of what the node says labels it: a combo box's name is its current text, and
    its label comes through this relation; a group's title labels the choices in it."""
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                if relation.getTarget(i).name:
                    return relation.getTarget(i).name
    return ""


def controls(window):
    """Each control's role, name, label and role's name."""
    return [(n.getRole(), n.name, label_of(n), n.getRoleName()) for n in nodes(window)
            if n.getRole() in NAMED_ROLES]


def reading(found):
    return repr(sorted((role_name, label + ": " + name if label else name)
                       for _, name, label, role_name in found))


def message_box():
    app = application()
    for window in app or []:
        for node in nodes(window):
            if node.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                return node
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = names.index("Press") if "Press" in names else 0
    action.doAction(index)


def main():
    if len(sys.argv) != 2:
        fail("usage: read-screen.py EXPECTED_MESSAGE")
    expected_message = sys.argv[1]
    window = wait_for("window \"" + SCREEN_TITLE + "\" with its fields", screen)
    found = controls(window)
    unnamed = [role_name for _, name, label, role_name in found if not (name or label).strip()]
    if unnamed:
        fail("controls without a name: " + ", ".join(unnamed) + "; the screen reads " +
             reading(found))
    heard = {(role, name) for role, name, label, _ in found} | \
        {(role, label) for role, name, label, _ in found if role == pyatspi.ROLE_COMBO_BOX}
    missing = [name for role, name in EXPECTED if (role, name) not in heard]
    if missing:
        fail("no control named " + ", ".join(missing) + "; the screen reads " + reading(found))
    print("read-screen: %d controls, each with its name and role" % len(found))

    # Imprimir's key, as a person presses it, once the screen has the focus. (A press through the
    # bus would wait for its reply until the message box closes.)
    wait_for("focus in the screen", lambda: any(
        n.getState().contains(pyatspi.STATE_FOCUSED) for n in nodes(screen())))
    subprocess.run(["xdotool", "key", "ctrl+p"], check=True)
    box = wait_for("message box after Imprimir", message_box)
    texts = wait_for("text in the message box",
                     lambda: [n.name for n in nodes(box)
                              if n.getRole() == pyatspi.ROLE_LABEL and n.name.strip()])
    if expected_message not in texts:
        fail("the message box reads " + repr(texts) + ", not " + repr(expected_message))
    print("read-screen: the message box reads \"" + expected_message + "\"")
    buttons = [n for n in nodes(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name]
    if not buttons:
        fail("the message box has no named button")
    press(buttons[0])
    wait_for("message box closed", lambda: message_box() is None)


if __name__ == "__main__":
    main()
