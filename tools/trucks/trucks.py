#!/usr/bin/env python3
"""Writes the nine player trucks, the cargo loads, the test ground and its scenario.

    tools/trucks/trucks.py [CONTENT_DIR]          write the files
    tools/trucks/trucks.py --check [CONTENT_DIR]  exit 1 if a file is out of date

The output is a pure function of this script: no time, no randomness.

Trucks rise from a light pickup (index 0) to a heavy one (index 8): mass, torque, top
speed, wheel size, width and bed length grow, the steering lock shrinks. Every truck has a
raised flatbed behind a cab whose roof stands a little lower than a loaded first layer of
cargo: a calm drive keeps the load, while hard braking, a crash or a roll throws the upper
layer over the cab or the low side walls.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

TRUCKS = 9
# Default paint per truck index (the garage's palette shares these).
PALETTE = ["#D9362B", "#2F6FD6", "#F2B705", "#3A9E4A", "#F28C28", "#E8E8E8", "#2B2B2E", "#8E44AD", "#1FA3A3"]
FRAME = "#2A2A2D"
CHROME = "#B8BCC2"
GLASS = "#9CC8E8A0"
TYRE = "#1C1C1E"
HUB = "#9A9EA4"
PAINT = "paint"  # a part in the truck's paint colour, which the garage changes

WALL = 0.08              # bed wall thickness
BED_WALL = 0.32          # bed wall height above the bed floor, at load scale 1
ROOF_OVER_BED = 0.55     # cab roof above the bed floor, at load scale 1
LOAD_WIDTH = 1.74        # inner bed width the loads are laid out for (truck 0)
LOAD_LENGTH = 1.8        # and the inner bed length

# Per truck: cab length, hood length, and the extras that set its silhouette apart.
STYLE = [
    (1.45, 1.05, []),
    (1.55, 1.15, ["mirrors"]),
    (2.05, 1.10, ["mirrors", "lightbar"]),
    (1.60, 1.30, ["mirrors", "rack"]),
    (2.15, 1.20, ["mirrors", "bullbar"]),
    (1.75, 1.40, ["mirrors", "lightbar", "snorkel"]),
    (1.95, 1.45, ["mirrors", "rack", "bullbar"]),
    (1.85, 1.50, ["mirrors", "stacks"]),
    (2.35, 1.60, ["mirrors", "lightbar", "bullbar", "stacks"]),
]


def r4(v):
    if isinstance(v, float):
        r = round(v, 4)
        return 0.0 if r == 0 else r
    if isinstance(v, (list, tuple)):
        return [r4(x) for x in v]
    if isinstance(v, dict):
        return {k: r4(x) for k, x in v.items()}
    return v


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = r4(fields)
    return c


def obj(name, components=None, children=None, **keys):
    o = {"name": name}
    o.update(r4(keys))
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(color, mesh="Box", **fields):
    return comp("MeshRenderer", mesh=mesh, color=color, **fields)


def part(name, lo, hi, color, collider=False, friction=None, mesh="Box", tag=None, **mr):
    """A box between the corners lo and hi (truck-local), drawn and optionally solid."""
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    comps = [renderer(color, mesh, **mr)]
    if collider:
        box = {"size": [1, 1, 1]}
        if friction is not None:
            box["friction"] = friction
        comps.append(comp("BoxCollider", **box))
    keys = {"position": centre, "scale": size}
    if tag:
        keys["tag"] = tag
    return obj(name, comps, **keys)


def piece(position, size, color, mesh="Box", rotation=None, paint=False):
    """One piece of a merged mesh: a primitive placed as a child object would be. A painted
    piece is white under the renderer's colour."""
    out = {"mesh": mesh, "position": list(position), "scale": list(size), "color": "#FFFFFF" if paint else color}
    if rotation:
        out["rotation"] = list(rotation)
    if paint:
        out["paint"] = True
    return out


def shape(lo, hi, color, mesh="Box", paint=False):
    """A piece filling the box between the corners lo and hi."""
    return piece([(a + b) / 2 for a, b in zip(lo, hi)], [b - a for a, b in zip(lo, hi)], color, mesh, paint=paint)


def merged(name, shapes, color="#FFFFFF", components=(), children=None, look=None, **keys):
    """An object that draws `shapes` as one mesh, one draw per pass; its renderer's `color`
    paints the shapes marked paint, `look` holds the renderer's other fields."""
    comps = [comp("MeshRenderer", color=color, **(look or {})), comp("MeshParts", parts=shapes)] + list(components)
    return obj(name, comps, children, **keys)


def solid(name, lo, hi, friction=None, tag=None):
    """A box collider between the corners lo and hi, drawn by the merged body."""
    box = {"size": [1, 1, 1]}
    if friction is not None:
        box["friction"] = friction
    keys = {"position": [(a + b) / 2 for a, b in zip(lo, hi)], "scale": [b - a for a, b in zip(lo, hi)]}
    if tag:
        keys["tag"] = tag
    return obj(name, [comp("BoxCollider", **box)], **keys)


def marker(name, pos, rotation=None):
    keys = {"position": list(pos)}
    if rotation:
        keys["rotation"] = list(rotation)
    return obj(name, **keys)


# ---------------------------------------------------------------- trucks


def truck_numbers(i):
    t = i / (TRUCKS - 1)
    cab_len, hood_len, extras = STYLE[i]
    load_scale = round((1.9 + 0.5 * t - 2 * WALL) / LOAD_WIDTH, 3)
    n = {
        "index": i,
        "t": t,
        "mass": 1400 + 1200 * t,
        "torque": 300 + 350 * t,
        "top": 120 + 40 * t,
        "rpm": 5500 - 500 * t,
        "steer": 40 - 6 * t,
        "steerHigh": 12 - 2 * t,
        "width": 1.9 + 0.5 * t,
        "radius": 0.38 + 0.12 * t,
        "bed": max(LOAD_LENGTH * load_scale + 0.12, 1.8 + 1.2 * t),
        "cab": cab_len,
        "hood": hood_len,
        "extras": extras,
        "loadScale": load_scale,
    }
    n["length"] = 0.12 + n["hood"] + n["cab"] + n["bed"] + WALL + 0.12
    return n


def wheel(name, x, z, r, width):
    side = 1 if x > 0 else -1
    return merged(name, [
        piece([0, 0, 0], [2 * r, width, 2 * r], TYRE, "Cylinder", rotation=[0, 0, 90]),
        piece([side * width * 0.51, 0, 0], [1.1 * r, 0.02, 1.1 * r], HUB, "Cylinder", rotation=[0, 0, 90]),
    ], position=[x, 0, z])


def truck(i):
    n = truck_numbers(i)
    name = f"Truck{i}"
    paint = PALETTE[i]
    W, L, r, s = n["width"], n["length"], n["radius"], n["loadScale"]
    hw = W / 2
    # Heights (truck-local, y = 0 at the wheel centres with the springs at rest length).
    y_frame = 0.08
    y_base = r + 0.18          # top of the frame, base of the cab
    y_bed = r + 0.42           # bed floor
    y_roof = y_bed + ROOF_OVER_BED * s
    y_hood = y_bed + 0.08      # low enough for the driver to see the road close ahead
    y_wall = y_bed + BED_WALL * s
    # Lengthwise, from the front.
    z_front = L / 2
    z_hood = z_front - 0.12
    z_cab = z_hood - n["hood"]
    z_bed = z_cab - n["cab"]
    z_tail = z_bed - n["bed"] - WALL
    z_back = z_tail - 0.12
    z_axle_f = z_hood - 0.35 - r
    z_axle_r = z_tail + 0.45 + r
    bed_mid = (z_bed + z_tail + WALL) / 2
    load_front = z_bed - 0.03 - LOAD_LENGTH * s / 2  # loads sit against the cab
    track = hw - 0.17
    tyre_w = 0.28 + 0.08 * n["t"]

    # The rigid body: name, corners, colour and, for the parts that collide, the collider's
    # fields (None: drawn only). All of it is drawn as one mesh, in the renderer's colour
    # where the colour is PAINT.
    SOLID = {}
    body = [
        ("Body", [-hw + 0.3, y_frame, z_back + 0.05], [hw - 0.3, y_base, z_front - 0.05], FRAME,
         dict(friction=0.5, tag="TruckBody")),
        ("Hood", [-hw, 0.25, z_cab], [hw, y_hood, z_hood], PAINT, SOLID),
        ("Grille", [-hw + 0.25, y_base - 0.1, z_hood - 0.02], [hw - 0.25, y_hood - 0.08, z_hood + 0.02], FRAME, None),
        ("Cab", [-hw, 0.25, z_bed], [hw, y_bed, z_cab], PAINT, SOLID),
        ("Roof", [-hw, y_roof - 0.07, z_bed], [hw, y_roof, z_cab - 0.1], PAINT, dict(friction=0.4)),
        ("BedFloor", [-hw, 0.25, z_tail], [hw, y_bed, z_bed], PAINT, dict(friction=0.7)),
        ("BedLeft", [-hw, y_bed, z_tail], [-hw + WALL, y_wall, z_bed], PAINT, dict(friction=0.3)),
        ("BedRight", [hw - WALL, y_bed, z_tail], [hw, y_wall, z_bed], PAINT, dict(friction=0.3)),
        ("Tailgate", [-hw, y_bed, z_tail], [hw, y_wall, z_tail + WALL], PAINT, dict(friction=0.3)),
        ("BumperFront", [-hw - 0.02, y_base - 0.38, z_hood], [hw + 0.02, y_base - 0.12, z_front], CHROME, SOLID),
        ("BumperRear", [-hw - 0.02, y_base - 0.38, z_back], [hw + 0.02, y_base - 0.12, z_tail], CHROME, SOLID),
        ("HeadLampL", [-hw + 0.08, y_hood - 0.2, z_hood], [-hw + 0.38, y_hood - 0.08, z_hood + 0.03], "#F4F1DE", None),
        ("HeadLampR", [hw - 0.38, y_hood - 0.2, z_hood], [hw - 0.08, y_hood - 0.08, z_hood + 0.03], "#F4F1DE", None),
        ("TailLampL", [-hw + 0.06, y_wall - 0.2, z_tail - 0.03], [-hw + 0.26, y_wall - 0.06, z_tail], "#6E1010", None),
        ("TailLampR", [hw - 0.26, y_wall - 0.2, z_tail - 0.03], [hw - 0.06, y_wall - 0.06, z_tail], "#6E1010", None),
    ]
    shapes = [shape(lo, hi, color, paint=color == PAINT) for _, lo, hi, color, _ in body]
    shapes += extras(n, hw, y_roof, y_hood, y_base, z_front, z_hood, z_cab, z_bed)
    colliders = [solid(name, lo, hi, **c) for name, lo, hi, _, c in body if c is not None]
    glass = part("CabGlass", [-hw + 0.06, y_bed, z_bed + 0.06], [hw - 0.06, y_roof - 0.07, z_cab - 0.12], GLASS, True,
                 transparent=True)

    glow_warm, glow_white, glow_red = "#FFF2C0", "#FFFFFF", "#FF2A1A"
    lamp = y_hood - 0.14
    rear_lamp = y_wall - 0.13
    def glow(name, color, boxes, components=()):
        return merged(name, [shape(lo, hi, color) for lo, hi in boxes], components=components,
                      look=dict(emission=color), active=False)

    lights = [
        glow("FrontLights", glow_warm, [([-hw + 0.07, lamp - 0.07, z_hood + 0.02], [-hw + 0.39, lamp + 0.07, z_hood + 0.05]),
                                        ([hw - 0.39, lamp - 0.07, z_hood + 0.02], [hw - 0.07, lamp + 0.07, z_hood + 0.05])],
             [comp("Light", type="Point", color=glow_warm, intensity=2, range=18, shadows="None")]),
        glow("BackLights", glow_white,
             [([-hw + 0.3, rear_lamp - 0.05, z_tail - 0.05], [-hw + 0.42, rear_lamp + 0.05, z_tail - 0.02]),
              ([hw - 0.42, rear_lamp - 0.05, z_tail - 0.05], [hw - 0.3, rear_lamp + 0.05, z_tail - 0.02])]),
        glow("StopLights", glow_red,
             [([-hw + 0.05, rear_lamp - 0.08, z_tail - 0.06], [-hw + 0.27, rear_lamp + 0.08, z_tail - 0.03]),
              ([hw - 0.27, rear_lamp - 0.08, z_tail - 0.06], [hw - 0.05, rear_lamp + 0.08, z_tail - 0.03])]),
        # Points up: the emitter's forward axis.
        obj("Smoke", [comp("ParticleEmitter", rate=14, lifetime=2.5, speed=1.2, spread=20, size=0.5, endSize=2.2,
                           color="#3C3C3CB0", endColor="#5A5A5A00", gravity=-0.06)],
            position=[0, y_hood + 0.05, (z_cab + z_hood) / 2], rotation=[-90, 0, 0], active=False),
    ]

    seat_z = (z_bed + z_cab) / 2 + 0.1
    seat_x = -hw * 0.45
    # The driver's eyes: over the dashboard and the hood, under the windscreen's top edge,
    # a fixed reach behind the windscreen whatever the cab's length (the cab view draws
    # from 8 cm ahead, so the roof close above is not cut).
    eye = [seat_x, y_bed + 0.3, z_cab - 0.75]
    inside, steering_wheel = cab_inside(hw, y_bed, y_roof, z_bed, z_cab, eye)
    shapes += inside
    driver = merged("Driver", [
        piece([-hw * 0.45, y_bed + 0.05, seat_z], [0.42, 0.5, 0.28], "#3B5B8C"),
        piece([-hw * 0.45, y_bed + 0.42, seat_z], [0.24, 0.26, 0.24], "#E0B89A", "Sphere"),
    ])
    bagage = merged("Bagage", [
        piece([-0.3, y_bed + 0.18, bed_mid + 0.2], [0.7, 0.36, 0.5], "#6B4F2E"),
        piece([0.35, y_bed + 0.12, bed_mid - 0.3], [0.6, 0.24, 0.8], "#3F5A3A"),
    ])
    anchors = [
        marker("CargoSpawn", [0, y_bed + 0.01, load_front]),
        marker("CargoCP", [0, y_bed + 0.3, bed_mid]),
        marker("RulCam", eye),
        marker("BumperCam", [0, y_base - 0.05, z_front + 0.05]),
        marker("CarUi", [0, y_roof + 0.45, z_bed - 0.2]),
    ]
    wheels = [
        wheel("WheelFL", -track, z_axle_f, r, tyre_w),
        wheel("WheelFR", track, z_axle_f, r, tyre_w),
        wheel("WheelRL", -track, z_axle_r, r, tyre_w),
        wheel("WheelRR", track, z_axle_r, r, tyre_w),
    ]

    m = n["mass"]
    vehicle = comp(
        "VehicleController",
        engineTorque=n["torque"], maxEngineRPM=n["rpm"], finalDriveRatio=3.0 + 0.6 * n["t"],
        maxSpeed=n["top"], lowSpeedSteerAngle=n["steer"], highSpeedSteerAngle=n["steerHigh"],
        brakeTorque=4.4 * m * r, handbrakeTorque=8.8 * m * r,
        suspensionStiffness=39 * m, suspensionDamping=3.2 * m, antiRollStiffness=12 * m,
        centerOfMassShift=[0, -0.6, 0], airResistance=0.8 + 0.4 * n["t"], minimumCollisionForce=3,
        wheels=[
            {"model": f"{name}/WheelFL", "position": [-track, 0, z_axle_f], "radius": r, "steer": True},
            {"model": f"{name}/WheelFR", "position": [track, 0, z_axle_f], "radius": r, "steer": True},
            {"model": f"{name}/WheelRL", "position": [-track, 0, z_axle_r], "radius": r, "handbrake": True},
            {"model": f"{name}/WheelRR", "position": [track, 0, z_axle_r], "radius": r, "handbrake": True},
        ])
    player = comp(
        "PlayerCar",
        rulCamPosition=f"{name}/RulCam", bumperCamera=f"{name}/BumperCam", carUiTransform=f"{name}/CarUi",
        frontLights=f"{name}/FrontLights", backLights=f"{name}/BackLights", stopLights=f"{name}/StopLights",
        smokeObject=f"{name}/Smoke", manModel=f"{name}/Driver", bagageModel=f"{name}/Bagage",
        cargoSpawnPoint=f"{name}/CargoSpawn", cargoCP=f"{name}/CargoCP", cargoScale=s)
    # PlayerCar's physics step comes before the controller's: its assists work on the body
    # as the last step left it, before the wheels push for the next.
    root = obj(name, [
        comp("RigidBody", mass=m),
        comp("CarUpgrades", cCar=i, cabinList=[f"{name}/Paintwork"]),
        # Wears the colour the garage saved for it (one material per part).
        comp("CarPaint", cCar=i, cMatList=[0]),
        player,
        vehicle,
        comp("VehicleSound"),
    ], [merged("Paintwork", shapes, paint)] + colliders + [glass, steering_wheel] + lights + [driver, bagage]
       + anchors + wheels, tag="Player")
    return {"object": root}


DASH = "#2E3034"
DASH_TOP = "#3A3D42"
HEADLINER = "#6B6E73"
DIAL = "#E8E6DC"
NEEDLE = "#E0402A"


def cab_inside(hw, y_bed, y_roof, z_bed, z_cab, eye):
    """What the driver's seat sees, seen from `eye`: a dashboard with a painted trim strip and,
    in front of the driver, a binnacle with two dials; painted windscreen pillars and door
    tops; a headliner and the mirror; and the steering wheel (a ring of segments with three
    spokes), which CabSteeringWheel turns about its column. The dashboard hides all of the
    hood but its far end, so the road fills the view."""
    x, y, z = eye
    dash = y - 0.12      # the dashboard's top
    back = z_cab - 0.3   # its face towards the driver
    dial_y, dial_z = y - 0.1, back - 0.005
    shapes = [
        shape([-hw + 0.06, y_bed - 0.05, back], [hw - 0.06, dash, z_cab - 0.02], DASH),
        shape([-hw + 0.06, dash, back], [hw - 0.06, dash + 0.015, z_cab - 0.02], DASH_TOP),
        shape([-hw + 0.06, dash - 0.055, back - 0.012], [hw - 0.06, dash - 0.035, back], FRAME, paint=True),
        # The binnacle over the dials.
        shape([x - 0.15, dash, back], [x + 0.15, y - 0.045, back + 0.12], DASH),
        # The windscreen pillars, the door tops below the side windows, the headliner.
        shape([-hw + 0.02, y_bed, z_cab - 0.2], [-hw + 0.11, y_roof - 0.07, z_cab - 0.1], FRAME, paint=True),
        shape([hw - 0.11, y_bed, z_cab - 0.2], [hw - 0.02, y_roof - 0.07, z_cab - 0.1], FRAME, paint=True),
        shape([-hw + 0.02, y_bed, z_bed + 0.1], [-hw + 0.1, y - 0.2, z_cab - 0.2], DASH),
        shape([hw - 0.1, y_bed, z_bed + 0.1], [hw - 0.02, y - 0.2, z_cab - 0.2], DASH),
        shape([-hw + 0.02, y - 0.2, z_bed + 0.1], [-hw + 0.12, y - 0.17, z_cab - 0.2], FRAME, paint=True),
        shape([hw - 0.12, y - 0.2, z_bed + 0.1], [hw - 0.02, y - 0.17, z_cab - 0.2], FRAME, paint=True),
        shape([-hw + 0.06, y_roof - 0.1, z_bed + 0.06], [hw - 0.06, y_roof - 0.07, z_cab - 0.12], HEADLINER),
        # The mirror, its glass towards the driver.
        shape([-0.12, y_roof - 0.16, z_cab - 0.2], [0.12, y_roof - 0.09, z_cab - 0.17], FRAME),
        shape([-0.11, y_roof - 0.15, z_cab - 0.205], [0.11, y_roof - 0.1, z_cab - 0.2], "#9FB4C2"),
    ]
    # Two dials facing the driver, each a dark ring round a light face with a needle.
    for dx, turn in ((-0.07, 35), (0.07, -50)):
        at = [x + dx, dial_y, dial_z]
        shapes += [
            piece(at, [0.1, 0.01, 0.1], FRAME, "Cylinder", rotation=[-90, 0, 0]),
            piece([at[0], at[1], at[2] - 0.004], [0.085, 0.01, 0.085], DIAL, "Cylinder", rotation=[-90, 0, 0]),
            piece([at[0], at[1], at[2] - 0.01], [0.006, 0.036, 0.004], NEEDLE, rotation=[0, 0, turn]),
        ]
    radius, segments = 0.17, 14
    ring = [piece([radius * math.sin(a), 0, radius * math.cos(a)], [2 * math.pi * radius / segments * 1.08, 0.03, 0.03],
                  TYRE, rotation=[0, math.degrees(a), 0])
            for a in (2 * math.pi * k / segments for k in range(segments))]
    # Its top is the wheel's local forward (+z): the spokes go left, right and down.
    wheel = merged("SteeringWheel", ring + [
        piece([0, 0.005, 0], [2 * radius, 0.02, 0.035], "#3A3D42"),
        piece([0, 0.005, -radius / 2], [0.035, 0.02, radius], "#3A3D42"),
        piece([0, 0.012, 0], [0.08, 0.03, 0.08], CHROME, "Cylinder"),
    ], components=[comp("CabSteeringWheel", maxTurn=120)], look=dict(castShadows=False),
        position=[x, y - 0.27, z + 0.36], rotation=[-60, 0, 0])
    return shapes, wheel


def extras(n, hw, y_roof, y_hood, y_base, z_front, z_hood, z_cab, z_bed):
    """The shapes that set each truck's silhouette apart."""
    out = []
    for e in n["extras"]:
        if e == "mirrors":
            out.append(shape([-hw - 0.14, y_roof - 0.45, z_cab - 0.2], [-hw + 0.09, y_roof - 0.3, z_cab - 0.15], FRAME,
                             paint=True))
            out.append(shape([hw - 0.09, y_roof - 0.45, z_cab - 0.2], [hw + 0.14, y_roof - 0.3, z_cab - 0.15], FRAME,
                             paint=True))
        elif e == "lightbar":
            out.append(shape([-hw + 0.2, y_roof, z_cab - 0.35], [hw - 0.2, y_roof + 0.1, z_cab - 0.2], FRAME))
            out.append(shape([-hw + 0.25, y_roof + 0.02, z_cab - 0.2], [hw - 0.25, y_roof + 0.08, z_cab - 0.18],
                             "#FFE9A8"))
        elif e == "rack":
            for z in (z_cab - 0.25, z_bed + 0.25):
                out.append(shape([-hw + 0.05, y_roof + 0.05, z - 0.03], [hw - 0.05, y_roof + 0.1, z + 0.03], CHROME))
            out.append(shape([-hw + 0.05, y_roof + 0.1, z_bed + 0.2], [hw - 0.05, y_roof + 0.13, z_cab - 0.2], CHROME))
        elif e == "bullbar":
            out.append(shape([-hw + 0.15, y_base - 0.35, z_front], [hw - 0.15, y_hood, z_front + 0.08], CHROME))
        elif e == "snorkel":
            out.append(shape([hw - 0.02, y_hood - 0.2, z_cab + 0.05], [hw + 0.1, y_roof, z_cab + 0.17], FRAME))
        elif e == "stacks":
            for sx in (-1, 1):
                x = sx * (hw + 0.09)
                out.append(shape([x - 0.06, y_base, z_bed + 0.02], [x + 0.06, y_roof + 0.45, z_bed + 0.14], CHROME,
                                 "Cylinder"))
    return out


# ---------------------------------------------------------------- cargo


def item(name, pos, size, mass, look, friction=0.7, variants=None):
    """One loose cargo item; `look` is (mesh, colour, extra renderer fields)."""
    comps = [
        comp("RigidBody", mass=mass),
        comp("BoxCollider", size=[1, 1, 1], friction=friction),
        comp("Cargo"),
    ]
    kids = []
    if variants:
        comps.append(comp("CargoVariant", cargoList=[f"{{root}}/{name}/{v['name']}" for v in variants]))
        kids = variants
    else:
        mesh, color, mr = look
        comps.insert(0, renderer(color, mesh, **mr))
    return obj(name, comps, kids, tag="Cargo", position=list(pos), scale=list(size))


def look_variant(name, color, mesh="Box", trim=None, **mr):
    kids = []
    if trim:
        kids.append(obj("Trim", [renderer(trim[1])], scale=trim[0]))
    return obj(name, [renderer(color, mesh, **mr)], kids)


def cardboard(name, pos, size, mass):
    return item(name, pos, size, mass, None, friction=0.75, variants=[
        look_variant("Plain", "#C89B63"),
        look_variant("Taped", "#B98A55", trim=([1.01, 1.01, 0.14], "#E8D9A8")),
        look_variant("Printed", "#D0A874", trim=([1.01, 0.3, 1.01], "#8A6A40")),
    ])


def crate(name, pos, size, mass):
    return item(name, pos, size, mass, None, friction=0.75, variants=[
        look_variant("Pine", "#B07A40", trim=([1.02, 0.16, 1.02], "#7A5228")),
        look_variant("Oak", "#8A5A2E", trim=([0.16, 1.02, 1.02], "#5E3C1C")),
    ])


def glass_crate(name, pos, size, mass):
    return item(name, pos, size, mass, ("Box", "#BFE3F2C0", {"transparent": True}), friction=0.65)


def barrel(name, pos, size, mass):
    return item(name, pos, size, mass, None, friction=0.7, variants=[
        look_variant("Blue", "#2F5FA8", "Cylinder"),
        look_variant("Red", "#B03A2E", "Cylinder"),
        look_variant("Steel", "#8C9096", "Cylinder"),
    ])


def gas(name, pos, diameter, length, mass):
    """A gas cylinder lying along the bed: standing, one would tip over in every bend."""
    o = item(name, pos, [diameter, length, diameter], mass, ("Cylinder", "#D8D8D0", {}), friction=0.7)
    o["rotation"] = [90, 0, 0]
    return o


def on_floor(x, z, size):
    return [x, size[1] / 2 + 0.01, z]


def on_top(x, z, below, size):
    return [x, below + size[1] / 2 + 0.02, z]


def grid(kind, prefix, xs, zs, size, mass, base=0.0, start=0):
    out = []
    for zi, z in enumerate(zs):
        for xi, x in enumerate(xs):
            k = start + zi * len(xs) + xi
            pos = on_top(x, z, base, size) if base else on_floor(x, z, size)
            out.append(kind(f"{prefix}{k}", pos, size, mass))
    return out


# Loads are laid out on a bed LOAD_WIDTH x LOAD_LENGTH, origin on the floor at its middle;
# every first layer stands taller than the cab roof above the bed (ROOF_OVER_BED).
def loads():
    box_low = [0.82, 0.62, 0.84]
    box_top = [0.7, 0.46, 0.78]
    out = {
        "cargo/Timed0": grid(cardboard, "Box", [-0.42, 0.42], [0.43, -0.43], box_low, 20)
                        + grid(cardboard, "Box", [-0.37, 0.37], [0.0], box_top, 14, base=0.64, start=4),
        "cargo/Timed1": [crate("Crate0", on_floor(-0.42, 0, [0.82, 0.64, 1.7]), [0.82, 0.64, 1.7], 60),
                         crate("Crate1", on_floor(0.42, 0, [0.82, 0.64, 1.7]), [0.82, 0.64, 1.7], 60),
                         crate("Crate2", on_top(0, 0.35, 0.65, [0.8, 0.55, 0.8]), [0.8, 0.55, 0.8], 40),
                         cardboard("Box3", on_top(0.1, -0.5, 0.65, [0.5, 0.4, 0.6]), [0.5, 0.4, 0.6], 12)],
        "cargo/Timed2": grid(cardboard, "Box", [-0.42, 0.42], [0.43, -0.43], [0.82, 0.6, 0.84], 18)
                        + grid(cardboard, "Box", [-0.38, 0.38], [0.4, -0.4], [0.7, 0.45, 0.75], 12, base=0.62,
                               start=4),
        "cargo/Fragile0": grid(glass_crate, "Glass", [-0.42, 0.42], [0.43, -0.43], [0.8, 0.62, 0.84], 35)
                          + [glass_crate("Glass4", on_top(0, 0, 0.64, [0.7, 0.5, 0.8]), [0.7, 0.5, 0.8], 30)],
        "cargo/Fragile1": grid(barrel, "Barrel", [-0.42, 0.42], [0.42, -0.42], [0.6, 0.85, 0.6], 70),
        "cargo/Fragile2": [gas(f"Gas{k}", [x, 0.15, 0.4], 0.28, 0.95, 35) for k, x in enumerate((-0.64, -0.32, 0, 0.32, 0.64))]
                          + [gas("Gas5", [-0.16, 0.44, 0.4], 0.28, 0.95, 35), gas("Gas6", [0.16, 0.44, 0.4], 0.28, 0.95, 35)]
                          + [glass_crate("Glass7", on_floor(0, -0.52, [1.2, 0.62, 0.6]), [1.2, 0.62, 0.6], 40)],
        "cargo/Mixed0": grid(barrel, "Barrel", [-0.42, 0.42], [-0.45], [0.6, 0.85, 0.6], 65)
                        + grid(cardboard, "Box", [-0.42, 0.42], [0.45], box_low, 20, start=2)
                        + [glass_crate("Glass4", on_top(0, 0.45, 0.64, [0.7, 0.46, 0.7]), [0.7, 0.46, 0.7], 25)],
        "cargo/Mixed1": [crate("Crate0", on_floor(-0.42, 0, [0.82, 0.64, 1.7]), [0.82, 0.64, 1.7], 55),
                         crate("Crate1", on_floor(0.42, 0, [0.82, 0.64, 1.7]), [0.82, 0.64, 1.7], 55),
                         glass_crate("Glass2", on_top(0, 0.4, 0.65, [0.7, 0.5, 0.7]), [0.7, 0.5, 0.7], 30),
                         gas("Gas3", [0, 0.65 + 0.16, -0.45], 0.28, 0.6, 15)],
        "cargo/Mixed2": [crate("Crate0", on_floor(0, 0.45, [1.66, 0.62, 0.84]), [1.66, 0.62, 0.84], 80),
                         barrel("Barrel1", on_floor(-0.42, -0.45, [0.6, 0.85, 0.6]), [0.6, 0.85, 0.6], 70),
                         barrel("Barrel2", on_floor(0.42, -0.45, [0.6, 0.85, 0.6]), [0.6, 0.85, 0.6], 70),
                         cardboard("Box3", on_top(0, 0.45, 0.63, [0.7, 0.45, 0.7]), [0.7, 0.45, 0.7], 15)],
    }
    return out


def load_template(path, items):
    name = path.split("/")[-1]

    def bind(o):
        # Variant lists name their models by path from the template root.
        for c in o.get("components", []):
            if c["type"] == "CargoVariant":
                c["fields"]["cargoList"] = [p.replace("{root}", name) for p in c["fields"]["cargoList"]]
        for ch in o.get("children", []):
            bind(ch)
        return o
    return {"object": obj(name, children=[bind(i) for i in items])}


# ---------------------------------------------------------------- test ground

RAMP_DEGREES = 14
RAMP_RUN = 30
RAMP_TOP = 30
RAMP_X = 40
RAMP_Z = 0
RAMP_WIDTH = 14
RAMP_EASE = 5
SLALOM_X = 80
SLALOM_CONES = list(range(120, -60, -30))
SLALOM_SWING = 3.5  # the route passes each cone this far to the side, alternately
START = (0, -300)
DESTINATION = (-30, -250)
# Lanes of the test runs, heading +z: a wall, loose crates, a low barrier, a launch wedge.
CRASH_LANE, KNOCK_LANE, BARRIER_LANE, KICKER_LANE = -40, -80, -120, -160
TEST_DESTINATION = (-350, -350)


def slope_box(name, z_foot, y_foot, run, rise, color):
    """A solid box whose top face goes from (z_foot, y_foot) to (z_foot + run, y_foot + rise);
    the rest of it lies below."""
    length = math.hypot(run, rise)
    thick = 2.0
    # The unit normal of the top face, and the middle of the top face.
    ny, nz = run / length, -rise / length
    centre = [RAMP_X, y_foot + rise / 2 - ny * thick / 2, z_foot + run / 2 - nz * thick / 2]
    return obj(name, [renderer(color, isStatic=True), comp("BoxCollider", size=[1, 1, 1])], tag="Ground",
               position=centre, rotation=[-math.degrees(math.atan2(rise, run)), 0, 0],
               scale=[RAMP_WIDTH, thick, length])


def ramp_profile():
    """(name, run, rise) from the foot: 14 degrees up, a plateau and down again, eased in and
    out by a short 7-degree stretch at every change of slope, as a road would be."""
    ease = RAMP_EASE * math.tan(math.radians(RAMP_DEGREES / 2))
    steep = RAMP_RUN * math.tan(math.radians(RAMP_DEGREES))
    return [("UpEaseIn", RAMP_EASE, ease), ("Up", RAMP_RUN, steep), ("UpEaseOut", RAMP_EASE, ease),
            ("Top", RAMP_TOP, 0),
            ("DownEaseIn", RAMP_EASE, -ease), ("Down", RAMP_RUN, -steep), ("DownEaseOut", RAMP_EASE, -ease)]


def ramp_height():
    return sum(rise for _, _, rise in ramp_profile() if rise > 0)


def ramp_z(part):
    """Where a part of the ramp begins."""
    z = RAMP_Z
    for name, run, _ in ramp_profile():
        if name == part:
            return z
        z += run
    return z


def ramp():
    z, y, parts = RAMP_Z, 0.0, []
    for name, run, rise in ramp_profile():
        parts.append(slope_box(name, z, y, run, rise, "#8C8578"))
        z, y = z + run, y + rise
    return obj("Ramp", children=parts)


def static_box(name, pos, size, color, tag=None):
    keys = {"position": list(pos), "scale": list(size)}
    if tag:
        keys["tag"] = tag
    return obj(name, [renderer(color, isStatic=True), comp("BoxCollider", size=[1, 1, 1])], **keys)


def course():
    """Slalom cones down the lane at x = 80, heading -z, and low barriers beside it."""
    cones = [obj(f"Cone{k}", [renderer("#F26B1D", "Cone", isStatic=True), comp("BoxCollider", size=[1, 1, 1])],
                 position=[SLALOM_X, 0.4, z], scale=[0.5, 0.8, 0.5]) for k, z in enumerate(SLALOM_CONES)]
    barriers = [static_box(f"Barrier{k}", [SLALOM_X - 8, 0.5, z], [0.6, 1.0, 6], "#C8C8C0")
                for k, z in enumerate((90, 30, -30))]
    return obj("Course", children=cones + barriers)


def walls():
    return obj("Walls", children=[
        static_box("CrashWall", [CRASH_LANE, 1.5, 100], [14, 3, 1], "#A05A4A", tag="Wall"),
        static_box("LowBarrier", [BARRIER_LANE, 0.55, 100], [14, 1.1, 0.8], "#C8C8C0", tag="Wall"),
        static_box("BorderN", [0, 1, 400], [800, 2, 1], "#7D8796"),
        static_box("BorderS", [0, 1, -400], [800, 2, 1], "#7D8796"),
        static_box("BorderE", [400, 1, 0], [1, 2, 800], "#7D8796"),
        static_box("BorderW", [-400, 1, 0], [1, 2, 800], "#7D8796"),
    ])


def knock_boxes():
    """Loose crates in a lane: the first two close together, the third a few metres on."""
    boxes = []
    for k, (dx, z) in enumerate(((-0.6, 40), (0.6, 41.5), (0, 49))):
        boxes.append(obj(f"Crate{k}", [renderer("#B07A40"), comp("RigidBody", mass=60),
                                       comp("BoxCollider", size=[1, 1, 1])],
                         tag="Obstacle", position=[KNOCK_LANE + dx, 0.5, z], scale=[1, 1, 1]))
    return obj("KnockBoxes", children=boxes)


def kicker():
    """A launch wedge under the left wheels only, ending in a drop: a truck at speed rolls."""
    run, h, width = 4.0, 1.4, 2.0
    length = math.hypot(run, h)
    pitch = math.degrees(math.atan2(h, run))
    thick = 1.0
    ny, nz = run / length, -h / length
    x = KICKER_LANE - 1.2
    top = (h / 2, 60 + run / 2)
    return obj("Kicker", [renderer("#D9C25A", isStatic=True), comp("BoxCollider", size=[1, 1, 1])],
               position=[x, top[0] - ny * thick / 2, top[1] - nz * thick / 2], rotation=[-pitch, 0, 0],
               scale=[width, thick, length])


# The mission per truck: truck i drives mission i, so the nine runs carry all nine loads.
GROUND_MISSIONS = ["Time"] * 3 + ["Damage"] * 3 + ["TimeDamage"] * 3
# Then the starts of the test runs (the load is template CLevel mod 3 of the type's kind):
# mission 9 the wall, 10 the loose crates, 11 the low barrier, 12 the launch wedge,
# 13 and 14 the long straight, 15 the ramp.
TEST_MISSIONS = [("Damage", CRASH_LANE, -40), ("Damage", KNOCK_LANE, -60), ("Time", BARRIER_LANE, -40),
                 ("Time", KICKER_LANE, -40), ("TimeDamage", 0, -390), ("Time", 0, -390), ("Time", RAMP_X, -60)]


def mission(i, type_, start, destination):
    dest = obj("Destination", [comp("BoxCollider", isTrigger=True, size=[4, 4, 4]), comp("DestinationPoint")],
               position=[destination[0] - start[0], 0, destination[1] - start[1]])
    return obj(f"Mission{i}", [comp("Mission", missionType=type_, missionTime=900)], [dest], active=False,
               position=[start[0], 0, start[1]])


def missions():
    kids = [mission(i, t, START, DESTINATION) for i, t in enumerate(GROUND_MISSIONS)]
    kids += [mission(len(GROUND_MISSIONS) + k, t, (x, z), TEST_DESTINATION) for k, (t, x, z) in enumerate(TEST_MISSIONS)]
    return obj("Missions", [comp("MissionSO")], kids)


def text(name, value, y):
    return obj(name, [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5],
                           anchoredPosition=[0, y], sizeDelta=[300, 50]),
                      comp("Text", text=value, fontSize=32, color="#FFFFFF", alignment="MiddleCenter")])


def hud():
    hud_path = "CarHudRig/CarHud"
    fields = {"textSpeed": f"{hud_path}/TextSpeed:Text", "textfuel": f"{hud_path}/TextFuel:Text",
              "textHp": f"{hud_path}/TextHp:Text", "textCargo": f"{hud_path}/TextCargo:Text",
              "textHealth": f"{hud_path}/TextHealth:Text", "textTime": f"{hud_path}/TextTime:Text"}
    canvas = obj("CarHud", [comp("Canvas", worldSpace=True, overWorld=True),
                            comp("RectTransform", sizeDelta=[320, 320]), comp("CarHud", **fields)],
                 [text("TextSpeed", "0 km/h", 120), text("TextFuel", "100%", 70), text("TextHp", "100%", 20),
                  text("TextCargo", "", -30), text("TextHealth", "", -80), text("TextTime", "", -130)],
                 scale=[0.01, 0.01, 0.01])
    return obj("CarHudRig", children=[canvas])


def route():
    """Around the test ground: over the ramp, a wide U-turn, the slalom, back to the start."""
    turn_c, turn_r = ((RAMP_X + SLALOM_X) / 2, ramp_z("DownEaseOut") + 60), (SLALOM_X - RAMP_X) / 2
    u_turn = [(turn_c[0] - turn_r * math.cos(math.radians(a)), 0, turn_c[1] + turn_r * math.sin(math.radians(a)))
              for a in range(0, 181, 45)]
    slalom = [(SLALOM_X + (SLALOM_SWING if k % 2 == 0 else -SLALOM_SWING), 0, z) for k, z in enumerate(SLALOM_CONES)]
    return ([(0, 0, -200), (RAMP_X, 0, -120), (RAMP_X, 0, RAMP_Z - 10),
             (RAMP_X, ramp_height(), ramp_z("Top") + RAMP_TOP / 2)] + u_turn + slalom
            + [(SLALOM_X, 0, -90), (RAMP_X, 0, -200), (DESTINATION[0], 0, DESTINATION[1])])


def test_ground():
    roots = [
        obj("Directional Light", [comp("Light", type="Directional", intensity=1.0, shadows="Hard")],
            rotation=[50, -30, 0]),
        obj("RenderSettings", [comp("RenderSettings", ambientColor="#6E7C8C")]),
        obj("Main Camera", [comp("Camera", fieldOfView=60, farClipPlane=900), comp("CameraModeSwitch")],
            tag="MainCamera", position=[60, 60, -380], rotation=[30, -10, 0]),
        obj("Ground", [comp("MeshCollider", vertices=[[-400, 0, -400], [400, 0, -400], [400, 0, 400],
                                                      [-400, 0, 400]], indices=[0, 2, 1, 0, 3, 2])],
            [obj("Look", [renderer("#5E7A4A", "Plane", isStatic=True)], scale=[800, 1, 800])], tag="Ground"),
        obj("Lanes", children=[
            obj("Straight", [renderer("#3A3D42", isStatic=True)], position=[0, 0.01, 0], scale=[12, 0.02, 760]),
            obj("Loop", [renderer("#3A3D42", isStatic=True)], position=[80, 0.01, 40], scale=[12, 0.02, 300]),
        ]),
        ramp(),
        walls(),
        course(),
        knock_boxes(),
        kicker(),
        missions(),
        hud(),
        obj("Route", children=[marker(f"P{k}", p) for k, p in enumerate(route())]),
        obj("MyGameManager", [comp(
            "MyGameManager",
            playerCarList=[f"@trucks/Truck{i}" for i in range(TRUCKS)],
            cargoTPrefabList=[f"@cargo/Timed{i}" for i in range(3)],
            cargoDPrefabList=[f"@cargo/Fragile{i}" for i in range(3)],
            cargoTDPrefabList=[f"@cargo/Mixed{i}" for i in range(3)])]),
        obj("SpawnManager", [comp("SpawnManager", spawnPrefabs=["@mapTarget", "@DPMarker"])]),
        obj("UIWorld", [comp("UIWorld")]),
    ]
    return {"objects": roots}


def scenario():
    # Truck i carries template i mod 3 of its mission's cargo kind; a calm drive keeps it all.
    kinds = {"Time": "Timed", "Damage": "Fragile", "TimeDamage": "Mixed"}
    all_loads = loads()
    items = [len(all_loads[f"cargo/{kinds[t]}{i % 3}"]) for i, t in enumerate(GROUND_MISSIONS)]
    lines = [
        "# Generated by tools/trucks/trucks.py: the autopilot drives each of the nine trucks",
        "# around the test ground with the load of its mission (truck i drives mission i), up",
        "# and down the 14-degree ramp and through the slalom, to the destination.",
        "call GameSaver.NewGame",
    ]
    for i in range(TRUCKS):
        lines += [
            f"print \"truck {i}\"",
            f"setpref int playerCCar {i}",
            f"setpref int CLevel {i}",
            "load TestGround",
            "frames 1",
            "call UIWorld.PauseGame false",
            "call Mission.StartMission",
            f"expect get Truck{i} CarUpgrades.cCar == {i}",
            "seconds 1",
            "call Autopilot.DriveTo 30 Route",
            f"wait 240 get Missions/Mission{i} Mission.doneMission == true",
            "call Autopilot.figures",
            f"expect get Missions/Mission{i} Mission.cargoItemCount == {items[i]}",
            f"expect get Truck{i} PlayerCar.cCarHp > 90",
        ]
    return "\n".join(lines) + "\n"


def dump(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def outputs():
    out = {f"templates/trucks/Truck{i}.json": dump(truck(i)) for i in range(TRUCKS)}
    for path, items in loads().items():
        out[f"templates/{path}.json"] = dump(load_template(path, items))
    out["scenes/TestGround.json"] = dump(test_ground())
    out["scenarios/testground.scn"] = scenario()
    return out


def main(argv):
    return generated.write_or_check(argv, lambda root: outputs(), "tools/trucks/trucks.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
