#!/usr/bin/env python3
"""Writes the touch controls and the settings panel as content:

- content/prefabs/UI/Touch Controls.prefab.json: the HUD's touch-controls area (SetupControls) with
  its three sets: 0, a fixed stick on the left and the accelerate and brake buttons on the right
  (the default); 1, a stick that appears under the left thumb anywhere on the left half, and the
  same buttons; 2, no on-screen controls (keyboard and gamepad players).
- content/scenes/touchtest.scene.json: the box car of the vehicle test on the test ground, ridden
  through the same Bike actions, with the touch controls on a HUD and a main menu whose "Options"
  button opens the settings panel.

settings_panel() is also what the game scene's main menu places. Sizes are canvas units of the
1280x720 reference: the canvas fits the whole reference inside the screen's safe area, so on a
6-inch phone in landscape one unit is 0.089 mm at 19.5:9, 0.104 mm at 16:9 and 0.095 mm at 4:3
(the reference's width then decides). The smallest touch target below (the fixed stick's knob,
140 units) is 12.4 mm at 19.5:9; the accelerate button is 220 units (19.6 mm).

Run it again after changing a layout: python3 scripts/make_touch_content.py
"""
import json
import pathlib

from ui_nodes import Ids, call, disc, image, rect, rounded_panel, stretch, text

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

PANEL = [0.07, 0.10, 0.17, 0.94]
ACCENT = [0.98, 0.56, 0.16, 1]
QUIET = [0.25, 0.30, 0.40, 1]
TEXT = [1, 1, 1, 1]
SOFT = [0.76, 0.82, 0.92, 1]

# Touch controls: translucent so the road shows through, bright while held.
PEDAL = [0.30, 0.85, 0.40, 0.55]
PEDAL_HELD = [0.45, 1.00, 0.55, 0.95]
BRAKE = [0.95, 0.30, 0.25, 0.55]
BRAKE_HELD = [1.00, 0.45, 0.40, 0.95]
STICK_BASE = [1, 1, 1, 0.18]
STICK_KNOB = [1, 1, 1, 0.55]

STICK_RANGE = 70      # how far the knob travels for full lock (6.2 mm at 19.5:9)
HUD_TOP_STRIP = 150   # left free above the dynamic stick's area: the HUD's timer and buttons


def label(name, caption, size, box=None, color=TEXT, pos=(0, 0), cid=None):
    return {"name": name, "components": [stretch() if box is None else rect(box, pos), text(caption, size, color, cid=cid)]}


# --- Touch controls --------------------------------------------------------------------------------

def touch_button(name, caption, path, size, pos, normal, held):
    return {"name": name, "components": [
        rect((size, size), pos, (1, 0)),
        image(normal, disc(256)),
        {"type": "VorloOnscreenButton", "fields": {"m_ControlPath": path, "normal": normal, "pressed": held}}],
        "children": [label(name + " Label", caption, 34 if size > 200 else 28)]}


def buttons():
    return [touch_button("Accelerate Button", "PEDAL", "<Gamepad>/buttonEast", 220, (-190, 210), PEDAL, PEDAL_HELD),
            touch_button("Brake Button", "BRAKE", "<Gamepad>/buttonSouth", 170, (-430, 140), BRAKE, BRAKE_HELD)]


def fixed_stick_set(ids):
    base = {"name": "Steer Stick Base", "components": [rect((280, 280), (210, 200), (0, 0)),
                                                       image(STICK_BASE, disc(256), raycast=False)],
            "children": [{"name": "Steer Stick", "components": [
                rect((140, 140)), image(STICK_KNOB, disc(256)),
                {"type": "OnScreenStick", "fields": {"m_ControlPath": "<Gamepad>/leftStick",
                                                     "movementRange": STICK_RANGE}}]}]}
    sid = ids()
    return sid, {"id": sid, "name": "Touch Controls 0", "components": [stretch()], "children": [base] + buttons()}


def dynamic_stick_set(ids):
    knob = ids()
    # The base is anchored at the area's pivot (the bottom centre of the left half), so its anchored
    # and local positions agree however wide the screen is: where it rests is where it returns.
    base = {"name": "Steer Stick", "components": [rect((280, 280), (-90, 200), (0.5, 0)),
                                                  image(STICK_BASE, disc(256), raycast=False)],
            "children": [{"name": "Steer Knob", "components": [
                {"id": knob, "type": "RectTransform", "fields": {"sizeDelta": [140, 140]}},
                image(STICK_KNOB, disc(256), raycast=False)]}]}
    area = {"name": "Steer Area", "components": [
        rect((0, -HUD_TOP_STRIP), (0, 0), (0, 0), (0.5, 1), pivot=(0.5, 0)),
        image([1, 1, 1, 0.0]),
        {"type": "DynamicJoystickPlacement", "fields": {"JoystickToMove": {"ref": knob},
                                                       "m_ControlPath": "<Gamepad>/leftStick",
                                                       "m_MovementRange": STICK_RANGE}}],
        "children": [{"name": "Steer Hint", "components": [
            rect((520, 40), (0, 40), (0.5, 0)),
            {"type": "Text", "fields": {"text": "steer with your thumb anywhere here", "fontSize": 22,
                                        "alignment": "MiddleCenter", "color": [1, 1, 1, 0.4]}}]}, base]}
    sid = ids()
    return sid, {"id": sid, "name": "Touch Controls 1", "active": False, "components": [stretch()],
                 "children": [area] + buttons()}


def no_controls_set(ids):
    sid = ids()
    return sid, {"id": sid, "name": "Touch Controls 2", "active": False, "components": [stretch()]}


def touch_controls():
    ids = Ids(0)
    sets = [fixed_stick_set(ids), dynamic_stick_set(ids), no_controls_set(ids)]
    return {"name": "Touch Controls", "components": [
        stretch(), {"type": "SetupControls", "fields": {"Controls": [{"ref": sid} for sid, _ in sets]}}],
        "children": [s for _, s in sets]}


# --- Settings panel --------------------------------------------------------------------------------

def button(ids, name, caption, settings, method, argument, pos, width, color=QUIET, caption_id=None):
    img = ids()
    return {"name": name, "components": [
        rect((width, 92), pos), image(color, rounded_panel(), cid=img),
        {"type": "Button", "fields": {"targetGraphic": {"ref": img}, "onClick": [call(settings, method, argument)],
                                      "highlightedColor": [1.0, 0.86, 0.62, 1], "pressedColor": [0.8, 0.6, 0.4, 1]}}],
        "children": [label(name + " Caption", caption, 32, cid=caption_id)]}


def toggle(ids, name, caption, settings, method, argument, pos, width, is_on, group=None, tid=None):
    img, mark = ids(), ids()
    tid = tid or ids()
    fields = {"isOn": is_on, "targetGraphic": {"ref": img}, "graphic": {"ref": mark},
              "onValueChanged": [call(settings, method, argument)],
              "highlightedColor": [1.0, 0.86, 0.62, 1], "pressedColor": [0.8, 0.6, 0.4, 1]}
    if group:
        fields["group"] = {"ref": group}
    return tid, {"name": name, "components": [
        rect((width, 92), pos), image(QUIET, rounded_panel(), cid=img),
        {"id": tid, "type": "Toggle", "fields": fields}],
        "children": [{"name": name + " Mark", "components": [rect((-12, -12), (0, 0), (0, 0), (1, 1)),
                                                              image(ACCENT, rounded_panel(20), raycast=False, cid=mark)]},
                     label(name + " Caption", caption, 30)]}


def settings_panel(main_menu_content_id, ids, controls_screen_id=None, ghost=None):
    """The settings panel, hidden until the main menu's "Options" opens it; it replaces the object
    `main_menu_content_id` while open. With `controls_screen_id` (the "Controls Screen" object of
    make_controls_screen.py) its "Controls" button shows that screen. With `ghost`, a pair (the
    scene's RunGhost component id, the id to give the toggle), a "Ghost" toggle beside "Sound"
    switches the ghost; the RunGhost refers back to the toggle to show the stored choice.
    Returns (the Settings component's id, the panel object)."""
    settings, group = ids(), ids()
    captions = [ids(), ids(), ids()]
    quality = [button(ids, "Quality " + n, n, settings, "SetQuality", k, (-250 + 250 * k, 138), 230,
                      caption_id=captions[k])
               for k, n in enumerate(["Low", "Medium", "High"])]
    # With the ghost switch the two sit apart, each nearer its own column than the next row's
    # controls are, so the arrows and the d-pad move between them and straight down to the sets.
    sound_x = 0 if ghost is None else -200
    sound_id, sound = toggle(ids, "Sound", "Sound", settings, "ToggleAudio", None, (sound_x, 15), 300, True)
    sets = [toggle(ids, f"Controls {k}", c, settings, "ToggleControls", k, (-250 + 250 * k, 0), 230, k == 0, group)
            for k, c in enumerate(["Stick", "Free stick", "None"])]
    heading = lambda name, text, y, x=0, w=700: label(name, text, 24, (w, 34), SOFT, (x, y))
    body = [label("Settings Title", "Settings", 52, (700, 70), TEXT, (0, 258)),
            heading("Quality Heading", "Graphics quality", 196)] + quality + [
            heading("Sound Heading", "Audio", 76, sound_x, 300 if ghost else 700), sound,
            heading("Controls Heading", "Touch controls", -52),
            {"id": group, "name": "Control Sets", "components": [rect((760, 92), (0, -114)), {"type": "ToggleGroup"}],
             "children": [t for _, t in sets]},
            button(ids, "Close", "Close", settings, "CloseSettings", None,
                   (0 if controls_screen_id is None else -170, -246), 300, ACCENT)]
    if ghost is not None:
        # Beside "Sound", next after it in the tab order.
        ghost_component, ghost_toggle = ghost
        _, switch = toggle(ids, "Ghost", "Ghost", ghost_component, "GhostOn", None, (-sound_x, 15), 300, True,
                           tid=ghost_toggle)
        at = body.index(sound) + 1
        body[at:at] = [heading("Ghost Heading", "Racing", 76, -sound_x, 300), switch]
    if controls_screen_id is not None:
        controls = button(ids, "Controls", "Controls", settings, "CloseSettings", None, (170, -246), 300, QUIET)
        controls["components"][2]["fields"]["onClick"] = [call(controls_screen_id, "SetActive", True)]
        body.append(controls)
    fields = {"quality1": {"ref": captions[0]}, "quality2": {"ref": captions[1]}, "quality3": {"ref": captions[2]},
              "controlToggles": [{"ref": tid} for tid, _ in sets], "sfxToggle": {"ref": sound_id}}
    if main_menu_content_id is not None:
        fields = {"mainMenuDetails": {"ref": main_menu_content_id}, **fields}
    return settings, {"name": "Settings", "active": False, "components": [
        rect((820, 660)), image(PANEL, rounded_panel(28)),
        {"id": settings, "type": "Settings", "fields": fields}], "children": body}


def touch_controls_place():
    """An object of the HUD that holds the touch controls (a copy of their prefab)."""
    return {"name": "Touch Controls Place", "components": [
        stretch(), {"type": "PrefabInstance", "fields": {"prefab": {"prefab": "prefabs/UI/Touch Controls"}}}]}


# --- The touch test scene --------------------------------------------------------------------------

def touchtest_scene():
    ids = Ids(5000)
    world = json.loads((CONTENT / "scenes" / "vehicletest.scene.json").read_text())["objects"]
    content_id, menu_id = ids(), ids()
    settings_id, panel = settings_panel(content_id, ids)
    main_menu = {"name": "Main Menu", "components": [stretch(), {"id": menu_id, "type": "BasicMenu", "fields": {
        "menuType": {"asset": "touchtest/main"}}}], "children": [
        {"id": content_id, "name": "Main Menu Content", "components": [stretch()], "children": [
            {"name": "Options", "components": [
                rect((300, 92), (-180, -80), (1, 1)), image(QUIET, rounded_panel()),
                {"type": "Button", "fields": {"onClick": [call(settings_id, "OpenSettings")]}}],
             "children": [label("Options Caption", "Options", 32)]}]},
        panel]}
    hud = {"name": "HUD", "components": [stretch()], "children": [touch_controls_place()]}
    managers = [
        {"name": "Menu Manager", "components": [{"type": "MenuManager"}]},
        {"name": "Game Manager", "components": [{"type": "GameManager", "fields": {
            "LoadLevelGameEvent": {"asset": "events/load-level"}, "mainMenuTag": {"asset": "touchtest/main"}}}]}]
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}],
              "children": [hud, main_menu]}
    return {"objects": world + managers + [canvas]}


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1) + "\n")


if __name__ == "__main__":
    write(CONTENT / "prefabs" / "UI" / "Touch Controls.prefab.json", {"root": touch_controls()})
    write(CONTENT / "scenes" / "touchtest.scene.json", touchtest_scene())
    write(CONTENT / "menus" / "touchtest.assets.json",
          {"assets": [{"id": "touchtest/main", "type": "EnumTag", "name": "Touch Test Main"}]})
