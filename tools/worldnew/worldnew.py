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


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=None, children=None, **keys):
    o = {"name": name}
    o.update(keys)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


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
    "Explosive, against the clock": 222, "AD": 223,
}


def localized_text(text, font, color, align="MiddleCenter"):
    t = [comp("Text", text=text, fontSize=font, color=color, alignment=align)]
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


def hold_button(name, icon, anchor, pos, size, steering=False, color=CONTROL, sprite="Circle", scale=0.5,
                icon_color="#FFFFFF"):
    # A pedal is its own plate (no body behind it); the whole rectangle still takes the thumb.
    hold = comp("HoldInput", lrBtn=True) if steering else comp("HoldInput")
    image = comp("Image", color=color, sprite=sprite, icon=icon, iconScale=scale, iconColor=icon_color,
                 iconShadow=0.6)
    return obj(name, [rect(anchor, pos, size, anchor), image, comp("PointerEvents"), hold])


def panel(name, title, children, size=(760, 520), active=False, extra=None):
    return obj(name, [rect(size=size), comp("Image", color="#1E2B3AF0"), comp("CanvasGroup")] + (extra or []),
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
        button("BtnCamera", None, top, (24, -24), (110, 110), "#2A3340E6", icon="camera"),
        button("BtnLight", None, top, (150, -24), (110, 110), "#2A3340E6", icon="lights"),
        button("BtnMap", None, top, (276, -24), (110, 110), "#2A3340E6", icon="map"),
        button("BtnPause", None, top, (402, -24), (110, 110), "#2A3340E6", icon="pause"),
        label("LabelPlayerMoney", "T$0", (0.5, 1), (0, -30), (360, 56), 40, "#7CE07C"),
        label("LabelCLevel", "Level", (0.5, 1), (0, -86), (360, 44), 30),
        obj("LabelMM", [rect((0.5, 1), (0, -140), (360, 50)),
                        comp("Text", text="T$0", fontSize=36, color="#FFD34D", alignment="MiddleCenter"),
                        comp("CanvasGroup"), comp("AudioSource", clip="Buy", playOnAwake=False)], active=False),
        obj("Bubble", [rect((0.5, 0.5), (0, 150), (640, 110)), comp("Image", color="#FFFFFFE6"), comp("CanvasGroup")],
            [obj("BubbleText", [rect(stretch=True),
                                comp("Text", text="", fontSize=30, color="#1E2B3A", alignment="MiddleCenter")])],
            active=False),
        minimap(),
    ]
    # Buttons carry their top-left corner at the given position.
    for b in kids[:4]:
        for c in b["components"]:
            if c["type"] == "RectTransform":
                c["fields"]["pivot"] = [0, 1]
    return kids


def minimap():
    # The rim arrow is the marker's first child, hidden until the marker shows it.
    arrow = obj("Arrow", [rect(size=(28, 28)), comp("Image", color="#FF5040", sprite="Circle")], active=False)
    return obj("MiniMap", [rect((1, 1), (-24, -24), (240, 240), (1, 1)), comp("RawImage", texture="MiniMapTexture")],
               [obj("Marker", [rect(size=(1, 1)), comp("MiniMapMarker")], [arrow])])


# Thumb room: clear of a 20:9 phone's rounded corners and cut-outs, and of the screen's
# bottom edge where system gestures start.
SIDE = 64
BOTTOM = 40


def controls():
    bl, br = (0, 0), (1, 0)
    wheel = obj("SteeringWheel", [rect(bl, (SIDE - 10, BOTTOM - 10), (300, 300), bl), comp("Image", color="#F2F4F7F0"),
                                  comp("SteeringWheel")], active=False)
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


def mission_panels():
    types = []
    colors = ["#4FA3FF", "#FF9F40", "#C86BFF", "#FF5050", "#FF3D7F"]
    names = ["Against the clock", "Fragile cargo", "Fragile, against the clock", "Explosive cargo",
             "Explosive, against the clock"]
    for i, t in enumerate(MISSION_TYPES):
        types.append(obj(f"Type{t}", [rect((0.5, 1), (0, -130), (640, 60)), comp("Image", color=colors[i])],
                         [fill_label(names[i], 34)], active=False))
    briefing = panel("PanelMission", "New delivery", [
        obj("MissionTypes", [rect(stretch=True)], types),
        label("MissionAStartText", "", (0.5, 0.5), (0, 20), (680, 120), 32),
        label("LabelMissionMoney", "T$0", (0.5, 0.5), (0, -70), (400, 60), 44, "#7CE07C"),
        button("BtnMStart", "Go", (0.5, 0), (0, 40), (320, 110)),
    ])
    boost = lambda name, text, x: button(name, text, (0.5, 0.5), (x, 20), (200, 200), "#3B6EA5", 30, children=[
        obj("Badge", [rect((1, 1), (-10, -10), (96, 56), (1, 1)), comp("Image", color="#FFD34D")],
            [obj("Label", [rect(stretch=True)] + localized_text("AD", 28, "#1E2B3A"))], active=False)])
    store = panel("PanelStore", "Boosts", [
        boost("BtnCargo", "Fix cargo", -230), boost("BtnSpeed", "Speed", 0), boost("BtnRepair", "Repair", 230),
        label("LabelFree", "The first boost is free", (0.5, 0.5), (0, -120), (600, 50), 28, "#C8D2DC"),
        button("BtnStoreContinue", "Drive", (0.5, 0), (0, 40)),
    ], size=(820, 560), extra=[comp("UIStore", btnCargo="Canvas/PanelStore/BtnCargo:Button",
                                      btnSpeed="Canvas/PanelStore/BtnSpeed:Button",
                                      btnRepair="Canvas/PanelStore/BtnRepair:Button")])
    done = panel("PanelMissionDone", "Delivered!", [
        label("LabelMissionDoneMoney", "", (0.5, 0.5), (0, 60), (680, 70), 40, "#7CE07C"),
        button("BtnMDAds", "x2 (video)", (0.5, 0), (-180, 40), (320, 110), "#C98A1E"),
        button("BtnMDContinue", "Continue", (0.5, 0), (180, 40)),
    ])
    failed = panel("PanelMissionF", "Mission failed", [
        label("LabelFailed", "The cargo did not make it.", (0.5, 0.5), (0, 60), (680, 70), 34),
        button("BtnMFRestart", "Restart", (0.5, 0), (-180, 40)),
        button("BtnMFAds", "Skip (video)", (0.5, 0), (180, 40), (320, 110), "#C98A1E"),
    ])
    for p in (briefing, store, done, failed):
        for c in p["children"]:
            if c["name"].startswith("Btn") and c["name"] not in ("BtnCargo", "BtnSpeed", "BtnRepair"):
                fix_pivots(c, (0.5, 0))
    return [briefing, store, done, failed]


def pause_panel():
    p = panel("PanelPause", "Paused", [
        button("BtnPResume", "Resume", (0.5, 0.5), (0, 70), (400, 110)),
        button("BtnPRestart", "Restart", (0.5, 0.5), (0, -60), (400, 110), "#3B6EA5"),
        button("BtnPExit", "Garage", (0.5, 0.5), (0, -190), (400, 110), "#A5443B"),
    ], size=(560, 600))
    return p


def map_panel():
    view = obj("PanelMap", [rect(stretch=True), comp("Image", color="#0B0F14"), comp("CanvasGroup")], [
        obj("MapImage", [rect((0.5, 0.5), (0, 0), (680, 680)), comp("RawImage", texture="MapTexture")]),
        button("BtnMapX", "X", (1, 1), (-24, -24), (110, 110), "#A5443B", 44),
        button("BtnZoom", "+", (1, 0), (-24, 160), (110, 110), "#3B6EA5", 48),
        button("BtnUnzoom", "-", (1, 0), (-24, 24), (110, 110), "#3B6EA5", 48),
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
    return obj("Canvas", [comp("Canvas"), rect(stretch=True), comp("UIWorld", **ui)],
               [controls()] + hud() + [map_panel(), bg, pause_panel()] + mission_panels())


def car_hud():
    def gauge(name, text_name, y, active=False):
        return obj(name, [rect((0.5, 0.5), (0, y), (300, 50)), comp("Image", color="#1E2B3AC0")],
                   [obj(text_name, [rect(stretch=True),
                                    comp("Text", text="", fontSize=32, color="#FFFFFF", alignment="MiddleCenter")])],
                   active=active)
    hud_fields = {
        "textSpeed": "CarHudRig/CarHud/TextSpeed:Text", "textfuel": "CarHudRig/CarHud/TextFuel:Text",
        "textHp": "CarHudRig/CarHud/TextHp:Text", "textCargo": "CarHudRig/CarHud/PanelCargo/TextCargo:Text",
        "textHealth": "CarHudRig/CarHud/PanelHealth/TextHealth:Text",
        "textTime": "CarHudRig/CarHud/PanelTime/TextTime:Text", "panelCargo": "CarHudRig/CarHud/PanelCargo",
        "panelHealth": "CarHudRig/CarHud/PanelHealth", "panelTime": "CarHudRig/CarHud/PanelTime",
    }
    hud_canvas = obj("CarHud", [comp("Canvas", worldSpace=True), rect(size=(320, 360)), comp("CarHud", **hud_fields)], [
        label("TextSpeed", "0 km/h", (0.5, 0.5), (0, 150), (300, 50), 34),
        label("TextFuel", "100%", (0.5, 0.5), (-80, 100), (140, 44), 28, "#FFD34D"),
        label("TextHp", "100%", (0.5, 0.5), (80, 100), (140, 44), 28, "#7CE07C"),
        label("TextMoney", "T$0", (0.5, 0.5), (0, 50), (300, 44), 28, "#7CE07C"),
        gauge("PanelTime", "TextTime", 0), gauge("PanelCargo", "TextCargo", -60),
        gauge("PanelHealth", "TextHealth", -120),
    ], position=[0, 0, 0], rotation=[0, 0, 0], scale=[0.01, 0.01, 0.01])
    return obj("CarHudRig", children=[hud_canvas])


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
                                                         targetTextureSize=[512, 512])],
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
