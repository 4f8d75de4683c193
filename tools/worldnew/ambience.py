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


def world_objects(root):
    """Root objects of the world scene."""
    return [music()]


def templates():
    """Template files: {relative path: data}."""
    return {}
