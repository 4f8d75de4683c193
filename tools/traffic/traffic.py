#!/usr/bin/env python3
"""Writes the traffic car templates, the gunners and their hit sparks.

    tools/traffic/traffic.py [CONTENT_DIR]          write the files
    tools/traffic/traffic.py --check [CONTENT_DIR]  exit 1 if a file is out of date

The output is a pure function of this script: no time, no randomness.

A car's origin sits on the road under its front axle, facing +z: the forward check looks 5 m
ahead of that point, so every car sees a few metres past its bumper however long it is, and
the rear follows inside a bend as a real car's does. Names stay clear of "Tr" and "cargo",
which a traffic car's forward check treats as obstacles to wait for.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402
from trucks.trucks import comp, merged, obj, piece, r4, shape  # noqa: E402

TYRE = "#1C1C1E"
RIM = "#B9BEC4"
SPOKE = "#4A4E54"
GLASS = "#2B3A4A"
TRIM = "#2A2A2D"
LAMP = "#E8E4D0"
TAIL = "#7A1410"
HEAD_GLOW = "#FFF0C0"
TAIL_GLOW = "#FF2A1A"
CAR_PAINTS = ["#C0392B", "#2E6FD0", "#E8E8E8", "#2B2B2E", "#7F8C8D", "#27AE60", "#D35400", "#8E44AD", "#1ABC9C",
              "#F1C40F", "#34495E", "#A04000"]
BUS_PAINTS = ["#D62D20", "#1F6FB2", "#2E9E4F", "#F2A900"]
PAINT = "paint"  # a body part in the car's paint colour
LORRY_PAINTS = ["#E8E8E8", "#2E6FD0", "#C0392B", "#F28C28"]


def box(name, lo, hi, color, mesh="Box", **mr):
    """A drawn box between the corners lo and hi (car-local)."""
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    return obj(name, [comp("MeshRenderer", mesh=mesh, color=color, **mr)], position=centre, scale=size)


def lamp(x, y, z, w, h, color):
    """A lamp's face, as a shape of the car's body."""
    return shape([x - w / 2, y - h / 2, z - 0.03], [x + w / 2, y + h / 2, z + 0.03], color)


def glow(name, color, lamps, halo):
    """Lit lamps of one colour as one mesh, each with a halo in front (the halo's object is
    unscaled, so its size is in metres)."""
    halos = [obj(f"Halo{k}", [comp("Halo", color=halo, size=1.3)], position=[x, y, z + (0.08 if z > 0 else -0.08)])
             for k, (x, y, z, _, _) in enumerate(lamps)]
    return merged(name, [lamp(*spot, color) for spot in lamps], children=halos, look=dict(emission=color))


def wheel(name, x, z, r, width):
    side = 1 if x > 0 else -1
    return merged(name, [
        piece([0, 0, 0], [2 * r, width, 2 * r], TYRE, "Cylinder", rotation=[0, 0, 90]),
        piece([side * width * 0.51, 0, 0], [1.2 * r, 0.02, 1.2 * r], RIM, "Cylinder", rotation=[0, 0, 90]),
        # A bar across the rim, so the wheel is seen to turn.
        piece([side * width * 0.53, 0, 0], [0.02, 1.1 * r, 0.18 * r], SPOKE),
    ], position=[x, r, z])


# Per template: length, width, front overhang (bumper to front axle), wheelbase, wheel
# radius, the shape and the paint list (empty keeps the authored colour).
CARS = {
    "CarHatch": dict(length=3.9, width=1.75, front=0.8, base=2.5, radius=0.3, shape="hatch", paints=CAR_PAINTS),
    "CarSedan": dict(length=4.6, width=1.8, front=0.9, base=2.75, radius=0.32, shape="sedan", paints=CAR_PAINTS),
    "CarTaxi": dict(length=4.6, width=1.8, front=0.9, base=2.75, radius=0.32, shape="taxi", paints=[]),
    "CarVan": dict(length=5.0, width=1.95, front=0.85, base=3.2, radius=0.34, shape="van", paints=CAR_PAINTS[:6]),
    "CarBus": dict(length=9.6, width=2.5, front=2.1, base=5.2, radius=0.48, shape="bus", paints=BUS_PAINTS),
    "CarLorry": dict(length=7.0, width=2.3, front=1.2, base=4.2, radius=0.45, shape="lorry", paints=LORRY_PAINTS),
}


def car(name, p):
    L, W, fo, r = p["length"], p["width"], p["front"], p["radius"]
    hw = W / 2
    z_front, z_back = fo, fo - L
    kind = p["shape"]
    paint = "#F2C200" if kind == "taxi" else p["paints"][0]
    sill = 0.25 if kind in ("hatch", "sedan", "taxi") else 0.35

    def part(lo, hi, color):
        # PAINT: in the colour TrafficPaint hands out (or the template's own).
        return shape(lo, hi, color, paint=color == PAINT)

    if kind in ("hatch", "sedan", "taxi"):
        belt, top = 0.92, 1.42 if kind != "hatch" else 1.45
        cab_front = z_front - (1.45 if kind != "hatch" else 1.25)
        cab_back = z_back + (0.95 if kind != "hatch" else 0.25)
        parts = [
            part([-hw, sill, z_back], [hw, belt, z_front], PAINT),
            part([-hw + 0.07, belt, cab_back + 0.05], [hw - 0.07, top - 0.05, cab_front - 0.05], GLASS),
            part([-hw + 0.1, top - 0.07, cab_back + 0.15], [hw - 0.1, top, cab_front - 0.25], PAINT),
        ]
        height = top
        lamp_y, tail_y = belt - 0.16, belt - 0.14
    elif kind == "van":
        belt, top = 1.1, 2.15
        cab_front = z_front - 1.0
        parts = [
            part([-hw, sill, z_back], [hw, belt, z_front], PAINT),
            part([-hw, belt, cab_front], [hw, belt + 0.08, z_front - 0.05], PAINT),
            part([-hw, belt, z_back], [hw, top, cab_front], PAINT),
            part([-hw - 0.01, belt + 0.12, cab_front - 0.9], [hw + 0.01, top - 0.35, cab_front + 0.02], GLASS),
        ]
        height = top
        lamp_y, tail_y = belt - 0.2, belt - 0.1
    elif kind == "bus":
        belt, top = 1.35, 3.0
        parts = [
            part([-hw, sill, z_back], [hw, top, z_front], PAINT),
            part([-hw - 0.01, belt, z_back + 0.5], [hw + 0.01, top - 0.45, z_front + 0.01], GLASS),
            part([-hw + 0.1, top, z_back + 1.5], [hw - 0.1, top + 0.15, z_back + 4.0], "#C8CCD0"),
            part([-hw + 0.4, top - 0.38, z_front + 0.01], [hw - 0.4, top - 0.1, z_front + 0.03], "#1A1A1A"),
            part([hw - 0.02, sill + 0.1, z_front - 1.6], [hw + 0.01, top - 0.5, z_front - 0.5], GLASS),
        ]
        height = top + 0.15
        lamp_y, tail_y = 0.75, 0.9
    else:  # lorry: a cab and a box body
        cab_back = z_front - 2.0
        top = 2.45
        parts = [
            part([-hw, sill + 0.15, cab_back], [hw, top, z_front], PAINT),
            part([-hw - 0.01, 1.55, cab_back + 0.9], [hw + 0.01, top - 0.2, z_front + 0.01], GLASS),
            part([-hw + 0.3, 0.45, z_back], [hw - 0.3, 0.75, cab_back], TRIM),
            part([-hw - 0.02, 0.85, z_back], [hw + 0.02, 3.3, cab_back - 0.15], "#E3E1DA"),
            part([-hw - 0.04, 2.2, z_back + 0.3], [hw + 0.04, 2.5, cab_back - 0.45], PAINT),
        ]
        height = 3.3
        lamp_y, tail_y = 0.85, 1.0
    if kind == "taxi":
        parts.append(part([-0.3, 1.42, -0.6], [0.3, 1.62, -0.3], "#FFE680"))
    lx = hw - 0.28
    parts += [
        part([-hw - 0.01, sill, z_front - 0.05], [hw + 0.01, sill + 0.22, z_front + 0.04], TRIM),
        part([-hw - 0.01, sill, z_back - 0.04], [hw + 0.01, sill + 0.22, z_back + 0.05], TRIM),
        lamp(-lx, lamp_y, z_front + 0.02, 0.34, 0.14, LAMP),
        lamp(lx, lamp_y, z_front + 0.02, 0.34, 0.14, LAMP),
        lamp(-lx, tail_y, z_back - 0.02, 0.28, 0.14, TAIL),
        lamp(lx, tail_y, z_back - 0.02, 0.28, 0.14, TAIL),
    ]
    lit = [
        glow("HeadGlow", HEAD_GLOW, [(-lx, lamp_y, z_front + 0.05, 0.36, 0.16), (lx, lamp_y, z_front + 0.05, 0.36, 0.16)],
             "#FFF0C0A0"),
        glow("TailGlow", TAIL_GLOW, [(-lx, tail_y, z_back - 0.05, 0.3, 0.16), (lx, tail_y, z_back - 0.05, 0.3, 0.16)],
             "#FF301880"),
    ]
    if kind == "taxi":
        lit.append(merged("TaxiSignLit", [shape([-0.31, 1.42, -0.61], [0.31, 1.63, -0.29], "#FFE680")],
                          look=dict(emission="#FFD040")))
    if kind == "bus":
        lit.append(merged("SignLit", [shape([-hw + 0.4, 2.62, z_front + 0.03], [hw - 0.4, 2.9, z_front + 0.05],
                                            "#FF9A20")], look=dict(emission="#FF8A10")))
    track = hw - 0.2
    z_rear_axle = -p["base"]
    wheels = [
        wheel("WheelFL", -track, 0.0, r, 0.24),
        wheel("WheelFR", track, 0.0, r, 0.24),
        wheel("WheelRL", -track, z_rear_axle, r, 0.24 if kind != "lorry" else 0.34),
        wheel("WheelRR", track, z_rear_axle, r, 0.24 if kind != "lorry" else 0.34),
    ]
    # One solid hull for the whole car, resting on the road: what the truck hits and the
    # forward checks see.
    hull = obj("Hull", [comp("BoxCollider", size=[1, 1, 1], friction=0.6)], tag="CarAI",
               position=[0, height / 2, (z_front + z_back) / 2], scale=[W, height, L])
    kids = [hull, merged("Paintwork", parts, paint), obj("Lights", children=lit, active=False)] + wheels + [
        obj("Activator", [comp("TrafficCarActivator")])]
    root = obj(name, [
        comp("RigidBody", mass=100, angularDrag=0.5),
        comp("AudioSource", clip="CarHum", loop=True, playOnAwake=False, volume=0.3),
        comp("CarAI", cWheels=[f"{name}/{w['name']}" for w in wheels], lightsGo=f"{name}/Lights"),
        comp("TrafficPaint", palette=p["paints"], renderers=[f"{name}/Paintwork:MeshRenderer"]),
        comp("CarHum", range=35 if kind in ("bus", "lorry") else 28),
    ], kids, tag="CarAI")
    see_through(root)
    return {"object": root}


def see_through(o):
    """Every renderer of the car fades where it stands between a follow camera and the truck
    (a car queued close behind the truck would otherwise fill the view with its roof)."""
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer":
            c.setdefault("fields", {})["seeThrough"] = True
    for child in o.get("children", []):
        see_through(child)


# ---------------------------------------------------------------- gunners

# Per gunner: clothes, skin, and how far it sees (a rooftop sees further than a corner).
GUNNERS = {
    "GunnerRoof": dict(jacket="#3C4A2E", trousers="#2B2F26", skin="#C99A76", cap="#22261E", detect=42),
    "GunnerCorner": dict(jacket="#5A2E2E", trousers="#26262B", skin="#8D6446", cap="#111114", detect=32),
}


def gunner(name, g):
    # The root stands in the mission; "Aim" is the upper body that turns to the truck (the
    # gunner's own transform), "Arms" the shoulders the animator raises and kicks.
    arms = obj("Arms", children=[
        box("ArmL", [-0.26, -0.08, 0.0], [-0.16, 0.04, 0.42], g["jacket"]),
        box("ArmR", [0.16, -0.08, 0.0], [0.26, 0.04, 0.42], g["jacket"]),
        box("HandL", [-0.1, -0.1, 0.42], [0.0, 0.0, 0.52], g["skin"]),
        box("Stock", [0.02, -0.12, 0.05], [0.1, 0.0, 0.35], "#4A3422"),
        box("Rifle", [0.03, -0.08, 0.3], [0.09, -0.02, 0.85], "#1E1E20"),
        box("Magazine", [0.04, -0.22, 0.45], [0.08, -0.08, 0.53], "#1E1E20"),
        obj("Muzzle", position=[0.06, -0.05, 0.9]),
        obj("Flash", [comp("ParticleEmitter", rate=0, burst=10, duration=0.05, lifetime=0.09, speed=4, spread=18,
                           size=0.22, endSize=0.5, color="#FFE27AFF", endColor="#FF8A2000", additive=True)],
            [obj("Smoke", [comp("ParticleEmitter", rate=0, burst=4, duration=0.05, lifetime=0.9, speed=0.6,
                                spread=30, size=0.12, endSize=0.6, color="#B8B8B880", endColor="#B8B8B800",
                                gravity=-0.05)])],
            position=[0.06, -0.05, 0.92], active=False),
    ], position=[0, 0.42, 0.05])
    aim = obj("Aim", [
        comp("GunnerAI", detectRange=g["detect"], shootTime=3, damage=10, attackTransform=f"{name}/Aim/Arms/Muzzle",
             particleGO=f"{name}/Aim/Arms/Flash", hitParticlePrefab="@gunners/HitSparks",
             detectSoundList=["GunCock", "Whistle"]),
        comp("GunnerAnimator", arms=f"{name}/Aim/Arms"),
        comp("AudioSource", playOnAwake=False, volume=0.8),
    ], [
        box("Torso", [-0.2, 0.0, -0.12], [0.2, 0.55, 0.12], g["jacket"]),
        obj("Head", [comp("MeshRenderer", mesh="Sphere", color=g["skin"])], position=[0, 0.7, 0],
            scale=[0.24, 0.27, 0.24]),
        box("Cap", [-0.13, 0.78, -0.13], [0.13, 0.86, 0.16], g["cap"]),
        arms,
    ], position=[0, 0.9, 0])
    root = obj(name, [comp("CapsuleCollider", radius=0.3, height=1.8, center=[0, 0.9, 0])], [
        box("LegL", [-0.18, 0.0, -0.09], [-0.03, 0.9, 0.09], g["trousers"]),
        box("LegR", [0.03, 0.0, -0.09], [0.18, 0.9, 0.09], g["trousers"]),
        box("Belt", [-0.2, 0.82, -0.11], [0.2, 0.92, 0.11], "#1A1A1A"),
        aim,
    ])
    return {"object": root}


def hit_sparks():
    return {"object": obj("HitSparks", [
        comp("ParticleEmitter", rate=0, burst=24, duration=0.05, lifetime=0.35, speed=6, spread=55, size=0.07,
             endSize=0.02, color="#FFD27AFF", endColor="#FF5A1000", gravity=1.2, stretch=0.04, additive=True),
    ], [
        obj("Flash", [comp("Halo", color="#FFC06090", size=0.9)]),
        obj("Dust", [comp("ParticleEmitter", rate=0, burst=5, duration=0.05, lifetime=0.5, speed=1, spread=60,
                          size=0.15, endSize=0.6, color="#9A8E7C90", endColor="#9A8E7C00")]),
    ])}


def dump(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def outputs(root):
    out = {}
    for name, p in CARS.items():
        out[f"templates/traffic/{name}.json"] = dump(car(name, p))
    for name, g in GUNNERS.items():
        out[f"templates/gunners/{name}.json"] = dump(gunner(name, g))
    out["templates/gunners/HitSparks.json"] = dump(hit_sparks())
    return out


def main(argv):
    return generated.write_or_check(argv, outputs, "tools/traffic/traffic.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
