"""Writes the main menu scene "MainMenuScene" (its city backdrop, the menu, the settings and
their second page) and the shop screen "CanvasStore".

    tools/menus/menus.py [CONTENT_DIR]          write the files
    tools/menus/menus.py --check [CONTENT_DIR]  exit 1 if a file is out of date

Texts are ids of content/templates/MyGameLocalization.json (tools/texts/texts.py).
"""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "garage"))
sys.path.insert(0, os.path.join(HERE, "..", "trucks"))
import generated  # noqa: E402
import garage  # noqa: E402

comp = garage.comp
obj = garage.obj

CARD = "#14202CF2"
ROW = "#1E2E3ECC"
BLUE = "#3B6EA5"
GREEN = "#2E9E4F"
RED = "#B5473C"
GOLD = "#FFD34D"
MONEY = "#7CE07C"
MUTED = "#C8D2DC"
DARK = "#2A3340"

# The backdrop: a street of the city in the morning, the player's truck parked at the kerb,
# seen from the pavement; the menu stands on the left, the truck on the right.
TRUCK_AT = [239.5, 0, 242.0]
TRUCK_YAW = 200
CAMERA_AT = [231.5, 2.1, 236.2]
CAMERA_ROTATION = [5, 36, 0]


# Cards shrink to stay whole, with this many units free, where the screen and the interface
# size leave less room than they are tall.
FIT = 12


def fit(o):
    """The card shrinks to fit its parent (RectTransform.fitMargin)."""
    o["components"][0]["fields"]["fitMargin"] = FIT
    return o


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot if pivot else anchor), anchoredPosition=list(pos), sizeDelta=list(size))


def text(name, text_id, placed, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 60), font=32, color="#FFFFFF",
         align="MiddleCenter", upper=False, pivot=None, **keys):
    """A label; with a text id it translates itself, without one the code writes it."""
    wrap = {"wrap": True} if keys.pop("wrap", False) else {}
    comps = [rect(anchor, pos, size, pivot), comp("Text", text=placed, fontSize=font, color=color, alignment=align, **wrap)]
    if text_id is not None:
        comps.append(comp("LocalizationText", cId=text_id, toUpper=True) if upper
                     else comp("LocalizationText", cId=text_id))
    return obj(name, comps, **keys)


def image(name, color, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), sprite=None, pivot=None, children=None,
          icon=None, icon_scale=0.6, icon_color="#FFFFFF", stretch=False, **keys):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    if icon:
        fields.update(icon=icon, iconScale=icon_scale, iconColor=icon_color, iconShadow=0.35)
    return obj(name, [rect(anchor, pos, size, pivot, stretch), comp("Image", **fields)], children, **keys)


def button(name, anchor, pos, size, color, children=None, icon=None, icon_scale=0.55, pivot=None, **keys):
    b = image(name, color, anchor, pos, size, "Round", pivot, children, icon, icon_scale, **keys)
    b["components"].append(comp("Button"))
    return b


def wide_button(name, anchor, pos, size, color, icon, text_id, placed, font, pivot=None):
    """An icon at the left end and a caption filling the rest."""
    h = size[1]
    return button(name, anchor, pos, size, color, pivot=pivot, children=[
        image("Icon", "#00000000", (0, 0.5), (h * 0.55, 0), (h * 0.62, h * 0.62), icon=icon, icon_scale=1,
              pivot=(0.5, 0.5)),
        text("Label", text_id, placed, (0.5, 0.5), (h * 0.45, 0), (size[0] - h * 1.1, h), font),
    ])


# ---------------------------------------------------------------- backdrop


def show_trucks():
    """The nine trucks as showroom models at the kerb; MenuTruck switches on the player's."""
    trucks = []
    for i in range(garage.TRUCKS):
        t = garage.show_truck(i)
        t["position"] = [TRUCK_AT[0], round(t["position"][1] - garage.PLATE, 3), TRUCK_AT[2]]
        t["rotation"] = [0, TRUCK_YAW, 0]
        t["active"] = i == 0
        trucks.append(t)
    return [obj("MenuTrucks", [comp("MenuTruck", trucks=[t["name"] for t in trucks])])] + trucks


def backdrop():
    return [
        obj("Directional Light", [comp("Light", type="Directional", intensity=1.05, shadows="Hard")],
            rotation=[38, -70, 0]),
        obj("RenderSettings", [comp("RenderSettings", ambientColor="#8090A0")]),
        obj("Main Camera", [comp("Camera", fieldOfView=50, farClipPlane=600)], tag="MainCamera",
            position=CAMERA_AT, rotation=CAMERA_ROTATION),
        {"template": "world/City"},
        # The garage's palette: the player's truck wears the paint saved for it.
        {"template": "GarageSettings"},
    ] + show_trucks() + [
        # The city's decorative traffic for the menu goes here (its own generator adds it).
    ]


# ---------------------------------------------------------------- main panel


def panel_main():
    left = (0, 0.5)
    return obj("PanelMain", [rect(stretch=True), comp("CanvasGroup")], [
        # A dark band down the left edge, so the menu reads over any part of the city; it
        # fades out into the city rather than ending on a hard line.
        obj("Shade", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], sizeDelta=[700, 0]),
                      comp("Image", color="#0B141CB4")]),
        obj("ShadeEdge", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5],
                               anchoredPosition=[700, 0], sizeDelta=[180, 0]),
                          comp("Image", color="#0B141CB4", sprite="FadeRight")]),
        # Long titles and taglines (Russian, Spanish) take a second line; both sit on the buttons.
        text("LabelTitle", 1, "TRUCK DELIVERY", (0, 1), (60, -36), (620, 160), 64, GOLD, "LowerLeft", upper=True,
             pivot=(0, 1), wrap=True),
        text("LabelTagline", 6, "", (0, 1), (64, -204), (660, 64), 24, MUTED, "UpperLeft", pivot=(0, 1), wrap=True),
        wide_button("BtnContinue", left, (60, 10), (480, 124), GREEN, "play", 2, "Continue", 46, pivot=(0, 0.5)),
        wide_button("BtnSettings", left, (60, -126), (480, 100), BLUE, "settings", 3, "Settings", 38, pivot=(0, 0.5)),
        wide_button("BtnStore", left, (60, -240), (480, 100), "#C98A1E", "shop", 4, "Shop", 38, pivot=(0, 0.5)),
    ])


# ---------------------------------------------------------------- settings

LANGUAGES = [(40, "English"), (41, "Русский"), (42, "简体中文"), (43, "Español")]
SCHEMES = [(30, "Buttons", "scheme_buttons"), (31, "Steering wheel", "steering"), (32, "Tilt", "tilt")]
ROW_Y = [166, 84, 2, -80, -162]
VALUE_X = 236
VALUE_W = 290


def setting_row(name, icon, text_id, placed, y, left, right, value):
    """A line of the settings card: icon and name on the left, [<] value [>] on the right."""
    return obj(name, [rect((0.5, 0.5), (0, y), (980, 74)), comp("Image", color=ROW, sprite="Round")], [
        image("Icon", "#00000000", (0, 0.5), (46, 0), (52, 52), icon=icon, icon_scale=1, icon_color=GOLD,
              pivot=(0.5, 0.5)),
        text("Label", text_id, placed, (0, 0.5), (90, 0), (440, 70), 32, "#FFFFFF", "MiddleLeft", pivot=(0, 0.5)),
        button(left[0], (0.5, 0.5), (VALUE_X - VALUE_W / 2 - 50, 0), (76, 68), DARK, icon=left[1]),
        value,
        button(right[0], (0.5, 0.5), (VALUE_X + VALUE_W / 2 + 50, 0), (76, 68), DARK, icon=right[1]),
    ])


def value_text(name, placed):
    return text(name, None, placed, (0.5, 0.5), (VALUE_X, 0), (VALUE_W, 70), 34, GOLD)


def settings_rows():
    langs = obj("Languages", [rect((0.5, 0.5), (VALUE_X, 0), (VALUE_W, 70))],
                [text(f"Lang{i}", tid, name, (0.5, 0.5), (0, 0), (VALUE_W, 70), 34, GOLD, active=i == 0)
                 for i, (tid, name) in enumerate(LANGUAGES)])
    schemes = obj("Schemes", [rect((0.5, 0.5), (VALUE_X, 0), (VALUE_W, 70))], [
        obj(f"Scheme{i}", [rect(stretch=True)], [
            image("Picture", "#00000000", (0, 0.5), (34, 0), (68, 68), icon=icon, icon_scale=1, icon_color=GOLD,
                  pivot=(0.5, 0.5)),
            text("Label", tid, name, (0, 0.5), (62, 0), (VALUE_W - 62, 70), 30, GOLD, "MiddleCenter", pivot=(0, 0.5)),
        ], active=i == 0) for i, (tid, name, icon) in enumerate(SCHEMES)])
    return [
        setting_row("RowLanguage", "language", 20, "Language", ROW_Y[0], ("BtnLL", "arrow_left"),
                    ("BtnLR", "arrow_right"), langs),
        setting_row("RowControls", "gamepad", 21, "Controls", ROW_Y[1], ("BtnCL", "arrow_left"),
                    ("BtnCR", "arrow_right"), schemes),
        setting_row("RowMusic", "music", 22, "Music", ROW_Y[2], ("BtnML", "minus"), ("BtnMR", "plus"),
                    value_text("MusicText", "100%")),
        setting_row("RowGraphics", "graphics", 23, "Graphics", ROW_Y[3], ("BtnShL", "arrow_left"),
                    ("BtnShR", "arrow_right"), value_text("GraphicsText", "Medium")),
        setting_row("RowSensitivity", "steering", 24, "Steering sensitivity", ROW_Y[4], ("BtnSensL", "minus"),
                    ("BtnSensR", "plus"), value_text("SensText", "5")),
    ]


def new_game_question():
    return obj("PanelNewGame", [rect(stretch=True), comp("CanvasGroup")], [
        image("Dim", "#000000B0", stretch=True),
        fit(image("Card", CARD, (0.5, 0.5), (0, 0), (800, 430), "Round", children=[
            image("Icon", "#00000000", (0.5, 1), (0, -24), (72, 72), icon="warning", icon_scale=1, icon_color=GOLD),
            text("LabelTitle", 26, "Start a new game?", (0.5, 1), (0, -100), (740, 60), 42, GOLD),
            text("LabelText", 27, "", (0.5, 1), (0, -170), (740, 96), 30, MUTED),
            wide_button("BtnNewGameNo", (0.5, 0), (-190, 40), (340, 100), DARK, "close", 28, "Cancel", 34,
                        pivot=(0.5, 0)),
            wide_button("BtnNewGameYes", (0.5, 0), (190, 40), (340, 100), RED, "restart", 29, "Start over", 34,
                        pivot=(0.5, 0)),
        ])),
    ], active=False)


# The keys page's rows, column by column: (row name, text id); UIMoreSettings::kKeyRows
# lists their actions in the same order.
KEY_ROWS = [("RowGas", 72), ("RowBrake", 73), ("RowLeft", 171), ("RowRight", 172), ("RowHandbrake", 173),
            ("RowCamera", 176), ("RowLight", 177), ("RowMap", 178), ("RowBack", 179), ("RowTiltLeft", 174),
            ("RowTiltRight", 175)]
KEY_ROW_Y = [176, 100, 24, -52, -128, -204]


def more_page():
    """The second page: our own settings beside the main card, stored at once."""
    rows = [
        setting_row("RowAlpha", "steering", 63, "On-screen controls", 110, ("BtnAlphaL", "minus"),
                    ("BtnAlphaR", "plus"), value_text("AlphaText", "100%")),
        setting_row("RowPause", "pause", 64, "Pause in background", 28, ("BtnPauseL", "arrow_left"),
                    ("BtnPauseR", "arrow_right"), value_text("PauseText", "On")),
        setting_row("RowVibration", "gamepad", 65, "Vibration on hits", -54, ("BtnVibL", "arrow_left"),
                    ("BtnVibR", "arrow_right"), value_text("VibText", "On")),
        setting_row("RowScale", "graphics", 165, "Interface size", -136, ("BtnScaleL", "minus"),
                    ("BtnScaleR", "plus"), value_text("ScaleText", "100%")),
        obj("RowKeys", [rect((0.5, 0.5), (0, -218), (980, 74)), comp("Image", color=ROW, sprite="Round")], [
            image("Icon", "#00000000", (0, 0.5), (46, 0), (52, 52), icon="keyboard", icon_scale=1, icon_color=GOLD,
                  pivot=(0.5, 0.5)),
            text("Label", 166, "Keys and buttons", (0, 0.5), (90, 0), (440, 70), 32, "#FFFFFF", "MiddleLeft",
                 pivot=(0, 0.5)),
            wide_button("BtnKeys", (0.5, 0.5), (VALUE_X, 0), (VALUE_W + 176, 68), BLUE, "settings", 167, "Change",
                        30),
        ]),
    ]
    rows[2]["children"][3]["components"][1]["fields"]["fontSize"] = 28  # "not on this device" is long
    return fit(image("PanelMore", CARD, (0.5, 0.5), (0, 0), (1060, 680), "Round", active=False, children=[
        button("BtnMoreBack", (0, 1), (24, -20), (96, 84), DARK, icon="back", pivot=(0, 1)),
        text("LabelTitle", 34, "More", (0.5, 1), (0, -22), (600, 80), 48, GOLD, pivot=(0.5, 1)),
        obj("Rows", [rect(stretch=True)], rows),
    ]))


def key_row(name, text_id, column, y):
    return obj(name, [rect((0.5, 0.5), ((column * 2 - 1) * 258, y), (500, 66)), comp("Image", color=ROW, sprite="Round")], [
        text("Label", text_id, "", (0, 0.5), (20, 0), (300, 62), 26, "#FFFFFF", "MiddleLeft", pivot=(0, 0.5)),
        button("BtnKey", (1, 0.5), (-8, 0), (168, 54), DARK, pivot=(1, 0.5), children=[
            text("KeyText", None, "W", (0.5, 0.5), (0, 0), (160, 54), 28, GOLD),
        ]),
    ])


def keys_page():
    """Which key and gamepad button does what: a tab per device, one row per action."""
    rows = [key_row(name, tid, i // len(KEY_ROW_Y), KEY_ROW_Y[i % len(KEY_ROW_Y)]) for i, (name, tid) in
            enumerate(KEY_ROWS)]
    back = button("BtnKeysBack", (0, 1), (24, -20), (96, 84), DARK, icon="back", pivot=(0, 1))
    back["components"][-1] = comp("Button", cancel=True)
    return fit(image("PanelKeys", CARD, (0.5, 0.5), (0, 0), (1060, 680), "Round", active=False, children=[
        back,
        wide_button("BtnKeyboard", (0.5, 1), (-250, -20), (280, 84), BLUE, "keyboard", 168, "Keyboard", 26,
                    pivot=(0.5, 1)),
        wide_button("BtnGamepad", (0.5, 1), (40, -20), (280, 84), DARK, "gamepad", 169, "Gamepad", 26,
                    pivot=(0.5, 1)),
        wide_button("BtnKeysReset", (1, 1), (-24, -20), (280, 84), DARK, "restart", 170, "Defaults", 26,
                    pivot=(1, 1)),
        obj("Rows", [rect(stretch=True)], rows),
        text("LabelMessage", None, "", (0.5, 0), (0, 26), (1000, 64), 27, MUTED, pivot=(0.5, 0)),
    ]))


def more_fields():
    p = "Canvas/PanelSettings/PanelMore/"
    rows = p + "Rows/"
    k = "Canvas/PanelSettings/PanelKeys/"
    return {
        "btnMore": "Canvas/PanelSettings/Card/BtnMore:Button", "btnMoreBack": p + "BtnMoreBack:Button",
        "panelCard": "Canvas/PanelSettings/Card", "panelMore": "Canvas/PanelSettings/PanelMore",
        "btnAlphaL": rows + "RowAlpha/BtnAlphaL:Button", "btnAlphaR": rows + "RowAlpha/BtnAlphaR:Button",
        "btnPauseL": rows + "RowPause/BtnPauseL:Button", "btnPauseR": rows + "RowPause/BtnPauseR:Button",
        "btnVibL": rows + "RowVibration/BtnVibL:Button", "btnVibR": rows + "RowVibration/BtnVibR:Button",
        "btnScaleL": rows + "RowScale/BtnScaleL:Button", "btnScaleR": rows + "RowScale/BtnScaleR:Button",
        "alphaText": rows + "RowAlpha/AlphaText:Text", "pauseText": rows + "RowPause/PauseText:Text",
        "vibText": rows + "RowVibration/VibText:Text", "scaleText": rows + "RowScale/ScaleText:Text",
        "btnKeys": rows + "RowKeys/BtnKeys:Button", "panelKeys": k.rstrip("/"),
        "btnKeysBack": k + "BtnKeysBack:Button", "btnKeyboard": k + "BtnKeyboard:Button",
        "btnGamepad": k + "BtnGamepad:Button", "btnKeysReset": k + "BtnKeysReset:Button",
        "keyButtons": [f"{k}Rows/{name}/BtnKey:Button" for name, _ in KEY_ROWS],
        "keyTexts": [f"{k}Rows/{name}/BtnKey/KeyText:Text" for name, _ in KEY_ROWS],
        "messageText": k + "LabelMessage:Text",
    }


def panel_settings():
    p = "Canvas/PanelSettings/Card/"
    rows = p + "Rows/"
    fields = {
        "cLanguageList": [f"{rows}RowLanguage/Languages/Lang{i}" for i in range(len(LANGUAGES))],
        "cControlsList": [f"{rows}RowControls/Schemes/Scheme{i}" for i in range(len(SCHEMES))],
        "cShadows": f"{rows}RowGraphics/GraphicsText:Text", "musicText": f"{rows}RowMusic/MusicText:Text",
        "sensText": f"{rows}RowSensitivity/SensText:Text",
        "btnNewGame": p + "BtnNewGame:Button", "panelNewGame": "Canvas/PanelSettings/PanelNewGame",
        "btnNewGameYes": "Canvas/PanelSettings/PanelNewGame/Card/BtnNewGameYes:Button",
        "btnNewGameNo": "Canvas/PanelSettings/PanelNewGame/Card/BtnNewGameNo:Button",
    }
    for row, l, r in (("RowLanguage", "BtnLL", "BtnLR"), ("RowControls", "BtnCL", "BtnCR"),
                      ("RowMusic", "BtnML", "BtnMR"), ("RowGraphics", "BtnShL", "BtnShR"),
                      ("RowSensitivity", "BtnSensL", "BtnSensR")):
        fields[l[0].lower() + l[1:]] = f"{rows}{row}/{l}:Button"
        fields[r[0].lower() + r[1:]] = f"{rows}{row}/{r}:Button"
    card = fit(image("Card", CARD, (0.5, 0.5), (0, 0), (1060, 680), "Round", children=[
        button("BtnBack", (0, 1), (24, -20), (96, 84), DARK, icon="back", pivot=(0, 1)),
        wide_button("BtnMore", (1, 1), (-24, -20), (220, 84), DARK, "settings", 34, "More", 30, pivot=(1, 1)),
        text("LabelTitle", 3, "Settings", (0.5, 1), (0, -22), (600, 80), 48, GOLD, pivot=(0.5, 1)),
        obj("Rows", [rect(stretch=True)], settings_rows()),
        wide_button("BtnNewGame", (0.5, 0), (0, 28), (420, 92), RED, "restart", 25, "New game", 34, pivot=(0.5, 0)),
    ]))
    return obj("PanelSettings", [rect(stretch=True), comp("CanvasGroup"), comp("UISettings", **fields),
                                 comp("UIMoreSettings", **more_fields())], [
        image("Dim", "#00000090", stretch=True),
        card,
        more_page(),
        keys_page(),
        new_game_question(),
    ], active=False)


# ---------------------------------------------------------------- files


def canvas():
    ui = {"btnContinue": "Canvas/PanelMain/BtnContinue:Button", "btnSettings": "Canvas/PanelMain/BtnSettings:Button",
          "btnStore": "Canvas/PanelMain/BtnStore:Button", "btnBack": "Canvas/PanelSettings/Card/BtnBack:Button",
          "panelMain": "Canvas/PanelMain", "panelSettings": "Canvas/PanelSettings"}
    # The menu's column stands the full height: it grows with the interface size only where
    # the screen is taller than that.
    return obj("Canvas", [comp("Canvas", minUnits=[0, 720]), rect(stretch=True), comp("UIMainMenu", **ui)],
               [panel_main(), panel_settings()])


def main_menu_scene():
    return {"objects": [
        obj("MenuMusic", [comp("AudioSource", playOnAwake=False, loop=True),
                          comp("MusicMenu", mainMenuAudioClip="MenuMusic")]),
        obj("DayNightCycle", [comp("DayNightCycle", menuDay=True)]),
    ] + backdrop() + [canvas()]}


def canvas_store():
    store = fit(image("Store", CARD, (0.5, 0.5), (0, 0), (860, 560), "Round", children=[
        button("BtnStoreX", (1, 1), (-20, -20), (84, 84), DARK, icon="close", pivot=(1, 1)),
        text("LabelTitle", 4, "Shop", (0.5, 1), (0, -24), (600, 80), 48, GOLD, pivot=(0.5, 1)),
        obj("MoneyRow", [rect((0.5, 1), (0, -140), (720, 80), (0.5, 1))], [
            text("LabelYourMoney", 103, "Your money", (0, 0.5), (0, 0), (370, 70), 32, MUTED, "MiddleLeft",
                 pivot=(0, 0.5)),
            image("MoneyIcon", "#00000000", (0, 0.5), (410, 0), (56, 56), icon="money", icon_scale=1,
                  icon_color=MONEY, pivot=(0.5, 0.5)),
            text("TextMoney", None, "T$0", (0, 0.5), (450, 0), (300, 70), 44, MONEY, "MiddleLeft", pivot=(0, 0.5)),
        ]),
        image("Offer", ROW, (0.5, 0), (0, 30), (780, 320), "Round", pivot=(0.5, 0), children=[
            image("VideoIcon", "#00000000", (0, 1), (90, -66), (100, 100), icon="video", icon_scale=1,
                  icon_color=GOLD, pivot=(0.5, 0.5)),
            text("LabelReward", 102, "+T$1,000", (0, 1), (170, -66), (560, 80), 56, GOLD, "MiddleLeft",
                 pivot=(0, 0.5)),
            text("LabelOffer", 101, "", (0.5, 1), (0, -128), (740, 50), 28, MUTED),
            wide_button("BtnMoney1", (0.5, 0), (0, 24), (440, 96), GREEN, "video", 100, "Watch a video", 34,
                        pivot=(0.5, 0)),
        ]),
    ]))
    store["components"].append(comp("StoreScript", textMoney="CanvasStore/Store/MoneyRow/TextMoney:Text",
                                    btnMoney1="CanvasStore/Store/Offer/BtnMoney1:Button",
                                    btnStoreX="CanvasStore/Store/BtnStoreX:Button"))
    return {"object": obj("CanvasStore", [comp("Canvas", sortingOrder=50), rect(stretch=True),
                                          comp("CanvasGroup", blocksRaycasts=True)],
                          [image("Dim", "#000000B0", stretch=True), store])}


def dump(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def outputs():
    return {"scenes/MainMenuScene.json": dump(main_menu_scene()), "templates/CanvasStore.json": dump(canvas_store())}


def main(argv):
    return generated.write_or_check(argv, lambda root: outputs(), "tools/menus/menus.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
