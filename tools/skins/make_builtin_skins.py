#!/usr/bin/env python3
"""Writes the built-in skins, screw heads and button labels of the program:
plain vector drawings as SVG text and the ".skin" files that name them.

Run from the repository root; the output goes to
resources/common/Ombrix Trellane/resources/. Image ids are derived from the
file names, so running it again gives the same files.
"""
import hashlib
import os

ROOT = os.path.join("resources", "common", "Ombrix Trellane", "resources")


def image_id(path):
    return hashlib.md5(("trellane-builtin:" + path).encode()).hexdigest()


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (width, height, width, height, body))


def write(relative, text):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def skin(folder, file_name, skin_id, name, skin_type, size, sections, extra_states=None, attributes=None):
    """sections: {section: {state: svg file name (relative to folder)}}.
    extra_states: {section: {state: {key: value}}} for data-only states.
    attributes: {key: value} read from the skin itself (a ring's "dialSize")."""
    more = "".join(' %s="%s"' % (k, v) for k, v in (attributes or {}).items())
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<skin ID="%s" Name="%s" type="%s" defaultSize="%d,%d"%s>' % (skin_id, name, skin_type, size[0], size[1], more),
             '  <Sections>']
    names = list(sections.keys())
    for extra in (extra_states or {}):
        if extra not in names:
            names.append(extra)
    for section in names:
        lines.append('    <%s>' % section)
        for state, image in sections.get(section, {}).items():
            lines.append('      <%s ID="%s" Type="image" Data="%s"/>' % (state, image_id(folder + "/" + image), image))
        for state, values in (extra_states or {}).get(section, {}).items():
            attrs = " ".join('%s="%s"' % (k, v) for k, v in values.items())
            lines.append('      <%s %s/>' % (state, attrs))
        lines.append('    </%s>' % section)
    lines += ['  </Sections>', '</skin>', '']
    write(os.path.join(folder, file_name), "\n".join(lines))


# ---- Knobs and dial rings
def knob_back(fill, rim):
    return svg(64, 64, '<circle cx="32" cy="32" r="30" fill="%s" stroke="%s" stroke-width="3"/>\n'
                       '<circle cx="32" cy="32" r="22" fill="none" stroke="#000000" stroke-opacity="0.25" stroke-width="2"/>' % (fill, rim))


def knob_top(pointer):
    return svg(64, 64, '<rect x="30" y="6" width="4" height="20" rx="2" fill="%s"/>' % pointer)


write("knobs/knob-classic-back.svg", knob_back("#3b3e45", "#1c1d21"))
write("knobs/knob-classic-back-hover.svg", knob_back("#474b53", "#1c1d21"))
write("knobs/knob-classic-back-disabled.svg", knob_back("#2a2b2f", "#1c1d21"))
write("knobs/knob-classic-top.svg", knob_top("#f2f2f2"))
skin("knobs", "Classic Knob.skin", "5b03a1dcf89f4f9dad05f22ff125ff00", "Classic Knob", "knob", (48, 48),
     {"knobBack": {"normal": "knob-classic-back.svg", "hover": "knob-classic-back-hover.svg",
                   "disabled": "knob-classic-back-disabled.svg"},
      "knobTop": {"normal": "knob-classic-top.svg"}})

write("knobs/knob-small-back.svg", knob_back("#c9ccd1", "#6d7077"))
write("knobs/knob-small-top.svg", knob_top("#202124"))
skin("knobs", "Small Knob.skin", image_id("skin:Small Knob"), "Small Knob", "knob", (28, 28),
     {"knobBack": {"normal": "knob-small-back.svg"}, "knobTop": {"normal": "knob-small-top.svg"}})


def ring(colour):
    return svg(80, 80, '<path d="M 18.3 61.7 A 31 31 0 1 1 61.7 61.7" fill="none" stroke="%s" stroke-width="5" '
                       'stroke-linecap="round"/>' % colour)


write("knobs/rings/dial-ring-off.svg", ring("#3a3c42"))
write("knobs/rings/dial-ring-on.svg", ring("#ff9a1f"))
skin("knobs/rings", "Orange Ring.skin", image_id("skin:Orange Ring"), "Orange Ring", "dial-ring", (80, 80),
     {"dialOff": {"normal": "dial-ring-off.svg"}, "dialOn": {"normal": "dial-ring-on.svg"}},
     {"properties": {"properties": {"dialSize": "9", "panlike": "0"}}},
     # The ring's width outside the knob in the skin's pixels: the arc lies
     # between a 62-pixel knob and the 80-pixel edge.
     {"dialSize": "9", "panlike": "0"})

# ---- Sliders
def track(w, h, colour):
    r = min(w, h) / 2
    return svg(w, h, '<rect x="0" y="0" width="%d" height="%d" rx="%g" fill="%s"/>' % (w, h, r, colour))


def handle(w, h, fill):
    return svg(w, h, '<rect x="1" y="1" width="%d" height="%d" rx="3" fill="%s" stroke="#15161a" stroke-width="2"/>\n'
                     '<rect x="%g" y="%g" width="%g" height="2" fill="#ffffff"/>' % (w - 2, h - 2, fill, 4, h / 2 - 1, w - 8)
               if w >= h else
               svg(w, h, '<rect x="1" y="1" width="%d" height="%d" rx="3" fill="%s" stroke="#15161a" stroke-width="2"/>\n'
                         '<rect x="%g" y="4" width="2" height="%g" fill="#ffffff"/>' % (w - 2, h - 2, fill, w / 2 - 1, h - 8)))


write("sliders/vert-track.svg", track(8, 120, "#1d1e22"))
write("sliders/vert-track-filled.svg", track(8, 120, "#2fa8ff"))
write("sliders/vert-handle.svg", handle(28, 16, "#b9bcc3"))
write("sliders/vert-handle-hover.svg", handle(28, 16, "#d6d9de"))
skin("sliders", "Vertical Slider.skin", "459e412bc7ea49489951726e1e4db3e5", "Vertical Slider", "vert-slider", (28, 120),
     {"slider-track-back": {"normal": "vert-track.svg"}, "slider-track-filled": {"normal": "vert-track-filled.svg"},
      "slider-handle": {"normal": "vert-handle.svg", "hover": "vert-handle-hover.svg"}})
write("sliders/horiz-track.svg", track(120, 8, "#1d1e22"))
write("sliders/horiz-track-filled.svg", track(120, 8, "#2fa8ff"))
write("sliders/horiz-handle.svg", handle(16, 28, "#b9bcc3"))
write("sliders/horiz-handle-hover.svg", handle(16, 28, "#d6d9de"))
skin("sliders", "Horizontal Slider.skin", "29142411994246a3b8b09f6aedadb860", "Horizontal Slider", "horiz-slider", (120, 28),
     {"slider-track-back": {"normal": "horiz-track.svg"}, "slider-track-filled": {"normal": "horiz-track-filled.svg"},
      "slider-handle": {"normal": "horiz-handle.svg", "hover": "horiz-handle-hover.svg"}})

# ---- Buttons and toggles
def button(fill, edge, inset=0):
    return svg(48, 24, '<rect x="1" y="%d" width="46" height="%d" rx="4" fill="%s" stroke="%s" stroke-width="2"/>'
               % (1 + inset, 22 - inset, fill, edge))


write("buttons/button-normal.svg", button("#4a4d55", "#1b1c20"))
write("buttons/button-hover.svg", button("#5a5e67", "#1b1c20"))
write("buttons/button-pushed.svg", button("#33353b", "#1b1c20", 2))
write("buttons/button-disabled.svg", button("#2b2c30", "#1b1c20"))
skin("buttons", "Plain Button.skin", "3c831cf89a814ec7bd41ae7b2d1d8393", "Plain Button", "button", (48, 24),
     {"button": {"normal": "button-normal.svg", "hover": "button-hover.svg", "pushed": "button-pushed.svg",
                 "disabled": "button-disabled.svg"}})
write("buttons/toggle-on.svg", button("#2fa8ff", "#10314a", 2))
write("buttons/toggle-on-hover.svg", button("#58baff", "#10314a", 2))
skin("buttons", "Plain Toggle.skin", "924580c23a274f3b842ddb022b031084", "Plain Toggle", "toggle", (48, 24),
     {"button": {"normal": "button-normal.svg", "hover": "button-hover.svg", "disabled": "button-disabled.svg"},
      "buttonDown": {"normal": "toggle-on.svg", "hover": "toggle-on-hover.svg"}})

# Button labels (overlays drawn over button faces).
write("buttons/labels/play.svg", svg(24, 24, '<path d="M 8 5 L 19 12 L 8 19 Z" fill="#f2f2f2"/>'))
write("buttons/labels/stop.svg", svg(24, 24, '<rect x="6" y="6" width="12" height="12" fill="#f2f2f2"/>'))
write("buttons/labels/record.svg", svg(24, 24, '<circle cx="12" cy="12" r="7" fill="#ff4a3d"/>'))
write("buttons/labels/reset.svg", svg(24, 24, '<path d="M 17 8 A 7 7 0 1 0 19 13" fill="none" stroke="#f2f2f2" '
                                              'stroke-width="2.5"/><path d="M 14 4 L 20 8 L 14 11 Z" fill="#f2f2f2"/>'))

# ---- Jacks
def jack(ring_colour, core, edge="#2b2d31"):
    return svg(37, 37, '<circle cx="18.5" cy="18.5" r="17" fill="#5a5d63" stroke="%s" stroke-width="2"/>\n'
                       '<circle cx="18.5" cy="18.5" r="11" fill="%s"/>\n'
                       '<circle cx="18.5" cy="18.5" r="6" fill="%s"/>' % (edge, ring_colour, core))


for kind, skin_id, name, colour in (("jack", "d69c8f35874a4a3aa1e5cdd7dbf0f04d", "Audio Jack", "#9ba0a8"),
                                    ("midijack", "6aed033a810243b497e24720c5ccfdba", "MIDI Jack", "#7fc97f"),
                                    ("polyjack", "5e576e7982c7401cb80f4236872f36e0", "Poly Jack", "#c9a0ff")):
    write("jacks/%s-normal.svg" % kind, jack(colour, "#111214"))
    write("jacks/%s-hover.svg" % kind, jack(colour, "#111214", "#e0a030"))
    write("jacks/%s-disabled.svg" % kind, jack("#55585d", "#111214"))
    skin("jacks", "%s.skin" % name, skin_id, name, kind, (25, 25) if kind == "polyjack" else (37, 37),
         {"jack": {"normal": "%s-normal.svg" % kind, "hover": "%s-hover.svg" % kind,
                   "disabled": "%s-disabled.svg" % kind}})

# ---- Meters
bars = "\n".join('<rect x="2" y="%d" width="12" height="6" fill="%s"/>' % (2 + i * 8, c)
                 for i, c in enumerate(["#ff4a3d", "#ffb02e", "#ffe24a"] + ["#5fd35f"] * 12))
dark = "\n".join('<rect x="2" y="%d" width="12" height="6" fill="#1f2a1f"/>' % (2 + i * 8) for i in range(15))
write("vumeters/vu-base.svg", svg(16, 122, '<rect width="16" height="122" fill="#101113"/>\n' + dark))
write("vumeters/vu-signal.svg", svg(16, 122, bars))
skin("vumeters", "LED Meter.skin", "3741049ddda04d1ea77c4990d82e8617", "LED Meter", "vert-vumeter", (16, 122),
     {"base": {"normal": "vu-base.svg"}, "signal": {"normal": "vu-signal.svg"}},
     {"properties": {"properties": {"signalReversed": "0"}}})
write("vumeters/analog-base.svg", svg(200, 100, '<rect width="200" height="100" rx="6" fill="#f3ecd6" stroke="#3b3b3b" stroke-width="2"/>\n'
                                               '<path d="M 29 49 A 100 100 0 0 1 171 49" fill="none" stroke="#3b3b3b" stroke-width="2"/>\n'
                                               '<path d="M 150 35 A 100 100 0 0 1 171 49" fill="none" stroke="#d23b2f" stroke-width="4"/>'))
skin("vumeters", "Analog Meter.skin", "622362001b9246cd8d2a88ab13cb0b02", "Analog Meter", "analog-vumeter", (200, 100),
     {"base": {"normal": "analog-base.svg"}},
     {"needle": {"needle": {"startDegrees": "-45", "endDegrees": "45", "color": "ff202020", "borderSize": "2", "Width": "2"}}})

# ---- Digital readout: a back, an unlit cell and the ten digits as seven segments.
SEGMENTS = {"a": (3, 1, 10, 2), "b": (13, 3, 2, 10), "c": (13, 15, 2, 10), "d": (3, 25, 10, 2),
            "e": (1, 15, 2, 10), "f": (1, 3, 2, 10), "g": (3, 13, 10, 2)}
DIGITS = {0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg", 9: "abcfgd"}


def cell(lit, colour):
    parts = ['<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (SEGMENTS[s] + (colour if s in lit else "#2a1010",))
             for s in "abcdefg"]
    return svg(16, 28, "\n".join(parts))


write("digital-readout/back.svg", svg(16, 28, '<rect width="16" height="28" fill="#120808"/>'))
write("digital-readout/numoff.svg", cell("", "#ff3a2a"))
sections = {"back": {"normal": "back.svg"}, "numoff": {"normal": "numoff.svg"}}
for digit, lit in DIGITS.items():
    write("digital-readout/num%d.svg" % digit, cell(lit, "#ff3a2a"))
    sections["num%d" % digit] = {"normal": "num%d.svg" % digit}
skin("digital-readout", "Red Readout.skin", "c0314d110819469ba06e47e07c6d396a", "Red Readout", "digital-counter", (16, 28), sections)

# ---- Switches
def switch(up):
    lever_y = 4 if up else 20
    return svg(24, 40, '<rect x="2" y="2" width="20" height="36" rx="4" fill="#2b2d31" stroke="#15161a" stroke-width="2"/>\n'
                       '<rect x="6" y="%d" width="12" height="16" rx="3" fill="#c9ccd1"/>' % lever_y)


write("switches/switch-down.svg", switch(False))
write("switches/switch-up.svg", switch(True))
skin("switches", "Two Way Switch.skin", "e176734c54ba478ea9a188b2e0df274d", "Two Way Switch", "switch", (24, 40),
     {"state0": {"normal": "switch-down.svg"}, "state1": {"normal": "switch-up.svg"}})

# ---- LEDs
def led(fill, glow):
    return svg(16, 16, '<circle cx="8" cy="8" r="7" fill="%s" stroke="#111111" stroke-width="1"/>\n'
                       '<circle cx="6" cy="6" r="2" fill="%s" fill-opacity="0.6"/>' % (fill, glow))


write("led/led-red-on.svg", led("#ff3a2a", "#ffd0c8"))
write("led/led-red-off.svg", led("#4a1512", "#7a3a35"))
skin("led", "Red LED.skin", "d75da00c94d245eb93d491c0d52905d3", "Red LED", "led", (16, 16),
     {"led": {"normal": "led-red-on.svg"}, "ledOff": {"normal": "led-red-off.svg"}})

# ---- Screw heads: six new and six worn.
for i in range(1, 7):
    angle = i * 27
    slot = ('<g transform="rotate(%d 12 12)"><rect x="4" y="10.5" width="16" height="3" fill="#2a2b2f"/>%s</g>'
            % (angle, '<rect x="10.5" y="4" width="3" height="16" fill="#2a2b2f"/>' if i % 2 == 0 else ""))
    write("screws/screw-head-%02d-new.svg" % i,
          svg(24, 24, '<circle cx="12" cy="12" r="11" fill="#c4c7cc" stroke="#6f7277" stroke-width="1.5"/>\n' + slot))
    write("screws/screw-head-%02d-worn.svg" % i,
          svg(24, 24, '<circle cx="12" cy="12" r="11" fill="#9a9487" stroke="#5d584f" stroke-width="1.5"/>\n'
                      '<circle cx="8" cy="15" r="2.5" fill="#7b6f5c" fill-opacity="0.6"/>\n' + slot))

# ---- Template for new skins in the skin editor: a knob with its two sections.
write("templates/Knob.skintemplate",
      '<?xml version="1.0" encoding="UTF-8"?>\n<skin ID="" Name="New Knob" type="knob" defaultSize="48,48">\n'
      '  <Sections>\n    <knobBack/>\n    <knobTop/>\n  </Sections>\n</skin>\n')
