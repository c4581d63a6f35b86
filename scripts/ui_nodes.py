"""The building blocks of user-interface content that every scene generator writes the same way:
rectangles, images with the UI's generated pictures, texts, and local ids.

Sizes and positions are canvas units of the 1280x720 reference. The generators that import this
(make_game_scene.py, make_touch_content.py, make_controls_screen.py) keep only what is their own.
"""


class Ids:
    """Local ids of one file, counting up from `start` (the first id handed out is start + 1)."""

    def __init__(self, start):
        self.n = start

    def __call__(self):
        self.n += 1
        return self.n


def rect(size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=None, cid=None):
    """A RectTransform anchored at `anchor` (a box up to `anchor_max` when given), `size` units large,
    its pivot `pos` units from the anchor."""
    f = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor)}
    if pivot:
        f["pivot"] = list(pivot)
    f["sizeDelta"] = list(size)
    f["anchoredPosition"] = list(pos)
    return with_id({"type": "RectTransform", "fields": f}, cid)


def stretch(cid=None):
    """A RectTransform that fills its parent."""
    return rect((0, 0), (0, 0), (0, 0), (1, 1), cid=cid)


def rounded_panel(radius=24, size=96):
    """The generated rounded-rectangle picture, drawn nine-sliced by an image (see image())."""
    return {"kind": "roundedPanel", "width": size, "height": size, "radius": radius}


def disc(size=128):
    return {"kind": "disc", "size": size}


def star(size=64):
    return {"kind": "star", "size": size}


def image(color, picture=None, raycast=True, cid=None):
    """An Image of `color`, showing `picture` if given (a rounded panel is nine-sliced at its
    radius); `raycast` False lets touches through to what lies under it."""
    fields = {"color": list(color)}
    if picture:
        fields["picture"] = picture
        if picture["kind"] == "roundedPanel":
            fields["sliceBorder"] = picture["radius"]
    if not raycast:
        fields["raycastTarget"] = False
    return with_id({"type": "Image", "fields": fields}, cid)


def text(s, size, color, align="MiddleCenter", rich=False, cid=None):
    """A Text component: `s` at font size `size`."""
    fields = {"text": s, "fontSize": size, "alignment": align, "color": list(color)}
    if rich:
        fields["richText"] = True
    return with_id({"type": "Text", "fields": fields}, cid)


def call(target, method, argument=None):
    """One call of a callback list: `method` of the object or component with local id `target`."""
    c = {"target": {"ref": target}, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def with_id(component, cid):
    if cid:
        component["id"] = cid
    return component
