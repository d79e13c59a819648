#!/usr/bin/env python3
"""Writes every model of the map to data/Models/ and the game scene's layout to data/Scenes/.

Usage: generate.py [DATA_DIR]   (default: the repository's data/ folder)
       generate.py --check DATA_DIR   regenerate into a temporary folder and compare

Any model file can later be replaced by an artist's glTF of the same name; the scene file only
refers to models by path. Output is deterministic, so re-running it reproduces the files.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from gltf import MAT_GLOW, MAT_WATER, Node, write_glb  # noqa: E402
import buildings as B  # noqa: E402
import figures as F  # noqa: E402
import world as Wd  # noqa: E402
from world import W, terrain_height  # noqa: E402

VILLAGE_NAMES = ["Neo_Abydos", "Luxor", "Elephantine", "Memphis", "Nekhen", "Iunu", "Shedet", "Akhetaten", "Zawty", "Khemri"]
# Plot centres in view axes (u across the screen, v away from the viewer).
VILLAGE_UV = [(-9, -18), (9, -18), (-17, -9), (17, -9), (-9, -28), (9, -28), (-27, -20), (27, -20), (-27, -3), (27, -3)]
SPECIAL_UV = [(-18, -27), (18, -28), (-9, -6), (9, -6), (-17, 3), (-27, 13), (17, 3), (26, 13), (-14, 16), (0, -7), (14, 16)]
PYRAMID_UV = (0, 8)
# The port sits down-river from the map's middle, where the start view shows it beside the top bar.
SHIP_DOCK_U = 39.5
SHIP_V = 25.6


def r3(v):
    return [round(float(c), 3) for c in v]


def pos_uv(u, v, y=0.0):
    x, z = W(u, v)
    return r3((x, y, z))


ANIMAL_MAP_SCALE = {"Cat": 2.2, "Cow": 1.7, "Dog_GreatDane": 2.0, "Wolf": 1.9, "Horse": 1.6, "Giraffe": 1.5,
                    "Elephant": 1.5, "Crocodile": 1.8}


def obj(name, position=None, rotation=None, scale=None, model=None, layer=None, active=True, components=None, children=None):
    d = {"name": name}
    if position is not None:
        d["position"] = r3(position)
    if rotation is not None:
        d["rotation"] = r3(rotation)
    if scale is not None:
        d["scale"] = r3(scale)
    if model:
        d["model"] = model
    if layer:
        d["layer"] = layer
    if not active:
        d["active"] = False
    if components:
        d["components"] = components
    if children:
        d["children"] = children
    return d


def walk_points(half):
    """Walk spots just outside a plot of half-size `half`, in the plot's own axes."""
    h = half + 0.9
    return obj("Point", children=[obj("P%d" % i, position=p) for i, p in enumerate(
        [(-h * 0.5, 0, -h), (h * 0.5, 0, -h), (h, 0, 0), (-h, 0, h * 0.3)])])


def write_models(data):
    models = os.path.join(data, "Models")
    counts = {}

    def out(rel, roots):
        path = os.path.join(models, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        counts["Models/" + rel] = write_glb(path, roots if isinstance(roots, list) else [roots])

    out("Map/Ground.glb", Node("Ground", Wd.ground()))
    out("Map/Nile.glb", Node("Nile", Wd.nile(), MAT_WATER))
    out("Map/Fields.glb", Node("Fields", Wd.fields()))
    out("Map/Palms.glb", Node("Palms", Wd.palms()))
    out("Map/Paths.glb", Node("Paths", Wd.paths()))
    out("Map/Dock.glb", Node("Dock", Wd.dock()))
    out("Map/Cliffs.glb", Node("Cliffs", Wd.cliffs()))
    out("Nile/Ship.glb", Wd.ship())

    out("Villages/SandPlot.glb", Node("SandDummy", B.sand_plot(6.0, 31)))
    out("Villages/Construction.glb", Node("UnderConstruct", B.construction(6.0, 32)))
    for vi in range(10):
        for s in range(9):
            m, glow = B.village_stage(vi, s)
            kids = [B.night_node(glow)] if glow.pos else []
            out("Villages/Village%d_Stage%d.glb" % (vi, s + 1), Node("Stage%d" % (s + 1), m, children=kids))

    for (i, stem, fn, size, night) in B.SPECIALS:
        out("Buildings/%s_Sand.glb" % stem, Node("SandDummy", B.sand_plot(size, 60 + i)))
        out("Buildings/%s_Construct.glb" % stem, Node("UnderConstruct", B.construction(size, 70 + i, big=size > 7)))
        out("Buildings/%s.glb" % stem, B.special_building(i, fn, night))

    for lv in range(1, 9):
        out("Pyramid/Pyramid_Level_%d.glb" % lv, Node("Pyramid_Level_%d" % lv, B.pyramid_level(lv)))
    out("Pyramid/Ground.glb", Node("Ground", B.pyramid_ground()))

    for (name, fn) in F.ANIMALS:
        out("Animals/%s.glb" % name, fn())
    for (name, kind) in F.PEOPLE:
        out("People/%s.glb" % name, F.person(kind))
    return counts


# ---------------------------------------------------------------- scene

LIGHTS = {
    # time of day: sun colour, rotation (pitch, yaw, roll in degrees), intensity, shadow strength, ambient
    # midnight: a low blue-silver moon under a deep blue sky; its dimness softens the shadows,
    # and the lit windows carry the warmth
    "lightInfo_00": {"dirLightColor": [0.62, 0.74, 1.00], "dirLightRotation": [34, 140, 0], "dirLightIntensity": 0.48, "shadowStrength": 0.6, "ambientColor": [0.15, 0.21, 0.42]},
    "lightInfo_06": {"dirLightColor": [1.00, 0.74, 0.52], "dirLightRotation": [22, 95, 0], "dirLightIntensity": 0.85, "shadowStrength": 0.72, "ambientColor": [0.48, 0.44, 0.50]},
    "lightInfo_12": {"dirLightColor": [1.00, 0.93, 0.82], "dirLightRotation": [52, 125, 0], "dirLightIntensity": 0.86, "shadowStrength": 0.72, "ambientColor": [0.45, 0.47, 0.56]},
    "lightInfo_18": {"dirLightColor": [1.00, 0.56, 0.32], "dirLightRotation": [16, 165, 0], "dirLightIntensity": 0.78, "shadowStrength": 0.74, "ambientColor": [0.44, 0.34, 0.42]},
}


def path_obj(name, pts, loop=True, events=None):
    kids = []
    for i, (u, v) in enumerate(pts):
        x, z = W(u, v)
        y = max(-0.35, terrain_height(u, v)) if terrain_height(u, v) > -0.5 else -0.35
        kids.append(obj("W%d" % i, position=(x, y, z)))
    comp = {"WaypointPath": {"loop": loop}}
    if events:
        comp["WaypointPath"]["events"] = events
    return obj(name, components=comp, children=kids)


def circle(cu, cv, r, n=7, phase=0.0):
    return [(cu + r * math.cos(phase + 2 * math.pi * k / n), cv + r * 0.8 * math.sin(phase + 2 * math.pi * k / n)) for k in range(n)]


def build_scene():
    objs = []
    objs.append(obj("Map", children=[
        obj("Ground", model="Models/Map/Ground.glb"),
        obj("Nile", model="Models/Map/Nile.glb"),
        obj("Fields", model="Models/Map/Fields.glb"),
        obj("Palms", model="Models/Map/Palms.glb"),
        obj("Paths", model="Models/Map/Paths.glb"),
        obj("Dock", model="Models/Map/Dock.glb"),
        obj("Cliffs", model="Models/Map/Cliffs.glb"),
    ]))

    # The camera rig lives in a frame turned 45 degrees so the map is seen corner-on; its
    # positions and the markers below are in that frame (x across the screen, z away from it).
    ingame = (-1, 43, -50)
    markers = {
        "ingameCamPos": ingame,
        "titleCamPos": (-1, 19, -80),
        "villageZoomPos": (VILLAGE_UV[0][0], 20, VILLAGE_UV[0][1] - 18),
        "pyramidZoomPos": (PYRAMID_UV[0], 30, PYRAMID_UV[1] - 24),
        "tutankhamenZoomPos": (SPECIAL_UV[2][0], 18, SPECIAL_UV[2][1] - 16),
        "luxorZoomPos": (SPECIAL_UV[4][0], 20, SPECIAL_UV[4][1] - 18),
    }
    cam_children = [obj("CameraRig", position=markers["titleCamPos"], rotation=(14, 0, 0),
                        components={"CameraMoveController": {}, "TitleCameraMover": {m: m for m in markers}},
                        children=[obj("Main Camera", components={"Camera": {"fieldOfView": 42, "near": 0.5, "far": 420}})])]
    # Markers carry the rig's turn too: the title view looks low over the map towards the
    # horizon, every other view looks down on it.
    for k, p in markers.items():
        cam_children.append(obj(k, position=p, rotation=(14, 0, 0) if k == "titleCamPos" else (48, 0, 0)))
    objs.append(obj("CameraRoot", rotation=(0, 45, 0), children=cam_children))

    objs.append(obj("Directional Light", rotation=LIGHTS["lightInfo_12"]["dirLightRotation"],
                    components={"Light": {"type": "Directional", "color": LIGHTS["lightInfo_12"]["dirLightColor"],
                                          "intensity": LIGHTS["lightInfo_12"]["dirLightIntensity"],
                                          "shadowStrength": LIGHTS["lightInfo_12"]["shadowStrength"]}}))
    dn = {"dirLight": "Directional Light", "dayNightMode": "CustomMinuteCycle", "dayNightCycleMinute": 20.0,
          "cycleNormalizeTime": 0.5, "changeToDay": 6, "changeToNight": 20}
    dn.update(LIGHTS)
    objs.append(obj("DayNight", components={"DayNightController": dn}))
    objs.append(obj("TouchManager", components={"TouchManager": {"shortTouchDistance": 50}}))
    objs.append(obj("AmbientLight", active=False, components={"AmbientLightController": {"_ambientLightColor": LIGHTS["lightInfo_12"]["ambientColor"]}}))

    # Pyramid: eight level models first, then the plaza and its walk spots.
    pu, pv = PYRAMID_UV
    pyr_children = [obj("Pyramid_Level_%d" % lv, model="Models/Pyramid/Pyramid_Level_%d.glb" % lv, active=(lv == 1)) for lv in range(1, 9)]
    pyr_children.append(obj("Ground", model="Models/Pyramid/Ground.glb"))
    pyr_children.append(walk_points(7.6))
    objs.append(obj("Pyramid", position=pos_uv(pu, pv), rotation=(0, 45, 0), layer="Tile",
                    components={"PyramidController": {}}, children=pyr_children))

    villages = []
    for vi, (u, v) in enumerate(VILLAGE_UV):
        stages = ["Models/Villages/Village%d_Stage%d.glb" % (vi, s) for s in range(1, 10)]
        villages.append(obj("Village_%d_%s" % (vi, VILLAGE_NAMES[vi]), position=pos_uv(u, v), rotation=(0, 45, 0), layer="Tile",
                            components={"VillageController": {"type": vi, "villageObject": stages}},
                            children=[
                                obj("SandDummy", model="Models/Villages/SandPlot.glb"),
                                obj("UnderConstruct", model="Models/Villages/Construction.glb", active=False),
                                obj("Buildings", active=False),
                                obj("UI_Canvas", position=(0, 3.2, 0), children=[obj("GoldAnchor", position=(0, 0.6, 0)), obj("BuildableHammer", active=False)]),
                                walk_points(3.2),
                            ]))
    objs.append(obj("AllVillageContainer", components={"AllVillageContainer": {}}, children=villages))

    specials = []
    for (i, stem, fn, size, night) in B.SPECIALS:
        u, v = SPECIAL_UV[i]
        specials.append(obj("Special_%d_%s" % (i, stem), position=pos_uv(u, v), rotation=(0, 45, 0), layer="Tile",
                            components={"BuildingController": {"type": i, "nightLights": night}},
                            children=[
                                obj("SandDummy", model="Models/Buildings/%s_Sand.glb" % stem),
                                obj("UnderConstruct", model="Models/Buildings/%s_Construct.glb" % stem, active=False),
                                obj("Buildings", model="Models/Buildings/%s.glb" % stem, active=False),
                                obj("Canvas", position=(0, size * 0.6 + 1.5, 0), children=[
                                    obj("BuildableHammer", active=False), obj("EffectAnchor", position=(0, 0.8, 0)),
                                    obj("Time_Left", active=False, children=[obj("Image_Full")])]),
                                walk_points(size / 2),
                            ]))
    objs.append(obj("SpecialBuildingContainer", components={"SpecialBuildingContainer": {}}, children=specials))

    sx, sz = W(SHIP_DOCK_U - 99.5, SHIP_V)
    arrive = [[0.0, SHIP_DOCK_U - 99.5], [6.0, SHIP_DOCK_U - 21.5], [9.0, SHIP_DOCK_U - 1.0], [10.0, SHIP_DOCK_U]]
    depart = [[0.0, SHIP_DOCK_U], [2.0, SHIP_DOCK_U + 3.0], [10.0, SHIP_DOCK_U + 90.5]]

    def keys(track):
        return [[t] + r3((W(u, SHIP_V)[0], -0.12, W(u, SHIP_V)[1])) for (t, u) in track]

    objs.append(obj("Nile", components={"NileRewardController": {"shipAnimCont": "Ship"}}, children=[
        obj("Ship", position=(sx, -0.12, sz), rotation=(0, 45, 0), model="Models/Nile/Ship.glb", active=False,
            components={"ShipAnimationController": {
                "arrivedClip": {"name": "Ship_Arrived", "length": 10.0, "position": keys(arrive), "event": "ShipArrived"},
                "departClip": {"name": "Ship_Depart", "length": 10.0, "position": keys(depart)}}}),
        # The markers low over the water, so they stay inside the view.
        obj("ShipComing", position=pos_uv(SHIP_DOCK_U - 4, 21.5, 1.8)),
        obj("ShipArrived", position=pos_uv(SHIP_DOCK_U, SHIP_V, 2.6)),
    ]))

    # Animals: each on its own waypoint path in open ground the resting camera can reach, clear
    # of the plots by more than the animal's length: the cat and the Great Dane in the yards
    # behind the outer villages, the wolf and the horse on the desert edges, the cow and the
    # giraffe (under the eastern grove's palms, which it eats from at waypoint 3) on the
    # pastures up river, the elephant at its watering place on the bank, the crocodile sliding
    # from its own bank into the water (swimming from waypoint 1 to 4).
    paths = [
        ("Cat", circle(-28, 3.7, 1.9)),
        ("Cow", circle(-42, 6.0, 4.0, 6)),
        ("Dog_GreatDane", circle(28.5, 4.0, 2.0)),
        ("Wolf", circle(-35.6, -15.5, 2.6)),
        ("Horse", circle(35.7, -16.5, 2.4, 8)),
        ("Giraffe", [(39.5, 11.5), (38.5, 8.8), (35.2, 8.6), (35.8, 13.0), (37.6, 14.0), (39.8, 13.6)]),
        ("Elephant", circle(43, 18.2, 2.8, 6)),
        ("Crocodile", [(-47, 13.0), (-45.5, 21.5), (-43, 25.5), (-39, 25.5), (-38, 21.8), (-39.5, 14.0)]),
    ]
    path_objs, animal_objs = [], []
    for ai, (name, pts) in enumerate(paths):
        ev = None
        loop = True
        if name == "Giraffe":
            ev = [{"waypoint": 3, "call": "StartEating"}]
        if name == "Crocodile":
            loop = False
            ev = [{"waypoint": 1, "call": "StartSwimTop"}, {"waypoint": 4, "call": "StartSwimBottom"}, {"waypoint": 0, "call": "SetRotation"}]
        path_objs.append(path_obj("Path_" + name, pts, loop, ev))
        u, v = pts[0]
        x, z = W(u, v)
        # Hidden until the player owns the animal; drawn larger than life so that each reads at
        # map zoom (about a villager's house).
        sc = ANIMAL_MAP_SCALE[name]
        animal_objs.append(obj(name, position=(x, max(-0.35, terrain_height(u, v)), z), scale=(sc, sc, sc),
                               model="Models/Animals/%s.glb" % name, active=False,
                               components={"Animal": {"type": ai, "path": "Path_" + name}, "FigureAnimator": {}}))
    objs.append(obj("Paths", children=path_objs))
    objs.append(obj("AnimalContainer", components={"AnimalContainer": {}}, children=animal_objs))

    people = {"noble_man_prefab": "Models/People/NobleMan.glb", "noble_woman_prefab": "Models/People/NobleWoman.glb",
              "worker_man_prefab": "Models/People/WorkerMan.glb", "worker_woman_prefab": "Models/People/WorkerWoman.glb"}
    objs.append(obj("PeopleContainer", components={"PeopleContainer": people}))
    visited = ["Pyramid"] + [b["name"] for b in villages] + [b["name"] for b in specials]
    objs.append(obj("PeopleManager", components={"PeopleManager": {"building": visited}}))
    # Walkable ground for villagers: the sand plain this side of the river, minus nothing else
    # (buildings are low enough to walk around by their walk spots).
    # "roads": the streets villagers keep to, in world x/z (x0, z0, x1, z1, width).
    roads = [r3(W(u0, v0) + W(u1, v1) + (w,)) for (u0, v0, u1, v1, w) in Wd.ROADS]
    objs.append(obj("WalkArea", components={"WalkArea": {"frame": "view45", "min": [-40, -45], "max": [40, 21],
                                                         "roads": roads}}))

    return {"name": "01_GameScene", "sky": {"top": [0.36, 0.58, 0.90], "horizon": [0.96, 0.86, 0.70]}, "objects": objs}


def check(data):
    """Exit status 1 when the committed models or scene differ from what the generator writes."""
    import filecmp
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        counts = write_models(tmp)
        write_scene(tmp)
        bad = []
        for rel in list(counts) + ["Scenes/01_GameScene.json"]:
            if not filecmp.cmp(os.path.join(tmp, rel), os.path.join(data, rel), shallow=False):
                bad.append(rel)
    for rel in bad:
        print("modelgen: %s differs from the generator's output" % rel)
    return 1 if bad else 0


def write_scene(data):
    scene = build_scene()
    os.makedirs(os.path.join(data, "Scenes"), exist_ok=True)
    with open(os.path.join(data, "Scenes", "01_GameScene.json"), "w") as f:
        json.dump(scene, f, indent=1, sort_keys=False)
        f.write("\n")


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--check":
        sys.exit(check(os.path.abspath(sys.argv[2])))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "data")
    data = os.path.abspath(data)
    counts = write_models(data)
    write_scene(data)
    total = sum(counts.values())
    print("modelgen: %d models, %d triangles" % (len(counts), total))


if __name__ == "__main__":
    main()
