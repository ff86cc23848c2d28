#!/usr/bin/env python3
"""Draws the object list's and toolbar's own pictures as XPM text into resources/icons.

Each kind is a rounded tile in its colour with a two-letter mark; variants add a badge: a red
cross for objects that are not valid, a green or orange dot for synced and pending connections
and queries, a pen stroke for designers, grey for closed ones. Toolbar pictures are the same
drawn at 32 points. Run it again after changing the table; it rewrites ObjectIcons.inc too.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'resources', 'icons')

# A 3x5 font for the marks: five rows of three dots a letter.
FONT = {letter: rows.split() for letter, rows in {
    'A': '010 101 111 101 101', 'B': '110 101 110 101 110', 'C': '011 100 100 100 011',
    'D': '110 101 101 101 110', 'E': '111 100 110 100 111', 'F': '111 100 110 100 100',
    'G': '011 100 101 101 011', 'I': '111 010 010 010 111', 'J': '001 001 001 101 010',
    'K': '101 110 100 110 101', 'L': '100 100 100 100 111', 'M': '101 111 111 101 101',
    'N': '101 111 111 111 101', 'O': '010 101 101 101 010', 'P': '110 101 110 100 100',
    'Q': '010 101 101 110 011', 'R': '110 101 110 101 101', 'S': '011 100 010 001 110',
    'T': '111 010 010 010 010', 'U': '101 101 101 101 111', 'V': '101 101 101 101 010',
    'W': '101 101 111 111 101', 'X': '101 101 010 101 101', 'Y': '101 101 010 010 010',
    'Z': '111 001 010 100 111',
}.items()}

# name: (mark, tile colour, variant)
KINDS = {
    'OV_Connection_Off': ('CN', '#8A8F96', 'closed'),
    'OV_Connection_On_Sync_Success': ('CN', '#4E9A45', 'synced'),
    'OV_Connection_Off_Sync_Success': ('CN', '#8A8F96', 'synced'),
    'OV_Connection_On_Sync_Pending': ('CN', '#4E9A45', 'pending'),
    'OV_Connection_Off_Sync_Pending': ('CN', '#8A8F96', 'pending'),
    'OV_Database': ('DB', '#C8913A', ''),
    'OV_Database_Closed': ('DB', '#8A8F96', 'closed'),
    'OV_Schema': ('SC', '#C8913A', ''),
    'OV_Schema_Closed': ('SC', '#8A8F96', 'closed'),
    'OV_OtherSchemas': ('OS', '#A07A4A', ''),
    'OV_Table': ('TB', '#3D7CC9', ''),
    'OV_Table_Design': ('TB', '#3D7CC9', 'design'),
    'OV_Table_Error': ('TB', '#3D7CC9', 'error'),
    'OV_View': ('VW', '#2F9C95', ''),
    'OV_View_Design': ('VW', '#2F9C95', 'design'),
    'OV_View_Error': ('VW', '#2F9C95', 'error'),
    'OV_Procedure': ('PR', '#7A5BC4', ''),
    'OV_Procedure_Error': ('PR', '#7A5BC4', 'error'),
    'OV_Function': ('FN', '#9B59B6', ''),
    'OV_Function_Error': ('FN', '#9B59B6', 'error'),
    'OV_Query': ('QY', '#D0762B', ''),
    'OV_Queries_Sync_Success': ('QY', '#D0762B', 'synced'),
    'OV_Queries_Sync_Pending': ('QY', '#D0762B', 'pending'),
    'OV_Import_Profile': ('IM', '#5C8A3A', ''),
    'OV_Export_Profile': ('EX', '#3A6E8A', ''),
    'OV_User': ('US', '#5470A8', ''),
    'OV_Group': ('RL', '#6A5AA8', ''),
    'OV_Public': ('PU', '#4A8A6A', ''),
    'OV_Sequence': ('SQ', '#B0533C', ''),
    'OV_Tablespace': ('TS', '#6B7B3A', ''),
    'OV_Synonym': ('SY', '#3A8AB0', ''),
    'OV_DatabaseLink': ('DL', '#8A6A3A', ''),
    'OV_Package': ('PK', '#8E44AD', ''),
    'OV_Package_Error': ('PK', '#8E44AD', 'error'),
    'OV_Trigger': ('TR', '#C0392B', ''),
    'OV_Trigger_Error': ('TR', '#C0392B', 'error'),
    'OV_ObjectType': ('OT', '#16A085', ''),
    'OV_CollectionType': ('CT', '#1A8A6E', ''),
    'OV_ObjectType_Error': ('OT', '#16A085', 'error'),
    'OV_Index': ('IX', '#2C6FA8', ''),
    'OV_MaterializedView': ('MV', '#27856A', ''),
    'OV_MaterializedView_Design': ('MV', '#27856A', 'design'),
    'OV_MaterializedViewLog': ('ML', '#2E6E5E', ''),
    'OV_Directory': ('DR', '#B08A2E', ''),
    'OV_XMLSchema': ('XS', '#A84A7A', ''),
    '16recycle_bin': ('RB', '#6E7A82', ''),
    'OV_Java': ('JV', '#B5651D', ''),
    'OV_JavaClass': ('JC', '#B5651D', ''),
    'OV_JavaResource': ('JR', '#A0522D', ''),
    'OV_JavaSource': ('JS', '#CD853F', ''),
    'OV_JavaClass_Error': ('JC', '#B5651D', 'error'),
    'OV_JavaResource_Error': ('JR', '#A0522D', 'error'),
    'OV_JavaSource_Error': ('JS', '#CD853F', 'error'),
}


def tile_of(name):
    mark, colour, _ = KINDS[name]
    return mark, colour


# The toolbar's pictures, drawn at 32 points: a list picture's tile, or one of their own.
TOOLBAR = {
    'TB_Connection': tile_of('OV_Connection_On_Sync_Success'),
    'TB_User': tile_of('OV_User'),
    'TB_Group': tile_of('OV_Group'),
    'TB_Table': tile_of('OV_Table'),
    'TB_View': tile_of('OV_View'),
    'TB_Function': tile_of('OV_Function'),
    'TB_Query': tile_of('OV_Query'),
    'TB_Others': ('OT', '#7F8C8D'),
    'TB_Sequence': tile_of('OV_Sequence'),
    'TB_Synonym': tile_of('OV_Synonym'),
    'TB_Tablespace': tile_of('OV_Tablespace'),
    'TB_DatabaseLink': tile_of('OV_DatabaseLink'),
    'TB_Package': tile_of('OV_Package'),
    'TB_Trigger': tile_of('OV_Trigger'),
    'TB_Type': ('TY', '#16A085'),
    'TB_Index': tile_of('OV_Index'),
    'TB_MaterializedView': tile_of('OV_MaterializedView'),
    'TB_MaterializedViewLog': tile_of('OV_MaterializedViewLog'),
    'TB_Directory': tile_of('OV_Directory'),
    'TB_XMLSchema': tile_of('OV_XMLSchema'),
    'TB_Java': tile_of('OV_Java'),
    'TB_RecycleBin': tile_of('16recycle_bin'),
}
KINDS.update((name, (mark, colour, '')) for name, (mark, colour) in TOOLBAR.items())


def draw16(mark, variant):
    """A 16x16 grid of palette letters: t tile, e edge, m mark, and the badge colours."""
    g = [[' '] * 16 for _ in range(16)]
    for y in range(1, 15):
        for x in range(1, 15):
            corner = (x in (1, 14)) and (y in (1, 14))
            if not corner:
                g[y][x] = 'e' if x in (1, 14) or y in (1, 14) else 't'
    for i, letter in enumerate(mark[:2]):
        rows = FONT[letter]
        for dy, row in enumerate(rows):
            for dx, bit in enumerate(row):
                if bit == '1':
                    g[4 + dy][3 + i * 5 + dx] = 'm'
    badge = {'synced': 'g', 'pending': 'o'}.get(variant)
    if variant == 'error':
        for d in range(5):
            g[10 + d][10 + d] = 'r'
            g[10 + d][14 - d] = 'r'
    elif badge:
        for y in range(10, 15):
            for x in range(10, 15):
                if (x - 12) ** 2 + (y - 12) ** 2 <= 5:
                    g[y][x] = badge
    elif variant == 'design':
        for d in range(6):
            g[9 + d][14 - d] = 'p'
    return g


def darker(colour, factor):
    r, gr, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return '#%02X%02X%02X' % (int(r * factor), int(gr * factor), int(b * factor))


def xpm(name, mark, colour, variant):
    size = 32 if name.startswith('TB_') else 16
    g = draw16(mark, variant)
    if size == 32:
        g = [[c for c in row for _ in (0, 1)] for row in g for _ in (0, 1)]
    palette = {' ': 'None', 't': colour, 'e': darker(colour, 0.7), 'm': '#FFFFFF', 'r': '#E02020',
               'g': '#2EB82E', 'o': '#F39C12', 'p': '#303030'}
    used = sorted({c for row in g for c in row})
    symbol = 'icon_' + name + '_xpm'
    lines = ['/* XPM */', 'static const char *%s[] = {' % symbol, '"%d %d %d 1",' % (size, size, len(used))]
    lines += ['"%s c %s",' % (c, palette[c]) for c in used]
    lines += ['"%s"%s' % (''.join(row), ',' if i + 1 < size else '') for i, row in enumerate(g)]
    lines.append('};')
    return symbol, '\n'.join(lines) + '\n'


# Pictures drawn before this script, which the table names as they are.
EARLIER = ['OV_Connection_On', 'OV_MyConnection', 'OV_KorvaneCloud', 'OV_Project', 'OV_Project_Collaborate']


def main():
    table = ['// Made by scripts/draw-object-icons.py: the object pictures by name.']
    rows = []
    for name in EARLIER:
        table.append('#include "%s.xpm"' % name)
        rows.append('    {"%s", %s_xpm},' % (name, name))
    for name, (mark, colour, variant) in KINDS.items():
        symbol, text = xpm(name, mark, colour, variant)
        with open(os.path.join(OUT, name + '.xpm'), 'w') as f:
            f.write(text)
        table.append('#include "%s.xpm"' % name)
        rows.append('    {"%s", %s},' % (name, symbol))
    table.append('#define KORVANE_OBJECT_ICON_ROWS \\')
    table += [row + ' \\' for row in rows[:-1]]
    table.append(rows[-1])
    with open(os.path.join(OUT, 'ObjectIcons.inc'), 'w') as f:
        f.write('\n'.join(table) + '\n')


if __name__ == '__main__':
    main()
