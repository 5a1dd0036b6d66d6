#!/usr/bin/env python3
"""Writes the demo's form files: examples/drag.txt and examples/dialog.txt.

Both are text form files as the platform writes them. Their pictures are
24-bit bitmaps drawn here pixel by pixel and stored as the platform stores a
picture: the binary property Picture.Data holding the graphic's class name
as a short string, then the bitmap's 32-bit length and the whole bitmap file.

Run it again after changing a drawing or a layout:  python3 examples/make_forms.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bitmap_file(width, height, pixel):
    """A bottom-up 24-bit bitmap file; pixel(x, y) gives (r, g, b), y from the top."""
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 0, 0, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(bits), 0, 0, 14 + len(info))
    return header + info + bits


def picture_data(bmp):
    """The value of Picture.Data for a bitmap file."""
    name = b"TBitmap"
    return bytes((len(name),)) + name + struct.pack("<I", len(bmp)) + bmp


def hex_lines(data, indent):
    """Binary data as the text notation writes it: 32 bytes a line."""
    pad = " " * indent
    lines = [pad + data[i:i + 32].hex().upper() for i in range(0, len(data), 32)]
    return "{\n" + "\n".join(lines) + "\n" + " " * (indent - 2) + "}"


def landscape(x, y, width=120, height=80):
    """A hill under a sky with a sun: the drag demo's picture."""
    if (x - 88) ** 2 + (y - 20) ** 2 <= 11 ** 2:
        return (255, 208, 0)
    hill = 52 + (x - 40) ** 2 // 160
    if y >= hill:
        shade = min(60, (y - hill) * 3)
        return (40, 150 - shade, 40)
    t = y * 255 // height
    return (90 + t // 3, 150 + t // 4, 255)


def split_icon(x, y):
    """Four panes in a frame, a bar across each way: the dialog's picture."""
    if x in (0, 31) or y in (0, 31):
        return (0, 0, 128)
    if 13 <= x <= 15 or 13 <= y <= 15:
        return (192, 192, 192)
    top, left = y < 13, x < 13
    if top and left:
        return (255, 255, 255)
    if top:
        return (255, 255, 225)
    if left:
        return (255, 255, 225)
    return (255, 255, 255)


def label(name, left, top, size, caption, indent, focus="", font=""):
    """A TLabel; size is the (width, height) its AutoSize gives the caption."""
    pad = " " * indent
    lines = [f"object {name}: TLabel", f"  Left = {left}", f"  Top = {top}",
             f"  Width = {size[0]}", f"  Height = {size[1]}", f"  Caption = '{caption}'"]
    if focus:
        lines.append(f"  FocusControl = {focus}")
    if font:
        lines += [f"  Font.{p}" for p in font] + ["  ParentFont = False"]
    return "".join(pad + line + "\n" for line in lines + ["end"])


def button(name, left, top, caption, tab, indent, default=False, cancel=False, result=0):
    pad = " " * indent
    lines = [f"object {name}: TButton", f"  Left = {left}", f"  Top = {top}", "  Width = 75",
             "  Height = 25"]
    if cancel:
        lines.append("  Cancel = True")
    lines.append(f"  Caption = '{caption}'")
    if default:
        lines.append("  Default = True")
    if result:
        lines.append(f"  ModalResult = {result}")
    lines.append(f"  TabOrder = {tab}")
    return "".join(pad + line + "\n" for line in lines + ["end"])


def drag_form():
    picture = picture_data(bitmap_file(120, 80, landscape))
    return (
        "object Main: TForm\n"
        "  Left = 0\n  Top = 0\n  Width = 640\n  Height = 400\n"
        "  BorderStyle = bsNone\n  Caption = 'Drag'\n"
        "  Font.Color = clWindowText\n  Font.Height = -11\n"
        "  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n"
        "  PixelsPerInch = 96\n  TextHeight = 13\n"
        "  object Split: TruVezuz\n"
        "    Left = 0\n    Top = 0\n    Width = 640\n    Height = 400\n"
        "    AutoUpdate = False\n    SyncScroll = False\n    Style = kvsWin95\n"
        "    ParentColor = False\n    TabOrder = 0\n"
        "    PositionX = 300\n    PositionY = 180\n"
        "    Orientation = kvsVert\n    Options = []\n"
        "    object Pane1: TkvScrollPane\n"
        "      Left = 2\n      Top = 2\n      Width = 298\n      Height = 178\n"
        "      TabOrder = 0\n"
        + label("Title", 12, 12, (166, 15), "A split with four panes", 6,
                font=["Color = clNavy", "Height = -13", "Name = 'Arial'", "Style = [fsBold]"])
        + label("Hint", 12, 36, (187, 13), 'Drag a bar, or where they cross.', 6)
        + button("Open", 12, 64, "&Open", 0, 6)
        + button("Save", 96, 64, "&Save", 1, 6)
        + button("Quit", 180, 64, "Quit", 2, 6)
        + "    end\n"
        "    object Pane2: TkvScrollPane\n"
        "      Left = 306\n      Top = 2\n      Width = 332\n      Height = 178\n"
        "      Color = clInfoBk\n      ParentColor = False\n      TabOrder = 1\n"
        "      object Notes: TMemo\n"
        "        Left = 10\n        Top = 10\n        Width = 220\n        Height = 100\n"
        "        Lines.Strings = (\n"
        "          'Panes hold any controls.'\n"
        "          'This one holds a memo,'\n"
        "          'the next a picture.'\n"
        "          ''\n"
        "          'Bars keep their place in pixels.'\n"
        "        )\n"
        "        TabOrder = 0\n"
        "      end\n"
        "    end\n"
        "    object Pane3: TkvScrollPane\n"
        "      Left = 306\n      Top = 186\n      Width = 332\n      Height = 212\n"
        "      TabOrder = 2\n"
        "      object Landscape: TImage\n"
        "        Left = 16\n        Top = 16\n        Width = 120\n        Height = 80\n"
        "        Picture.Data = " + hex_lines(picture, 10) + "\n"
        "      end\n"
        + label("LandscapeLabel", 16, 104, (186, 13), "A picture read from the form file", 6)
        + "    end\n"
        "    object Pane4: TkvScrollPane\n"
        "      Left = 2\n      Top = 186\n      Width = 298\n      Height = 212\n"
        "      Color = clInfoBk\n      ParentColor = False\n      TabOrder = 3\n"
        + label("StyleLabel", 12, 16, (32, 13), "S&tyle:", 6, focus="StyleEdit")
        + "      object StyleEdit: TEdit\n"
        "        Left = 60\n        Top = 12\n        Width = 160\n        Height = 21\n"
        "        TabOrder = 0\n        Text = 'kvsWin95'\n"
        "      end\n"
        + button("Apply", 60, 44, "Apply", 1, 6)
        + "    end\n"
        "  end\n"
        "end\n")


def dialog_form():
    picture = picture_data(bitmap_file(32, 32, split_icon))
    return (
        "object Dialog: TForm\n"
        "  Left = 155\n  Top = 85\n  Width = 330\n  Height = 230\n"
        "  ActiveControl = NameEdit\n"
        "  BorderIcons = [biSystemMenu]\n"
        "  BorderStyle = bsDialog\n"
        "  Caption = 'About the split'\n"
                "  Font.Color = clWindowText\n  Font.Height = -11\n"
        "  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n"
        "  FormStyle = fsStayOnTop\n"
        "  Position = poScreenCenter\n"
        "  PixelsPerInch = 96\n  TextHeight = 13\n"
        "  object Frame: TBevel\n"
        "    Left = 8\n    Top = 8\n    Width = 308\n    Height = 154\n"
        "    Shape = bsFrame\n"
        "  end\n"
        "  object Icon: TImage\n"
        "    Left = 20\n    Top = 20\n    Width = 32\n    Height = 32\n"
        "    Picture.Data = " + hex_lines(picture, 6) + "\n"
        "  end\n"
        + label("Product", 64, 20, (60, 19), "kvsplit", 2,
                font=["Color = clWindowText", "Height = -16", "Name = 'Arial'", "Style = [fsBold]"])
        + label("Version", 64, 42, (164, 13), "A split container, version 1.0", 2)
        + label("NameLabel", 20, 68, (80, 13), "&Registered to:", 2, focus="NameEdit")
        + "  object NameEdit: TEdit\n"
        "    Left = 104\n    Top = 64\n    Width = 200\n    Height = 21\n"
        "    TabOrder = 0\n"
        "  end\n"
        "  object Credits: TMemo\n"
        "    Left = 20\n    Top = 94\n    Width = 284\n    Height = 56\n"
        "    Lines.Strings = (\n"
        "      'Four panes, two bars, six frame styles.'\n"
        "      'Press Enter for Ok, Escape for Cancel.'\n"
        "    )\n"
        "    ReadOnly = True\n"
        "    TabOrder = 1\n"
        "  end\n"
        + button("OkButton", 160, 172, "Ok", 2, 2, default=True, result=1)
        + button("CancelButton", 241, 172, "Cancel", 3, 2, cancel=True, result=2)
        + "end\n")


def main():
    for name, text in (("drag.txt", drag_form()), ("dialog.txt", dialog_form())):
        with open(os.path.join(HERE, name), "w", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
