"""scripts/format-rooms.py: which boxes become blocks (and that a block plays as the box it was),
the layout a designer edits, and that a second run changes nothing."""
import copy
import json
import pathlib
import sys
import types
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The script's name has a dash, so it is loaded from its file rather than imported by name.
format_rooms = types.ModuleType("format_rooms")
format_rooms.__file__ = str(ROOT / "scripts" / "format-rooms.py")
sys.modules["format_rooms"] = format_rooms
_source = pathlib.Path(format_rooms.__file__)
exec(compile(_source.read_text(encoding="utf-8"), str(_source), "exec"), format_rooms.__dict__)
TEMPLATE = format_rooms.BlockTemplate(ROOT)


def box(size, mesh_size=None, radius=1.5, extra=(), **node):
    """A room node stating its size twice, as the rooms did before blocks."""
    return {"name": "Wall", "layer": "Solid", "position": [1, 2, 0], **node,
            "components": [{"type": "BoxCollider", "size": size},
                           {"type": "MeshRenderer", "mesh": "roundedBox",
                            "shape": {"size": mesh_size or size, "cornerRadius": radius},
                            "materials": ["Materials/Rooms/Wood"]}, *extra]}


def room(*children):
    return json.dumps({"version": 1, "root": {"name": "Room", "children": list(children)}})


def expanded(node):
    """A block node as the game builds it: the template's collider and mesh at the block's size."""
    if node.get("template") != format_rooms.BLOCK_TEMPLATE:
        return node
    node = copy.deepcopy(node)
    del node["template"]
    block, mesh, *rest = node["components"]
    shape = {"size": block["size"], "cornerRadius": TEMPLATE.corner_radius, **mesh.get("shape", {})}
    renderer = {"type": "MeshRenderer", "mesh": TEMPLATE.mesh, "shape": shape,
                **{k: v for k, v in mesh.items() if k not in ("type", "shape")}}
    node["components"] = [{"type": "BoxCollider", "size": block["size"]}, renderer] + rest
    return node


def children_of(text):
    return json.loads(text)["root"]["children"]


class BoxesBecomeBlocks(unittest.TestCase):
    def test_a_box_of_one_size_becomes_a_block_that_builds_the_same_box(self):
        cases = [
            ("plain", box([44, 12, 30])),
            ("own corner radius", box([10, 110, 30], radius=1.2)),
            ("turned, with children and a priority mark",
             box([30, 6, 30], rotation=[0, 0, 12], children=[{"name": "SnowTop", "position": [0, 3, 0]}],
                 extra=[{"type": "PriJellyObject"}])),
        ]
        for name, node in cases:
            with self.subTest(name):
                text, made = format_rooms.formatted(room(node), TEMPLATE)
                self.assertEqual(made, 1)
                (block,) = children_of(text)
                self.assertEqual(block["template"], "Props/Block")
                self.assertEqual(block["components"][0], {"type": "Block", "size": node["components"][0]["size"]})
                self.assertNotIn("size", json.dumps(block["components"][1:]), "the size is stated once")
                self.assertEqual(expanded(block), node)

    def test_what_is_not_a_box_of_one_size_stays_as_it_was(self):
        trigger = box([10, 10, 30])
        trigger["components"][0]["isTrigger"] = True
        plain_box = box([10, 10, 30])
        plain_box["components"][1]["mesh"] = "box"
        cases = [
            ("two sizes", box([10, 10, 30], mesh_size=[10, 10, 31])),
            ("a trigger", trigger),
            ("another mesh", plain_box),
            ("a size no block may have", box([10, 0, 30])),
            ("an instance of another template", box([10, 10, 30], template="Props/Spikes")),
            ("no layer of its own", {k: v for k, v in box([10, 10, 30]).items() if k != "layer"}),
        ]
        for name, node in cases:
            with self.subTest(name):
                text, made = format_rooms.formatted(room(node), TEMPLATE)
                self.assertEqual(made, 0)
                self.assertEqual(children_of(text), [node])


class Layout(unittest.TestCase):
    def test_short_plain_arrays_sit_on_one_line_and_the_rest_is_indented(self):
        text, _ = format_rooms.formatted(json.dumps({"version": 1, "root": {
            "components": [{"colors": ["#FFFFFF", "#000000"], "type": "ParticleEffect",
                            "curve": [[0, 0.5], [1, 1.0]], "steps": [1, 2, 3, 4, 5]}],
            "position": [-70, 18.25, 300], "name": "Room"}}), TEMPLATE)
        self.assertEqual(text, """{
 "version": 1,
 "root": {
  "name": "Room",
  "position": [-70, 18.25, 300],
  "components": [
   {
    "type": "ParticleEffect",
    "colors": ["#FFFFFF", "#000000"],
    "curve": [
     [0, 0.5],
     [1, 1.0]
    ],
    "steps": [
     1,
     2,
     3,
     4,
     5
    ]
   }
  ]
 }
}
""")

    def test_a_second_run_over_any_shipped_room_changes_nothing(self):
        for path in sorted((ROOT / "assets" / "Levels").glob("*.json")):
            with self.subTest(path.name):
                once, _ = format_rooms.formatted(path.read_text(encoding="utf-8"), TEMPLATE)
                self.assertEqual(format_rooms.formatted(once, TEMPLATE), (once, 0))

    def test_numbers_and_text_come_back_exactly(self):
        values = [0, -3, 1.0, 0.1, 8.549999999999999, 1e-07, 123456789012, "Zürich"]
        text, _ = format_rooms.formatted(json.dumps({"values": values}), TEMPLATE)
        self.assertEqual(json.loads(text)["values"], values)
        self.assertIn("Zürich", text)
        self.assertEqual([type(v) for v in json.loads(text)["values"]], [type(v) for v in values])


if __name__ == "__main__":
    unittest.main()
