#!/usr/bin/env python3
"""The designs of the shipped tracks and the writer of their content files.

Each track is a handful of road control points (x, height, z in metres), a road width and a style
(land noise and colours, trees, props). This script smooths the road through its points, places the
start podium, the finish gate with its trigger, the end podium, the level-camera viewpoint, the
floor under the world, the trees and the obstacles along the road, and writes

  content/prefabs/Tracks/Track N.prefab.json   (the track, as GroundLayout parameters)
  content/tracks/tracks.assets.json            (the track records: map picture, best-time variable,
                                                star times measured with the track autopilot)

Run it from the repository root after changing a design: scripts/make_tracks.py
"""
import json, math

def lerp(a, b, t): return a + (b - a) * t

def straight_points(x, y0, y1, z0, z1, n):
    return [[x, lerp(y0, y1, i / (n - 1)), lerp(z0, z1, i / (n - 1))] for i in range(n)]

def switchbacks(legs, leg_len, leg_gap, y0, leg_drop, turn_drop):
    pts = []
    y = y0
    x_left, x_right = -leg_len / 2, leg_len / 2
    z = 0.0
    direction = 1
    pts.append([x_left if direction > 0 else x_right, y, z])
    for leg in range(legs):
        xs, xe = (x_left, x_right) if direction > 0 else (x_right, x_left)
        steps = 5
        for i in range(1, steps + 1):
            t = i / steps
            pts.append([round(lerp(xs, xe, t), 2), round(y - leg_drop * t, 2), z])
        y -= leg_drop
        if leg == legs - 1:
            break
        # half turn of radius leg_gap/2 around (xe + direction*r? no: continue outward) -> turn in place
        r = leg_gap / 2
        cx, cz = xe, z + r
        for i in range(1, 6):
            a = math.pi * i / 6
            px = cx + direction * r * math.sin(a)
            pz = cz - r * math.cos(a)
            pts.append([round(px, 2), round(y - turn_drop * i / 6, 2), round(pz, 2)])
        y -= turn_drop
        z += leg_gap
        pts.append([xe, round(y, 2), z])
        direction = -direction
    return pts

TRACKS = {
  1: dict(name="Meadow Run", width=12,
          road=straight_points(0, 40, 20, 0, 420, 8),
          land=[0.40, 0.66, 0.28, 1]),
  2: dict(name="Lakeside Sweep", width=8,
          road=[[0,70,0],[0,69,40],[15,66,95],[55,61,140],[72,56,195],[55,51,255],[12,46,300],
                [-12,41,355],[0,36,415],[40,31,465],[62,26,520],[52,22,575],[30,19,620]],
          land=[0.48, 0.62, 0.34, 1]),
  3: dict(name="Jump Park", width=9,
          road=[[0,55,0],[0,54,40],[4,49,110],[-4,43,180],[4,37,250],[-4,31,320],[0,25,390],[0,22,440]],
          land=[0.72, 0.60, 0.36, 1]),
  4: dict(name="Forest Trail", width=5,
          road=[[0,60,0],[0,59,30],[-12,56,75],[-6,52,120],[14,48,160],[20,44,205],[6,40,250],[-14,36,290],
                [-20,32,335],[-6,28,380],[10,24,420],[12,21,460]],
          land=[0.20, 0.42, 0.18, 1]),
  5: dict(name="Switchback Descent", width=7,
          road=switchbacks(4, 160, 76, 120, 16, 4),
          land=[0.55, 0.55, 0.50, 1]),
}


def assets(star_times):
    out = []
    for n, t in TRACKS.items():
        out.append({"id": f"variables/best-time-{n}", "type": "FloatVariable", "name": f"Best Time {n}",
                    "fields": {"val": 0, "debug": False}})
    for n, t in TRACKS.items():
        out.append({"id": f"tracks/{n}", "type": "TrackDetails", "name": t["name"], "fields": {
            "trackSprite": {"kind": "trackMap", "size": 128, "color": t["land"],
                            "path": [[p[0], p[2]] for p in t["road"]]},
            "bestTime": {"asset": f"variables/best-time-{n}"},
            "starTimes": star_times[n]}})
    return {"assets": out}

# --- Geometry along the road -----------------------------------------------------------------
def catmull(points, steps=8):
    out = []
    n = len(points)
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]; p1 = points[i]; p2 = points[i + 1]; p3 = points[min(i + 2, n - 1)]
        for s in range(steps):
            t = s / steps; t2 = t * t; t3 = t2 * t
            out.append([0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                               (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(3)])
    out.append(list(points[-1]))
    return out

def resample(line, spacing):
    lengths = [0.0]
    for a, b in zip(line, line[1:]):
        lengths.append(lengths[-1] + math.hypot(b[0] - a[0], b[2] - a[2]))
    total = lengths[-1]
    out = []
    count = max(2, int(total / spacing) + 1)
    j = 0
    for i in range(count):
        s = total * i / (count - 1)
        while j < len(lengths) - 2 and lengths[j + 1] < s: j += 1
        span = max(lengths[j + 1] - lengths[j], 1e-6)
        t = (s - lengths[j]) / span
        out.append([round(line[j][k] + (line[j + 1][k] - line[j][k]) * t, 2) for k in range(3)])
    return out, total

def frame_at(line, s):
    """Point, unit heading (x, z) and left normal at arc length s of a dense polyline."""
    acc = 0.0
    for a, b in zip(line, line[1:]):
        seg = math.hypot(b[0] - a[0], b[2] - a[2])
        if acc + seg >= s or b is line[-1]:
            t = 0 if seg == 0 else min(max((s - acc) / seg, 0), 1)
            p = [a[k] + (b[k] - a[k]) * t for k in range(3)]
            d = [(b[0] - a[0]) / max(seg, 1e-6), (b[2] - a[2]) / max(seg, 1e-6)]
            slope = (b[1] - a[1]) / max(seg, 1e-6)
            return p, d, slope
        acc += seg
    return line[-1], [0, 1], 0

def yaw_of(d): return math.degrees(math.atan2(d[0], d[1]))

# --- Track objects around the world component ----------------------------------------------
def box(name, pos, size, color, tag=None, rot=None, collider=True, components=(), children=None, oid=None,
        drawn_size=None):
    """`drawn_size`: the drawn box's size when it differs from the collider's (same centre)."""
    o = {"name": name, "position": [round(v, 3) for v in pos]}
    if oid is not None: o["id"] = oid
    if tag: o["tag"] = tag
    if rot: o["rotation"] = [round(v, 3) for v in rot]
    comps = [{"type": "MeshRenderer", "fields": {"mesh": {"shape": "box", "size": drawn_size or size},
                                                 "material": {"baseColor": color, "specular": 0.15}}}]
    if collider: comps.append({"type": "BoxCollider", "fields": {"size": size}})
    o["components"] = comps + list(components)
    if children: o["children"] = children
    return o

def start_podium(dense):
    p, d, slope = frame_at(dense, 0.0)
    yaw = yaw_of(d)
    back = [p[0] - d[0] * 3.0, p[1], p[2] - d[1] * 3.0]
    # A deck level with the road's start, 6 m long behind it, on a plinth; posts and a banner.
    deck_top = p[1]
    kids = [
        {"id": 901, "name": "Bike Start", "position": [0, 0.15, 1.2]},
        box("Plinth", [0, -3.2, 0], [7.0, 6.0, 6.4], [0.55, 0.53, 0.50, 1], collider=True),
        box("Post L", [-3.3, 2.0, 2.6], [0.3, 4.0, 0.3], [0.95, 0.95, 0.95, 1], collider=False),
        box("Post R", [3.3, 2.0, 2.6], [0.3, 4.0, 0.3], [0.95, 0.95, 0.95, 1], collider=False),
        box("Start Banner", [0, 4.1, 2.6], [7.0, 0.8, 0.15], [0.15, 0.70, 0.30, 1], collider=False),
    ]
    # The deck's collider is level with the ground the road is pressed into; it is drawn ROAD_LIFT
    # higher, flush with the drawn road, and not level with the flattened grass under it (which
    # would show through it in stripes).
    o = box("Start Podium", [back[0], deck_top - 0.1, back[2]], [7.0, 0.2, 6.4], [0.85, 0.30, 0.20, 1],
            drawn_size=[7.0, 0.2 + 2 * ROAD_LIFT, 6.4], tag="StartPodium", rot=[0, yaw, 0], components=[{"type": "StartPodium", "fields": {"bikeStart": {"ref": 901}}}],
            children=kids)
    return o

def finish(dense, total, width, trigger_width):
    p, d, slope = frame_at(dense, total - 12.0)
    yaw = yaw_of(d)
    half = width / 2 + 0.8
    gate = {"name": "Finish Gate", "position": [round(v, 3) for v in p], "rotation": [0, round(yaw, 3), 0],
            "children": [
                box("Gate Post L", [-half, 2.5, 0], [0.4, 5.0, 0.4], [0.1, 0.1, 0.1, 1], tag="Ground"),
                box("Gate Post R", [half, 2.5, 0], [0.4, 5.0, 0.4], [0.1, 0.1, 0.1, 1], tag="Ground"),
                box("Finish Banner", [0, 5.0, 0], [2 * half + 0.4, 1.0, 0.2], [0.95, 0.95, 0.95, 1], collider=False),
                {"name": "Finish Line", "position": [0, 2.5, 0], "components": [
                    {"type": "BoxCollider", "fields": {"size": [trigger_width, 6.0, 2.0], "isTrigger": True}},
                    {"type": "OnTrigger", "fields": {"onTriggerEnter": {"asset": "events/level-complete"},
                                                     "tagToDetect": "Player"}}]}]}
    e, ed, _ = frame_at(dense, total)
    end = box("End Podium", [e[0] + ed[0] * 6, e[1] - 0.05, e[2] + ed[1] * 6], [8.0, 0.3, 6.0], [0.25, 0.35, 0.80, 1],
              rot=[0, yaw_of(ed), 0], components=[{"type": "EndPodium"}])
    return gate, end

def level_camera(dense, total):
    start, d, _ = frame_at(dense, 0)
    mid, _, _ = frame_at(dense, total * 0.35)
    cam = [start[0] - d[0] * 30 + d[1] * 12, start[1] + 22, start[2] - d[1] * 30 - d[0] * 12]
    dx, dy, dz = mid[0] - cam[0], mid[1] - cam[1], mid[2] - cam[2]
    yaw = math.degrees(math.atan2(dx, dz)); pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    # The viewpoint takes the main camera when the track is made, and again whenever a menu has
    # come in while the main menu is current (its own listener: the game scene cannot refer into
    # a track made at run time).
    return {"name": "Level Camera", "position": [round(v, 2) for v in cam], "rotation": [round(pitch, 2), round(yaw, 2), 0],
            "components": [{"id": 910, "type": "LevelCamera"},
                           {"type": "GameEventListener",
                            "fields": {"Event": {"asset": "events/menu-ready"},
                                       "Response": [{"target": {"ref": 910}, "method": "MenuReady"}]}}]}

# The floor that catches a bike leaving the land: its top 30 m under the lowest land. It reaches
# past the terrain by more than a bike at 40 m/s travels while falling from the highest land to it,
# and it is deep, so that a body falling onto it at any speed stops on it (a thin slab lets one that
# moves more than half its thickness in a step pass through).
FLOOR_DEPTH = 100.0
# How far the drawn road lies above the ground pressed flat under it (m).
ROAD_LIFT = 0.04

def floor(center_x, center_z, size, lowest, highest):
    top = lowest - 30.0
    fall_time = math.sqrt(2.0 * (highest - top) / 9.81)
    width = size + 2.0 * (40.0 * fall_time + 20.0)
    return {"name": "Floor", "tag": "Ground", "position": [round(center_x, 2), round(top - FLOOR_DEPTH / 2, 2), round(center_z, 2)],
            "components": [{"type": "BoxCollider", "fields": {"size": [round(width, 1), FLOOR_DEPTH, round(width, 1)]}}],
            "children": [out_of_bounds(width)]}

# A bike that falls off the land may come down upright on its wheels, where its crash sensor never
# meets the floor: the layer just above the floor ends the attempt as a crash all the same.
def out_of_bounds(width):
    return {"name": "Out Of Bounds", "position": [0, FLOOR_DEPTH / 2 + 2.0, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [round(width, 1), 4.0, round(width, 1)], "isTrigger": True}},
        {"type": "OnTrigger", "fields": {"onTriggerEnter": {"asset": "events/crash"}, "tagToDetect": "Player"}}]}

# Lowest and highest land of a terrain: the tilted plane at its corners, give or take the noise.
def land_range(origin, size, base, slope, amplitude, road_ys):
    corners = [base + slope[0] * (origin[0] + dx) + slope[1] * (origin[2] + dz) for dx in (0, size) for dz in (0, size)]
    return min(min(corners) - amplitude, min(road_ys)), max(max(corners) + amplitude, max(road_ys))

import random

def dist_to_line(line, x, z):
    best = 1e30
    for a, b in zip(line, line[1:]):
        ex, ez = b[0] - a[0], b[2] - a[2]
        l2 = max(ex * ex + ez * ez, 1e-9)
        t = min(max(((x - a[0]) * ex + (z - a[2]) * ez) / l2, 0), 1)
        best = min(best, math.hypot(x - (a[0] + ex * t), z - (a[2] + ez * t)))
    return best

def scatter_trees(dense, total, width, count, band, seed, heights=(5, 9), shade_range=(0, 1)):
    rng = random.Random(seed)
    trees = []
    tries = 0
    while len(trees) < count and tries < count * 30:
        tries += 1
        s = rng.uniform(0, total)
        p, d, _ = frame_at(dense, s)
        side = rng.choice([-1, 1])
        off = rng.uniform(width / 2 + band[0], width / 2 + band[1])
        x = p[0] + side * off * d[1]
        z = p[2] - side * off * d[0]
        if dist_to_line(dense, x, z) < width / 2 + band[0] - 0.5:
            continue
        h = rng.uniform(*heights)
        trees.append({"kind": "tree", "position": [round(x, 2), -0.2, round(z, 2)], "yaw": round(rng.uniform(0, 360), 1),
                      "size": [1, round(h, 1), 1], "shade": round(rng.uniform(*shade_range), 2), "solid": False,
                      "onGround": True})
    return trees

def prop_on_road(dense, s, lateral, kind, size, color, tag="Untagged", name=""):
    p, d, _ = frame_at(dense, s)
    x = p[0] + lateral * d[1]
    z = p[2] - lateral * d[0]
    o = {"kind": kind, "position": [round(x, 2), round(size[1] / 2 if kind == "crate" else 0.0, 2), round(z, 2)],
         "yaw": round(yaw_of(d), 1), "size": size, "color": color, "onGround": True, "tag": tag}
    if name: o["name"] = name
    return o

STYLE = {
  1: dict(noise=dict(amplitude=5, featureSize=140, seed=3), colors=dict(grassColor=[0.36, 0.62, 0.22], dryGrassColor=[0.58, 0.66, 0.30], rockColor=[0.50, 0.48, 0.42]),
          trees=(60, (14, 70), (5, 8)), margin=90, blend=14),
  2: dict(noise=dict(amplitude=9, featureSize=120, seed=21), colors=dict(grassColor=[0.30, 0.55, 0.24], dryGrassColor=[0.55, 0.58, 0.32], rockColor=[0.46, 0.44, 0.40]),
          trees=(120, (6, 60), (5, 10)), margin=90, blend=10),
  3: dict(noise=dict(amplitude=7, featureSize=90, seed=33), colors=dict(grassColor=[0.62, 0.56, 0.30], dryGrassColor=[0.78, 0.64, 0.38], rockColor=[0.62, 0.44, 0.30]),
          trees=(40, (10, 60), (4, 6)), margin=80, blend=10),
  4: dict(noise=dict(amplitude=8, featureSize=80, seed=44), colors=dict(grassColor=[0.17, 0.36, 0.14], dryGrassColor=[0.30, 0.40, 0.18], rockColor=[0.36, 0.32, 0.26]),
          trees=(420, (1.5, 40), (7, 13)), margin=70, blend=6),
  5: dict(noise=dict(amplitude=10, featureSize=100, seed=55), colors=dict(grassColor=[0.40, 0.50, 0.30], dryGrassColor=[0.62, 0.60, 0.52], rockColor=[0.55, 0.54, 0.52]),
          trees=(90, (5, 45), (4, 8)), margin=200, blend=8),
}

def land_slope(dense):
    # least squares fit of y = a + bx x + bz z over the road
    n = len(dense); sx = sum(p[0] for p in dense); sz = sum(p[2] for p in dense); sy = sum(p[1] for p in dense)
    sxx = sum(p[0]**2 for p in dense); szz = sum(p[2]**2 for p in dense); sxz = sum(p[0]*p[2] for p in dense)
    sxy = sum(p[0]*p[1] for p in dense); szy = sum(p[2]*p[1] for p in dense)
    # solve 3x3
    A = [[n, sx, sz], [sx, sxx, sxz], [sz, sxz, szz]]; b = [sy, sxy, szy]
    import copy
    def det(m): return (m[0][0]*(m[1][1]*m[2][2]-m[1][2]*m[2][1]) - m[0][1]*(m[1][0]*m[2][2]-m[1][2]*m[2][0]) + m[0][2]*(m[1][0]*m[2][1]-m[1][1]*m[2][0]))
    D = det(A)
    if abs(D) < 1e-6:
        # road along one axis only: fit along that axis
        bz = (n*szy - sz*sy) / max(n*szz - sz*sz, 1e-9)
        return (sy - bz*sz)/n, 0.0, bz
    sol = []
    for i in range(3):
        M = copy.deepcopy(A)
        for r in range(3): M[r][i] = b[r]
        sol.append(det(M) / D)
    return sol[0], sol[1], sol[2]

def extra_props(n, dense, total, width):
    props = []
    if n == 3:  # kickers beside the line, for those who want more air than the rollers give
        for s, side in ((110, 1), (190, -1), (270, 1), (350, -1)):
            props.append(prop_on_road(dense, s, side * (width / 2 - 1.6), "ramp", [2.4, 0.6, 3.5], [0.95, 0.55, 0.15, 1], name="Kicker"))
    if n == 4:  # crates at the edges, alternating, narrowing the road
        side = 1
        for s in range(60, int(total) - 40, 35):
            props.append(prop_on_road(dense, s, side * (width / 2 - 0.7), "crate", [0.9, 0.9, 0.9], [0.62, 0.45, 0.26, 1], tag="Ground"))
            side = -side
    return props

def track_prefab(n):
    t = TRACKS[n]; st = STYLE[n]
    width = t["width"]
    dense, total = resample(catmull(t["road"]), 5 if n != 3 else 2)
    if n == 3:  # rollers: smooth crests in the road that lift a fast bike off the ground
        acc = 0.0
        for i, p in enumerate(dense):
            if i: acc += math.hypot(p[0] - dense[i-1][0], p[2] - dense[i-1][2])
            for c in (80, 150, 230, 310, 380):
                p[1] = round(p[1] + 0.9 * math.exp(-((acc - c) / 6.0) ** 2), 3)
    xs = [p[0] for p in dense]; zs = [p[2] for p in dense]; ys = [p[1] for p in dense]
    margin = st["margin"]
    size = max(max(xs) - min(xs), max(zs) - min(zs)) + 2 * margin
    cx = (max(xs) + min(xs)) / 2; cz = (max(zs) + min(zs)) / 2
    origin = [round(cx - size / 2, 2), 0, round(cz - size / 2, 2)]
    samples = min(int(size / 3.0) + 1, 300)
    a, bx, bz = land_slope(dense)
    noise = dict(st["noise"]); noise["baseHeight"] = round(a - 2.0, 2)
    trees = scatter_trees(dense, total, width, st["trees"][0], st["trees"][1], 100 + n, heights=st["trees"][2])
    props = extra_props(n, dense, total, width) + trees
    # The layout comes first: it shapes the generated land before the terrain wakes, so the terrain
    # makes its mesh once, for the finished shape (listed after it, the terrain would make one for
    # the raw noise that the layout's edits then replace).
    terrain = {"name": "Terrain", "tag": "Terrain", "position": origin, "components": [
        {"type": "GroundLayout", "fields": {
            "landSlope": [round(bx, 4), round(bz, 4)],
            "flatAreas": [],
            "road": {"points": dense, "followLand": False, "width": width, "flattenHalfWidth": width / 2 + 1.0,
                     "flattenBlend": st["blend"], "lift": ROAD_LIFT},
            "props": props}},
        dict({"type": "Terrain", "fields": dict({"generation": {"samples": samples, "size": round(size, 1), "noise": noise}}, **st["colors"])})]}
    gate, end = finish(dense, total, width, trigger_width=(60 if n == 1 else width + 10))
    kids = [terrain, start_podium(dense), gate, end, level_camera(dense, total),
            floor(cx, cz, size, *land_range(origin, size, noise["baseHeight"], (bx, bz), noise["amplitude"], ys))]
    if n == 2:
        # the lake: still water in a hollow beside the road's middle
        p, d, _ = frame_at(dense, total * 0.45)
        kids.append({"name": "Lake", "position": [round(p[0] - d[1] * 70, 1), round(p[1] - 4, 1), round(p[2] + d[0] * 70, 1)],
                     "components": [{"type": "MeshRenderer", "fields": {"mesh": {"shape": "plane", "width": 110, "length": 170},
                                    "material": {"baseColor": [0.20, 0.45, 0.70, 1], "specular": 0.6}}}]})
    return {"root": {"name": f"Track {n}", "children": kids}}, total, dense

def write_all(root, star_times=None):
    import os
    os.makedirs(f"{root}/prefabs/Tracks", exist_ok=True)
    for n in TRACKS:
        prefab, total, dense = track_prefab(n)
        with open(f"{root}/prefabs/Tracks/Track {n}.prefab.json", "w") as f:
            text = json.dumps(prefab, indent=1)
            # one point, prop or colour per line keeps the file readable and short
            import re
            text = re.sub(r"\[\s+([-0-9.e, \s]+?)\s+\]", lambda m: "[" + " ".join(m.group(1).split()) + "]", text)
            f.write(text + "\n")
        print(n, "length", round(total), "drop", round(dense[0][1] - dense[-1][1], 1))
    if star_times:
        os.makedirs(f"{root}/tracks", exist_ok=True)
        with open(f"{root}/tracks/tracks.assets.json", "w") as f:
            json.dump(assets(star_times), f, indent=1)


# Star thresholds (s), smallest first: the first is a few per cent above the best line measured
# with the track autopilot (bikegame --headless --scene trackride --track N with
# {"autopilot": true}), or on track 1 by holding accelerate alone, which is faster there.
STAR_TIMES = {1: [24.5, 32, 45], 2: [58, 66, 80], 3: [32.5, 38, 50], 4: [39, 45, 60], 5: [97, 110, 135]}

if __name__ == "__main__":
    import os
    write_all(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"), STAR_TIMES)
