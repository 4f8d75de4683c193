"""The world's ambience for worldnew.py: music, day and night, weather, and the city's
small life (pedestrians, turning signs, fans, wind turbines, beacons) at the places
tools/citygen lists in data/ambience.json. Pure functions of their inputs."""
import json
import math
import os

# The playlist: the four synthesized world tracks, a little under the effects.
PLAYLIST = [("Music1", 0.55), ("Music2", 0.6), ("Music3", 0.55), ("Music4", 0.5)]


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


def music():
    tracks = [{"audioClip": clip, "startVolume": volume} for clip, volume in PLAYLIST]
    return obj("LevelMusic", [comp("AudioSource", playOnAwake=False),
                              comp("LevelMusic", levelMusicClips=tracks)])


def day_night():
    # Day is the scene's authored light; night is a deep blue with a low moon-like sun.
    return obj("DayNightCycle", [comp(
        "DayNightCycle", nightLightIntensity=0.18, dayLightIntensity=1.0,
        nightSkyboxColor=[0.09, 0.12, 0.26, 1], daySkyboxColor=[1, 1, 1, 1],
        nightAmbientColor=[0.1, 0.12, 0.2, 1], lightsGOList=["City/StreetLights"])])


# Entries: clear, cloudy, rain (a cloudy sky only records its light; only rain acts).
WEATHER = [{"lightIntensity": 1.0, "rain": False}, {"lightIntensity": 0.8, "rain": False},
           {"lightIntensity": 0.6, "rain": True}]


def weather():
    # The rain falls from a disc above the truck, in front of it where the camera looks.
    drops = obj("Drops", [comp("ParticleEmitter", rate=1400, lifetime=1.1, speed=16, spread=3, radius=16,
                               size=0.05, endSize=0.05, stretch=0.045, gravity=1.0,
                               color=[0.78, 0.84, 0.95, 0.55], endColor=[0.78, 0.84, 0.95, 0.35],
                               maxParticles=1800)],
                position=[0, 15, 6], rotation=[90, 0, 0])
    return [
        obj("Weather", [comp("AudioSource", clip="Rain", loop=True, playOnAwake=False, volume=0.6),
                        comp("WeatherSetter", worldLight="Directional Light", rainGo="Rain", weatherList=WEATHER)]),
        obj("Rain", children=[drops], active=False),
    ]


# ---------------------------------------------------------------- pedestrians

SHIRTS = ["#C0392B", "#2E86C1", "#F1C40F", "#27AE60", "#8E44AD", "#E67E22", "#ECF0F1", "#34495E"]
TROUSERS = ["#2C3E50", "#5D4037", "#1F3A5F", "#4A4A4A", "#7F6A4F"]
SKIN = ["#F1C27D", "#E0AC69", "#C68642", "#8D5524", "#FFDBAC"]


def mesh(name, mesh_name, color, position, scale):
    return obj(name, [comp("MeshRenderer", mesh=mesh_name, color=color)], position=position, scale=scale)


def r2(v):
    return round(v, 3)


def swing_keys(length, period, amplitude, phase=0.0, pitch0=0.0):
    """A limb swinging about x: keys every quarter period, closing at `length`."""
    steps = int(round(length / (period / 4)))
    times, rots = [], []
    for k in range(steps + 1):
        t = k * period / 4
        a = [0, amplitude, 0, -amplitude][(k + int(phase)) % 4]
        times.append(r2(t))
        rots.append([pitch0 + a, 0, 0])
    return times, rots


def limb_tracks(length, period, leg, arm):
    tracks = []
    for name, amp, phase in (("LegL", leg, 0), ("LegR", leg, 2), ("ArmL", arm, 2), ("ArmR", arm, 0)):
        times, rots = swing_keys(length, period, amp, phase)
        tracks.append({"path": name, "times": times, "rotations": rots})
    return tracks


def walk_clip(name, half, speed, period, leg, arm):
    """Back and forth along the pavement: `half` m each side of the spot, turning at the ends."""
    leg_time = 2 * half / speed
    turn = 0.4
    length = r2(2 * (leg_time + turn))
    t1, t2, t3 = leg_time, leg_time + turn, 2 * leg_time + turn
    body = {"path": "", "times": [0, r2(t1), r2(t1 + turn / 2), r2(t2), r2(t3), r2(t3 + turn / 2), length],
            "positions": [[0, 0, -half], [0, 0, half], [0, 0, half], [0, 0, half], [0, 0, -half], [0, 0, -half],
                          [0, 0, -half]],
            "rotations": [[0, 0, 0], [0, 0, 0], [0, 90, 0], [0, 180, 0], [0, 180, 0], [0, 270, 0], [0, 360, 0]]}
    return {"name": name, "length": length, "loop": True, "tracks": [body] + limb_tracks(length, period, leg, arm)}


def idle_clip():
    head = {"path": "Head", "times": [0, 1.5, 3, 4.5, 6],
            "rotations": [[0, 0, 0], [0, 35, 0], [0, 0, 0], [0, -35, 0], [0, 0, 0]]}
    breathe = {"path": "Torso", "times": [0, 1.5, 3], "scales": [[0.4, 0.56, 0.22], [0.41, 0.565, 0.23],
                                                                 [0.4, 0.56, 0.22]]}
    arms = [{"path": a, "times": [0, 3, 6], "rotations": [[0, 0, z], [0, 0, z * 1.6], [0, 0, z]]}
            for a, z in (("ArmL", -4), ("ArmR", 4))]
    return {"name": "idle", "length": 6, "loop": True, "tracks": [head, breathe] + arms}


def wave_clip():
    times = [0, 0.3, 0.6, 0.9, 1.2]
    arm = {"path": "ArmR", "times": times,
           "rotations": [[-150, 0, -15], [-150, 0, 15], [-150, 0, -15], [-150, 0, 15], [-150, 0, -15]]}
    head = {"path": "Head", "times": [0, 0.6, 1.2], "rotations": [[0, -10, 4], [0, -10, -4], [0, -10, 4]]}
    return {"name": "wave", "length": 1.2, "loop": True, "tracks": [arm, head]}


def pedestrian():
    """A low-poly figure: its Body carries the animator; limbs hang from pivots."""
    def limb(name, x, y, length, width, color):
        return obj(name, children=[mesh("Mesh", "Box", color, [0, -length / 2, 0], [width, length, width * 1.15])],
                   position=[x, y, 0])
    body = obj("Body", [comp("Animator", crossFade=0.25, cullDistance=120, clips=[
        walk_clip("walk", 4, 1.35, 1.0, 24, 18), idle_clip(), wave_clip(), walk_clip("jog", 6, 3.0, 0.6, 38, 32)])], [
        mesh("Torso", "Box", SHIRTS[0], [0, 1.12, 0], [0.4, 0.56, 0.22]),
        mesh("Head", "Sphere", SKIN[0], [0, 1.56, 0], [0.24, 0.27, 0.25]),
        limb("LegL", -0.1, 0.86, 0.84, 0.15, TROUSERS[0]),
        limb("LegR", 0.1, 0.86, 0.84, 0.15, TROUSERS[0]),
        limb("ArmL", -0.27, 1.36, 0.58, 0.1, SHIRTS[0]),
        limb("ArmR", 0.27, 1.36, 0.58, 0.1, SHIRTS[0]),
    ])
    return {"object": obj("Pedestrian", [comp("AIScript")], [body])}


def pedestrian_at(name, spot, i, animation="Random"):
    shirt, trousers, skin = SHIRTS[i % len(SHIRTS)], TROUSERS[(i * 3) % len(TROUSERS)], SKIN[(i * 7) % len(SKIN)]
    paint = {"Body/Torso:MeshRenderer": {"color": shirt}, "Body/Head:MeshRenderer": {"color": skin},
             "Body/ArmL/Mesh:MeshRenderer": {"color": shirt}, "Body/ArmR/Mesh:MeshRenderer": {"color": shirt},
             "Body/LegL/Mesh:MeshRenderer": {"color": trousers}, "Body/LegR/Mesh:MeshRenderer": {"color": trousers},
             ":AIScript": {"startAnimation": animation}}
    return {"template": "world/Pedestrian", "name": name, "position": spot["position"],
            "rotation": [0, spot["heading"], 0], "overrides": paint}


# ---------------------------------------------------------------- decorations


def wind_turbine():
    blades = [obj(f"Arm{k}", children=[mesh("Blade", "Box", "#F2F2EE", [0, 8, 0], [1.1, 16, 0.25])],
                  rotation=[0, 0, 120 * k]) for k in range(3)]
    rotor = obj("Rotor", [comp("Spinner", rotationAxis="z", rotateSpeed=0.22, local=True)],
                [mesh("Hub", "Sphere", "#E6E6E2", [0, 0, 0], [1.6, 1.6, 1.6])] + blades, position=[0, 42, -2.2])
    return {"object": obj("WindTurbine", children=[
        mesh("Tower", "Cylinder", "#ECECE8", [0, 21, 0], [1.8, 42, 1.8]),
        mesh("Nacelle", "Box", "#E6E6E2", [0, 42, 0.4], [1.8, 1.8, 4.2]),
        rotor])}


def roof_fan():
    blades = obj("Blades", children=[mesh("A", "Box", "#5A5E63", [0, 0, 0], [0.9, 0.05, 0.14]),
                                     mesh("B", "Box", "#5A5E63", [0, 0, 0], [0.14, 0.05, 0.9])],
                 position=[0, 0.62, 0])
    return {"object": obj("RoofFan", [comp("ChildSpinner")], [
        blades, mesh("Housing", "Cylinder", "#8A8F95", [0, 0.3, 0], [1, 0.6, 1])])}


def beacon():
    # Off at first; the blinker puts it on after a second, and so on.
    return {"object": obj("Beacon", [{"type": "Halo", "enabled": False, "fields": {"color": "#FF3020", "size": 5}},
                                     comp("HaloBlinker", timer=1.2)],
                          [mesh("Lamp", "Sphere", "#801010", [0, 0, 0], [0.5, 0.5, 0.5])])}


def turning_sign():
    board = obj("Board", [comp("Spinner", rotationAxis="y", rotateSpeed=0.12)], [
        obj("Front", [comp("MeshRenderer", mesh="Box", color="#E74C3C", emission="#401008")],
            position=[0, 0, -0.12], scale=[4.2, 2.2, 0.12]),
        obj("Back", [comp("MeshRenderer", mesh="Box", color="#2E86C1", emission="#081830")],
            position=[0, 0, 0.12], scale=[4.2, 2.2, 0.12]),
        obj("Frame", [comp("MeshRenderer", mesh="Box", color="#D8D8D4")], position=[0, -1.2, 0],
            scale=[4.4, 0.2, 0.4]),
    ], position=[0, 6.6, 0])
    return {"object": obj("TurningSign", children=[
        mesh("Pole", "Cylinder", "#8C9092", [0, 2.75, 0], [0.3, 5.5, 0.3]), board])}


def life(root):
    with open(os.path.join(root, "data", "ambience.json"), encoding="utf-8") as f:
        spots = json.load(f)
    # Mostly walking, some jogging, standing or waving; fixed here rather than drawn at start,
    # so the world's random numbers go to the traffic as they always did.
    street = ["Anim1", "Anim1", "Anim2", "Anim4", "Anim1", "Anim3", "Anim1", "Anim2"]
    people = [pedestrian_at(f"Walker{i}", s, i, street[i % len(street)]) for i, s in enumerate(spots["walkers"])]
    # In the park: walkers and joggers on the paths, people by the fountain.
    park = spots["park"]
    for i, s in enumerate(park):
        kind = ("Anim1" if i % 3 else "Anim4") if i < 10 else ("Anim2" if i % 2 else "Anim3")
        people.append(pedestrian_at(f"Park{i}", s, i + 3, kind))
    fans = [{"template": "world/RoofFan", "name": f"Fan{i}", "position": f["position"],
             "scale": [f["size"], f["size"], f["size"]]} for i, f in enumerate(spots["fans"])]
    beacons = [{"template": "world/Beacon", "name": f"Beacon{i}", "position": [p[0], p[1] + 0.6, p[2]]}
               for i, p in enumerate(spots["beacons"])]
    turbines = [{"template": "world/WindTurbine", "name": f"Turbine{i}", "position": t["position"],
                 "rotation": [0, t["heading"], 0]} for i, t in enumerate(spots["turbines"])]
    signs = [{"template": "world/TurningSign", "name": f"Sign{i}", "position": p} for i, p in enumerate(spots["signs"])]
    return [obj("Pedestrians", children=people), obj("Decorations", children=fans + beacons + turbines + signs)]


# ---------------------------------------------------------------- look-check scenes


def look_at(eye, target):
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def preview(root, eye, target):
    """The city with its life, seen from `eye`; the cycle steps quickly and rain waits for
    WeatherSetter.SetSkybox 1 (docs/ambience.md)."""
    cycle = day_night()
    cycle["components"][0]["fields"]["refreshRate"] = 0.25
    rain = weather()
    rain[0]["components"][1]["enabled"] = False  # it rains when the look check says so
    rain[1]["position"] = list(eye)
    return {"objects": [
        {"template": "world/City"},
        obj("Directional Light", [comp("Light", type="Directional", intensity=1.0, shadows="Hard")],
            rotation=[50, -30, 0]),
        obj("RenderSettings", [comp("RenderSettings", ambientColor="#6E7C8C")]),
        obj("Main Camera", [comp("Camera", fieldOfView=60, farClipPlane=600)], tag="MainCamera",
            position=list(eye), rotation=look_at(eye, target)),
        cycle] + rain + life(root)}


def previews(root):
    with open(os.path.join(root, "data", "ambience.json"), encoding="utf-8") as f:
        spots = json.load(f)
    w = spots["walkers"][0]["position"]
    t = spots["turbines"][2]["position"]
    return {
        "scenes/AmbiencePark.json": preview(root, (437, 1.7, 139), (450, 1.2, 154)),
        "scenes/AmbienceStreet.json": preview(root, (w[0] + 5, 1.8, w[2] - 6), (w[0], 1.0, w[2])),
        "scenes/AmbienceEdge.json": preview(root, (900, 6, t[2] - 60), (t[0], 30, t[2])),
    }


def world_objects(root):
    """Root objects of the world scene."""
    return [music(), day_night()] + weather() + life(root)


def templates(root):
    """Template and look-check scene files: {relative path: data}."""
    return {
        **previews(root),
        "templates/world/Pedestrian.json": pedestrian(),
        "templates/world/WindTurbine.json": wind_turbine(),
        "templates/world/RoofFan.json": roof_fan(),
        "templates/world/Beacon.json": beacon(),
        "templates/world/TurningSign.json": turning_sign(),
    }
