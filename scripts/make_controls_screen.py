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

nid = [100]
def new_id():
    nid[0] += 1
    return nid[0]

def rect(size, pos, **kw):
    f = {"sizeDelta": list(size), "anchoredPosition": list(pos)}
    f.update(kw)
    return {"type": "RectTransform", "fields": f}

def panel_img(color, radius=12, cid=None):
    c = {"type": "Image", "fields": {"color": color, "sliceBorder": radius,
         "picture": {"kind": "roundedPanel", "width": 48, "height": 48, "radius": radius}}}
    if cid: c["id"] = cid
    return c

def text(name, s, size, pos, font=28, align="MiddleCenter", color=(1, 1, 1, 1), tid=None):
    t = {"type": "Text", "fields": {"text": s, "fontSize": font, "alignment": align, "color": list(color)}}
    if tid: t["id"] = tid
    return {"name": name, "components": [rect(size, pos), t]}

def fill_text(name, s, font=28, tid=None, align="MiddleCenter", color=(1, 1, 1, 1)):
    t = {"type": "Text", "fields": {"text": s, "fontSize": font, "alignment": align, "color": list(color)}}
    if tid: t["id"] = tid
    return {"name": name, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, t]}

BLUE = [0.25, 0.55, 0.95, 1]
ROWBG = [0.2, 0.24, 0.32, 1]

def button(name, label, size, pos, calls, color=BLUE, label_id=None, font=28):
    img = new_id()
    return {"name": name, "components": [rect(size, pos), panel_img(color, cid=img),
            {"type": "Button", "fields": {"targetGraphic": {"ref": img}, "onClick": calls}}],
            "children": [fill_text(name + " Label", label, font=font, tid=label_id)]}


def controls_screen(first_id=100, screen_id=2, active=True):
    """The screen object; local ids from first_id up, the object itself screen_id."""
    nid[0] = first_id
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
                               [{"target": {"ref": SCREEN}, "method": "RebindKeyboard", "argument": i}], color=ROWBG, label_id=kb))
        children.append(button("Gamepad " + row, "", (300, 60), (310, y),
                               [{"target": {"ref": SCREEN}, "method": "RebindGamepad", "argument": i}], color=ROWBG, label_id=gp))
    MSG = new_id()
    children.append(text("Message", "", (1000, 44), (0, -90), font=26, color=(1, 0.85, 0.4, 1), tid=MSG))

    def slider(name, label, y, value_id, slider_id):
        fill_rt, handle_rt, track_img = new_id(), new_id(), new_id()
        return [text(name + " Name", label, (260, 56), (-390, y), align="MiddleLeft", font=26),
                {"name": name, "components": [rect((300, 56), (-30, y)),
                    {"id": track_img, "type": "Image", "fields": {"color": [0.2, 0.24, 0.32, 1], "sliceBorder": 12,
                     "picture": {"kind": "roundedPanel", "width": 48, "height": 48, "radius": 12}}},
                    {"id": slider_id, "type": "Slider", "fields": {"targetGraphic": {"ref": track_img},
                     "fillRect": {"ref": fill_rt}, "handleRect": {"ref": handle_rt}}}],
                 "children": [
                    {"name": name + " Fill", "components": [
                        {"id": fill_rt, "type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}},
                        {"type": "Image", "fields": {"color": [0.25, 0.55, 0.95, 0.85], "raycastTarget": False, "sliceBorder": 12,
                         "picture": {"kind": "roundedPanel", "width": 48, "height": 48, "radius": 12}}}]},
                    {"name": name + " Handle", "components": [
                        {"id": handle_rt, "type": "RectTransform", "fields": {"sizeDelta": [28, 68]}},
                        {"type": "Image", "fields": {"color": [1, 1, 1, 1], "raycastTarget": False, "sliceBorder": 10,
                         "picture": {"kind": "roundedPanel", "width": 40, "height": 40, "radius": 10}}}]}]},
                text(name + " Value", "", (120, 56), (190, y), font=26, tid=value_id)]

    DZV, DZS, SV, SS = new_id(), new_id(), new_id(), new_id()
    children += slider("Dead Zone", "Stick Dead Zone", -150, DZV, DZS)
    children += slider("Sensitivity", "Steering Sensitivity", -220, SV, SS)

    def toggle(name, y, tid, method):
        box, mark = new_id(), new_id()
        return {"name": name, "components": [rect((250, 56), (395, y)),
                {"id": box, "type": "Image", "fields": {"color": [0.2, 0.24, 0.32, 1], "sliceBorder": 12,
                 "picture": {"kind": "roundedPanel", "width": 48, "height": 48, "radius": 12}}},
                {"id": tid, "type": "Toggle", "fields": {"targetGraphic": {"ref": box}, "graphic": {"ref": mark},
                 "onValueChanged": [{"target": {"ref": SCREEN}, "method": method}]}}],
                "children": [
                    {"name": name + " Box", "components": [rect((40, 40), (-95, 0)),
                        {"type": "Image", "fields": {"color": [0.1, 0.12, 0.16, 1], "raycastTarget": False, "sliceBorder": 8,
                         "picture": {"kind": "roundedPanel", "width": 32, "height": 32, "radius": 8}}}],
                     "children": [{"name": name + " Check", "components": [rect((26, 26), (0, 0)),
                        {"id": mark, "type": "Image", "fields": {"color": [0.35, 0.85, 0.45, 1], "raycastTarget": False, "sliceBorder": 6,
                         "picture": {"kind": "roundedPanel", "width": 24, "height": 24, "radius": 6}}}]}]},
                    {"name": name + " Label", "components": [rect((180, 56), (25, 0)),
                        {"type": "Text", "fields": {"text": name, "fontSize": 26, "alignment": "MiddleLeft", "color": [1, 1, 1, 1]}}]}]}

    RT, MT = new_id(), new_id()
    children.append(toggle("Rumble", -150, RT, "SetRumble"))
    children.append(toggle("Reduce Motion", -220, MT, "SetReduceMotion"))
    children.append(button("Reset", "Reset", (220, 60), (-130, -300), [{"target": {"ref": SCREEN}, "method": "ResetBindings"}],
                           color=[0.85, 0.45, 0.25, 1]))
    children.append(button("Back", "Back", (220, 60), (130, -300), [{"target": {"ref": SCREEN}, "method": "Close"}]))

    screen = {"id": screen_id, "name": "Controls Screen", "active": active, "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 10, "modal": True}},
        {"id": SCREEN, "type": "ControlsScreen", "fields": {
            "keyboardLabels": [{"ref": i} for i in kb_ids], "gamepadLabels": [{"ref": i} for i in gp_ids],
            "message": {"ref": MSG}, "deadZoneSlider": {"ref": DZS}, "deadZoneValue": {"ref": DZV},
            "sensitivitySlider": {"ref": SS}, "sensitivityValue": {"ref": SV},
            "rumbleToggle": {"ref": RT}, "reduceMotionToggle": {"ref": MT}}}],
        "children": [{"name": "Backdrop", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"color": [0.04, 0.05, 0.08, 0.7]}}]},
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
                            [{"target": {"ref": 2}, "method": "SetActive", "argument": True}])]}
    return {"objects": [behind, screen]}


if __name__ == "__main__":
    with open("content/scenes/controlstest.scene.json", "w") as f:
        json.dump(test_scene(), f, indent=1)
        f.write("\n")
