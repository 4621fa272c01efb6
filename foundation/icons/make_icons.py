#!/usr/bin/env python3
"""Writes the fallback pictures of the viewer's icon keys as small SVG files.

Each picture is a 24 x 24 glyph drawn from a few primitives; run this script in
its folder after changing the table below, and commit the SVG files."""

C = dict(blue="#2f6db5", green="#3a8f3a", red="#c0392b", orange="#d9822b",
         grey="#5d6d7e", purple="#7d3c98", teal="#17808a", yellow="#d4ac0d")

def mag(c, sign=""):
    s = f'<circle cx="10" cy="10" r="6.5" fill="#fff" stroke="{c}" stroke-width="2.2"/>' \
        f'<line x1="15" y1="15" x2="21.5" y2="21.5" stroke="{c}" stroke-width="3" stroke-linecap="round"/>'
    if sign in "+-" and sign:
        s += f'<line x1="7" y1="10" x2="13" y2="10" stroke="{c}" stroke-width="2"/>'
    if sign == "+":
        s += f'<line x1="10" y1="7" x2="10" y2="13" stroke="{c}" stroke-width="2"/>'
    if sign == "s":
        s += f'<rect x="7" y="7" width="6" height="6" fill="none" stroke="{c}" stroke-width="1.5" stroke-dasharray="2,1"/>'
    if sign == "w":
        s += f'<circle cx="10" cy="10" r="3.5" fill="none" stroke="{C["green"]}" stroke-width="1.5"/>'
    if sign == "l":
        s += f'<path d="M6 12 L10 8 L14 12" fill="none" stroke="{c}" stroke-width="1.5"/>'
    return s

def arrow(c, d):
    paths = dict(l="M20 12 H6 M11 6 L5 12 L11 18", r="M4 12 H18 M13 6 L19 12 L13 18",
                 u="M12 20 V6 M6 11 L12 5 L18 11", d="M12 4 V18 M6 13 L12 19 L18 13")
    return f'<path d="{paths[d]}" fill="none" stroke="{c}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'

def doc(c, extra=""):
    return f'<path d="M5 2 H14 L19 7 V22 H5 Z" fill="#fff" stroke="{c}" stroke-width="1.6"/>' \
           f'<path d="M14 2 V7 H19" fill="none" stroke="{c}" stroke-width="1.4"/>' + extra

def lines(c, y0=10, n=4):
    return "".join(f'<line x1="8" y1="{y0+3*i}" x2="16" y2="{y0+3*i}" stroke="{c}" stroke-width="1.3"/>' for i in range(n))

def folder(c, extra=""):
    return f'<path d="M2 6 H9 L11 8 H22 V20 H2 Z" fill="{c}" stroke="#333" stroke-width="0.8"/>' + extra

def disk(c):
    return f'<rect x="3" y="3" width="18" height="18" rx="2" fill="{c}"/><rect x="7" y="3" width="10" height="6" fill="#fff"/>' \
           f'<rect x="6" y="13" width="12" height="7" fill="#eee"/>'

def printer(c):
    return f'<rect x="6" y="3" width="12" height="6" fill="#fff" stroke="#333"/><rect x="2" y="9" width="20" height="9" rx="2" fill="{c}"/>' \
           f'<rect x="6" y="15" width="12" height="7" fill="#fff" stroke="#333"/>'

def plus(c):
    return f'<path d="M12 4 V20 M4 12 H20" stroke="{c}" stroke-width="4" stroke-linecap="round"/>'

def minus(c):
    return f'<path d="M4 12 H20" stroke="{c}" stroke-width="4" stroke-linecap="round"/>'

def cross(c):
    return f'<path d="M5 5 L19 19 M19 5 L5 19" stroke="{c}" stroke-width="3.5" stroke-linecap="round"/>'

def check(c):
    return f'<path d="M4 13 L10 19 L20 5" fill="none" stroke="{c}" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'

def layers(c):
    return "".join(f'<path d="M12 {y} L21 {y+4} L12 {y+8} L3 {y+4} Z" fill="{col}" stroke="#333" stroke-width="0.8"/>'
                   for y, col in ((11, C["grey"]), (7, C["green"]), (3, c)))

def table(c):
    s = f'<rect x="3" y="4" width="18" height="16" fill="#fff" stroke="{c}" stroke-width="1.6"/><rect x="3" y="4" width="18" height="4" fill="{c}"/>'
    s += "".join(f'<line x1="3" y1="{y}" x2="21" y2="{y}" stroke="{c}"/>' for y in (12, 16))
    return s + f'<line x1="10" y1="4" x2="10" y2="20" stroke="{c}"/>'

def letter(c, t, bg="#fff"):
    return f'<circle cx="12" cy="12" r="10" fill="{bg}" stroke="{c}" stroke-width="2"/>' \
           f'<text x="12" y="17" font-family="sans-serif" font-weight="bold" font-size="14" text-anchor="middle" fill="{c}">{t}</text>'

def tag(t, c):
    return f'<rect x="1" y="14" width="22" height="9" rx="2" fill="{c}"/><text x="12" y="21.5" font-family="sans-serif" font-weight="bold" font-size="8" text-anchor="middle" fill="#fff">{t}</text>'

def ruler(c):
    s = f'<rect x="1" y="8" width="22" height="8" fill="{c}" stroke="#333" stroke-width="0.8"/>'
    return s + "".join(f'<line x1="{x}" y1="8" x2="{x}" y2="{12 if i % 2 else 13.5}" stroke="#333"/>' for i, x in enumerate(range(4, 22, 3)))

def sel(shape, c):
    dash = 'fill="none" stroke="%s" stroke-width="1.8" stroke-dasharray="3,2"' % c
    arrowhead = '<path d="M14 13 L14 23 L17 20 L20 23 L21 22 L18 19 L22 18 Z" fill="#222"/>'
    shapes = dict(rect=f'<rect x="2" y="2" width="15" height="12" {dash}/>',
                  circ=f'<circle cx="9" cy="9" r="7" {dash}/>',
                  poly=f'<path d="M2 6 L9 2 L17 6 L13 14 L4 13 Z" {dash}/>',
                  line=f'<path d="M2 13 L7 4 L12 10 L17 2" fill="none" stroke="{c}" stroke-width="2"/>',
                  punt=f'<circle cx="8" cy="8" r="3.5" fill="{c}"/>',
                  sel=f'<rect x="2" y="2" width="15" height="12" {dash}/><circle cx="9" cy="8" r="2.5" fill="{c}"/>')
    return shapes[shape] + arrowhead

def pointer():
    return '<path d="M6 2 L6 20 L10 16 L13 22 L16 21 L13 15 L19 15 Z" fill="#fff" stroke="#222" stroke-width="1.5" stroke-linejoin="round"/>'

def hand(c):
    return f'<path d="M7 21 C5 17 3 14 4 12 C5 11 6 12 8 14 V5 C8 3.5 10 3.5 10 5 V11 V3.5 C10 2 12 2 12 3.5 V11 V4.5 C12 3 14 3 14 4.5 V11 V6 C14 4.5 16 4.5 16 6 V15 C16 18 15 20 14 21 Z" fill="#fde3c2" stroke="{c}" stroke-width="1.3" stroke-linejoin="round"/>'

def globe(c):
    return f'<circle cx="12" cy="12" r="10" fill="#bfe3f5" stroke="{c}" stroke-width="1.6"/>' \
           f'<ellipse cx="12" cy="12" rx="4" ry="10" fill="none" stroke="{c}"/><line x1="2" y1="12" x2="22" y2="12" stroke="{c}"/>' \
           f'<path d="M6 7 C9 9 13 5 15 8 C17 11 12 13 9 16 C7 14 5 11 6 7 Z" fill="{C["green"]}"/>'

def refresh(c):
    return f'<path d="M19 12 A7 7 0 1 1 16.5 6.5" fill="none" stroke="{c}" stroke-width="2.8" stroke-linecap="round"/><path d="M13 3 L20 4 L18 10 Z" fill="{c}"/>'

def bolt(c):
    return f'<path d="M13 1 L4 14 H11 L9 23 L20 9 H13 Z" fill="{c}" stroke="#7a5c00" stroke-width="0.8"/>'

def gear(c):
    teeth = "".join(f'<rect x="10.5" y="1" width="3" height="5" fill="{c}" transform="rotate({a} 12 12)"/>' for a in range(0, 360, 45))
    return teeth + f'<circle cx="12" cy="12" r="7" fill="{c}"/><circle cx="12" cy="12" r="3" fill="#fff"/>'

def bubble(c):
    return f'<path d="M2 4 H22 V16 H10 L5 21 V16 H2 Z" fill="#fff8c4" stroke="{c}" stroke-width="1.5" stroke-linejoin="round"/>' + lines(c, 8, 2)

def exitdoor(c):
    return f'<rect x="3" y="2" width="12" height="20" fill="{c}"/><path d="M11 12 H22 M18 8 L22 12 L18 16" fill="none" stroke="{C["red"]}" stroke-width="2.5"/>'

def link(c):
    return f'<rect x="2" y="8" width="11" height="8" rx="4" fill="none" stroke="{c}" stroke-width="2.5"/><rect x="11" y="8" width="11" height="8" rx="4" fill="none" stroke="{c}" stroke-width="2.5"/>'

def db(c):
    return f'<ellipse cx="12" cy="5" rx="8" ry="3" fill="{c}"/><path d="M4 5 V19 C4 21 20 21 20 19 V5" fill="{c}"/><path d="M4 10 C4 12 20 12 20 10 M4 15 C4 17 20 17 20 15" fill="none" stroke="#fff"/>'

def lock(c):
    return f'<rect x="4" y="10" width="16" height="12" rx="2" fill="{c}"/><path d="M8 10 V7 A4 4 0 0 1 16 7 V10" fill="none" stroke="{c}" stroke-width="2.5"/>'

def eye(c, off=False):
    s = f'<path d="M1 12 C6 4 18 4 23 12 C18 20 6 20 1 12 Z" fill="#fff" stroke="{c}" stroke-width="1.6"/><circle cx="12" cy="12" r="4" fill="{c}"/>'
    return s + (f'<line x1="3" y1="21" x2="21" y2="3" stroke="{C["red"]}" stroke-width="2.5"/>' if off else "")

def kind(k, on):
    c = C["green"] if on else "#aaa"
    g = dict(raster=f'<rect x="3" y="3" width="18" height="18" fill="{c}"/><path d="M3 15 L9 9 L14 14 L17 11 L21 15 V21 H3 Z" fill="#fff" opacity="0.6"/>',
             point="".join(f'<circle cx="{x}" cy="{y}" r="2.8" fill="{c}"/>' for x, y in ((6, 7), (16, 5), (11, 14), (18, 18))),
             line=f'<path d="M2 19 L8 8 L14 15 L22 4" fill="none" stroke="{c}" stroke-width="2.8"/>',
             poly=f'<path d="M3 8 L11 3 L21 7 L18 19 L6 20 Z" fill="{c}" stroke="#333"/>')[k]
    return g

def frame(c, inner):
    return f'<rect x="2" y="3" width="20" height="18" rx="2" fill="#fff" stroke="{c}" stroke-width="1.6"/><rect x="2" y="3" width="20" height="4" fill="{c}"/>' + inner

b, g, r, o, gr, p, t, y = (C[k] for k in ("blue", "green", "red", "orange", "grey", "purple", "teal", "yellow"))

ICONS = {
    "inforaster": letter(t, "i", "#dff2e1"), "dbase": db(o), "acrobat": doc(r, tag("PDF", r)),
    "totable": table(t), "actualitzar": refresh(g), "down": arrow(b, "d"), "up": arrow(b, "u"),
    "form3D": frame(b, lines(b, 10, 3)), "connect": link(g), "notepad": doc(gr, lines(gr)),
    "zipping": doc(o, tag("ZIP", o)), "labels": f'<text x="12" y="18" font-family="serif" font-weight="bold" font-size="17" text-anchor="middle" fill="{p}">Ab</text>',
    "selpunt": sel("punt", b), "select": sel("sel", b), "selline": sel("line", b),
    "selcirc": sel("circ", b), "selpoly": sel("poly", b), "selrect": sel("rect", b),
    "orderasc": arrow(g, "u") + tag("A-Z", g), "orderdes": arrow(r, "d") + tag("Z-A", r),
    "alert": f'<path d="M12 2 L23 21 H1 Z" fill="{y}" stroke="#7a5c00"/><text x="12" y="19" font-family="sans-serif" font-weight="bold" font-size="13" text-anchor="middle">!</text>',
    "options3D": gear(gr), "open3D": folder(y, f'<path d="M5 11 H23 L20 20 H2 Z" fill="#f7dc6f" stroke="#333" stroke-width="0.8"/>'),
    "close3D": folder(gr, cross(r).replace('stroke-width="3.5"', 'stroke-width="2.5"')),
    "polygon": kind("poly", True), "tip3D": bubble(o), "lightning": bolt(y), "tools": gear(t),
    "form": frame(gr, lines(gr, 10, 3)), "zoom": mag(b), "delelem": sel("punt", r) + cross(r).replace('M5 5', 'M14 14').replace('L19 19', 'L22 22').replace('M19 5 L5 19', 'M22 14 L14 22'),
    "panto": hand(b) + f'<circle cx="19" cy="5" r="3" fill="{y}"/>', "refresh": refresh(b), "tip": bubble(y),
    "zoomselection": mag(b, "s"), "add": layers(b) + f'<circle cx="18" cy="18" r="5" fill="{g}"/>' + plus("#fff").replace('M12 4 V20 M4 12 H20', 'M18 15 V21 M15 18 H21').replace('stroke-width="4"', 'stroke-width="2"'),
    "help": letter(b, "?"), "moveprevious": arrow(b, "l"), "restore": sel("rect", gr) + cross(r).replace('stroke-width="3.5"', 'stroke-width="2"'),
    "pandown": arrow(t, "d"), "delete": cross(r), "find": mag(t, "w"), "findprevious": mag(t) + arrow(b, "l").replace('stroke-width="2.6"', 'stroke-width="1.8"'),
    "findnext": mag(t) + arrow(b, "r").replace('stroke-width="2.6"', 'stroke-width="1.8"'), "cancel": f'<circle cx="12" cy="12" r="10" fill="{r}"/>' + cross("#fff").replace('M5 5 L19 19 M19 5 L5 19', 'M8 8 L16 16 M16 8 L8 16'),
    "layers": layers(p), "showform": frame(t, eye(t).replace('cy="12"', 'cy="14"')[:0]), "panright": arrow(t, "r"),
    "remove": layers(gr) + f'<circle cx="18" cy="18" r="5" fill="{r}"/><path d="M15 18 H21" stroke="#fff" stroke-width="2"/>',
    "link": link(b), "panleft": arrow(t, "l"), "arrow": pointer(), "world": globe(b), "showlayers": frame(g, kind("line", True).replace('M2 19', 'M4 19')),
    "save": disk(b), "print3D": printer(gr), "open": folder(y), "print": printer(b), "info": letter(b, "i"),
    "list": lines(gr, 5, 6).replace('x1="8"', 'x1="3"').replace('x2="16"', 'x2="21"'), "query": db(t) + letter(b, "?")[:0],
    "movelem": sel("punt", b) + arrow(g, "r").replace('stroke-width="2.6"', 'stroke-width="1.6"'), "new": doc(b),
    "newelem": sel("punt", g) + f'<path d="M18 14 V22 M14 18 H22" stroke="{g}" stroke-width="2.2"/>',
    "newrecord": table(g) + f'<path d="M18 14 V22 M14 18 H22" stroke="{r}" stroke-width="2.4"/>',
    "edit": f'<path d="M3 21 L4 16 L16 4 L20 8 L8 20 Z" fill="{y}" stroke="#333"/><path d="M3 21 L4 16 L8 20 Z" fill="#333"/>',
    "pan": hand(b), "movenext": arrow(b, "r"), "movefirst": arrow(b, "l") + f'<line x1="4" y1="5" x2="4" y2="19" stroke="{b}" stroke-width="2.6"/>',
    "properties": doc(gr, f'<circle cx="12" cy="14" r="4" fill="{b}"/>'), "panup": arrow(t, "u"), "rule": ruler(y),
    "security": lock(gr), "quit": exitdoor(gr), "table": table(b), "movelast": arrow(b, "r") + f'<line x1="20" y1="5" x2="20" y2="19" stroke="{b}" stroke-width="2.6"/>',
    "zoomactive": mag(b, "l"), "zoomprevious": mag(gr) + arrow(b, "l").replace('stroke-width="2.6"', 'stroke-width="1.6"'),
    "zoomextension": globe(b) + mag(gr)[:0], "zoomin": mag(b, "+"), "zoomout": mag(b, "-"),
    "zoomnext": mag(gr) + arrow(b, "r").replace('stroke-width="2.6"', 'stroke-width="1.6"'), "accept": check(g),
    # Status-bar picture of the area measure (not in the icon lists).
    "area": kind("poly", True).replace('fill="%s"' % C["green"], 'fill="none"').replace('stroke="#333"', 'stroke="%s" stroke-width="2"' % C["teal"]) + '<text x="12" y="16" font-family="sans-serif" font-size="8" text-anchor="middle" fill="#333">ha</text>',
    "+raster": kind("raster", True), "-raster": kind("raster", False), "+point": kind("point", True),
    "-point": kind("point", False), "+line": kind("line", True), "-line": kind("line", False),
    "+poly": kind("poly", True), "-poly": kind("poly", False), "visible": eye(b), "unvisible": eye(gr, True),
}

def file_name(key):
    return key.replace("+", "plus_").replace("-", "minus_") + ".svg"

if __name__ == "__main__":
    for key, body in ICONS.items():
        with open(file_name(key), "w", encoding="utf-8") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
                    + body + "</svg>\n")
    print(len(ICONS))
