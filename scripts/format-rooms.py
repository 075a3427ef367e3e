#!/usr/bin/env python3
"""Writes the room files in the form a designer reads and edits by hand, and checks that they are.

    scripts/format-rooms.py                 # rewrites assets/Levels/*.json in place
    scripts/format-rooms.py --check         # changes nothing; names each file not in that form
    scripts/format-rooms.py FILE...         # only these files (with or without --check)

The form:
- A box that states one size twice (a BoxCollider and a rounded-box MeshRenderer of the same size,
  the node's first two components) becomes a block: the node instances Props/Block and gives its
  one size to the Block component, which sizes the collider and the mesh; the node keeps its
  layer, its pose, its children, its other components and its materials, and states the corner
  radius only where it is not the template's.
- Short arrays of plain values ([x, y, z], a colour, a list of one material) on one line; objects
  and longer arrays one entry a line, indented one space a level, as the files always were.
- Keys of a node in one order (name, template, active, layer, position, rotation, scale,
  components, overrides, children), a component's "type" first; other keys keep their order.
- Numbers exactly as read (integers stay integers; floats in their shortest form), UTF-8 text.

Running it twice changes nothing. A file that is not valid JSON is named and left alone.
"""
import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

BLOCK_TEMPLATE = "Props/Block"
BLOCK_MIN_EDGE, BLOCK_MAX_EDGE = 0.1, 10000.0  # Block::kMinEdge, kMaxEdge: a size outside stays as it is

NODE_KEYS = ["name", "template", "active", "layer", "position", "rotation", "scale", "components", "overrides",
             "children"]
SHORT_ARRAY = 4  # plain values an array may hold and still sit on one line


# --- blocks


def is_size(value):
    return (isinstance(value, list) and len(value) == 3
            and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in value)
            and all(BLOCK_MIN_EDGE <= x <= BLOCK_MAX_EDGE for x in value))


class BlockTemplate:
    """What Props/Block gives its instances: a node that gives the same may leave it out."""

    def __init__(self, root):
        document = json.loads((pathlib.Path(root) / "assets" / f"{BLOCK_TEMPLATE}.json").read_text(encoding="utf-8"))
        renderer = next(c for c in document["root"]["components"] if c["type"] == "MeshRenderer")
        self.mesh = renderer["mesh"]
        self.corner_radius = renderer["shape"]["cornerRadius"]


def as_block(node, template):
    """The node as an instance of the block template, or None when it is not a box of one size."""
    components = node.get("components", [])
    if "template" in node or "name" not in node or "layer" not in node or len(components) < 2:
        return None
    by_type = {c.get("type"): c for c in components[:2]}
    collider, renderer = by_type.get("BoxCollider"), by_type.get("MeshRenderer")
    if collider is None or renderer is None:
        return None
    shape = renderer.get("shape")
    if (set(collider) != {"type", "size"} or renderer.get("mesh") != template.mesh or "materials" not in renderer
            or not isinstance(shape, dict) or "cornerRadius" not in shape or not is_size(collider["size"])
            or shape.get("size") != collider["size"]):
        return None
    mesh = {"type": "MeshRenderer"}
    mesh_shape = {k: v for k, v in shape.items() if k != "size" and not (k == "cornerRadius" and v == template.corner_radius)}
    if mesh_shape:
        mesh["shape"] = mesh_shape
    mesh.update((k, v) for k, v in renderer.items() if k not in ("type", "mesh", "shape"))
    block = {k: v for k, v in node.items() if k != "components"}
    block["template"] = BLOCK_TEMPLATE
    block["components"] = [{"type": "Block", "size": collider["size"]}, mesh] + components[2:]
    return block


def convert_node(node, template, count):
    """The node with every box of one size in its tree made a block; count[0] counts them."""
    block = as_block(node, template)
    if block is not None:
        count[0] += 1
        node = block
    if isinstance(node.get("children"), list):
        node = dict(node)
        node["children"] = [convert_node(child, template, count) if isinstance(child, dict) else child
                            for child in node["children"]]
    return node


# --- key order


def ordered_node(node):
    keys = [k for k in NODE_KEYS if k in node] + [k for k in node if k not in NODE_KEYS]
    out = {}
    for key in keys:
        value = node[key]
        if key == "components" and isinstance(value, list):
            value = [ordered_component(c) for c in value]
        elif key == "children" and isinstance(value, list):
            value = [ordered_node(c) if isinstance(c, dict) else c for c in value]
        out[key] = value
    return out


def ordered_component(component):
    if not isinstance(component, dict) or "type" not in component:
        return component
    return {"type": component["type"], **{k: v for k, v in component.items() if k != "type"}}


def ordered_document(document):
    if not isinstance(document, dict) or not isinstance(document.get("root"), dict):
        return document
    keys = [k for k in ("version", "root") if k in document] + [k for k in document if k not in ("version", "root")]
    return {k: ordered_node(document[k]) if k == "root" else document[k] for k in keys}


# --- layout


def plain(value):
    return not isinstance(value, (dict, list))


def write(value, level=0):
    pad, inner = " " * level, " " * (level + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        entries = [f"{inner}{json.dumps(k, ensure_ascii=False)}: {write(v, level + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(entries) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if len(value) <= SHORT_ARRAY and all(plain(v) for v in value):
            return "[" + ", ".join(write(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + write(v, level + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def formatted(text, template):
    """(the file as this script writes it, how many blocks it made); raises ValueError on bad JSON."""
    count = [0]
    document = json.loads(text)
    if isinstance(document, dict) and isinstance(document.get("root"), dict):
        document = dict(document)
        document["root"] = convert_node(document["root"], template, count)
    return write(ordered_document(document)) + "\n", count[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="change nothing; fail naming each file not in this form")
    parser.add_argument("--root", default=str(ROOT), help="the project folder (default: this script's)")
    parser.add_argument("files", nargs="*", help="room files (default: every assets/Levels/*.json)")
    args = parser.parse_args()
    files = [pathlib.Path(f) for f in args.files] or sorted((pathlib.Path(args.root) / "assets" / "Levels").glob("*.json"))
    if not files:
        print(f"format-rooms: no room files under {args.root}/assets/Levels")
        return 1
    template = BlockTemplate(args.root)
    broken, differing, blocks = 0, 0, 0
    for path in files:
        shown = path.resolve().relative_to(ROOT) if path.resolve().is_relative_to(ROOT) else path
        text = path.read_text(encoding="utf-8")
        try:
            wanted, made = formatted(text, template)
        except ValueError as error:
            print(f"{shown}: not valid JSON ({error}); left as it is")
            broken += 1
            continue
        if wanted == text:
            continue
        differing += 1
        blocks += made
        if args.check:
            why = f"{made} boxes state their size twice (make them blocks)" if made else "not laid out for hand editing"
            print(f"{shown}: {why}: run scripts/format-rooms.py {shown}")
        else:
            path.write_text(wanted, encoding="utf-8")
            print(f"{shown}: rewritten" + (f", {made} boxes made blocks" if made else ""))
    verb = "to rewrite" if args.check else "rewritten"
    print(f"format-rooms: {differing} of {len(files)} room files {verb} ({blocks} boxes of one size {'to make' if args.check else 'made'} blocks)"
          + (f", {broken} not valid JSON" if broken else ""))
    return 1 if broken or (args.check and differing) else 0


if __name__ == "__main__":
    sys.exit(main())
