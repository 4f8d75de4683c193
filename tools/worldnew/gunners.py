"""Where the gunners of WorldNew stand: on a roof beside the mission's route and on a
street corner the route turns at, both within their range of the road.

The route is found on the city's road graph (shortest way between the junctions nearest to
the start and to the destination), as the autopilot and a player drive it near enough.
"""
import heapq
import json
import math
import os

# Missions with gunners (indices into the mission list): later ones, one with explosives.
GUNNER_MISSIONS = [5, 8, 11, 12, 13, 16, 20, 24]
ROOF = "gunners/GunnerRoof"
CORNER = "gunners/GunnerCorner"
ROOF_REACH = 30    # at most this far (3D) from the road below, well within the rooftop range
ROOF_MAX_TOP = 22  # higher roofs put the road out of reach
CORNER_OFFSET = 9.5  # from the junction's middle, diagonally onto the pavement


def load_city(root):
    with open(os.path.join(root, "templates", "world", "City.json"), encoding="utf-8") as f:
        city = json.load(f)["object"]
    graph = city["components"][0]["fields"]
    nodes = [n["position"] for n in graph["nodes"]]
    edges = {}
    for e in graph["edges"]:
        a, b = e["from"], e["to"]
        d = math.dist(nodes[a], nodes[b])
        edges.setdefault(a, []).append((b, d))
        edges.setdefault(b, []).append((a, d))
    buildings, gables = [], []
    for block in next(c for c in city["children"] if c["name"] == "Blocks")["children"]:
        bx, _, bz = block.get("position", [0, 0, 0])
        for comp in block.get("components", []):
            if comp["type"] != "CityBlock":
                continue
            for p in comp["fields"].get("parts", []):
                if p.get("mesh") == "Wedge":
                    gables.append((bx + p["position"][0], bz + p["position"][2]))
                if p.get("mesh", "Box") != "Box" or "floors" not in p or p.get("solid", True) is False:
                    continue
                sx, sy, sz = p["size"]
                yaw = round(p.get("rotation", [0, 0, 0])[1]) % 180
                hx, hz = (sz / 2, sx / 2) if yaw == 90 else (sx / 2, sz / 2)
                cx, cy, cz = p["position"]
                buildings.append({"x": bx + cx, "z": bz + cz, "hx": hx, "hz": hz, "top": cy + sy / 2})
    # Flat roofs only: a gable roof stands on a house, where nobody could stand.
    flat = [b for b in buildings
            if not any(abs(x - b["x"]) < b["hx"] and abs(z - b["z"]) < b["hz"] for x, z in gables)]
    return nodes, edges, flat


def nearest(nodes, p):
    return min(range(len(nodes)), key=lambda i: math.dist((nodes[i][0], nodes[i][2]), (p[0], p[2])))


def route(nodes, edges, start, goal):
    a, b = nearest(nodes, start), nearest(nodes, goal)
    best = {a: 0.0}
    came = {}
    todo = [(0.0, a)]
    while todo:
        _, n = heapq.heappop(todo)
        if n == b:
            break
        for m, d in edges.get(n, []):
            g = best[n] + d
            if g < best.get(m, math.inf):
                best[m] = g
                came[m] = n
                heapq.heappush(todo, (g + math.dist(nodes[m], nodes[b]), m))
    path = [b]
    while path[-1] != a:
        path.append(came[path[-1]])
    return [start] + [nodes[i] for i in reversed(path)] + [goal], [i for i in reversed(path)]


def along(points, t):
    """The point a fraction t of the way along the polyline, and the heading there."""
    lengths = [math.dist(points[i], points[i + 1]) for i in range(len(points) - 1)]
    want = t * sum(lengths)
    for i, l in enumerate(lengths):
        if want <= l and l > 0:
            f = want / l
            p = [points[i][k] + (points[i + 1][k] - points[i][k]) * f for k in range(3)]
            return p, (points[i + 1][0] - points[i][0], points[i + 1][2] - points[i][2])
        want -= l
    return points[-1], (1, 0)


def yaw_towards(frm, to):
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))


def roof_spot(points, buildings):
    """A roof edge near the middle part of the route, facing the road."""
    for t in (0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8):
        p, _ = along(points, t)
        best = None
        for b in buildings:
            if b["top"] > ROOF_MAX_TOP or b["top"] < 6:
                continue
            # The roof's point nearest the road, a metre in from the edge.
            x = min(max(p[0], b["x"] - b["hx"] + 1), b["x"] + b["hx"] - 1)
            z = min(max(p[2], b["z"] - b["hz"] + 1), b["z"] + b["hz"] - 1)
            d = math.dist((x, b["top"], z), p)
            if d <= ROOF_REACH and (best is None or d < best[0]):
                best = (d, [x, b["top"], z])
        if best:
            return best[1], p
    return None, None


def inside_building(p, buildings, margin=0.5):
    return any(abs(p[0] - b["x"]) < b["hx"] + margin and abs(p[2] - b["z"]) < b["hz"] + margin for b in buildings)


def corner_spot(nodes, node_ids, buildings):
    """A pavement corner at a junction the route passes, past the first third of the way."""
    inner = node_ids[len(node_ids) // 3:-1] or node_ids
    for n in inner:
        c = nodes[n]
        for dx, dz in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            p = [c[0] + dx * CORNER_OFFSET, c[1], c[2] + dz * CORNER_OFFSET]
            if not inside_building(p, buildings):
                return p, c
    return None, None


def to_local(p, start, heading):
    r = math.radians(heading)
    fx, fz = math.sin(r), math.cos(r)
    ox, oz = p[0] - start[0], p[2] - start[2]
    return [round(ox * fz - oz * fx, 2), round(p[1] - start[1], 2), round(ox * fx + oz * fz, 2)]


def gunners(root, candidates):
    """Mission index -> template instances (in the mission object's own frame)."""
    nodes, edges, buildings = load_city(root)
    out = {}
    for i in GUNNER_MISSIONS:
        if i >= len(candidates):
            continue
        c = candidates[i]
        start, goal, heading = c["start"], c["destination"], c["heading"]
        points, ids = route(nodes, edges, start, goal)
        kids = []
        roof, road = roof_spot(points, buildings)
        if roof:
            kids.append({"template": ROOF, "name": "GunnerRoof", "position": to_local(roof, start, heading),
                         "rotation": [0, round(yaw_towards(roof, road) - heading, 1), 0]})
        corner, junction = corner_spot(nodes, ids, buildings)
        if corner:
            kids.append({"template": CORNER, "name": "GunnerCorner",
                         "position": to_local([corner[0], 0.15, corner[2]], start, heading),
                         "rotation": [0, round(yaw_towards(corner, junction) - heading, 1), 0]})
        out[i] = kids
    return out
