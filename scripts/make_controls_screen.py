#!/usr/bin/env python3
"""The Controls screen's content: its rows, sliders, switches and buttons as one scene object, and
the small scene that shows it (content/scenes/controlstest.scene.json).

A scene that offers the screen (the settings panel) takes `controls_screen(first_id, screen_id)`
into its own file: the object named "Controls Screen" (local id `screen_id`, a modal canvas that
starts hidden unless `active`) and gives its "Controls" button a call of SetActive(true) on it.
Ids from `first_id` up are used inside the object.

Run it from the repository root after changing the layout: scripts/make_controls_screen.py
"""
import json

from ui_nodes import Ids, call, image, rect, rounded_panel, stretch
from ui_nodes import text as text_component

new_id = Ids(100)
WHITE = (1, 1, 1, 1)


def panel_img(color, radius=12, cid=None, size=48, raycast=True):
    return image(color, rounded_panel(radius, size), raycast=raycast, cid=cid)


def text(name, s, size, pos, font=28, align="MiddleCenter", color=WHITE, tid=None):
    return {"name": name, "components": [rect(size, pos), text_component(s, font, color, align, cid=tid)]}


def fill_text(name, s, font=28, tid=None, align="MiddleCenter", color=WHITE):
    return {"name": name, "components": [stretch(), text_component(s, font, color, align, cid=tid)]}

BLUE = [0.25, 0.55, 0.95, 1]
ROWBG = [0.2, 0.24, 0.32, 1]

def button(name, label, size, pos, calls, color=BLUE, label_id=None, font=28):
    img = new_id()
    return {"name": name, "components": [rect(size, pos), panel_img(color, cid=img),
            {"type": "Button", "fields": {"targetGraphic": {"ref": img}, "onClick": calls}}],
            "children": [fill_text(name + " Label", label, font=font, tid=label_id)]}


def controls_screen(first_id=100, screen_id=2, active=True):
    """The screen object; local ids from first_id up, the object itself screen_id."""
    new_id.n = first_id
    SCREEN = new_id()
    rows = ["Accelerate", "Brake", "Steer Left", "Steer Right"]
    kb_ids, gp_ids = [], []
    children = [text("Title", "Controls", (600, 56), (0, 305), font=42),
                text("Keyboard Header", "Keyboard", (300, 40), (-30, 255), font=26, color=(0.75, 0.8, 0.9, 1)),
                text("Gamepad Header", "Gamepad", (300, 40), (310, 255), font=26, color=(0.75, 0.8, 0.9, 1))]
    for i, row in enumerate(rows):
        y = 195 - i * 70
        kb, gp = new_id(), new_id()
        kb_ids.append(kb); gp_ids.append(gp)
        children.append(text(row + " Name", row, (260, 60), (-390, y), align="MiddleLeft"))
        children.append(button("Keyboard " + row, "", (300, 60), (-30, y),
                               [call(SCREEN, "RebindKeyboard", i)], color=ROWBG, label_id=kb))
        children.append(button("Gamepad " + row, "", (300, 60), (310, y),
                               [call(SCREEN, "RebindGamepad", i)], color=ROWBG, label_id=gp))
    MSG = new_id()
    children.append(text("Message", "", (1000, 44), (0, -90), font=26, color=(1, 0.85, 0.4, 1), tid=MSG))

    def slider(name, label, y, value_id, slider_id):
        fill_rt, handle_rt, track_img = new_id(), new_id(), new_id()
        return [text(name + " Name", label, (260, 56), (-390, y), align="MiddleLeft", font=26),
                {"name": name, "components": [rect((300, 56), (-30, y)),
                    panel_img(ROWBG, cid=track_img),
                    {"id": slider_id, "type": "Slider", "fields": {"targetGraphic": {"ref": track_img},
                     "fillRect": {"ref": fill_rt}, "handleRect": {"ref": handle_rt}}}],
                 "children": [
                    {"name": name + " Fill", "components": [
                        rect((0, 0), (0, 0), (0, 0), (0.5, 1), cid=fill_rt),
                        panel_img([0.25, 0.55, 0.95, 0.85], raycast=False)]},
                    {"name": name + " Handle", "components": [
                        rect((28, 68), cid=handle_rt),
                        panel_img(WHITE, 10, size=40, raycast=False)]}]},
                text(name + " Value", "", (120, 56), (190, y), font=26, tid=value_id)]

    DZV, DZS, SV, SS = new_id(), new_id(), new_id(), new_id()
    children += slider("Dead Zone", "Stick Dead Zone", -150, DZV, DZS)
    children += slider("Sensitivity", "Steering Sensitivity", -220, SV, SS)

    def toggle(name, y, tid, method):
        box, mark = new_id(), new_id()
        return {"name": name, "components": [rect((250, 56), (395, y)),
                panel_img(ROWBG, cid=box),
                {"id": tid, "type": "Toggle", "fields": {"targetGraphic": {"ref": box}, "graphic": {"ref": mark},
                 "onValueChanged": [call(SCREEN, method)]}}],
                "children": [
                    {"name": name + " Box", "components": [rect((40, 40), (-95, 0)),
                        panel_img([0.1, 0.12, 0.16, 1], 8, size=32, raycast=False)],
                     "children": [{"name": name + " Check", "components": [rect((26, 26), (0, 0)),
                        panel_img([0.35, 0.85, 0.45, 1], 6, cid=mark, size=24, raycast=False)]}]},
                    {"name": name + " Label", "components": [rect((180, 56), (25, 0)),
                        text_component(name, 26, WHITE, "MiddleLeft")]}]}

    RT, MT = new_id(), new_id()
    children.append(toggle("Rumble", -150, RT, "SetRumble"))
    children.append(toggle("Reduce Motion", -220, MT, "SetReduceMotion"))
    children.append(button("Reset", "Reset", (220, 60), (-130, -300), [call(SCREEN, "ResetBindings")],
                           color=[0.85, 0.45, 0.25, 1]))
    children.append(button("Back", "Back", (220, 60), (130, -300), [call(SCREEN, "Close")]))

    screen = {"id": screen_id, "name": "Controls Screen", "active": active, "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 10, "modal": True}},
        {"id": SCREEN, "type": "ControlsScreen", "fields": {
            "keyboardLabels": [{"ref": i} for i in kb_ids], "gamepadLabels": [{"ref": i} for i in gp_ids],
            "message": {"ref": MSG}, "deadZoneSlider": {"ref": DZS}, "deadZoneValue": {"ref": DZV},
            "sensitivitySlider": {"ref": SS}, "sensitivityValue": {"ref": SV},
            "rumbleToggle": {"ref": RT}, "reduceMotionToggle": {"ref": MT}}}],
        "children": [{"name": "Backdrop", "components": [
            stretch(), image([0.04, 0.05, 0.08, 0.7])]},
            {"name": "Panel", "components": [rect((1180, 700), (0, 0)), panel_img([0.12, 0.14, 0.2, 1], radius=20)],
             "children": children}]}
    return screen


def test_scene():
    screen = controls_screen()
    behind = {"name": "Options", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 1}}],
        "children": [text("Hint", "Controls test: the Controls screen of the settings panel", (1000, 50), (0, 120), font=28,
                          color=(0.2, 0.22, 0.3, 1)),
                     button("Controls", "Controls", (300, 72), (0, 0),
                            [call(2, "SetActive", True)])]}
    return {"objects": [behind, screen]}


if __name__ == "__main__":
    with open("content/scenes/controlstest.scene.json", "w") as f:
        json.dump(test_scene(), f, indent=1)
        f.write("\n")
