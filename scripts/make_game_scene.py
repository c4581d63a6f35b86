#!/usr/bin/env python3
"""Writes content/scenes/game.scene.json, the game a player starts: the game manager with every
track's record, the ad manager, the race managers and their wiring, the camera, track 1 in place
(its prefab copied into the scene, as an editor saves a placed template), and every menu.

Run it again after changing a track's prefab or the look of a menu: python3 scripts/make_game_scene.py
"""
import json
import pathlib

import make_controls_screen
import make_touch_content as touch_content
from ui_nodes import Ids, call, image, rect, rounded_panel, star, stretch
from ui_nodes import text as text_component

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
# The track records in track order, with the names the level select shows.
TRACKS = [("tracks/1", "Meadow Run"), ("tracks/2", "Lakeside Sweep"), ("tracks/3", "Jump Park"),
          ("tracks/4", "Forest Trail"), ("tracks/5", "Switchback Descent")]
CARD_W, CARD_GAP = 236, 10  # five cards side by side within the 1280-unit reference width
CONTROLS_SCREEN_ID = 199999  # the "Controls Screen" object, above every other local id

# One palette and one font family (the UI's own) for every screen: the colours the settings panel
# and the touch controls use, and the few only the menus need.
ACCENT, TEXT, SOFT = touch_content.ACCENT, touch_content.TEXT, touch_content.SOFT
PANEL = [0.07, 0.10, 0.17, 0.93]  # a shade more see-through than the settings panel's
ACCENT_DARK = [0.55, 0.30, 0.08, 1]
GOLD = [1.0, 0.83, 0.25, 1]
DIM = [0.02, 0.03, 0.06, 0.6]
# Canvas units. The whole 1280x720 reference fits every screen, so on a 6-inch 19.5:9 phone in
# landscape (1080 px over about 64 mm) one unit is 1.5 px, and 104 units are 9.2 mm: a finger's size.
BUTTON_H = 104

new_id = Ids(1000)


# The instant retry on the game object, which R, the gamepad's North button and the HUD's Retry call.
RETRY = 16
# The ghost on the game object, which "Race Ghost" and the settings panel's "Ghost" toggle call; the
# toggle's id, by which the ghost shows the stored choice on it.
GHOST, GHOST_TOGGLE = 17, 18
# The end-of-level buttons: a row of up to three (room for one more beside these), 104 high.
END_BUTTON_W, END_BUTTON_GAP = 236, 14
# The watch of the attempt just ended (RunWatch on the game object), its controls, the game's retry
# shortcuts it switches off while watching, and the end menus' contents it hides.
WATCH, WATCH_CONTROLS, RETRY_KEY, RETRY_PAD = 24, 25, 26, 27
WATCH_HIDES = {True: 28, False: 29}


def panel_image(color, radius=28, cid=None):
    return image(color, rounded_panel(radius), cid=cid)


def text(name, s, size, pos=(0, 0), box=(600, 80), color=TEXT, anchor=(0.5, 0.5), align="MiddleCenter", extra=None,
         cid=None, active=True):
    t = text_component(s, size, color, align, rich=True, cid=cid)
    o = {"name": name, "components": [rect(box, pos, anchor), t] + (extra or [])}
    if not active:
        o["active"] = False
    return o


def button(name, label, target, method, pos, width=360, anchor=(0.5, 0.5), height=BUTTON_H, color=ACCENT,
           interactable=True, font=38, oid=None, argument=None, first=None):
    """`first`: (target, method) called before the button's own call (Race Ghost picks the ghost
    before the track starts again)."""
    img = new_id()
    calls = ([call(*first)] if first else []) + [call(target, method, argument)]
    b = {"type": "Button", "fields": {"targetGraphic": {"ref": img}, "onClick": calls, "interactable": interactable,
                                      "normalColor": [1, 1, 1, 1], "highlightedColor": [1.0, 0.86, 0.62, 1],
                                      "pressedColor": [0.8, 0.6, 0.4, 1], "disabledColor": [0.45, 0.45, 0.5, 1]}}
    o = {"name": name, "components": [rect((width, height), pos, anchor), panel_image(color, 24, img), b],
         "children": [{"name": name + " Label", "components": [stretch(), text_component(label, font, TEXT)]}]}
    if oid:
        o["id"] = oid
    return o


def menu(name, mtype, tag, content, fields=None, mid=None):
    f = {"menuType": {"asset": tag}}
    f.update(fields or {})
    c = {"type": mtype, "fields": f}
    if mid:
        c["id"] = mid
    return {"name": name, "components": [stretch(), c],
            "children": [{"name": name + " Content", "components": [stretch()], "children": content}]}


def back_key(target, method, gamepad_b=True):
    # gamepad_b=False: the gamepad's B accelerates during a ride, so it must not count as back there.
    fields = {"Response": [call(target, method)]}
    if not gamepad_b:
        fields["gamepadB"] = False
    return {"name": "Back Key", "components": [{"type": "BackKey", "fields": fields}]}


def stars_row(name, y, size=56, gap=70, ids=None):
    # Star 1 has the hardest time and is drawn rightmost: a time earns star 3 first, then 2, then 1,
    # so the lit stars always fill the row from the left.
    row = []
    for i in range(3):
        sid = ids[i] if ids else new_id()
        row.append({"id": sid, "name": f"{name} {i + 1}", "components": [
            rect((size, size), ((1 - i) * gap, y)),
            image(GOLD, star(64))]})
    return row


def star_slots(y, size=56, gap=70):
    # The unlit stars drawn under the lit ones, in the lit stars' places (star 1 rightmost).
    return [{"name": f"Star Slot {i + 1}", "components": [
        rect((size, size), ((1 - i) * gap, y)),
        image([1, 1, 1, 0.18], star(64))]}
        for i in range(3)]


# --- Menus ---------------------------------------------------------------------------------------

def main_menu():
    mid, content_id = new_id(), new_id()
    settings_id, panel = touch_content.settings_panel(content_id, touch_content.Ids(50000), CONTROLS_SCREEN_ID,
                                                      (GHOST, GHOST_TOGGLE))
    content = [
        {"name": "Title Shade", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                 "sizeDelta": [0, 250], "anchoredPosition": [0, 0]}},
            image([0.02, 0.03, 0.06, 0.45])]},
        text("Title", "DOWNHILL", 120, (0, -110), (1000, 140), TEXT, (0.5, 1)),
        text("Subtitle", "a bicycle race against the clock", 30, (0, -200), (1000, 50), SOFT, (0.5, 1)),
        button("Play", "Play", mid, "Play", (0, -40), 400, (0.5, 0.5)),
        button("Options", "Options", settings_id, "OpenSettings", (0, -160), 400, (0.5, 0.5),
               color=[0.25, 0.3, 0.4, 1], font=32),
    ]
    main = menu("Main Menu", "MainMenu", "menus/main", content, mid=mid)
    # The settings panel takes the content's place while it is open (see make_touch_content.py).
    main["children"][0]["id"] = content_id
    main["children"].append(panel)
    return main


def level_entry(n, record, name):
    bid, img, name_id, lock = new_id(), new_id(), new_id(), new_id()
    star_ids = [new_id() for _ in range(3)]
    x = (n - (len(TRACKS) + 1) / 2) * (CARD_W + CARD_GAP)
    fields = {"trackIdx": n, "button": {"ref": bid}, "trackImage": {"ref": img}, "trackName": {"ref": name_id},
              "stars": [{"ref": s} for s in star_ids]}
    if n > 1:
        fields["padlock"] = {"ref": lock}
    children = [
        {"name": "Picture", "components": [rect((180, 180), (0, 70)),
                                           image([1, 1, 1, 1], cid=img)]},
        text("Name", name, 24, (0, -50), (CARD_W - 12, 40), TEXT, cid=name_id),
        text("Number", f"Track {n}", 20, (0, -82), (CARD_W - 12, 30), SOFT),
    ] + star_slots(-130, 44, 54) + stars_row("Star", -130, 44, 54, star_ids)
    if n > 1:
        children.append({"id": lock, "name": "Padlock", "components": [
            rect((100, 100), (0, 70)), image([1, 1, 1, 0.95], {"kind": "padlock", "size": 96})]})
    sel = new_id()
    return {"name": f"Track {n}", "components": [
        rect((CARD_W, 400), (x, -30)), panel_image(PANEL, 28, new_id()),
        {"id": bid, "type": "Button", "fields": {"targetGraphic": {"ref": img}, "onClick": [
            call(sel, "SelectTrack")], "normalColor": [1, 1, 1, 1],
            "highlightedColor": [1.0, 0.8, 0.5, 1], "pressedColor": [0.8, 0.6, 0.4, 1],
            "disabledColor": [0.35, 0.35, 0.4, 1]}},
        {"id": sel, "type": "LevelSelectDetails", "fields": fields}], "children": children}


def level_select():
    mid = new_id()
    content = [
        {"name": "Backdrop", "components": [stretch(), image(DIM)]},
        text("Heading", "Choose a track", 56, (0, -70), (800, 80), TEXT, (0.5, 1)),
        button("Back", "Back", mid, "Back", (150, -70), 220, (0, 1), color=PANEL[:3] + [1], font=32),
        back_key(mid, "Back"),
    ] + [level_entry(i + 1, r, nm) for i, (r, nm) in enumerate(TRACKS)]
    return menu("Level Select", "LevelSelectMenu", "menus/select-track", content, mid=mid)


def hud():
    mid, split = new_id(), new_id()
    content = [
        {"name": "Timer Panel", "components": [rect((280, 84), (0, -60), (0.5, 1)), panel_image([0.05, 0.07, 0.12, 0.6], 24)],
         "children": [text("Race Time", "0.00 s", 48, (0, 0), (280, 84), TEXT, extra=[
             {"type": "FloatVarToGlyph", "fields": {"floatVariable": {"asset": "variables/timer"},
                                                    "displayFormat": "0.00", "suffix": " s"}}])]},
        {"name": "Speed Panel", "components": [rect((230, 84), (150, -60), (0, 1)), panel_image([0.05, 0.07, 0.12, 0.6], 24)],
         "children": [text("Speed", "0 km/h", 40, (0, 0), (230, 84), TEXT, extra=[
             {"type": "FloatVarToGlyph", "fields": {"floatVariable": {"asset": "variables/speed"},
                                                    "displayFormat": "0", "scale": 3.6, "suffix": " km/h"}}])]},
        # The live split to the ghost, under the timer: "-0.42" green ahead, "+1.05" red behind.
        text("Ghost Split", "", 38, (0, -135), (260, 56), TEXT, anchor=(0.5, 1), cid=split, extra=[
            {"type": "SplitLabel", "fields": {"Split": {"asset": "variables/ghost-split"}, "label": {"ref": split}}}]),
        button("Pause", "II", mid, "PauseButton", (-90, -70), 110, (1, 1), height=110, color=[0.05, 0.07, 0.12, 0.7],
               font=44),
        button("Retry", "Retry", RETRY, "Retry", (-225, -70), 140, (1, 1), height=110, color=[0.05, 0.07, 0.12, 0.7],
               font=32),
        back_key(mid, "PauseButton", gamepad_b=False),
        {"name": "Focus Pause", "components": [{"type": "FocusPause", "fields": {
            "Response": [call(mid, "PauseButton")]}}]},
        touch_content.touch_controls_place(),
    ]
    return menu("HUD", "HudMenu", "menus/hud", content, mid=mid)


def pause():
    mid = new_id()
    content = [
        {"name": "Dim", "components": [stretch(), image([0, 0, 0, 0.55])]},
        {"name": "Pause Panel", "components": [rect((520, 560), (0, 0)), panel_image(PANEL)], "children": [
            text("Paused", "Paused", 64, (0, 205), (480, 90)),
            button("Continue", "Continue", mid, "Continue", (0, 80), 400),
            button("Restart", "Restart", mid, "PlayAgain", (0, -40), 400, color=[0.25, 0.3, 0.4, 1]),
            button("Main Menu", "Main Menu", mid, "MainMenu", (0, -160), 400, color=[0.25, 0.3, 0.4, 1]),
        ]},
        back_key(mid, "Continue"),
    ]
    return menu("Pause", "PauseMenu", "menus/pause", content, fields={
        "CleanupGameEvent": {"asset": "events/cleanup"}, "LoadLevelGameEvent": {"asset": "events/load-level"}}, mid=mid)


def button_row(y, *specs):
    """End-of-level buttons side by side, centred at height y; a spec is (name, label, target,
    method, button()'s other options)."""
    step = END_BUTTON_W + END_BUTTON_GAP
    return [button(name, label, target, method, ((k - (len(specs) - 1) / 2) * step, y), END_BUTTON_W, font=32, **opts)
            for k, (name, label, target, method, opts) in enumerate(specs)]


QUIET = [0.25, 0.3, 0.4, 1]


def finish_details(mid, nxt, badge, best):
    """What the end-of-level panel shows under its heading after a finish, and its buttons."""
    stars, diff = new_id(), new_id()
    star_ids = [new_id() for _ in range(3)]
    return [
        {"name": "Best Row", "components": [rect((560, 50), (0, 98))], "children": [
            text("Best Label", "Best", 32, (-75, 0), (120, 50), SOFT),
            {"name": "Best Time", "components": [rect((170, 50), (70, 0)), text_component("NA", 32, SOFT, rich=True),
                {"id": best, "type": "ShowBestTime", "fields": {"suffixSize": 24}}]}]},
        # "-0.42 vs best" in green, "+1.05 vs best" in red; empty on a first finish.
        text("Best Difference", "", 30, (0, 56), (420, 44), TEXT, cid=diff, extra=[
            {"type": "SplitLabel", "fields": {"Split": {"asset": "variables/best-difference"}, "label": {"ref": diff},
                                              "suffix": " vs best", "evenColor": SOFT}}]),
        {"id": badge, "name": "New Best", "tag": "NewBestBadge", "components": [rect((230, 50), (0, 212)), panel_image(GOLD, 20)],
         "children": [text("New Best Label", "New best!", 28, (0, 0), (230, 50), [0.2, 0.12, 0.02, 1])]},
        {"name": "Stars", "components": [rect((300, 70), (0, -12)), {"id": stars, "type": "RideStars", "fields": {
            "time": {"asset": "variables/timer"}, "stars": [{"ref": s} for s in star_ids]}}],
         "children": star_slots(0, 64, 80) + stars_row("Star", 0, 64, 80, star_ids)},
    ] + button_row(-128, ("Play Again", "Play Again", mid, "PlayAgain", {"color": QUIET}),
                   ("Race Ghost", "Race Ghost", mid, "PlayAgain", {"color": QUIET, "first": (GHOST, "RaceLastAttempt")})
                   ) + button_row(-248, ("Next Level", "Next Level", mid, "NextLevel", {"oid": nxt}),
                                  ("Main Menu", "Main Menu", mid, "MainMenu", {"color": QUIET}))


def end_menu(complete):
    mid, nxt, badge, best = new_id(), new_id(), new_id(), new_id()
    name = "End Of Level" if complete else "Crashed"
    tag = "menus/end-of-level" if complete else "menus/crashed"
    title = "Finished!" if complete else "Crashed!"
    time_row = text("Ride Time", "0.00 s", 44, (0, 152 if complete else 95), (560, 60), TEXT, extra=[
        {"type": "FloatVarToGlyph", "fields": {"floatVariable": {"asset": "variables/timer"}, "displayFormat": "0.00",
                                               "prefix": "Time  ", "suffix": " s"}}])
    panel = [text("Heading", title, 66, (0, 280 if complete else 175), (560, 90), ACCENT if complete else [1, 0.45, 0.4, 1]),
             time_row]
    if complete:
        panel += finish_details(mid, nxt, badge, best)
    else:
        panel += [
            text("Crash Hint", "The rider came off. Try again?", 30, (0, 35), (560, 50), SOFT),
            button("Play Again", "Play Again", mid, "PlayAgain", (0, -60), 360),
            button("Main Menu", "Main Menu", mid, "MainMenu", (0, -180), 360, color=[0.25, 0.3, 0.4, 1]),
        ]
    size = (780, 680) if complete else (620, 500)
    content = [{"name": name + " Panel", "components": [rect(size, (0, 0)), panel_image(PANEL)], "children": panel}]
    fields = {"CleanupGameEvent": {"asset": "events/cleanup"}, "time": {"asset": "variables/timer"},
              "levelComplete": complete}
    if complete:
        fields.update({"nextLevelButton": {"ref": nxt}, "newBestTime": {"ref": badge}, "showBestTime": {"ref": best},
                       "bestDifference": {"asset": "variables/best-difference"}})
    else:
        # The crashed menu runs no completion step; its next-level slot is a hidden placeholder.
        holder = new_id()
        content.append({"id": holder, "name": "No Next Level", "active": False})
        fields.update({"nextLevelButton": {"ref": holder}})
    # "Watch" in the screen's lower right corner, beside the panel: the attempt played again.
    content.append(button("Watch", "Watch", WATCH, "Watch", (-150, 92), 220, (1, 0), color=[0.25, 0.3, 0.4, 1], font=32))
    m = menu(name, "EndOfLevel", tag, content, fields=fields, mid=mid)
    m["children"][0]["id"] = WATCH_HIDES[complete]
    return m


def watch_controls():
    """The controls shown while an attempt is watched, on their own modal canvas: small buttons
    along the bottom, the state at the top, and keys: Space or the gamepad's West pauses, S or the
    right shoulder slows to a quarter, R or North restarts, the back key leaves."""
    status, pause_label, slow_label = new_id(), new_id(), new_id()
    dark = [0.05, 0.07, 0.12, 0.75]
    buttons = [("Watch Pause", "Pause", "TogglePause", pause_label), ("Watch Slow", "Slow", "ToggleSlow", slow_label),
               ("Watch Restart", "Restart", "Restart", None), ("Watch Back", "Back", "Back", None)]
    content = [text("Watch Title", "Watching the last attempt", 30, (0, -40), (700, 50), SOFT, (0.5, 1)),
               text("Watch Status", "", 34, (0, -85), (500, 50), TEXT, (0.5, 1), cid=status)]
    for i, (name, label, method, label_id) in enumerate(buttons):
        b = button(name, label, WATCH, method, ((i - 1.5) * 200, 70), 180, (0.5, 0), height=84, color=dark, font=28)
        if label_id:
            b["children"][0]["components"][1]["id"] = label_id
        content.append(b)
    keys = [("<Keyboard>/space", "PauseKey"), ("<Gamepad>/buttonWest", "TogglePause"), ("<Keyboard>/s", "ToggleSlow"),
            ("<Gamepad>/rightShoulder", "ToggleSlow"), ("<Keyboard>/r", "Restart"), ("<Gamepad>/buttonNorth", "Restart")]
    content.append({"name": "Watch Keys", "components": [
        {"type": "KeyShortcut", "fields": {"key": k, "Response": [call(WATCH, m)]}} for k, m in keys]})
    content.append(back_key(WATCH, "Back"))
    # Leaving the app stops the replay where it is (the live game behind it is already held).
    content.append({"name": "Watch Focus Pause", "components": [{"type": "FocusPause", "fields": {
        "Response": [call(WATCH, "Pause")]}}]})
    return {"name": "Watch Canvas", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 20,
                                      "modal": True}}],
        "children": [{"id": WATCH_CONTROLS, "name": "Watch Controls", "active": False,
                      "components": [stretch()], "children": content}]}, (status, pause_label, slow_label)


def countdown():
    return {"id": 30, "name": "Countdown", "active": False, "components": [
        rect((800, 400), (0, 40)),
        {"type": "Countdown", "fields": {"CountdownCompleteGameEvent": {"asset": "events/countdown-complete"},
                                         "glyph": {"ref": 31}}}],
        "children": [{"name": "Countdown Label", "components": [stretch(), text_component("", 220, GOLD, cid=31)]}]}


# --- Game objects --------------------------------------------------------------------------------

def listener(event, calls):
    return {"type": "GameEventListener", "fields": {"Event": {"asset": event}, "Response": calls}}


def game_object():
    return {"name": "Game", "components": [
        {"type": "GameManager", "fields": {
            "CleanupGameEvent": {"asset": "events/cleanup"}, "LoadLevelGameEvent": {"asset": "events/load-level"},
            "mainMenuTag": {"asset": "menus/main"}, "CurrentTrack": {"ref": 1},
            "TrackDetails": [{"asset": r} for r, _ in TRACKS]}},
        {"type": "AdManager", "fields": {"AdDetails": {"asset": "ads/details"}}},
        {"id": GHOST, "type": "RunGhost", "fields": {"Split": {"asset": "variables/ghost-split"},
                                                     "ghostToggle": {"ref": GHOST_TOGGLE}}},
        {"id": RETRY, "type": "InstantRetry", "fields": {
            "CleanupGameEvent": {"asset": "events/cleanup"}, "LoadLevelGameEvent": {"asset": "events/load-level"}}},
        {"id": RETRY_KEY, "type": "KeyShortcut", "fields": {"key": "<Keyboard>/r", "Response": [call(RETRY, "Retry")]}},
        {"id": RETRY_PAD, "type": "KeyShortcut", "fields": {"key": "<Gamepad>/buttonNorth", "Response": [call(RETRY, "Retry")]}},
        watch_run(),
        {"type": "TrackStart", "fields": {"track": 1, "sceneHasTrack": True, "onlyWhenChosen": True}},
        {"id": 11, "type": "LoadLevelManager", "fields": {
            "Event": {"asset": "events/load-level"}, "Response": [call(11, "LoadLevel")],
            "LevelLoadedGameEvent": {"asset": "events/level-loaded"},
            "CountdownStartGameEvent": {"asset": "events/countdown-start"}}},
        {"id": 12, "type": "StartLevelManager", "fields": {
            "Event": {"asset": "events/level-loaded"}, "Response": [call(12, "StartLevel")],
            "GameEventBikeSpawned": {"asset": "events/bike-spawned"}, "BikePrefab": {"prefab": "prefabs/Bike"},
            "Timer": {"asset": "variables/timer"}, "Speed": {"asset": "variables/speed"}}},
        {"id": 13, "type": "EndLevelManager", "fields": {
            "Event": {"asset": "events/level-complete"}, "Response": [call(12, "LevelComplete"), call(13, "LevelComplete")]}},
        {"id": 14, "type": "BikeCrashManager", "fields": {
            "Event": {"asset": "events/crash"}, "Response": [call(14, "Crashed"), call(12, "Crashed"), call(13, "Crashed")]}},
        listener("events/cleanup", [call(13, "Reset"), call(30, "SetActive", False)]),
        listener("events/menu-ready", [call(11, "HudReady")]),
        listener("events/countdown-start", [call(30, "SetActive", True)]),
        listener("events/countdown-complete", [call(12, "StartTimer")]),
        listener("events/ad-show-failed", [call(13, "ShowEndOfLevel")]),
        listener("events/ad-closed", [call(13, "ShowEndOfLevel")]),
    ]}


WATCH_LABELS = {}


def watch_run():
    status, pause_label, slow_label = WATCH_LABELS["ids"]
    return {"id": WATCH, "type": "RunWatch", "fields": {
        "Camera": {"ref": 40}, "controls": {"ref": WATCH_CONTROLS},
        "hideWhileWatching": [{"ref": WATCH_HIDES[True]}, {"ref": WATCH_HIDES[False]}],
        "offWhileWatching": [{"ref": RETRY_KEY}, {"ref": RETRY_PAD}],
        "status": {"ref": status}, "pauseLabel": {"ref": pause_label}, "slowLabel": {"ref": slow_label}}}


def offset_ids(node, by):
    if isinstance(node, dict):
        out = {}
        for k, v in node.items():
            if k in ("id", "ref") and isinstance(v, int):
                out[k] = v + by
            else:
                out[k] = offset_ids(v, by)
        return out
    if isinstance(node, list):
        return [offset_ids(v, by) for v in node]
    return node


def track_one():
    prefab = json.loads((CONTENT / "prefabs/Tracks/Track 1.prefab.json").read_text())
    root = offset_ids(prefab["root"], 100000)
    root["id"] = 1
    root["name"] = "Track 1"
    return root


def scene():
    main_canvas = {"name": "Canvas", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}}],
        "children": [
            {"name": "Menu Manager", "components": [
                {"type": "MenuManager", "fields": {"MenuReadyEvent": {"asset": "events/menu-ready"}, "MenuHelper": {"ref": 21}}},
                {"id": 21, "type": "MenuHelper", "fields": {
                    "MainMenuTag": {"asset": "menus/main"}, "SelectTrackMenuTag": {"asset": "menus/select-track"},
                    "HudMenuTag": {"asset": "menus/hud"}, "PauseMenuTag": {"asset": "menus/pause"},
                    "EndOfLevelMenuTag": {"asset": "menus/end-of-level"}, "CrashedMenuTag": {"asset": "menus/crashed"}}}]},
            main_menu(), level_select(), hud(), end_menu(True), end_menu(False), countdown()]}
    # The pause menu on its own modal canvas: while it shows, nothing under it can be pressed.
    pause_canvas = {"name": "Pause Canvas", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                      "sortingOrder": 10, "modal": True}}], "children": [pause()]}
    # The camera starts at track 1's level viewpoint, which the main menu shows behind its title.
    viewpoint = next(o for o in track_one()["children"] if o["name"] == "Level Camera")
    # The follow camera looks its bike up each time it is enabled: off with the old bike at cleanup,
    # on again when the new bike is spawned, and after the rider's hips when the bike crashes.
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": viewpoint["position"],
              "rotation": viewpoint["rotation"],
              "components": [
                  {"type": "Camera", "fields": {"fieldOfView": 60, "near": 0.3, "far": 900}},
                  {"id": 40, "type": "BicycleCamera", "enabled": False, "fields": {
                      "distance": 6, "height": 2.5, "lookAtHeight": 0.8, "distanceSnapTime": 0.5,
                      "distanceMultiplier": 0.1}},
                  # The player's "Reduce Motion" calms the camera through its editor values.
                  {"type": "CameraComfort"},
                  listener("events/cleanup", [call(40, "SetEnabled", False)]),
                  listener("events/bike-spawned", [call(40, "SetEnabled", True)]),
                  listener("events/crash", [call(40, "FollowCyclist")])]}
    # Watching the attempt just ended: its controls above everything (see watch_controls()).
    watch_canvas, WATCH_LABELS["ids"] = watch_controls()
    # The Controls screen, opened by the settings panel's "Controls" button (make_controls_screen.py).
    controls = make_controls_screen.controls_screen(first_id=200000, screen_id=CONTROLS_SCREEN_ID, active=False)
    return {"objects": [camera, track_one(), game_object(), main_canvas, pause_canvas, watch_canvas, controls]}


if __name__ == "__main__":
    out = CONTENT / "scenes/game.scene.json"
    out.write_text(json.dumps(scene(), indent=1) + "\n")
    print("wrote", out.relative_to(ROOT))
