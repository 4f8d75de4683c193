#!/usr/bin/env python3
"""Writes the garage scene "GarageScene", the garage tables template and the garage's texts.

    tools/garage/garage.py [CONTENT_DIR]          write the files
    tools/garage/garage.py --check [CONTENT_DIR]  exit 1 if a file is out of date

The output is a pure function of this script and tools/trucks: no time, no randomness.

The showroom is one row of nine bays along +x, a truck on a turntable in each. The camera
keeps one rotation and only travels: each viewpoint "p<i>" stands in front of bay i, and the
scene's starting view is the same look pulled back to take in the whole row.
"""
import copy
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "trucks"))
import generated  # noqa: E402
import trucks  # noqa: E402

TRUCKS = trucks.TRUCKS
# The palette starts with the trucks' own colours: a truck never painted wears colour i.
PALETTE = trucks.PALETTE + ["#FF6FA8", "#7C8A2E", "#5A3A22"]
# Money per health point missing, by truck: bigger trucks cost more to mend.
REPAIR_RATES = [8, 10, 12, 14, 16, 18, 21, 24, 28]

BAY = 7.0            # metres between bays
TRUCK_YAW = 148      # the trucks show their front three-quarters to the camera
VIEW = (2.4, 3.3, -10.6)  # a viewpoint, from its bay's centre
VIEW_PITCH = 13
VIEW_FOV = 50
OVERVIEW_BACK = 9   # the starting view, further back along the same look
PLATE = 0.12         # turntable height

# Text ids: the fixed shared ones first, then the garage's own range (350-399).
T_BELOW, T_NOW = 126, 127
T_DRIVE, T_UPGRADES, T_REPAIR, T_POWER, T_LOAD, T_HANDLING, T_PAINT = 350, 351, 352, 353, 354, 355, 356
T_ENGINE, T_GEARBOX, T_STEERING = 357, 358, 359
T_NOMONEY, T_NOMONEY_TEXT, T_VIDEO, T_APPLY, T_GARAGE = 360, 361, 362, 363, 364
T_GEARBOX_LEVELS, T_STEERING_LEVELS = (365, 366, 367), (368, 369, 370)
T_ALL_FITTED = 371

TEXTS = {
    91: ("Level 1: +5% engine torque", "Уровень 1: +5% к крутящему моменту", "等级 1：发动机扭矩 +5%",
         "Nivel 1: +5 % de par motor"),
    92: ("Level 2: +10% engine torque", "Уровень 2: +10% к крутящему моменту", "等级 2：发动机扭矩 +10%",
         "Nivel 2: +10 % de par motor"),
    93: ("Level 3: +15% engine torque", "Уровень 3: +15% к крутящему моменту", "等级 3：发动机扭矩 +15%",
         "Nivel 3: +15 % de par motor"),
    T_BELOW: ("Included", "Включено", "已包含", "Incluido"),
    T_NOW: ("Current", "Текущий", "当前", "Actual"),
    T_DRIVE: ("Drive", "В путь", "出发", "Conducir"),
    T_UPGRADES: ("Upgrades", "Улучшения", "改装", "Mejoras"),
    T_REPAIR: ("Repair", "Ремонт", "修理", "Reparar"),
    T_POWER: ("Power", "Мощность", "动力", "Potencia"),
    T_LOAD: ("Load", "Грузоподъёмность", "载重", "Carga"),
    T_HANDLING: ("Handling", "Управляемость", "操控", "Manejo"),
    T_PAINT: ("Paint", "Покраска", "喷漆", "Pintura"),
    T_ENGINE: ("Engine", "Двигатель", "发动机", "Motor"),
    T_GEARBOX: ("Gearbox", "Коробка", "变速箱", "Cambios"),
    T_STEERING: ("Steering", "Рулевое", "转向", "Dirección"),
    T_NOMONEY: ("Not enough money", "Недостаточно денег", "资金不足", "Dinero insuficiente"),
    T_NOMONEY_TEXT: ("Watch a short video^to get T$1,000.", "Посмотрите короткое видео^и получите T$1,000.",
                     "观看一段短视频^即可获得 T$1,000。", "Mira un vídeo corto^y consigue T$1,000."),
    T_VIDEO: ("Watch", "Смотреть", "观看", "Ver vídeo"),
    T_APPLY: ("Apply", "Применить", "应用", "Aplicar"),
    T_GARAGE: ("Garage", "Гараж", "车库", "Garaje"),
    365: ("Level 1: +5% top engine revs", "Уровень 1: +5% к максимальным оборотам", "等级 1：最高转速 +5%",
          "Nivel 1: +5 % de revoluciones máximas"),
    366: ("Level 2: +10% top engine revs", "Уровень 2: +10% к максимальным оборотам", "等级 2：最高转速 +10%",
          "Nivel 2: +10 % de revoluciones máximas"),
    367: ("Level 3: +15% top engine revs", "Уровень 3: +15% к максимальным оборотам", "等级 3：最高转速 +15%",
          "Nivel 3: +15 % de revoluciones máximas"),
    368: ("Level 1: +5% steering angle", "Уровень 1: +5% к углу поворота колёс", "等级 1：转向角度 +5%",
          "Nivel 1: +5 % de ángulo de giro"),
    369: ("Level 2: +10% steering angle", "Уровень 2: +10% к углу поворота колёс", "等级 2：转向角度 +10%",
          "Nivel 2: +10 % de ángulo de giro"),
    370: ("Level 3: +15% steering angle", "Уровень 3: +15% к углу поворота колёс", "等级 3：转向角度 +15%",
          "Nivel 3: +15 % de ángulo de giro"),
    T_ALL_FITTED: ("Every truck in your garage^has all the upgrades.",
                   "На всех грузовиках в гараже^уже стоят все улучшения.",
                   "车库里的每辆卡车^都已装好全部改装。",
                   "Todos los camiones del garaje^tienen ya todas las mejoras."),
}

# Colours of the interface.
CARD = "#14202CF2"  # as the menus' cards: the showroom does not show through the rows
BLUE = "#3B6EA5"
GREEN = "#2E9E4F"
ORANGE = "#D9822B"
GOLD = "#FFD34D"
MONEY = "#7CE07C"
MUTED = "#C8D2DC"

comp = trucks.comp
obj = trucks.obj


def r2(v):
    return round(v, 3)


# ---------------------------------------------------------------- interface helpers


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot if pivot else anchor), anchoredPosition=list(pos), sizeDelta=list(size))


# A label placed with one of the garage's own texts translates itself; the others are
# written by code (money, prices, level rows).
TEXT_IDS = {t[0]: i for i, t in TEXTS.items() if i >= 350}


def text_components(text, font, color, align):
    t = [comp("Text", text=text, fontSize=font, color=color, alignment=align)]
    return t + ([comp("LocalizationText", cId=TEXT_IDS[text])] if text in TEXT_IDS else [])


def label(name, text, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 60), font=32, color="#FFFFFF",
          align="MiddleCenter", pivot=None, **keys):
    return obj(name, [rect(anchor, pos, size, pivot)] + text_components(text, font, color, align), **keys)


def image(name, color, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), sprite=None, pivot=None, children=None,
          **keys):
    img = comp("Image", color=color, sprite=sprite) if sprite else comp("Image", color=color)
    return obj(name, [rect(anchor, pos, size, pivot), img], children, **keys)


def button(name, anchor, pos, size, color, children, pivot=None, sprite=None, **keys):
    img = comp("Image", color=color, sprite=sprite) if sprite else comp("Image", color=color)
    return obj(name, [rect(anchor, pos, size, pivot), img, comp("Button")], children, **keys)


def icon(name, icon_name, anchor=(0.5, 0.5), pos=(0, 0), size=(60, 60), pivot=None, color="#FFFFFF", shadow=0.4):
    """An icon alone: a see-through image that draws only its vector shape."""
    return obj(name, [rect(anchor, pos, size, pivot),
                      comp("Image", color="#00000000", icon=icon_name, iconColor=color, iconShadow=shadow)])


def icon_button(name, icon_name, anchor, pos, size, color, pivot=None, scale=0.5, cancel=False):
    """`cancel`: the way out that Esc and the phone's back key take."""
    return obj(name, [rect(anchor, pos, size, pivot),
                      comp("Image", color=color, icon=icon_name, iconScale=scale, iconShadow=0.5),
                      comp("Button", cancel=True) if cancel else comp("Button")])


# ---------------------------------------------------------------- showroom


def bay_x(i):
    return i * BAY


def viewpoint(i):
    return [r2(bay_x(i) + VIEW[0]), VIEW[1], VIEW[2]]


def overview():
    # The middle bay's view, pulled back along the camera's own forward axis.
    p = math.radians(VIEW_PITCH)
    mid = viewpoint(TRUCKS // 2)
    return [r2(mid[0]), r2(mid[1] + OVERVIEW_BACK * math.sin(p)), r2(mid[2] - OVERVIEW_BACK * math.cos(p))]


def strip_paths(o, old, new):
    """Rewrites references inside a truck copy from its template root to its scene name."""
    if isinstance(o, dict):
        return {k: strip_paths(v, old, new) for k, v in o.items()}
    if isinstance(o, list):
        return [strip_paths(v, old, new) for v in o]
    if isinstance(o, str) and o.startswith(old + "/"):
        return new + o[len(old):]
    return o


SHOW_PARTS = {"Driver", "Bagage", "FrontLights", "BackLights", "StopLights", "CargoSpawn", "CargoCP", "RulCam",
              "BumperCam", "CarUi"}


def show_truck(i):
    """Truck i as a showroom model: its body, wheels and smoke, painted, nothing that drives."""
    src = trucks.truck(i)["object"]
    name = f"Car{i + 1}"
    model = strip_paths(copy.deepcopy(src), src["name"], name)
    upgrades = next(c for c in model["components"] if c["type"] == "CarUpgrades")
    painted = len(upgrades["fields"]["cabinList"])
    model["components"] = [upgrades, comp("CarPaint", cCar=i, cMatList=[0] * painted)]
    kids = []
    for k in model["children"]:
        if k["name"] in SHOW_PARTS:
            continue
        k["components"] = [c for c in k.get("components", []) if c["type"] != "BoxCollider"]
        if not k["components"]:
            del k["components"]
            if not k.get("children"):
                continue  # a collider only
        kids.append(k)
    model["children"] = kids
    model["components"].append(comp("GarageSmoke", cCar=i, smokeObject=f"{name}/Smoke"))
    model["name"] = name
    model.pop("tag", None)
    radius = trucks.truck_numbers(i)["radius"]
    model["position"] = [bay_x(i), r2(PLATE + radius), 0]
    model["rotation"] = [0, TRUCK_YAW, 0]
    return model


def static(name, pos, size, color, mesh="Box", **mr):
    return obj(name, [comp("MeshRenderer", mesh=mesh, color=color, isStatic=True, **mr)], position=list(pos),
               scale=list(size))


def bay_number(i):
    # A big number on the wall behind each bay, on a world-space canvas.
    return obj(f"Number{i}", [comp("Canvas", worldSpace=True), rect(size=(200, 200))],
               [label("Text", str(i + 1), size=(200, 200), font=150, color="#FFFFFF30")],
               position=[bay_x(i), 5.2, 8.9], rotation=[0, 0, 0], scale=[0.01, 0.01, 0.01])


def showroom():
    x0, x1 = -BAY, bay_x(TRUCKS - 1) + BAY
    width, mid = x1 - x0, (x0 + x1) / 2
    room = [
        static("Floor", [mid, -0.1, -11], [width, 0.2, 41], "#3A4048"),
        static("BackWall", [mid, 4.5, 9.2], [width, 9, 0.4], "#C9CED4"),
        static("WallStripe", [mid, 1.4, 8.98], [width, 0.35, 0.05], GOLD),
        static("WallBase", [mid, 0.3, 8.98], [width, 0.6, 0.05], "#2A2F36"),
        static("SideWallL", [x0, 4.5, -11], [0.4, 9, 41], "#B8BEC5"),
        static("SideWallR", [x1, 4.5, -11], [0.4, 9, 41], "#B8BEC5"),
        static("Ceiling", [mid, 9.1, -11], [width, 0.2, 41], "#2A2F36"),
        static("FrontWall", [mid, 4.5, -31.5], [width, 9, 0.4], "#B8BEC5"),
    ]
    for i in range(TRUCKS):
        x = bay_x(i)
        room += [
            static(f"Turntable{i}", [x, PLATE / 2, 0], [6.2, PLATE, 6.2], "#23272D", "Cylinder"),
            static(f"TurntableRim{i}", [x, PLATE / 2 - 0.01, 0], [6.45, PLATE - 0.02, 6.45], "#FFD34D",
                   "Cylinder"),
            static(f"Lamp{i}", [x, 8.9, 0], [4.5, 0.12, 0.5], "#FFFFFF", emission="#FFF4DC"),
            bay_number(i),
            obj(f"BayLight{i}", [comp("Light", type="Point", color="#FFF1DA", intensity=1.6, range=13,
                                      shadows="None")], position=[x - 1.5, 6.5, -3.5]),
        ]
        if i < TRUCKS - 1:
            room.append(static(f"BayLine{i}", [x + BAY / 2, 0.005, -1], [0.12, 0.01, 16], "#E8E8E8", "Box",
                               unlit=True))
    return obj("Showroom", children=room)


def viewpoints():
    return obj("Viewpoints", children=[obj(f"p{i}", position=viewpoint(i)) for i in range(TRUCKS)])


def camera():
    return obj("Main Camera", [comp("Camera", fieldOfView=VIEW_FOV, farClipPlane=200, clearFlags="SolidColor",
                                    backgroundColor="#20262E")],
               tag="MainCamera", position=overview(), rotation=[VIEW_PITCH, 0, 0])


# ---------------------------------------------------------------- interface


def stat_row(name, text, y, value):
    """A caption with its bar (or swatch) under it, the card's full width."""
    return obj(name, [rect((0, 1), (24, y), (372, 58), (0, 1))], [
        label("Caption", text, (0, 1), (0, 0), (372, 30), 22, MUTED, "MiddleLeft", (0, 1)), value])


def stats_card():
    def bar():
        return obj("Bar", [rect((0, 0), (0, 6), (372, 16), (0, 0)),
                           comp("Slider", minValue=0, maxValue=1, value=0.5, interactable=False, showHandle=False)])
    rows = [stat_row("Power", "Power", -14, bar()), stat_row("Load", "Load", -74, bar()),
            stat_row("Handling", "Handling", -134, bar()),
            stat_row("Paint", "Paint", -194, image("Swatch", "#FFFFFF", (0, 0), (0, 2), (372, 24), "Pill", (0, 0)))]
    return obj("StatsCard", [rect((0, 0), (24, 24), (420, 268), (0, 0)), comp("Image", color=CARD, sprite="Round"),
                             comp("UpgradeBarSprites", uPB1="Canvas/PanelMain/StatsCard/Power/Bar:Slider",
                                  uPB2="Canvas/PanelMain/StatsCard/Load/Bar:Slider",
                                  uPB3="Canvas/PanelMain/StatsCard/Handling/Bar:Slider",
                                  uPBC="Canvas/PanelMain/StatsCard/Paint/Swatch:Image")],
               rows)


def wide_button(name, pos, height, color, icon_name, text, font, extra=None):
    """A bottom-right action: icon at the left, caption beside it."""
    kids = [icon("Icon", icon_name, (0, 0.5), (22, 0), (56, 56), (0, 0.5)),
            label("Label", text, (0, 0.5), (90, 0), (230, 60), font, "#FFFFFF", "MiddleLeft", (0, 0.5))]
    return button(name, (1, 0), pos, (360, height), color, kids + (extra or []), (1, 0))


def panel_main():
    repair = wide_button("BtnRepair", (-24, 276), 96, ORANGE, "repair", "Repair", 30, [
        label("Price", "T$0", (1, 0.5), (-20, 0), (126, 60), 30, "#FFFFFF", "MiddleRight", (1, 0.5))])
    # The caption makes room for the price.
    repair["children"][1]["components"][0]["fields"]["sizeDelta"] = [120, 60]
    return obj("PanelMain", [rect(stretch=True), comp("CanvasGroup")], [
        icon_button("BtnL", "arrow_left", (0, 0.5), (24, 100), (110, 130), "#14202CB0", (0, 0.5), 0.45),
        icon_button("BtnR", "arrow_right", (1, 0.5), (-24, 100), (110, 130), "#14202CB0", (1, 0.5), 0.45),
        stats_card(),
        repair,
        wide_button("BtnUpgr", (-24, 164), 96, BLUE, "star", "Upgrades", 32),
        wide_button("BtnPlay", (-24, 24), 124, GREEN, "play", "Drive", 44),
    ])


def tab(i, text, with_bar):
    # The caption keeps inside the tab's frame line ("Двигатель" is the longest).
    kids = [label("Caption", text, (0.5, 1), (0, -12), (94, 40), 16, "#FFFFFF", "MiddleCenter", (0.5, 1))]
    if with_bar:
        kids.append(image("Bar", "#FFFFFF", (0.5, 0), (0, 14), (84, 10), "Pill", (0.5, 0)))
    # A tab is also a button: a tap goes straight to it.
    return button(f"Tab{i}", (0, 0.5), (80 + i * 116, 0), (110, 84), "#FFFFFF", kids, (0, 0.5), sprite="Frame")


def level_row(n, y):
    # The description has the row's width; the state sits under it, on the right.
    kids = [label("Descr", "", (0, 1), (16, -8), (520, 40), 22, "#FFFFFF", "MiddleLeft", (0, 1)),
            label("Price", "", (1, 0), (-20, 8), (300, 36), 22, GOLD, "MiddleRight", (1, 0))]
    if n == 3:
        # Why the rows do not react; it goes with the rows on the paint tab.
        kids.append(label("Note", "Every truck in your garage^has all the upgrades.", (0.5, 0), (0, -24),
                          (552, 60), 20, MUTED, "MiddleCenter", (0.5, 1)))
    return button(f"BtnU{n}", (0.5, 1), (0, y), (552, 92), "#24364A", kids, (0.5, 1))


def color_button(i):
    col, row = i % 6, i // 6
    return button(f"Color{i}", (0, 1), (36 + col * 88, -60 - row * 96), (72, 72), "#FFFFFF", [
        image("Ring", "#FFFFFF40", size=(80, 80), sprite="Ring"),
        obj("Mark", [rect(size=(92, 92)), comp("Image", color="#FFFFFF", sprite="Ring")],
            [icon("Check", "check", size=(40, 40), color="#FFFFFF", shadow=0.8)]),
    ], (0, 1), sprite="Circle")


def paint_panel():
    root = "Canvas/PanelUpgr/PanelColor"
    buttons = [color_button(i) for i in range(len(PALETTE))]
    apply_ = button("BtnUColor", (0.5, 0), (0, 24), (360, 96), GREEN, [
        icon("Icon", "paint", (0, 0.5), (22, 0), (56, 56), (0, 0.5)),
        label("Caption", "Apply", (0, 1), (90, -8), (250, 36), 26, "#FFFFFF", "MiddleLeft", (0, 1)),
        label("Price", "T$0", (0, 0), (90, 8), (250, 44), 32, "#FFFFFF", "MiddleLeft", (0, 0)),
    ], (0.5, 0))
    return obj("PanelColor", [rect((0.5, 0), (0, 0), (600, 430), (0.5, 0)), comp("CanvasGroup"), comp(
        "UIGarageColors", btnColorList=[f"{root}/Color{i}" for i in range(len(PALETTE))],
        btnUColor=f"{root}/BtnUColor:Button", btnUColorPrice=f"{root}/BtnUColor/Price:Text",
        playerMoneyLabel="Canvas/Money/Label:Text", buyA="Buy")], buttons + [apply_], active=False)


def panel_upgr():
    root = "Canvas/PanelUpgr"
    captions = [("Engine", True), ("Gearbox", True), ("Steering", True), ("Paint", False)]
    tabs = obj("Tabs", [rect((0.5, 1), (0, -16), (620, 96), (0.5, 1))], [
        icon_button("BtnL", "arrow_left", (0, 0.5), (10, 0), (60, 84), "#24364A", (0, 0.5), 0.6),
        *[tab(i, t, bar) for i, (t, bar) in enumerate(captions)],
        icon_button("BtnR", "arrow_right", (1, 0.5), (-10, 0), (60, 84), "#24364A", (1, 0.5), 0.6),
    ])
    upgrades = comp(
        "UIGarageUpgrades",
        btnL=f"{root}/Tabs/BtnL:Button", btnR=f"{root}/Tabs/BtnR:Button",
        btnU1=f"{root}/BtnU1:Button", btnU2=f"{root}/BtnU2:Button", btnU3=f"{root}/BtnU3:Button",
        btnU1Descr=f"{root}/BtnU1/Descr:Text", btnU2Descr=f"{root}/BtnU2/Descr:Text",
        btnU3Descr=f"{root}/BtnU3/Descr:Text", btnU1Price=f"{root}/BtnU1/Price:Text",
        btnU2Price=f"{root}/BtnU2/Price:Text", btnU3Price=f"{root}/BtnU3/Price:Text",
        normalColor="#8A99A8", selectedColor=GOLD,
        imageList=[f"{root}/Tabs/Tab{i}:Image" for i in range(4)],
        sliderImageList=[f"{root}/Tabs/Tab{i}/Bar:Image" for i in range(3)],
        textList=[f"{root}/Tabs/Tab{i}/Caption:Text" for i in range(4)],
        playerMoneyLabel="Canvas/Money/Label:Text", panelColor=f"{root}/PanelColor")
    return obj("PanelUpgr", [rect((1, 0), (-24, 24), (620, 560), (1, 0)), comp("Image", color=CARD, sprite="Round"),
                             comp("CanvasGroup"), upgrades],
               [tabs, level_row(1, -128), level_row(2, -232), level_row(3, -336), paint_panel()], active=False)


def panel_no_money():
    card = obj("Card", [rect(size=(680, 420)), comp("Image", color="#1E2B3AF8", sprite="Round")], [
        label("Title", "Not enough money", (0.5, 1), (0, -44), (460, 64), 38, GOLD, "MiddleCenter", (0.5, 1)),
        label("Text", "Watch a short video^to get T$1,000.", (0.5, 0.5), (0, 24), (620, 90), 30, "#FFFFFF"),
        button("BtnNoMAds", (0.5, 0), (0, 36), (380, 110), "#C98A1E", [
            icon("Icon", "video", (0, 0.5), (24, 0), (64, 64), (0, 0.5)),
            label("Label", "Watch", (0, 1), (104, -10), (250, 44), 32, "#FFFFFF", "MiddleLeft", (0, 1)),
            label("Reward", "+T$1,000", (0, 0), (104, 10), (250, 46), 32, "#FFFFFF", "MiddleLeft", (0, 0)),
        ], (0.5, 0)),
        icon_button("BtnNomB", "close", (1, 1), (-16, -16), (84, 84), "#A5443B", (1, 1), 0.45, True),
    ])
    return obj("PanelNoM", [rect(stretch=True), comp("Image", color="#000000A8"), comp("CanvasGroup")], [card],
               active=False)


def canvas():
    ui = {
        "btnPlay": "Canvas/PanelMain/BtnPlay:Button", "btnL": "Canvas/PanelMain/BtnL:Button",
        "btnR": "Canvas/PanelMain/BtnR:Button", "btnUpgr": "Canvas/PanelMain/BtnUpgr:Button",
        "btnB": "Canvas/BtnB:Button", "btnRepair": "Canvas/PanelMain/BtnRepair:Button",
        "repairPrice": "Canvas/PanelMain/BtnRepair/Price:Text", "playerMoneyLabel": "Canvas/Money/Label:Text",
        "panelMain": "Canvas/PanelMain", "panelUpgr": "Canvas/PanelUpgr", "panelNoM": "Canvas/PanelNoM",
        "btnNomB": "Canvas/PanelNoM/Card/BtnNomB:Button", "btnNoMAds": "Canvas/PanelNoM/Card/BtnNoMAds:Button",
        "repairSound": "Repair",
    }
    back = icon_button("BtnB", "back", (0, 1), (24, -24), (110, 110), "#14202CB0", (0, 1), 0.5, True)
    # Drawn over the no-money panel's dimming, so a video's reward is seen arriving.
    money = image("Money", CARD, (0.5, 1), (0, -24), (340, 70), "Pill", (0.5, 1), [
        icon("Icon", "money", (0, 0.5), (14, 0), (48, 48), (0, 0.5), MONEY, 0),
        label("Label", "T$0", (0, 0.5), (70, 0), (256, 60), 36, MONEY, "MiddleCenter", (0, 0.5))])
    # The garage fills the whole reference area: it follows the interface size down, not up.
    return obj("Canvas", [comp("Canvas", minUnits=[1280, 720]), rect(stretch=True), comp("UIGarage", **ui)],
               [panel_main(), panel_upgr(), back, panel_no_money(), money])


# ---------------------------------------------------------------- files


def garage_scene():
    roots = [
        # The menu track goes on from the main menu.
        obj("MenuMusic", [comp("AudioSource", playOnAwake=False, loop=True),
                          comp("MusicMenu", mainMenuAudioClip="MenuMusic")]),
        obj("Directional Light", [comp("Light", type="Directional", intensity=0.75, shadows="Hard",
                                       shadowStrength=0.6)], rotation=[58, 28, 0]),
        obj("RenderSettings", [comp("RenderSettings", ambientColor="#8A93A0", ambientGroundColor="#4A4540",
                                    fog=False)]),
        camera(),
        {"template": "GarageSettings"},
        showroom(),
        viewpoints(),
        *[show_truck(i) for i in range(TRUCKS)],
        canvas(),
    ]
    return {"objects": roots}


def garage_settings():
    bars = []
    for i in range(TRUCKS):
        t = i / (TRUCKS - 1)
        # Heavier trucks pull harder and carry more, and handle less sharply.
        bars.append({"uPB1": r2(0.22 + 0.4 * t), "uPB2": r2(0.2 + 0.75 * t), "uPB3": r2(0.62 - 0.3 * t)})
    tabs = [{}, dict(zip(("uLevel1DescrId", "uLevel2DescrId", "uLevel3DescrId"), T_GEARBOX_LEVELS)),
            dict(zip(("uLevel1DescrId", "uLevel2DescrId", "uLevel3DescrId"), T_STEERING_LEVELS)), {}]
    return {"object": obj("GarageSettings", [comp("GarageSettings", carRepairPriceList=REPAIR_RATES,
                                                  carUpgrBarList=bars, cList=tabs, upgrColorList=PALETTE)])}


def dump(data):
    return trucks.dump(data)


def outputs():
    return {
        "scenes/GarageScene.json": dump(garage_scene()),
        "templates/GarageSettings.json": dump(garage_settings()),
    }


def main(argv):
    return generated.write_or_check(argv, lambda root: outputs(), "tools/garage/garage.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
