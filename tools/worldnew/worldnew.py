#!/usr/bin/env python3
"""Writes the world scene "WorldNew", its marker templates and the text table.

    tools/worldnew/worldnew.py [CONTENT_DIR]          write the files
    tools/worldnew/worldnew.py --check [CONTENT_DIR]  exit 1 if a file is out of date

The output is a pure function of this script: no time, no randomness.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gunners  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ambience  # noqa: E402
from ambience import comp, obj  # noqa: E402

# The city and its mission candidates come from tools/citygen (content/data/missions.json).
CITY_TEMPLATE = "world/City"
MISSION_DATA = "data/missions.json"
# The first ten teach the game: timed and fragile loads first, explosives later.
FIRST_TYPES = ["Time", "Damage", "Time", "Damage", "TimeDamage", "Time", "Damage", "Bomb", "TimeDamage", "BombTime"]
LATER_TYPES = ["Time", "Damage", "TimeDamage", "Bomb", "BombTime"]
# Per-mission scene values: one fixed time limit, one fixed reward.
OVERRIDES = {5: {"missionTime": 120}, 6: {"missionMoney": 1500}}
MISSION_TYPES = ["Time", "Damage", "TimeDamage", "Bomb", "BombTime"]
TRUCKS = 9
# By cargo kind: 0 timed, 1 fragile (damage, bomb), 2 mixed.
CARGO_TEMPLATES = [[f"cargo/Timed{i}" for i in range(3)], [f"cargo/Fragile{i}" for i in range(3)],
                   [f"cargo/Mixed{i}" for i in range(3)]]
MAP_LAYER = 8  # drawn by the map camera only
# Traffic (tools/traffic): the car templates the population picks from, and their horns.
TRAFFIC_CARS = [f"traffic/{n}" for n in ("CarHatch", "CarSedan", "CarTaxi", "CarVan", "CarBus", "CarLorry")]
HORNS = ["Horn1", "Horn2", "Horn3"]

# ---------------------------------------------------------------- helpers


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot if pivot else anchor), anchoredPosition=list(pos), sizeDelta=list(size))


# Text ids (content/templates/MyGameLocalization.json) of the labels placed here; a label
# whose text is listed translates itself, the others are written by code.
TEXT_IDS = {
    "New delivery": 200, "Go": 201, "Boosts": 202, "Fix cargo": 203, "Speed": 204, "Repair": 205,
    "The first boost is free": 206, "Drive": 207, "Delivered!": 208, "x2 (video)": 209, "Continue": 2,
    "Mission failed": 210, "The cargo did not make it.": 211, "Restart": 212, "Skip (video)": 213,
    "Paused": 214, "Resume": 215, "Garage": 216, "Gas": 72, "Brake": 73, "Hand": 217,
    "Against the clock": 218, "Fragile cargo": 219, "Fragile, against the clock": 220, "Explosive cargo": 221,
    "Explosive, against the clock": 222, "AD": 223, "Controls": 21,
    "Cargo strapped down:\nnothing falls off": 314, "+25% top speed\nand engine power": 315,
    "The truck is\nfully repaired": 316, "Chosen": 317,
}


def localized_text(text, font, color, align="MiddleCenter", wrap=False):
    t = [comp("Text", text=text, fontSize=font, color=color, alignment=align, **({"wrap": True} if wrap else {}))]
    return t + ([comp("LocalizationText", cId=TEXT_IDS[text])] if text in TEXT_IDS else [])


def label(name, text_, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 60), font=32, color="#FFFFFF",
          align="MiddleCenter", **keys):
    return obj(name, [rect(anchor, pos, size)] + localized_text(text_, font, color, align), **keys)


def fill_label(text_, font=36):
    return obj("Label", [rect(stretch=True)] + localized_text(text_, font, "#FFFFFF"))


# The way out of each world panel: the back key (Esc, the phone's back button) presses it.
CANCEL = {"BtnPResume", "BtnMapX", "BtnMStart", "BtnStoreContinue", "BtnMDContinue", "BtnMFRestart"}


def button(name, text, anchor=(0.5, 0.5), pos=(0, 0), size=(320, 110), color="#2E9E4F", font=36,
           extra=None, children=None, icon=None, **keys):
    kids = list(children or []) + ([fill_label(text, font)] if text else [])
    image = comp("Image", color=color, icon=icon, iconScale=0.58, iconShadow=0.5) if icon else comp("Image", color=color)
    press = comp("Button", cancel=True) if name in CANCEL else comp("Button")
    return obj(name, [rect(anchor, pos, size), image, press] + (extra or []), kids, **keys)


# The house look of controls over the street: a solid dark body on a shadow, a white icon.
CONTROL = "#1F2833E0"
PEDAL = "#DCE2EA"
PLATE = "#141B24C8"  # the dark plate behind HUD figures
TOP_SIDE = 40  # the top row's distance from the screen's sides


def hold_button(name, icon, anchor, pos, size, steering=False, color=CONTROL, sprite="Circle", scale=0.5,
                icon_color="#FFFFFF"):
    # A pedal is its own plate (no body behind it); the whole rectangle still takes the thumb.
    hold = comp("HoldInput", lrBtn=True) if steering else comp("HoldInput")
    image = comp("Image", color=color, sprite=sprite, icon=icon, iconScale=scale, iconColor=icon_color,
                 iconShadow=0.6)
    return obj(name, [rect(anchor, pos, size, anchor), image, comp("PointerEvents"), hold])


def panel(name, title, children, size=(760, 520), active=False, extra=None):
    return obj(name, [rect(size=size), comp("Image", color="#1E2B3AFF", sprite="Round"), comp("CanvasGroup")] + (extra or []),
               [label("LabelTitle", title, (0.5, 1), (0, -50), (700, 70), 46, "#FFD34D")] + children,
               active=active)


def forward(heading):
    r = math.radians(heading)
    return (math.sin(r), math.cos(r))


# ---------------------------------------------------------------- world


def mission_type(i):
    return FIRST_TYPES[i] if i < len(FIRST_TYPES) else LATER_TYPES[(i - len(FIRST_TYPES)) % len(LATER_TYPES)]


def missions(root):
    with open(os.path.join(root, MISSION_DATA), encoding="utf-8") as f:
        candidates = json.load(f)["missions"]
    kids = []
    placed = gunners.gunners(root, candidates)
    for i, c in enumerate(candidates):
        (sx, sy, sz), (dx, dy, dz), heading = c["start"], c["destination"], c["heading"]
        # The destination in the mission object's own frame (it is turned by the heading).
        fx, fz = forward(heading)
        ox, oz = dx - sx, dz - sz
        local = [round(ox * fz - oz * fx, 2), round(dy - sy, 2), round(ox * fx + oz * fz, 2)]
        fields = {"missionType": mission_type(i)}
        fields.update(OVERRIDES.get(i, {}))
        dest = obj("Destination", [comp("BoxCollider", isTrigger=True, size=[4, 4, 4]), comp("DestinationPoint")],
                   position=local)
        kids.append(obj(f"Mission{i}", [comp("Mission", **fields)], [dest] + placed.get(i, []), active=False,
                        position=[sx, sy, sz], rotation=[0, heading, 0]))
    return obj("Missions", [comp("MissionSO")], kids)


def game_manager(root):
    # Templates other content owners write; listed once their files exist.
    def present(names):
        # The leading run of templates that exist: a list index is a truck index or a pick.
        out = []
        for n in names:
            if not os.path.exists(os.path.join(root, "templates", n + ".json")):
                break
            out.append("@" + n)
        return out
    return obj("MyGameManager", [comp(
        "MyGameManager",
        playerCarList=present([f"trucks/Truck{i}" for i in range(TRUCKS)]),
        cargoTPrefabList=present(CARGO_TEMPLATES[0]),
        cargoDPrefabList=present(CARGO_TEMPLATES[1]),
        cargoTDPrefabList=present(CARGO_TEMPLATES[2]),
        garageSettings=(present(["GarageSettings"]) or [""])[0],
        PlayerMap="@PlayerMap", winSound="Win", fSound="Fail",
        carAIPrefabs=present(TRAFFIC_CARS), carAIHornList=HORNS, cInterval=1)])


# ---------------------------------------------------------------- interface


def hud():
    top = (0, 1)
    kids = [
        button("BtnCamera", None, top, (TOP_SIDE, -24), (96, 96), CONTROL, icon="camera"),
        button("BtnLight", None, top, (TOP_SIDE + 108, -24), (96, 96), CONTROL, icon="lights"),
        button("BtnMap", None, top, (TOP_SIDE + 216, -24), (96, 96), CONTROL, icon="map"),
        button("BtnPause", None, top, (TOP_SIDE + 324, -24), (96, 96), CONTROL, icon="pause"),
        # Money once, with its coin; the level under the minimap.
        obj("TopBar", [rect((0.5, 1), (0, -20), (270, 64)), comp("Image", color=PLATE, sprite="Pill")]),
        icon_image("MoneyIcon", "money", (0.5, 1), (-98, -29), (46, 46), "#FFD34D"),
        label("LabelPlayerMoney", "T$0", (0.5, 1), (22, -25), (210, 54), 36, "#7CE07C"),
        label("LabelCLevel", "Level", (1, 1), (-TOP_SIDE, -270), (240, 36), 26, "#FFFFFF"),
        obj("LabelMM", [rect((0.5, 1), (245, -30), (150, 48)),
                        comp("Text", text="T$0", fontSize=32, color="#FFD34D", alignment="MiddleLeft"),
                        comp("CanvasGroup"), comp("AudioSource", clip="Buy", playOnAwake=False)], active=False),
        # Hints come up between the thumbs at the bottom, below the truck and its HUD (the
        # gap between the arrows and the brake is 15 units right of the middle).
        # Two lines' room: a long hint wraps rather than running under the controls.
        obj("Bubble", [rect((0.5, 0), (15, BOTTOM), (460, 96)), comp("Image", color="#FFFFFFE6", sprite="Round"),
                       comp("CanvasGroup")],
            [obj("BubbleText", [rect((0.5, 0.5), (0, 0), (430, 96)),
                                comp("Text", text="", fontSize=22, color="#1E2B3A", alignment="MiddleCenter",
                                     wrap=True)])],
            active=False),
        view_name(),
        hud_strip(),
        minimap(),
        controls_hint(),
    ]
    # Buttons carry their top-left corner at the given position.
    for b in kids[:4]:
        fix_pivots(b, (0, 1))
    return kids


def icon_image(name, icon, anchor, pos, size, color="#FFFFFF", **keys):
    return obj(name, [rect(anchor, pos, size), comp("Image", color="#00000000", icon=icon, iconColor=color)], **keys)


def view_name():
    # The camera button says which view it went to, for a moment, under the top row or
    # under the readouts' strip (CameraHud).
    return obj("ViewName", [rect((0, 1), (TOP_SIDE + 170, -132), (340, 50), (0.5, 1)),
                            comp("Image", color=PLATE, sprite="Pill"),
                            comp("CanvasGroup")],
               [obj("Text", [rect(stretch=True),
                             comp("Text", text="", fontSize=24, color="#FFFFFF", alignment="MiddleCenter")])],
               active=False)


# The truck's readouts in the order they show; the mission's gauges come and go.
# Each wide enough for its longest figure ("188 km/h", "100%", "10:00").
READOUTS = [("Speed", "speed", "#FFFFFF", 162), ("Fuel", "fuel", "#FFD34D", 116), ("Hp", "health", "#FF6B6B", 116),
            ("Cargo", "cargo", "#E0B27A", 116), ("Time", "timer", "#7FC8FF", 116),
            ("Health", "cargo_health", "#C8A2FF", 116)]


def readout(name, icon, color, width, font, height, active=True):
    # An icon beside its figure; `width` of the reference units, placed by CameraHud.
    return obj(name, [rect((0, 1), (0, -4), (width, height), (0, 1))], [
        icon_image("Icon", icon, (0, 0.5), (0, 0), (height * 0.62, height * 0.62), color, ),
        obj("Text", [rect((0, 0.5), (height * 0.68, 0), (width - height * 0.68, height), (0, 0.5)),
                     comp("Text", text="", fontSize=font, color="#FFFFFF", alignment="MiddleLeft")]),
    ], active=active)


def hud_strip():
    # In the driver's seat and bumper views the truck's own HUD is out of sight: the same
    # readouts under the top row, left of the minimap (CameraHud lays out the ones shown).
    items = [readout(f"Strip{n}", icon, color, width, 26, 52) for n, icon, color, width in READOUTS]
    return obj("HudStrip", [rect((0, 1), (TOP_SIDE, -132), (680, 60), (0, 1)), comp("Image", color=PLATE, sprite="Pill")],
               items, active=False)


def camera_hud():
    s = "Canvas/HudStrip"
    return comp("CameraHud", viewName="Canvas/ViewName", viewNameText="Canvas/ViewName/Text:Text", strip=s,
                stripSpeed=f"{s}/StripSpeed/Text:Text", stripFuel=f"{s}/StripFuel/Text:Text",
                stripHp=f"{s}/StripHp/Text:Text", stripTime=f"{s}/StripTime/Text:Text",
                stripCargo=f"{s}/StripCargo/Text:Text", stripHealth=f"{s}/StripHealth/Text:Text",
                stripTimeItem=f"{s}/StripTime", stripCargoItem=f"{s}/StripCargo", stripHealthItem=f"{s}/StripHealth")


def controls_hint():
    # Desktop only, the first drive of a run: which keys drive (ControlsHint fills it), in
    # the left column above the arrows, the columns wide enough for the longest language.
    return obj("ControlsHint", [rect((0, 0), (SIDE, 220), (380, 270)), comp("Image", color=PLATE, sprite="Round"),
                                comp("CanvasGroup", blocksRaycasts=False)], [
        label("Title", "Controls", (0.5, 1), (0, -10), (340, 34), 24, "#FFD34D"),
        obj("Keys", [rect((0, 1), (14, -50), (150, 210), (0, 1)),
                     comp("Text", text="", fontSize=18, color="#FFFFFF", alignment="UpperLeft")]),
        obj("Actions", [rect((0, 1), (170, -50), (200, 210), (0, 1)),
                        comp("Text", text="", fontSize=18, color="#C8D2DC", alignment="UpperLeft")]),
    ], active=False)


def minimap():
    # The rim arrow is the marker's first child, hidden until the marker shows it.
    arrow = obj("Arrow", [rect(size=(28, 28)), comp("Image", color="#FF5040", sprite="Circle")], active=False)
    return obj("MiniMap", [rect((1, 1), (-TOP_SIDE, -24), (240, 240), (1, 1)), comp("RawImage", texture="MiniMapTexture")],
               [obj("Marker", [rect(size=(1, 1)), comp("MiniMapMarker")], [arrow])])


# Text ids of what only this generator's scenes say.
BOOST_DESCRIPTION = {"BtnCargo": "Cargo strapped down:\nnothing falls off",
                     "BtnSpeed": "+25% top speed\nand engine power", "BtnRepair": "The truck is\nfully repaired"}


def chip(name, icon, color, x, active=True):
    # A figure of the briefing: an icon and its value.
    return obj(name, [rect((0.5, 0.5), (x, 0), (200, 64)), comp("Image", color="#2A3746", sprite="Pill")], [
        icon_image("Icon", icon, (0, 0.5), (18, 0), (40, 40), color, ),
        obj("Text", [rect((0, 0.5), (66, 0), (124, 64), (0, 0.5)),
                     comp("Text", text="", fontSize=30, color="#FFFFFF", alignment="MiddleLeft")]),
    ], active=active)


def icon_button(name, text, icon, anchor, pos, size, color, **keys):
    # A wide button: its icon on the left, its word beside it.
    b = button(name, None, anchor, pos, size, color, children=[
        icon_image("Icon", icon, (0, 0.5), (size[1] * 0.28, 0), (size[1] * 0.5, size[1] * 0.5)),
        # A word too long for one line (Russian mostly) takes two.
        obj("Label", [rect((0, 0), (size[1] * 0.82, 0), (size[0] - size[1] * 0.9, size[1]), (0, 0))]
            + localized_text(text, 34, "#FFFFFF", wrap=True)),
    ], **keys)
    return b


def mission_panels():
    types = []
    colors = ["#4FA3FF", "#FF9F40", "#C86BFF", "#FF5050", "#FF3D7F"]
    names = ["Against the clock", "Fragile cargo", "Fragile, against the clock", "Explosive cargo",
             "Explosive, against the clock"]
    for i, t in enumerate(MISSION_TYPES):
        types.append(obj(f"Type{t}", [rect((0.5, 1), (0, -128), (640, 56)), comp("Image", color=colors[i], sprite="Pill")],
                         [fill_label(names[i], 32)], active=False))
    briefing = panel("PanelMission", "New delivery", [
        obj("MissionTypes", [rect(stretch=True)], types),
        label("MissionAStartText", "", (0.5, 1), (0, -196), (700, 80), 30),
        obj("Details", [rect((0.5, 1), (0, -290), (680, 64))], [
            chip("Time", "timer", "#7FC8FF", -220), chip("Distance", "distance", "#FF8A65", 0),
            chip("Cargo", "cargo", "#E0B27A", 220)]),
        # The reward on a chip with its coin (the label keeps its place in the panel).
        obj("RewardChip", [rect((0.5, 1), (0, -366), (280, 64)), comp("Image", color="#2A3746", sprite="Pill")]),
        icon_image("RewardIcon", "money", (0.5, 1), (-102, -378), (40, 40), "#FFD34D"),
        label("LabelMissionMoney", "T$0", (0.5, 1), (30, -366), (190, 64), 38, "#7CE07C", "MiddleLeft"),
        icon_button("BtnMStart", "Go", "play", (0.5, 0), (0, 30), (320, 104), "#2E9E4F"),
    ], size=(760, 580))

    def boost(name, text, icon, x):
        mark = obj("Chosen", [rect(stretch=True), comp("Image", color="#5FD35F", sprite="RoundOutline")], [
            obj("Tag", [rect((0.5, 1), (0, 18), (150, 40)), comp("Image", color="#2E9E4F", sprite="Pill")], [
                icon_image("Icon", "check", (0, 0.5), (8, 0), (28, 28)),
                obj("Label", [rect((0, 0), (38, 0), (104, 40), (0, 0))] + localized_text("Chosen", 22, "#FFFFFF")),
            ])], active=False)
        b = obj(name, [rect((0.5, 1), (x, -136), (210, 200)),
                       comp("Image", color="#3B6EA5", icon=icon, iconScale=0.38, iconShadow=0.4),
                       comp("Button", dimWhenOff=False)], [
            # The first child is the video badge (a boost that costs a video).
            obj("Badge", [rect((1, 1), (10, 14), (64, 48), (1, 1)), comp("Image", color="#FFD34D", sprite="Pill",
                                                                      icon="video", iconColor="#1E2B3A",
                                                                      iconScale=0.7)], active=False),
            obj("Label", [rect((0.5, 0), (0, 12), (200, 40), (0.5, 0))] + localized_text(text, 24, "#FFFFFF")),
            mark,
        ])
        note = obj(f"Note{name[3:]}", [rect((0.5, 1), (x, -350), (240, 60))]
                   + localized_text(BOOST_DESCRIPTION[name], 20, "#C8D2DC", "UpperCenter"))
        return [b, note]

    store = panel("PanelStore", "Boosts", boost("BtnCargo", "Fix cargo", "boost_cargo", -240)
                  + boost("BtnSpeed", "Speed", "boost_speed", 0) + boost("BtnRepair", "Repair", "boost_repair", 240) + [
        label("LabelFree", "The first boost is free", (0.5, 1), (0, -424), (600, 40), 26, "#FFD34D"),
        icon_button("BtnStoreContinue", "Drive", "play", (0.5, 0), (0, 30), (320, 104), "#2E9E4F"),
    ], size=(840, 600), extra=[comp("UIStore", btnCargo="Canvas/PanelStore/BtnCargo:Button",
                                      btnSpeed="Canvas/PanelStore/BtnSpeed:Button",
                                      btnRepair="Canvas/PanelStore/BtnRepair:Button")])
    done = panel("PanelMissionDone", "Delivered!", [
        icon_image("Icon", "check", (0.5, 1), (0, -130), (90, 90), "#5FD35F"),
        label("LabelMissionDoneMoney", "", (0.5, 1), (0, -236), (680, 70), 40, "#7CE07C"),
        icon_button("BtnMDAds", "x2 (video)", "video", (0.5, 0), (-180, 36), (340, 104), "#C98A1E"),
        icon_button("BtnMDContinue", "Continue", "play", (0.5, 0), (180, 36), (340, 104), "#2E9E4F"),
    ])
    failed = panel("PanelMissionF", "Mission failed", [
        icon_image("Icon", "warning", (0.5, 1), (0, -130), (90, 90), "#FF6B6B"),
        label("LabelFailed", "The cargo did not make it.", (0.5, 1), (0, -236), (700, 70), 34),
        icon_button("BtnMFRestart", "Restart", "restart", (0.5, 0), (-180, 36), (340, 104), "#2E9E4F"),
        icon_button("BtnMFAds", "Skip (video)", "video", (0.5, 0), (180, 36), (340, 104), "#C98A1E"),
    ])
    for p in (briefing, store, done, failed):
        for c in p["children"]:
            if c["name"].startswith("Btn") and c["name"] not in ("BtnCargo", "BtnSpeed", "BtnRepair"):
                fix_pivots(c, (0.5, 0))
    return [briefing, store, done, failed]


def panel_details():
    b, s = "Canvas/PanelMission/Details", "Canvas/PanelStore"
    return comp("PanelDetails", briefingTime=f"{b}/Time", briefingTimeText=f"{b}/Time/Text:Text",
                briefingDistanceText=f"{b}/Distance/Text:Text", briefingCargoText=f"{b}/Cargo/Text:Text",
                failedText="Canvas/PanelMissionF/LabelFailed:Text", failedIcon="Canvas/PanelMissionF/Icon:Image",
                chosenMarks=[f"{s}/{n}/Chosen" for n in ("BtnCargo", "BtnSpeed", "BtnRepair")])


def pause_panel():
    return panel("PanelPause", "Paused", [
        icon_button("BtnPResume", "Resume", "play", (0.5, 1), (0, -130), (400, 104), "#2E9E4F"),
        icon_button("BtnPRestart", "Restart", "restart", (0.5, 1), (0, -254), (400, 104), "#3B6EA5"),
        icon_button("BtnPExit", "Garage", "garage", (0.5, 1), (0, -378), (400, 104), "#A5443B"),
    ], size=(560, 520))


def map_panel():
    view = obj("PanelMap", [rect(stretch=True), comp("Image", color="#0B0F14"), comp("CanvasGroup")], [
        # The whole screen: the map camera's picture takes the screen's shape (no bands).
        obj("MapImage", [rect(stretch=True), comp("RawImage", texture="MapTexture")]),
        button("BtnMapX", None, (1, 1), (-TOP_SIDE, -24), (104, 104), "#A5443B", icon="close"),
        button("BtnZoom", None, (1, 0), (-TOP_SIDE, 160), (104, 104), "#3B6EA5", icon="plus"),
        button("BtnUnzoom", None, (1, 0), (-TOP_SIDE, BOTTOM), (104, 104), "#3B6EA5", icon="minus"),
    ], active=False)
    for c in view["children"][1:]:
        fix_pivots(c, (1, 1) if c["name"] == "BtnMapX" else (1, 0))
    # LevelMap sits on an always-active holder; its first child is the map view.
    return obj("MapHolder", [rect(stretch=True), comp("LevelMap")], [view])


def canvas():
    ui = {
        "btnCamera": "Canvas/BtnCamera:Button", "btnLight": "Canvas/BtnLight:Button",
        "btnPause": "Canvas/BtnPause:Button", "btnPResume": "Canvas/PanelPause/BtnPResume:Button",
        "btnPRestart": "Canvas/PanelPause/BtnPRestart:Button", "btnPExit": "Canvas/PanelPause/BtnPExit:Button",
        "btnMap": "Canvas/BtnMap:Button", "btnMapX": "Canvas/MapHolder/PanelMap/BtnMapX:Button",
        "btnZoom": "Canvas/MapHolder/PanelMap/BtnZoom:Button",
        "btnUnzoom": "Canvas/MapHolder/PanelMap/BtnUnzoom:Button",
        "btnMStart": "Canvas/PanelMission/BtnMStart:Button",
        "btnStoreContinue": "Canvas/PanelStore/BtnStoreContinue:Button",
        "btnMDContinue": "Canvas/PanelMissionDone/BtnMDContinue:Button",
        "btnMDAds": "Canvas/PanelMissionDone/BtnMDAds:Button",
        "btnMFRestart": "Canvas/PanelMissionF/BtnMFRestart:Button",
        "btnMFAds": "Canvas/PanelMissionF/BtnMFAds:Button",
        "panelBg": "Canvas/PanelBg", "panelPause": "Canvas/PanelPause", "panelMap": "Canvas/MapHolder/PanelMap",
        "panelMission": "Canvas/PanelMission", "panelStore": "Canvas/PanelStore",
        "panelMissionDone": "Canvas/PanelMissionDone", "panelMissionF": "Canvas/PanelMissionF",
        "labelCLevel": "Canvas/LabelCLevel:Text", "labelPlayerMoney": "Canvas/LabelPlayerMoney:Text",
        "carUIPlayerMoney": "CarHudRig/CarHud/TextMoney:Text", "labelMM": "Canvas/LabelMM:Text",
        "bubbleGo": "Canvas/Bubble", "bubbleText": "Canvas/Bubble/BubbleText:Text",
        "labelMissionMoney": "Canvas/PanelMission/LabelMissionMoney:Text",
        "missionAStartText": "Canvas/PanelMission/MissionAStartText:Text",
        "missionTypeGo": [f"Canvas/PanelMission/MissionTypes/Type{t}" for t in MISSION_TYPES],
        "labelMissionDoneMoney": "Canvas/PanelMissionDone/LabelMissionDoneMoney:Text",
    }
    bg = obj("PanelBg", [rect(stretch=True), comp("Image", color="#000000A0"), comp("CanvasGroup")], active=False)
    # The HUD fills the whole reference area (its columns take the full height, the top row
    # the full width): it follows the interface size down, not up.
    return obj("Canvas", [comp("Canvas", minUnits=[1280, 720]), rect(stretch=True), comp("UIWorld", **ui), camera_hud(), panel_details(),
                          # On the canvas: the hint's own panel starts hidden.
                          comp("ControlsHint", panel="Canvas/ControlsHint", keysText="Canvas/ControlsHint/Keys:Text",
                               actionsText="Canvas/ControlsHint/Actions:Text")],
               [controls()] + hud() + [map_panel(), bg, pause_panel()] + mission_panels())


def car_hud():
    # A compact plate over the cab, clear of the load, turned to the camera: speed and the
    # mission clock on top, fuel, health and the cargo gauges below, each with its icon.
    hud = "CarHudRig/CarHud"
    hud_fields = {
        "textSpeed": f"{hud}/TextSpeed:Text", "textfuel": f"{hud}/TextFuel:Text", "textHp": f"{hud}/TextHp:Text",
        "textCargo": f"{hud}/PanelCargo/TextCargo:Text", "textHealth": f"{hud}/PanelHealth/TextHealth:Text",
        "textTime": f"{hud}/PanelTime/TextTime:Text", "panelCargo": f"{hud}/PanelCargo",
        "panelHealth": f"{hud}/PanelHealth", "panelTime": f"{hud}/PanelTime",
    }

    def icon(name, color, h):
        return icon_image("Icon", name, (0, 0.5), (0, 0), (h * 0.7, h * 0.7), color)

    def text(name, x, y, w, h, font, inset):
        return obj(name, [rect((0, 0.5), (inset, 0), (w - inset, h), (0, 0.5)) if inset else rect((0.5, 0.5), (x, y), (w, h)),
                          comp("Text", text="", fontSize=font, color="#FFFFFF", alignment="MiddleLeft")])

    def readout_text(name, icon_name, color, x, y, w, h, font):
        # The figure's text object itself, its icon just left of it.
        t = text(name, x, y, w, h, font, 0)
        t["children"] = [icon_image("Icon", icon_name, (0, 0.5), (-4, 0), (h * 0.7, h * 0.7), color)]
        fix_pivots(t["children"][0], (1, 0.5))
        return t

    def gauge(name, text_name, icon_name, color, x, y, w, h, font):
        return obj(name, [rect((0.5, 0.5), (x, y), (w, h))],
                   [icon(icon_name, color, h), text(text_name, 0, 0, w, h, font, h * 0.76)], active=False)

    money = label("TextMoney", "T$0", (0.5, 0.5), (0, 0), (300, 44), 28, "#7CE07C", active=False)
    hud_canvas = obj("CarHud", [comp("Canvas", worldSpace=True, overWorld=True), rect(size=(520, 130), pivot=(0.5, 0)),
                                comp("CarHud", **hud_fields), comp("FaceCamera")], [
        obj("Plate", [rect(stretch=True), comp("Image", color="#141B24B8", sprite="Round")]),
        readout_text("TextSpeed", "speed", "#FFFFFF", -40, 30, 190, 60, 42),
        gauge("PanelTime", "TextTime", "timer", "#7FC8FF", 160, 30, 150, 60, 42),
        readout_text("TextFuel", "fuel", "#FFD34D", -155, -34, 86, 44, 28),
        readout_text("TextHp", "health", "#FF6B6B", -33, -34, 86, 44, 28),
        gauge("PanelCargo", "TextCargo", "cargo", "#E0B27A", 64, -34, 110, 44, 28),
        gauge("PanelHealth", "TextHealth", "cargo_health", "#C8A2FF", 186, -34, 110, 44, 28),
        # Money shows once, on the screen; the truck's copy stays written but hidden.
        money,
    ], position=[0, 0.25, 0], rotation=[0, 0, 0], scale=[0.007, 0.007, 0.007])
    return obj("CarHudRig", children=[hud_canvas])


# Thumb room: clear of a 20:9 phone's rounded corners and cut-outs, and of the screen's
# bottom edge where system gestures start.
SIDE = 64
BOTTOM = 40


def controls():
    bl, br = (0, 0), (1, 0)
    # Turned about its centre; solid, as the house controls are (its outline is the renderer's).
    wheel = obj("SteeringWheel", [rect(bl, (SIDE - 10 + 150, BOTTOM - 10 + 150), (300, 300), (0.5, 0.5)),
                                  comp("Image", color="#1F2833"), comp("SteeringWheel")], active=False)
    return obj("Controls", [rect(stretch=True), comp(
        "MobileControlsBinder",
        gasButton="Canvas/Controls/BtnGas", brakeButton="Canvas/Controls/BtnBrake",
        leftButton="Canvas/Controls/BtnLeft", rightButton="Canvas/Controls/BtnRight",
        steeringWheel="Canvas/Controls/SteeringWheel", handbrakeButton="Canvas/Controls/BtnHandbrake",
        touchPad="Canvas/Controls/MyTouchPad")], [
        obj("MyTouchPad", [rect((0.5, 0.5), (0, 20), (600, 300)), comp("TouchPad")]),
        hold_button("BtnLeft", "left", bl, (SIDE, BOTTOM), (160, 160), steering=True, scale=0.46),
        hold_button("BtnRight", "right", bl, (SIDE + 190, BOTTOM), (160, 160), steering=True, scale=0.46),
        wheel,
        hold_button("BtnGas", "gas", br, (-SIDE, BOTTOM), (130, 220), color="#00000000", scale=1.62,
                    icon_color=PEDAL),
        hold_button("BtnBrake", "brake", br, (-SIDE - 150, BOTTOM), (170, 150), color="#00000000", scale=1.12,
                    icon_color=PEDAL),
        hold_button("BtnHandbrake", "handbrake", br, (-SIDE - 175, BOTTOM + 175), (120, 120), color="#8E2F2FE6",
                    scale=0.56),
    ])


def fix_pivots(o, pivot):
    for c in o.get("components", []):
        if c["type"] == "RectTransform":
            c["fields"]["pivot"] = list(pivot)



# ---------------------------------------------------------------- files


def world_scene(root):
    roots = [
        obj("Directional Light", [comp("Light", type="Directional", intensity=1.0, shadows="Hard")],
            rotation=[50, -30, 0]),
        obj("RenderSettings", [comp("RenderSettings", ambientColor="#6E7C8C")]),
        main_camera(),
        obj("Cameras", [comp("CameraModeSwitch")]),
        obj("LevelMap", children=[obj("MapCamera", [comp("Camera", orthographic=True, orthographicSize=500,
                                                         farClipPlane=2000, targetTexture="MapTexture",
                                                         targetTextureSize=[1280, 720],
                                                         targetTextureMatchesScreen=True)],
                                      position=[0, 800, 0], rotation=[90, 0, 0])]),
        {"template": CITY_TEMPLATE},
        obj("SpawnManager", [comp("SpawnManager", spawnPrefabs=["@mapTarget", "@DPMarker"])]),
        missions(root),
        car_hud(),
        obj("DriveInput", [comp("DriveInput")]),
        # Starts after the controls and before the interface: the interface's level label
        # reads the mission index the world start settled on.
        game_manager(root),
        canvas(),
    ] + ambience.world_objects(root)
    return {"objects": roots}


def main_camera():
    # The chase view starts; the orbit waits for the camera button. Map icons stay off it.
    orbit = {"type": "FreeOrbitCamera", "enabled": False}
    return obj("Main Camera", [comp("Camera", fieldOfView=60, farClipPlane=600, cullingMask=~(1 << MAP_LAYER)),
                               comp("ChaseCamera"), orbit], tag="MainCamera",
               position=[0, 30, -650], rotation=[25, 0, 0])


def player_map():
    # Follows the truck's position and heading: its first child is the truck's map arrow,
    # the second the minimap camera, which therefore turns with the truck (ahead is up).
    # The arrow floats above roofs and trees, so the cameras looking down always see it.
    arrow = obj("Arrow", children=[
        obj("Mesh", [comp("MeshRenderer", mesh="Cone", color="#3DA5FF", unlit=True, layer=MAP_LAYER)],
            position=[0, 0.6, 0], rotation=[90, 0, 0], scale=[0.22, 0.34, 0.08])])
    camera = obj("MiniMapCamera", [comp("Camera", orthographic=True, orthographicSize=150, farClipPlane=1000,
                                        targetTexture="MiniMapTexture", targetTextureSize=[256, 256])],
                 position=[0, 400, 0], rotation=[90, 0, 0])
    return {"object": obj("PlayerMap", [comp("PlayerMapMarker")], [arrow, camera])}


def map_target():
    return {"object": obj("mapTarget", [comp("MeshRenderer", mesh="Cylinder", color="#FF4030", unlit=True,
                                             layer=MAP_LAYER)], scale=[30, 30, 30])}


def dp_marker():
    # The arrow bobs and the marker turns to face the camera.
    return {"object": obj("DPMarker", [comp("FloatingMarker")], children=[
        obj("Arrow", [comp("MeshRenderer", mesh="Cone", color="#FFD34D", emission="#FFB000")],
            rotation=[180, 0, 0], scale=[2, 3, 2]),
        obj("Glow", [comp("Halo", color="#FFD34D80", size=6)]),
        obj("Ring", [comp("MeshRenderer", mesh="Cylinder", color="#FFD34D80", transparent=True, unlit=True)],
            position=[0, -5.7, 0], scale=[8, 0.05, 8]),
    ])}


# The world's texts; tools/texts/texts.py writes them into the text table.
TEXTS = {
    76: ("Reward", "Награда", "奖励", "Recompensa"),
    121: ("Deliver the cargo before the time runs out!", "Доставьте груз, пока не вышло время!",
          "在时间耗尽之前送达货物！", "¡Entrega la carga antes de que se acabe el tiempo!"),
    122: ("Deliver the cargo without damaging it!", "Доставьте груз, не повредив его!",
          "将货物完好无损地送达！", "¡Entrega la carga sin dañarla!"),
    123: ("Deliver the cargo on time and undamaged!", "Доставьте груз вовремя и без повреждений!",
          "按时送达货物，不要损坏！", "¡Entrega la carga a tiempo y sin daños!"),
    124: ("Explosive cargo! One hard hit and it blows up.", "Взрывоопасный груз! Один сильный удар — и он взорвётся.",
          "易爆货物！一次猛烈撞击就会爆炸。", "¡Carga explosiva! Un golpe fuerte y estalla."),
    125: ("Explosive cargo against the clock! Fast, but gently.",
          "Взрывоопасный груз на время! Быстро, но аккуратно.",
          "限时运送易爆货物！要快，也要稳。", "¡Carga explosiva contrarreloj! Rápido, pero con cuidado."),
    135: ("Careful! Every hit damages your truck.", "Осторожно! Каждый удар повреждает грузовик.",
          "小心！每次撞击都会损坏你的卡车。", "¡Cuidado! Cada golpe daña tu camión."),
    136: ("Slow down before corners.", "Сбавляйте скорость перед поворотами.", "转弯前请减速。",
          "Reduce la velocidad antes de las curvas."),
    137: ("Keep your distance from other cars.", "Держите дистанцию до других машин.", "与其他车辆保持距离。",
          "Mantén la distancia con los demás coches."),
    138: ("Brake gently, or the cargo will slide off.", "Тормозите плавно, иначе груз соскользнёт.",
          "轻踩刹车，否则货物会滑落。", "Frena con suavidad o la carga se caerá."),
    139: ("A damaged truck is slower. Repair it in the garage.",
          "Повреждённый грузовик едет медленнее. Почините его в гараже.",
          "受损的卡车会变慢。去车库修理吧。", "Un camión dañado es más lento. Repáralo en el taller."),
    148: ("Your truck is badly damaged! Repair it in the garage.",
          "Грузовик сильно повреждён! Почините его в гараже.",
          "你的卡车严重受损！去车库修理吧。", "¡Tu camión está muy dañado! Repáralo en el taller."),
    159: ("Level", "Уровень", "关卡", "Nivel"),
    # the camera's views, named for a moment after each switch
    300: ("Chase camera", "Камера сзади", "追尾视角", "Cámara trasera"),
    301: ("Free camera", "Свободная камера", "自由视角", "Cámara libre"),
    302: ("Driver's seat", "Из кабины", "驾驶座视角", "Desde la cabina"),
    303: ("Bumper camera", "Камера на бампере", "保险杠视角", "Cámara en el parachoques"),
    # distances in the briefing
    307: ("km", "км", "公里", "km"),
    308: ("m", "м", "米", "m"),
    # why a mission failed
    310: ("Time ran out!", "Время вышло!", "时间到了！", "¡Se acabó el tiempo!"),
    311: ("The cargo was destroyed!", "Груз разбит!", "货物被毁了！", "¡La carga quedó destrozada!"),
    312: ("The bomb went off!", "Бомба взорвалась!", "炸弹爆炸了！", "¡La bomba explotó!"),
    313: ("All the cargo was lost!", "Весь груз потерян!", "货物全部丢失了！", "¡Se perdió toda la carga!"),
    # what each boost does
    314: ("Cargo strapped down:\nnothing falls off", "Груз закреплён:\nничего не выпадет",
          "货物已固定：\n一件都不会掉", "Carga bien sujeta:\nno se cae nada"),
    315: ("+25% top speed\nand engine power", "+25% к скорости\nи мощности", "最高速度和动力\n提升25%",
          "+25 % de velocidad\ny potencia"),
    316: ("The truck is\nfully repaired", "Грузовик\nполностью починен", "卡车\n完全修好", "El camión\nqueda como nuevo"),
    317: ("Chosen", "Выбрано", "已选", "Elegido"),
    # the keys hint on a desktop
    320: ("Gas", "Газ", "油门", "Acelerar"),
    321: ("Brake / reverse", "Тормоз / назад", "刹车 / 倒车", "Frenar / marcha atrás"),
    322: ("Steer", "Руль", "转向", "Girar"),
    323: ("Handbrake", "Ручник", "手刹", "Freno de mano"),
    324: ("Camera", "Камера", "视角", "Cámara"),
    325: ("Headlights", "Фары", "车灯", "Faros"),
    326: ("Map", "Карта", "地图", "Mapa"),
    327: ("Pause / close", "Пауза / закрыть", "暂停 / 关闭", "Pausa / cerrar"),
    328: ("left stick", "левый стик", "左摇杆", "stick izquierdo"),
    329: ("Space", "Пробел", "空格", "Espacio"),
}


def dump(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def outputs(root):
    return {
        "scenes/WorldNew.json": dump(world_scene(root)),
        "templates/mapTarget.json": dump(map_target()),
        "templates/DPMarker.json": dump(dp_marker()),
        "templates/PlayerMap.json": dump(player_map()),
        **{path: dump(data) for path, data in ambience.templates(root).items()},
    }


def main(argv):
    return generated.write_or_check(argv, outputs, "tools/worldnew/worldnew.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
