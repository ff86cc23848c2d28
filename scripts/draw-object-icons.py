#!/usr/bin/env python3
"""Draws the program's own pictures of object kinds, states and bottom-bar commands as PNG data.

Each picture is a small set of vector shapes on a 16-unit square (a table grid, an eye, a cog, a
box ...), painted with anti-aliasing at the sizes it is shown: list, tree and tab pictures at 16
pixels, toolbar pictures at 32, bottom-bar commands at 16, 24 and 32. Variants add a badge in the
lower right corner: a red cross for objects that are not valid, a green or orange dot for synced
and pending connections and queries, a pen for designers; closed ones are drawn grey.

Writes resources/icons/ObjectIcons.inc (the PNG bytes by name). With --sheet FILE it also writes
one PNG showing every picture, to look at them side by side. Needs nothing beyond Python itself.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'resources', 'icons')


# ---- shapes: a point test and a bounding box, in units of the 16-unit square ----

class Shape:
    def __or__(self, other):
        return Union(self, other)

    def __sub__(self, other):
        return Diff(self, other)


class Rect(Shape):
    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r
        self.box = (x0, y0, x1, y1)

    def inset(self, d):
        return Rect(self.x0 + d, self.y0 + d, self.x1 - d, self.y1 - d, max(0.0, self.r - d))

    def has(self, x, y):
        if not (self.x0 <= x <= self.x1 and self.y0 <= y <= self.y1):
            return False
        r = self.r
        if r <= 0:
            return True
        cx = min(max(x, self.x0 + r), self.x1 - r)
        cy = min(max(y, self.y0 + r), self.y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.box = (cx - rx, cy - ry, cx + rx, cy + ry)

    def inset(self, d):
        return Ellipse(self.cx, self.cy, self.rx - d, self.ry - d)

    def has(self, x, y):
        return ((x - self.cx) / self.rx) ** 2 + ((y - self.cy) / self.ry) ** 2 <= 1.0


class Poly(Shape):
    def __init__(self, *pts):
        self.pts = pts
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def has(self, x, y):
        inside = False
        pts = self.pts
        j = len(pts) - 1
        for i in range(len(pts)):
            (xi, yi), (xj, yj) = pts[i], pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside


class Line(Shape):
    """A polyline of the given width with round ends and joins."""

    def __init__(self, pts, w):
        self.pts, self.h = pts, w / 2.0
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.box = (min(xs) - self.h, min(ys) - self.h, max(xs) + self.h, max(ys) + self.h)

    def has(self, x, y):
        for (ax, ay), (bx, by) in zip(self.pts, self.pts[1:]):
            dx, dy = bx - ax, by - ay
            t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)
            t = min(max(t, 0.0), 1.0)
            if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= self.h * self.h:
                return True
        return False


class Arc(Shape):
    """A ring of width w around (cx, cy) from angle a0 to a1, degrees clockwise from east."""

    def __init__(self, cx, cy, r, w, a0=0, a1=360):
        self.cx, self.cy, self.r0, self.r1, self.a0, self.a1 = cx, cy, r - w / 2, r + w / 2, a0, a1
        self.box = (cx - self.r1, cy - self.r1, cx + self.r1, cy + self.r1)

    def has(self, x, y):
        d = math.hypot(x - self.cx, y - self.cy)
        if not self.r0 <= d <= self.r1:
            return False
        a = math.degrees(math.atan2(y - self.cy, x - self.cx)) % 360
        return (a - self.a0) % 360 <= (self.a1 - self.a0)


class Cog(Shape):
    def __init__(self, cx, cy, r_out, r_in, teeth, hole):
        self.cx, self.cy, self.ro, self.ri, self.n, self.hole = cx, cy, r_out, r_in, teeth, hole
        self.box = (cx - r_out, cy - r_out, cx + r_out, cy + r_out)

    def has(self, x, y):
        d = math.hypot(x - self.cx, y - self.cy)
        if d < self.hole:
            return False
        a = math.atan2(y - self.cy, x - self.cx)
        tooth = math.cos(self.n * a) > -0.1
        return d <= (self.ro if tooth else self.ri)


class Union(Shape):
    def __init__(self, *parts):
        self.parts = parts
        bs = [p.box for p in parts]
        self.box = (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs))

    def has(self, x, y):
        return any(p.has(x, y) for p in self.parts)


class Diff(Shape):
    def __init__(self, a, b):
        self.a, self.b, self.box = a, b, a.box

    def has(self, x, y):
        return self.a.has(x, y) and not self.b.has(x, y)


class Rotated(Shape):
    def __init__(self, shape, cx, cy, deg):
        self.s, self.cx, self.cy = shape, cx, cy
        self.c, self.n = math.cos(math.radians(-deg)), math.sin(math.radians(-deg))
        x0, y0, x1, y1 = shape.box
        rad = math.hypot(max(abs(x0 - cx), abs(x1 - cx)), max(abs(y0 - cy), abs(y1 - cy)))
        self.box = (cx - rad, cy - rad, cx + rad, cy + rad)

    def has(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return self.s.has(self.cx + dx * self.c - dy * self.n, self.cy + dx * self.n + dy * self.c)


class Moved(Shape):
    def __init__(self, shape, dx, dy, k=1.0):
        self.s, self.dx, self.dy, self.k = shape, dx, dy, k
        x0, y0, x1, y1 = shape.box
        self.box = (x0 * k + dx, y0 * k + dy, x1 * k + dx, y1 * k + dy)

    def has(self, x, y):
        return self.s.has((x - self.dx) / self.k, (y - self.dy) / self.k)


# ---- painting ----

def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def shade(colour, f):
    r, g, b = rgb(colour)
    if f < 1:
        return '#%02X%02X%02X' % (int(r * f), int(g * f), int(b * f))
    f -= 1
    return '#%02X%02X%02X' % (int(r + (255 - r) * f), int(g + (255 - g) * f), int(b + (255 - b) * f))


SAMPLES = 4


class Canvas:
    def __init__(self, size):
        self.n, self.k = size, size / 16.0
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def paint(self, shape, colour, alpha=1.0):
        r, g, b = (c / 255.0 for c in rgb(colour))
        x0, y0, x1, y1 = shape.box
        k, n, s = self.k, self.n, SAMPLES
        for py in range(max(0, int(y0 * k) - 1), min(n, int(y1 * k) + 2)):
            for px in range(max(0, int(x0 * k) - 1), min(n, int(x1 * k) + 2)):
                hits = 0
                for sy in range(s):
                    y = (py + (sy + 0.5) / s) / k
                    for sx in range(s):
                        if shape.has((px + (sx + 0.5) / s) / k, y):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (s * s)
                p = self.px[py * n + px]
                out = a + p[3] * (1 - a)
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * a + p[i] * p[3] * (1 - a)) / out
                p[3] = out

    def grey(self):
        for p in self.px:
            lum = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]
            v = 0.35 + lum * 0.55
            p[0] = p[1] = p[2] = v

    def png(self):
        return encode_png(self.n, self.n, self.px)


# ---- the pictures ----

INK = '#2E3440'
PAPER = '#FBFBF8'


def page(c, edge='#6B7280', fold=True):
    body = Poly((3, 1), (10, 1), (13.5, 4.5), (13.5, 15), (3, 15)) if fold else Rect(3, 1, 13.5, 15, 0.8)
    c.paint(body, edge)
    inner = Poly((4, 2), (9.6, 2), (12.5, 4.9), (12.5, 14), (4, 14)) if fold else Rect(4, 2, 12.5, 14, 0.3)
    c.paint(inner, PAPER)
    if fold:
        c.paint(Poly((9.5, 1.5), (13, 5), (9.5, 5)), shade(edge, 1.5))


def grid(c, colour, x0=1, y0=2, x1=15, y1=14):
    c.paint(Rect(x0, y0, x1, y1, 1.0), shade(colour, 0.6))
    c.paint(Rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), PAPER)
    c.paint(Rect(x0 + 1, y0 + 1, x1 - 1, y0 + 4), colour)
    line = shade(colour, 1.15)
    h = y1 - y0
    for y in (y0 + 4 + (h - 5) / 3.0, y0 + 4 + 2 * (h - 5) / 3.0):
        c.paint(Rect(x0 + 1, y - 0.5, x1 - 1, y + 0.5), line)
    for x in (x0 + (x1 - x0) * 0.38, x0 + (x1 - x0) * 0.69):
        c.paint(Rect(x - 0.5, y0 + 4, x + 0.5, y1 - 1), line)


def eye(c, cx, cy, w, colour):
    h = w * 0.62
    lens = Poly(*[(cx + w * math.cos(t), cy + h * math.sin(t) * (1 - 0.35 * abs(math.cos(t))))
                  for t in (i * math.pi / 16 for i in range(32))])
    c.paint(lens, shade(colour, 0.55))
    inner = Moved(lens, cx * 0.2, cy * 0.2, 0.8)
    c.paint(inner, '#FFFFFF')
    c.paint(Ellipse(cx, cy, w * 0.42), colour)
    c.paint(Ellipse(cx, cy, w * 0.2), INK)
    c.paint(Ellipse(cx - w * 0.14, cy - w * 0.14, w * 0.09), '#FFFFFF')


def table(c):
    grid(c, '#3B78C4')


def view(c):
    eye(c, 8, 8, 7.2, '#1E9C8F')


def materialized_view(c):
    grid(c, '#2E8B57', 1, 1, 13, 12)
    c.paint(Ellipse(11.2, 11.8, 4.6, 3.6), '#FFFFFF', 0.9)
    eye(c, 11.2, 11.8, 4.2, '#2E8B57')


def materialized_view_log(c):
    page(c, '#2E7D5B')
    for y in (6, 8.5, 11):
        c.paint(Rect(5.5, y - 0.6, 11, y + 0.6), '#7DB89A')
    c.paint(Ellipse(11.5, 12, 4.2, 3.3), '#FFFFFF', 0.9)
    eye(c, 11.5, 12, 3.8, '#2E8B57')


def procedure(c):
    c.paint(Cog(8, 8, 7.4, 5.4, 8, 0), '#5B3FA8')
    c.paint(Cog(8, 8, 6.4, 4.4, 8, 0), '#8A6FD6')
    c.paint(Ellipse(8, 8, 2.6), '#5B3FA8')
    c.paint(Ellipse(8, 8, 1.6), '#FFFFFF')


def function(c):
    c.paint(Rect(0.5, 1.5, 15.5, 14.5, 3), '#8E44AD')
    c.paint(Rect(1.5, 2.5, 14.5, 13.5, 2), '#B574D6')
    white = '#FFFFFF'
    c.paint(Line([(3.2, 12.2), (4.6, 5.2), (5.4, 4.2), (6.8, 4.0)], 1.5), white)
    c.paint(Line([(3.0, 7.4), (6.2, 7.4)], 1.3), white)
    c.paint(Arc(9.7, 8.4, 3.6, 1.1, 125, 235), white)
    c.paint(Line([(8.8, 6.6), (11.6, 10.6)], 1.3), white)
    c.paint(Line([(11.6, 6.6), (8.8, 10.6)], 1.3), white)
    c.paint(Arc(10.4, 8.4, 3.6, 1.1, 305, 415), white)


def package(c):
    top = Poly((1, 4.5), (8, 1.5), (15, 4.5), (8, 7.5))
    left = Poly((1, 4.5), (8, 7.5), (8, 15), (1, 12))
    right = Poly((8, 7.5), (15, 4.5), (15, 12), (8, 15))
    for part, colour in ((top, '#E8B96A'), (left, '#C8903E'), (right, '#A9732A')):
        c.paint(part, colour)
    edge = '#6E4A1A'
    c.paint(Line([(1, 4.5), (8, 1.5), (15, 4.5), (15, 12), (8, 15), (1, 12), (1, 4.5)], 0.9), edge)
    c.paint(Line([(1, 4.5), (8, 7.5), (15, 4.5)], 0.7), edge)
    c.paint(Line([(8, 7.5), (8, 15)], 0.7), edge)
    c.paint(Poly((4.2, 3.1), (11.2, 6.1), (11.2, 9.2), (9.8, 8.6), (9.8, 6.7), (2.8, 3.7)), '#F4E3C0')


def trigger(c):
    bolt = Poly((10, 0.5), (2.5, 9), (7.3, 9), (5.5, 15.5), (13.5, 6.2), (8.6, 6.2))
    c.paint(bolt, '#B85C00')
    c.paint(Moved(bolt, 8 * 0.22, 8 * 0.2, 0.78), '#FFC61A')


def small_digit(c, ch, x, y, colour, k=1.0):
    for dy, row in enumerate(DIGITS[ch]):
        for dx, bit in enumerate(row):
            if bit == '1':
                c.paint(Rect(x + dx * k, y + dy * k, x + (dx + 1) * k, y + (dy + 1) * k), colour)


DIGITS = {d: rows.split() for d, rows in {
    '1': '010 110 010 010 111', '2': '110 001 010 100 111', '3': '110 001 010 001 110',
}.items()}


def sequence(c):
    # on whole pixels, so the digits stay sharp at 16
    c.paint(Rect(0, 3, 15, 12, 2), '#9A3E28')
    c.paint(Rect(1, 4, 14, 11, 1.2), '#FFFFFF')
    colours = ('#C0533A', '#D9822B', '#C0533A')
    for i, ch in enumerate('123'):
        small_digit(c, ch, 2 + i * 4, 5, colours[i])


def link(c, colour, cx=8, cy=8, k=1.0):
    ring = Rect(-6.2, -3.0, 1.2, 3.0, 3.0) - Rect(-4.7, -1.5, -0.3, 1.5, 1.5)
    ring2 = Rect(-1.2, -3.0, 6.2, 3.0, 3.0) - Rect(0.3, -1.5, 4.7, 1.5, 1.5)
    for shape in (ring, ring2):
        c.paint(Rotated(Moved(shape, cx, cy, k), cx, cy, -45), colour)


def synonym(c):
    link(c, '#2A7FB0')


def index(c):
    c.paint(Rect(1, 1, 15, 15, 1.5), '#2C5F94')
    c.paint(Rect(2, 2, 14, 14, 0.8), '#FFFFFF')
    for i, w in enumerate((3.0, 5.0, 7.0)):
        y = 4 + i * 3.5
        c.paint(Rect(3, y, 3 + w, y + 1.6, 0.4), '#3B78C4')
    c.paint(Rect(11.3, 3.5, 12.7, 10.5), '#D9822B')
    c.paint(Poly((9.5, 10), (14.5, 10), (12, 13)), '#D9822B')


def person(c, cx, colour, k=1.0, dy=0.0):
    c.paint(Ellipse(cx, 4.6 * k + dy, 3.2 * k), shade(colour, 0.65))
    c.paint(Ellipse(cx, 4.6 * k + dy, 2.4 * k), shade(colour, 1.35))
    body = Rect(cx - 6 * k, 9 * k + dy, cx + 6 * k, 15 * k + dy + 4, 5 * k)
    clip = Rect(cx - 7 * k, 8 * k + dy, cx + 7 * k, 15.2 * k + dy)
    c.paint(Intersect(body, clip), shade(colour, 0.65))
    c.paint(Intersect(body.inset(0.9), clip), colour)


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b, self.box = a, b, b.box

    def has(self, x, y):
        return self.a.has(x, y) and self.b.has(x, y)


def user(c):
    person(c, 8, '#3D6DB5')


def default_avatar(c):
    # The account picture of someone who chose none: a grey head and shoulders on a pale disc.
    disc = Ellipse(8, 8, 7.6)
    c.paint(disc, '#C9CDD3')
    c.paint(Ellipse(8, 6.2, 2.9), '#F4F5F7')
    c.paint(Intersect(Ellipse(8, 15.5, 5.6, 4.6), disc), '#F4F5F7')


def role(c):
    person(c, 10.5, '#7A68B8', 0.78, 1.2)
    person(c, 6, '#5A47A0', 0.85, 2.2)


def public(c):
    c.paint(Ellipse(8, 8, 7.3), '#2D7A50')
    c.paint(Ellipse(8, 8, 6.3), '#57B07C')
    line = '#E6F4EA'
    c.paint(Ellipse(8, 8, 2.9, 6.3) - Ellipse(8, 8, 2.0, 5.4), line)
    c.paint(Rect(1.7, 7.5, 14.3, 8.5), line)
    c.paint(Rect(8 - 0.5, 1.7, 8 + 0.5, 14.3), line)
    c.paint(Intersect(Rect(2, 4.2, 14, 5.0), Ellipse(8, 8, 6.3)), line)
    c.paint(Intersect(Rect(2, 11.0, 14, 11.8), Ellipse(8, 8, 6.3)), line)


def cylinder(c, colour, x0=2, x1=14, y0=1.5, y1=14.5):
    rx, ry = (x1 - x0) / 2.0, 2.2
    cx = (x0 + x1) / 2.0
    dark = shade(colour, 0.6)
    c.paint(Rect(x0, y0 + ry, x1, y1 - ry) | Ellipse(cx, y1 - ry, rx, ry) | Ellipse(cx, y0 + ry, rx, ry), dark)
    c.paint(Rect(x0 + 0.9, y0 + ry, x1 - 0.9, y1 - ry) | Ellipse(cx, y1 - ry, rx - 0.9, ry - 0.9), colour)
    for y in ((y0 + y1) / 2.0 - 0.3, (y0 + 2 * y1) / 3.0):
        c.paint(Arc(cx, y - 12, 12.6, 0.8, 60, 120), dark)
    c.paint(Ellipse(cx, y0 + ry, rx - 0.9, ry - 0.9), shade(colour, 1.45))


def database(c):
    cylinder(c, '#D39A3A')


def tablespace(c):
    c.paint(Rect(0.5, 3, 15.5, 13, 2), '#4B5563')
    c.paint(Rect(1.5, 4, 14.5, 12, 1.2), '#A5AFBC')
    c.paint(Rect(2.5, 5, 13.5, 8.2, 0.6), '#D7DCE3')
    c.paint(Rect(3.2, 9.6, 9, 10.6), '#6B7280')
    c.paint(Ellipse(12, 10.1, 1.1), '#3BB54A')


def schema(c, colour='#C98A2B'):
    edge = shade(colour, 0.6)
    c.paint(Line([(4.5, 5), (4.5, 12), (9, 12)], 1.2), edge)
    c.paint(Line([(4.5, 8), (9, 8)], 1.2), edge)
    for x, y, w in ((1, 1, 7), (9, 6, 6), (9, 10.5, 6)):
        c.paint(Rect(x, y, x + w, y + 4, 0.8), edge)
        c.paint(Rect(x + 0.9, y + 0.9, x + w - 0.9, y + 3.1, 0.3), shade(colour, 1.3))
    c.paint(Rect(1.9, 1.9, 7.1, 2.9), colour)


def other_schemas(c):
    for dx, k, colour in ((3.5, 0.8, '#B08A5E'), (0, 0.8, '#A0703A')):
        schema(Shifted(c, dx, 3.4 - dx, k), colour)


class Shifted:
    """Paints through to a canvas with every shape moved and scaled."""

    def __init__(self, canvas, dx, dy, k):
        self.c, self.dx, self.dy, self.k = canvas, dx, dy, k

    def paint(self, shape, colour, alpha=1.0):
        self.c.paint(Moved(shape, self.dx, self.dy, self.k), colour, alpha)


def server(c, lit, face='#7C8794'):
    for y in (1.5, 8.5):
        c.paint(Rect(1.5, y, 14.5, y + 6, 1.4), '#3A4350')
        c.paint(Rect(2.5, y + 1, 13.5, y + 5, 0.6), face)
        for x in (4.5, 6.5):
            c.paint(Rect(x - 0.45, y + 2, x + 0.45, y + 4), '#3A4350')
        c.paint(Ellipse(11.2, y + 3, 1.3), lit if lit else '#4A525C')


def connection_on(c):
    server(c, '#4CD964')


def server_of(face):
    def drawn(c):
        server(c, '#4CD964', face)
    return drawn


def connection_off(c):
    server(c, None)
    c.grey()


def monitor(c):
    c.paint(Rect(0.5, 1.5, 15.5, 11.5, 1.2), '#3A4350')
    c.paint(Rect(1.6, 2.6, 14.4, 10.4, 0.3), '#7FB3E6')
    c.paint(Poly((1.6, 10.4), (14.4, 4.5), (14.4, 10.4)), '#A9CDF0')
    c.paint(Rect(6.5, 11.5, 9.5, 13.5), '#3A4350')
    c.paint(Rect(4, 13.5, 12, 14.8, 0.6), '#3A4350')


def cloud(c):
    shape = Ellipse(5, 10, 3.8, 3.4) | Ellipse(8.6, 7, 4.4) | Ellipse(12, 10.2, 3.3, 3.2) | Rect(5, 9, 12, 13.5)
    c.paint(shape, '#3C7DC4')
    c.paint(Moved(shape, 8 * 0.13, 9 * 0.13, 0.87), '#9DC7F0')


def folder(c, colour='#E0A526'):
    dark = shade(colour, 0.62)
    c.paint(Poly((0.5, 3), (6, 3), (7.5, 4.5), (15.5, 4.5), (15.5, 14), (0.5, 14)), dark)
    c.paint(Poly((1.5, 4), (5.6, 4), (7.1, 5.5), (14.5, 5.5), (14.5, 13), (1.5, 13)), colour)
    c.paint(Rect(1.5, 7, 14.5, 13), shade(colour, 1.25))
    c.paint(Rect(0.5, 6.2, 15.5, 7), dark)


def project(c):
    folder(c, '#5E8FD0')
    c.paint(Poly(*[(8 + (3.4 if i % 2 == 0 else 1.4) * math.cos(math.radians(-90 + i * 36)),
                    10 + (3.4 if i % 2 == 0 else 1.4) * math.sin(math.radians(-90 + i * 36))) for i in range(10)]),
            '#FFFFFF')


def project_shared(c):
    folder(c, '#5E8FD0')
    sub = Shifted(c, 5, 6.5, 0.55)
    person(sub, 4.5, '#FFFFFF')
    person(sub, 11.5, '#FFFFFF')


def query(c):
    page(c, '#6B7280')
    for y, w, colour in ((5.2, 4.0, '#2E6FC0'), (7.8, 6.5, '#9AA3AE'), (10.4, 3.0, '#2E6FC0'),
                         (10.4, 0, ''), (12.8, 5.0, '#D9822B')):
        if w:
            x0 = 5 if colour != '#D9822B' else 6.5
            c.paint(Rect(x0, y - 0.6, x0 + w, y + 0.6, 0.3), colour)
    c.paint(Rect(8.8, 9.8, 11.3, 11.0, 0.3), '#9AA3AE')


def arrow(c, pts, colour):
    c.paint(Poly(*pts), shade(colour, 0.6))
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    c.paint(Moved(Poly(*pts), cx * 0.2, cy * 0.2, 0.8), colour)


def tray(c):
    c.paint(Poly((1, 9), (3.5, 9), (3.5, 12), (12.5, 12), (12.5, 9), (15, 9), (15, 14.5), (1, 14.5)), '#4B5563')


def import_profile(c):
    tray(c)
    arrow(c, [(6, 0.5), (10, 0.5), (10, 5), (13, 5), (8, 11), (3, 5), (6, 5)], '#3E9C45')


def export_profile(c):
    tray(c)
    arrow(c, [(8, 0.5), (13, 6.5), (10, 6.5), (10, 11), (6, 11), (6, 6.5), (3, 6.5)], '#2E6FC0')


def braces(c, colour):
    c.paint(Line([(5.5, 1.5), (4.2, 1.8), (3.8, 3), (3.8, 6.3), (2, 8), (3.8, 9.7), (3.8, 13), (4.2, 14.2),
                  (5.5, 14.5)], 1.5), colour)
    c.paint(Line([(10.5, 1.5), (11.8, 1.8), (12.2, 3), (12.2, 6.3), (14, 8), (12.2, 9.7), (12.2, 13), (11.8, 14.2),
                  (10.5, 14.5)], 1.5), colour)


def object_type(c):
    braces(c, '#13877A')
    c.paint(Rect(6.4, 5, 9.6, 6.4), '#13877A')
    c.paint(Rect(7.3, 5, 8.7, 11.5), '#13877A')


def collection_type(c):
    colour = '#0F6E8C'
    for x0, x1 in ((5.5, 2.5), (10.5, 13.5)):
        c.paint(Line([(x0, 1.5), (x1, 1.5), (x1, 14.5), (x0, 14.5)], 1.5), colour)
    for x in (5.5, 8, 10.5):
        c.paint(Ellipse(x, 8, 1.05), colour)


def type_toolbar(c):
    braces(c, '#13877A')
    c.paint(Rect(6.4, 5, 9.6, 6.4), '#13877A')
    c.paint(Rect(7.3, 5, 8.7, 11.5), '#13877A')
    c.paint(Ellipse(8, 13.2, 0.9), '#0F6E8C')


def directory(c):
    folder(c)


def database_link(c):
    cylinder(c, '#C98A2B', 0.5, 10.5, 0.5, 12.5)
    c.paint(Ellipse(11.5, 11.5, 4.6), '#FFFFFF', 0.9)
    link(c, '#2A7FB0', 11.5, 11.5, 0.6)


def xml_schema(c):
    page(c, '#8C3A6A')
    colour = '#B0407E'
    c.paint(Line([(7, 7), (5, 9.5), (7, 12)], 1.3), colour)
    c.paint(Line([(9.5, 7), (11.5, 9.5), (9.5, 12)], 1.3), colour)
    c.paint(Line([(8.8, 6.5), (7.7, 12.5)], 1.0), colour)


def recycle_bin(c):
    dark, body = '#4B5563', '#9AA3AE'
    c.paint(Rect(1.5, 2.5, 14.5, 4.5, 0.6), dark)
    c.paint(Rect(6, 1, 10, 3, 0.6), dark)
    c.paint(Poly((2.7, 4.5), (13.3, 4.5), (12.3, 15), (3.7, 15)), dark)
    c.paint(Poly((3.8, 5.5), (12.2, 5.5), (11.4, 14), (4.6, 14)), body)
    for x in (6, 8, 10):
        c.paint(Rect(x - 0.45, 7, x + 0.45, 12.5), dark)


def cup(c):
    brown = '#8B4A1C'
    c.paint(Arc(12, 9.2, 2.4, 1.3, 270, 450), brown)
    c.paint(Rect(2, 6, 12.5, 12.5, 2.2) | Rect(2, 6, 12.5, 9), brown)
    c.paint(Rect(3, 7, 11.5, 11.5, 1.4) | Rect(3, 7, 11.5, 9), '#D98E4A')
    c.paint(Rect(1, 13.5, 14, 14.8, 0.6), brown)
    for x in (5, 8.5):
        c.paint(Line([(x, 4.5), (x - 0.8, 3.3), (x, 2.2), (x - 0.6, 1)], 0.9), '#B07A50')


def java_class(c):
    top = Poly((2, 5), (8, 2), (14, 5), (8, 8))
    c.paint(top, '#E6A15C')
    c.paint(Poly((2, 5), (8, 8), (8, 15), (2, 12)), '#C0702C')
    c.paint(Poly((8, 8), (14, 5), (14, 12), (8, 15)), '#8B4A1C')


def java_source(c):
    page(c, '#8B4A1C')
    for y, x0, w in ((5.5, 5, 4), (8, 6.5, 4.5), (10.5, 6.5, 3.5), (13, 5, 3)):
        c.paint(Rect(x0, y - 0.6, x0 + w, y + 0.6, 0.3), '#C0702C')


def java_resource(c):
    dark = '#8B4A1C'
    c.paint(Rect(5, 1, 11, 3.5, 0.6), dark)
    c.paint(Rect(2.5, 3.5, 13.5, 15, 2.5), dark)
    c.paint(Rect(3.5, 4.5, 12.5, 14, 1.8), '#E6C9A0')
    c.paint(Rect(3.5, 7.5, 12.5, 11.5), '#C0702C')


def others(c):
    for (x, y), colour in zip(((1, 1), (9, 1), (1, 9), (9, 9)), ('#3B78C4', '#1E9C8F', '#8E44AD', '#D9822B')):
        c.paint(Rect(x, y, x + 6, y + 6, 1.4), shade(colour, 0.65))
        c.paint(Rect(x + 1, y + 1, x + 5, y + 5, 0.8), colour)


# ---- the bottom bar's commands ----

def cmd_add(c):
    c.paint(Ellipse(8, 8, 7.2), '#2F8F3A')
    c.paint(Ellipse(8, 8, 6.2), '#4CB85A')
    c.paint(Rect(4, 7, 12, 9, 0.4) | Rect(7, 4, 9, 12, 0.4), '#FFFFFF')


def cmd_remove(c):
    c.paint(Ellipse(8, 8, 7.2), '#B3261E')
    c.paint(Ellipse(8, 8, 6.2), '#E0483E')
    c.paint(Rect(4, 7, 12, 9, 0.4), '#FFFFFF')


def pen(c, x=8, y=8, k=1.0):
    body = Rotated(Moved(Rect(-1.6, -7, 1.6, 3.5, 0.4), x, y, k), x, y, 45)
    tip = Rotated(Moved(Poly((-1.6, 3.5), (1.6, 3.5), (0, 7)), x, y, k), x, y, 45)
    cap = Rotated(Moved(Rect(-1.6, -7, 1.6, -5, 0.4), x, y, k), x, y, 45)
    c.paint(body, '#8A5A00')
    c.paint(Rotated(Moved(Rect(-0.9, -6.3, 0.9, 3.5), x, y, k), x, y, 45), '#F2B632')
    c.paint(cap, '#D95F5F')
    c.paint(tip, '#F1D7A8')
    c.paint(Rotated(Moved(Poly((-0.6, 5.7), (0.6, 5.7), (0, 7)), x, y, k), x, y, 45), INK)


def cmd_edit(c):
    pen(c)


def cmd_open(c):
    dark, colour = '#A87312', '#E0A526'
    c.paint(Poly((0.5, 3), (6, 3), (7.5, 4.5), (13.5, 4.5), (13.5, 14), (0.5, 14)), dark)
    c.paint(Poly((1.5, 4), (5.6, 4), (7.1, 5.5), (12.5, 5.5), (12.5, 13), (1.5, 13)), colour)
    c.paint(Poly((3.2, 7.5), (15.8, 7.5), (13.2, 14), (0.5, 14)), dark)
    c.paint(Poly((4, 8.5), (14.4, 8.5), (12.5, 13), (1.9, 13)), '#F6CD6A')


def cmd_import(c):
    import_profile(c)


def cmd_export(c):
    export_profile(c)


def cmd_refresh(c):
    colour = '#2E6FC0'
    # two arcs chasing each other round, each ending in a head
    c.paint(Arc(8, 8, 5.3, 2.1, 200, 330), colour)
    c.paint(Arc(8, 8, 5.3, 2.1, 20, 150), colour)
    c.paint(Poly((10.6, 0.9), (15.3, 5.6), (9.6, 6.6)), colour)
    c.paint(Poly((5.4, 15.1), (0.7, 10.4), (6.4, 9.4)), colour)


def cmd_info(c):
    c.paint(Ellipse(8, 8, 7.2), '#1F5FA8')
    c.paint(Ellipse(8, 8, 6.2), '#3B82D0')
    c.paint(Ellipse(8, 4.6, 1.3), '#FFFFFF')
    c.paint(Rect(6.8, 7, 9.2, 12.5, 0.4), '#FFFFFF')


def cmd_schedule(c):
    c.paint(Ellipse(8, 8, 7.2), '#4B5563')
    c.paint(Ellipse(8, 8, 6.0), '#FFFFFF')
    for i in range(12):
        a = math.radians(i * 30)
        c.paint(Ellipse(8 + 4.9 * math.cos(a), 8 + 4.9 * math.sin(a), 0.45), '#9AA3AE')
    c.paint(Line([(8, 8), (8, 4)], 1.3), INK)
    c.paint(Line([(8, 8), (11, 9.5)], 1.3), '#D9822B')


def cmd_execute(c):
    c.paint(Poly((3, 1.5), (14.5, 8), (3, 14.5)), '#2F8F3A')
    c.paint(Poly((4.2, 3.5), (12.2, 8), (4.2, 12.5)), '#4CB85A')


def cmd_purge(c):
    recycle_bin(c)
    c.paint(Ellipse(11.5, 11.5, 4.2), '#FFFFFF', 0.9)
    error_mark(c, 11.5, 11.5, 3.6)


def cmd_flashback(c):
    colour = '#7A5BC4'
    c.paint(Arc(8.5, 9, 5.2, 2.2, 250, 460), colour)
    c.paint(Poly((1.5, 3.8), (8.6, 0.5), (8.6, 7.4)), colour)


def cmd_search(c):
    c.paint(Line([(10, 10), (14.5, 14.5)], 2.6), '#4B5563')
    c.paint(Ellipse(6.5, 6.5, 5.6), '#4B5563')
    c.paint(Ellipse(6.5, 6.5, 4.1), '#D7E8F8')
    c.paint(Arc(6.5, 6.5, 2.6, 0.9, 190, 260), '#FFFFFF')


def cmd_filter(c):
    c.paint(Poly((1.5, 2), (14.5, 2), (9.5, 8), (9.5, 14), (6.5, 12.5), (6.5, 8)), '#4B5563')
    c.paint(Poly((3.6, 3), (12.4, 3), (8.6, 7.6), (7.4, 7.6)), '#D7E8F8')



# The server monitor's toolbar, one ink like the other template pictures.
MONITOR_INK = '#4B5563'


def cmd_process_list(c):
    for y in (3, 8, 13):
        c.paint(Ellipse(2.6, y, 1.5), MONITOR_INK)
        c.paint(Rect(5.5, y - 1, 15, y + 1, 0.5), MONITOR_INK)


def cmd_variables(c):
    for y, knob in ((3, 10.5), (8, 5), (13, 8.5)):
        c.paint(Rect(1, y - 0.7, 15, y + 0.7, 0.4), MONITOR_INK)
        c.paint(Ellipse(knob, y, 2.2), MONITOR_INK)
        c.paint(Ellipse(knob, y, 1.1), '#FFFFFF')


def cmd_status(c):
    for x0, top in ((1.5, 9), (5.5, 4), (9.5, 7), (13.0, 1.5)):
        c.paint(Rect(x0, top, x0 + 2.6, 14.5, 0.4), MONITOR_INK)
    c.paint(Rect(0.5, 14.5, 15.5, 15.5), MONITOR_INK)


def cmd_end_process(c):
    c.paint(Ellipse(8, 8, 7.2), '#B3261E')
    c.paint(Ellipse(8, 8, 6.2), '#E0483E')
    c.paint(Line([(5, 5), (11, 11)], 1.8) | Line([(11, 5), (5, 11)], 1.8), '#FFFFFF')


def cmd_custom_sort(c):
    c.paint(Line([(4, 2), (4, 14)], 1.6), MONITOR_INK)
    c.paint(Poly((0.8, 4.5), (4, 0.8), (7.2, 4.5)), MONITOR_INK)
    c.paint(Line([(12, 2), (12, 14)], 1.6), MONITOR_INK)
    c.paint(Poly((8.8, 11.5), (12, 15.2), (15.2, 11.5)), MONITOR_INK)

# ---- badges ----

def grant_mark(c):
    c.paint(Ellipse(8, 8, 6.8), '#2E9E44')
    c.paint(Line([(4.6, 8.3), (7, 10.8), (11.6, 5.4)], 1.7), '#FFFFFF')


def grant_option_mark(c):
    grant_mark(c)
    c.paint(Ellipse(12.3, 12.3, 3.6), '#FFFFFF')
    c.paint(Poly((12.3, 9.5), (15, 12.4), (13.2, 12.4), (13.2, 14.8), (11.4, 14.8), (11.4, 12.4), (9.6, 12.4)),
            '#1F6FB2')


def deny_mark(c):
    c.paint(Ellipse(8, 8, 6.8), '#C62828')
    c.paint(Line([(5.2, 5.2), (10.8, 10.8)], 1.7), '#FFFFFF')
    c.paint(Line([(5.2, 10.8), (10.8, 5.2)], 1.7), '#FFFFFF')


def revoke_mark(c):
    c.paint(Arc(8, 8, 6.2, 1.3), '#9AA3AE')
    c.paint(Rect(4.5, 7.3, 11.5, 8.7, 0.5), '#9AA3AE')


def column(c):
    c.paint(Rect(4.5, 1.5, 11.5, 14.5, 1.0), '#4A73A8')
    c.paint(Rect(5.5, 4.5, 10.5, 13.5), '#FFFFFF')
    for y in (7.5, 10.5):
        c.paint(Rect(5.5, y - 0.4, 10.5, y + 0.4), '#9DB7D8')


def error_mark(c, cx=12, cy=12, r=3.8):
    c.paint(Ellipse(cx, cy, r), '#C62828')
    d = r * 0.45
    c.paint(Line([(cx - d, cy - d), (cx + d, cy + d)], r * 0.38), '#FFFFFF')
    c.paint(Line([(cx - d, cy + d), (cx + d, cy - d)], r * 0.38), '#FFFFFF')


def dot(colour):
    def badge(c):
        c.paint(Ellipse(12, 12, 3.9), '#FFFFFF')
        c.paint(Ellipse(12, 12, 3.1), colour)
    return badge


def design_badge(c):
    c.paint(Ellipse(11.3, 11.3, 4.6), '#FFFFFF', 0.85)
    pen(c, 11.3, 11.3, 0.55)


def privilege_badge(c):
    c.paint(Ellipse(12, 12, 4.4), '#FFFFFF')
    c.paint(Ellipse(12, 12, 3.6), '#2E9E44')
    c.paint(Line([(10.2, 12.1), (11.5, 13.4), (13.9, 10.6)], 1.0), '#FFFFFF')


BADGES = {
    '': None,
    'priv': privilege_badge,
    'error': lambda c: (c.paint(Ellipse(12, 12, 4.4), '#FFFFFF'), error_mark(c)),
    'synced': dot('#2EB82E'),
    'pending': dot('#F39C12'),
    'design': design_badge,
}


def closed(draw):
    def drawn(c):
        draw(c)
        c.grey()
    return drawn


# name: (picture, badge); list, tree and tab pictures, drawn at 16 pixels
KINDS = {
    'OV_MyConnection': (monitor, ''),
    'OV_KorvaneCloud': (cloud, ''),
    'OV_Project': (project, ''),
    'OV_Project_Collaborate': (project_shared, ''),
    'OV_Connection_On': (connection_on, ''),
    'OV_Connection_Off': (connection_off, ''),
    'OV_Connection_Oracle_On': (server_of('#D9412E'), ''),
    'OV_Connection_MySQL_On': (server_of('#2C8FB5'), ''),
    'OV_Connection_MariaDB_On': (server_of('#A0714A'), ''),
    'OV_Connection_PgSQL_On': (server_of('#4A73A8'), ''),
    'OV_Connection_SQLite_On': (server_of('#6AA9CE'), ''),
    'OV_Connection_MSSQL_On': (server_of('#B8494A'), ''),
    'OV_Connection_On_Sync_Success': (connection_on, 'synced'),
    'OV_Connection_Off_Sync_Success': (connection_off, 'synced'),
    'OV_Connection_On_Sync_Pending': (connection_on, 'pending'),
    'OV_Connection_Off_Sync_Pending': (connection_off, 'pending'),
    'OV_Database': (database, ''),
    'OV_Database_Closed': (closed(database), ''),
    'OV_Schema': (schema, ''),
    'OV_Schema_Closed': (closed(schema), ''),
    'OV_OtherSchemas': (other_schemas, ''),
    'OV_Table': (table, ''),
    'OV_Table_Design': (table, 'design'),
    'OV_Table_Error': (table, 'error'),
    'OV_View': (view, ''),
    'OV_View_Design': (view, 'design'),
    'OV_View_Error': (view, 'error'),
    'OV_Procedure': (procedure, ''),
    'OV_Procedure_Error': (procedure, 'error'),
    'OV_Function': (function, ''),
    'OV_Function_Error': (function, 'error'),
    'OV_Query': (query, ''),
    'OV_Queries_Sync_Success': (query, 'synced'),
    'OV_Queries_Sync_Pending': (query, 'pending'),
    'OV_Import_Profile': (import_profile, ''),
    'OV_Export_Profile': (export_profile, ''),
    'OV_User': (user, ''),
    'OV_Group': (role, ''),
    'OV_Public': (public, ''),
    'OV_Sequence': (sequence, ''),
    'OV_Tablespace': (tablespace, ''),
    'OV_Synonym': (synonym, ''),
    'OV_DatabaseLink': (database_link, ''),
    'OV_Package': (package, ''),
    'OV_Package_Error': (package, 'error'),
    'OV_Trigger': (trigger, ''),
    'OV_Trigger_Error': (trigger, 'error'),
    'OV_ObjectType': (object_type, ''),
    'OV_CollectionType': (collection_type, ''),
    'OV_ObjectType_Error': (object_type, 'error'),
    'OV_Index': (index, ''),
    'OV_MaterializedView': (materialized_view, ''),
    'OV_MaterializedView_Design': (materialized_view, 'design'),
    'OV_MaterializedViewLog': (materialized_view_log, ''),
    'OV_Directory': (directory, ''),
    'OV_XMLSchema': (xml_schema, ''),
    '16recycle_bin': (recycle_bin, ''),
    'OV_Java': (cup, ''),
    'OV_JavaClass': (java_class, ''),
    'OV_JavaResource': (java_resource, ''),
    'OV_JavaSource': (java_source, ''),
    'OV_JavaClass_Error': (java_class, 'error'),
    'OV_JavaResource_Error': (java_resource, 'error'),
    'OV_JavaSource_Error': (java_source, 'error'),
    'OV_Grant': (grant_mark, ''),
    'OV_Grant_Option': (grant_option_mark, ''),
    'OV_Deny': (deny_mark, ''),
    'OV_Revoke': (revoke_mark, ''),
    'OV_Column': (column, ''),
    # objects someone holds privileges on, in the privilege manager's tree
    'OV_Database_Priv': (database, 'priv'),
    'OV_Table_Priv': (table, 'priv'),
    'OV_View_Priv': (view, 'priv'),
    'OV_Procedure_Priv': (procedure, 'priv'),
    'OV_Function_Priv': (function, 'priv'),
    'OV_Column_Priv': (column, 'priv'),
    'OV_Directory_Priv': (directory, 'priv'),
    'OV_JavaClass_Priv': (java_class, 'priv'),
    'OV_JavaSource_Priv': (java_source, 'priv'),
    'OV_JavaResource_Priv': (java_resource, 'priv'),
    'OV_MaterializedView_Priv': (materialized_view, 'priv'),
    'OV_Package_Priv': (package, 'priv'),
    'OV_Sequence_Priv': (sequence, 'priv'),
    'OV_ObjectType_Priv': (object_type, 'priv'),
    'OV_CollectionType_Priv': (collection_type, 'priv'),
}

# The toolbar's pictures, drawn at 32 pixels.
TOOLBAR = {
    'TB_Connection': connection_on,
    'TB_User': user,
    'TB_Group': role,
    'TB_Table': table,
    'TB_View': view,
    'TB_Function': function,
    'TB_Query': query,
    'TB_Others': others,
    'TB_Sequence': sequence,
    'TB_Synonym': synonym,
    'TB_Tablespace': tablespace,
    'TB_DatabaseLink': database_link,
    'TB_Package': package,
    'TB_Trigger': trigger,
    'TB_Type': type_toolbar,
    'TB_Index': index,
    'TB_MaterializedView': materialized_view,
    'TB_MaterializedViewLog': materialized_view_log,
    'TB_Directory': directory,
    'TB_XMLSchema': xml_schema,
    'TB_Java': cup,
    'TB_RecycleBin': recycle_bin,
}

# The cloud account's pictures, drawn at 32 pixels (after the others, so their order stays).
ACCOUNT = {
    'TB_DefaultAvatar': default_avatar,
}

# The bottom bar's commands, drawn at 16, 24 and 32 pixels.
COMMANDS = {
    'BB_Add': cmd_add,
    'BB_Remove': cmd_remove,
    'BB_Edit': cmd_edit,
    'BB_Open': cmd_open,
    'BB_Import': cmd_import,
    'BB_Export': cmd_export,
    'BB_Refresh': cmd_refresh,
    'BB_Info': cmd_info,
    'BB_Schedule': cmd_schedule,
    'BB_Execute': cmd_execute,
    'BB_Purge': cmd_purge,
    'BB_Flashback': cmd_flashback,
    'BB_Search': cmd_search,
    'Filter_Template': cmd_filter,
    'Process List_Template': cmd_process_list,
    'Variables_Template': cmd_variables,
    'Status_Template': cmd_status,
    'End process_Template': cmd_end_process,
    'Refresh_Template': cmd_refresh,
    'Custom sort_Template': cmd_custom_sort,
}


def render(draw, badge, size):
    c = Canvas(size)
    draw(c)
    if BADGES[badge]:
        BADGES[badge](c)
    return c


def pictures():
    """(name, size, canvas) for every picture."""
    for name, (draw, badge) in KINDS.items():
        yield name, 16, render(draw, badge, 16)
    for name, draw in TOOLBAR.items():
        yield name, 32, render(draw, '', 32)
    for name, draw in COMMANDS.items():
        for size in (16, 24, 32):
            yield name, size, render(draw, '', size)
    for name, draw in ACCOUNT.items():
        yield name, 32, render(draw, '', 32)


def encode_png(width, height, px):
    """RGBA pixels, rows top down, channels 0..1, as PNG bytes."""
    raw = b''.join(b'\0' + bytes(int(round(min(1.0, max(0.0, c)) * 255)) for p in px[y * width:(y + 1) * width]
                                  for c in p) for y in range(height))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def sheet(drawn, path):
    """Every picture on one white sheet, scaled up three times."""
    cols, cell = 12, 40
    rows = (len(drawn) + cols - 1) // cols
    width, height = cols * cell * 3, rows * cell * 3
    px = [[1.0, 1.0, 1.0, 1.0] for _ in range(width * height)]
    for i, (_, size, c) in enumerate(drawn):
        ox, oy = (i % cols) * cell * 3 + 6, (i // cols) * cell * 3 + 6
        for y in range(size * 3):
            for x in range(size * 3):
                p = c.px[(y // 3) * size + x // 3]
                q = px[(oy + y) * width + ox + x]
                for k in range(3):
                    q[k] = p[k] * p[3] + q[k] * (1 - p[3])
    with open(path, 'wb') as f:
        f.write(encode_png(width, height, px))


def main():
    drawn = list(pictures())
    lines = ['// Made by scripts/draw-object-icons.py: our own pictures as PNG data, by name and size.']
    rows = []
    for i, (name, size, c) in enumerate(drawn):
        data = c.png()
        symbol = 'kPicture%d' % i
        body = ','.join(str(b) for b in data)
        lines.append('static const unsigned char %s[] = {%s};' % (symbol, body))
        rows.append('    {"%s", %d, %s, sizeof %s},' % (name, size, symbol, symbol))
    lines.append('#define KORVANE_OWN_PICTURE_ROWS \\')
    lines += [row + ' \\' for row in rows[:-1]]
    lines.append(rows[-1])
    with open(os.path.join(OUT, 'ObjectIcons.inc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
    if len(sys.argv) == 3 and sys.argv[1] == '--sheet':
        sheet(drawn, sys.argv[2])


if __name__ == '__main__':
    main()
