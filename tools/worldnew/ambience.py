"""The world's ambience for worldnew.py: music, and (as they come) day and night,
weather and the small behaviours. Pure functions of their inputs, like worldnew.py."""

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


def world_objects(root):
    """Root objects of the world scene."""
    return [music(), day_night()] + weather()


def templates():
    """Template files: {relative path: data}."""
    return {}
