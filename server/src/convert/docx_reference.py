"""Writes the reference document pandoc takes a Word file's styles and page from.

Usage: docx_reference.py SETTINGS.json DEFAULT.docx OUT.docx

SETTINGS.json holds the layout settings as quillory-server checked them (sizes in points, page
margin in millimetres, spacing in em of the text's size, alignments left/center/right). DEFAULT.docx
is pandoc's own reference document; its styles are changed in place so that everything pandoc
relies on stays.
"""

import json
import sys
import xml.etree.ElementTree as ET
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
# Word reads "both" as justified; pandoc's styles use "center", "left" and "right" too.
JUSTIFICATION = {"left": "left", "center": "center", "right": "right"}
BODY_STYLES = ("Normal", "BodyText", "FirstParagraph", "Compact")
A4_TWIPS = ("11906", "16838")
TWIPS_PER_MM = 56.6929


def w(name):
    return "{%s}%s" % (W, name)


def register_namespaces(xml_bytes):
    # ElementTree would otherwise rename every prefix, and Word checks the prefixes that
    # mc:Ignorable lists.
    for _, (prefix, uri) in ET.iterparse(
        __import__("io").BytesIO(xml_bytes), events=("start-ns",)
    ):
        ET.register_namespace(prefix, uri)


def child(parent, name, first=False):
    found = parent.find(w(name))
    if found is None:
        found = ET.Element(w(name))
        if first:
            parent.insert(0, found)
        else:
            parent.append(found)
    return found


def set_size(run_properties, points):
    half_points = str(max(2, round(points * 2)))
    child(run_properties, "sz").set(w("val"), half_points)
    child(run_properties, "szCs").set(w("val"), half_points)


def set_spacing(paragraph_properties, before_pt, after_pt, line_height=None):
    spacing = child(paragraph_properties, "spacing")
    spacing.set(w("before"), str(round(before_pt * 20)))
    spacing.set(w("after"), str(round(after_pt * 20)))
    if line_height is not None:
        spacing.set(w("line"), str(round(line_height * 240)))
        spacing.set(w("lineRule"), "auto")


def style(root, style_id):
    for candidate in root.findall(w("style")):
        if candidate.get(w("styleId")) == style_id:
            return candidate
    created = ET.SubElement(root, w("style"), {w("type"): "paragraph", w("styleId"): style_id})
    ET.SubElement(created, w("name"), {w("val"): style_id})
    return created


def restyle(styles_xml, settings):
    register_namespaces(styles_xml)
    root = ET.fromstring(styles_xml)
    body = settings["bodyFontSize"]
    defaults = child(child(child(root, "docDefaults", first=True), "rPrDefault"), "rPr")
    fonts = child(defaults, "rFonts")
    # Chinese text needs a font with its characters; Word falls back within the east Asian slot.
    fonts.set(w("eastAsia"), "SimSun")
    set_size(defaults, body)
    for style_id in BODY_STYLES:
        properties = child(style(root, style_id), "pPr")
        set_spacing(
            properties, 0, settings["paragraphSpacing"] * body, settings["lineHeight"]
        )
        child(properties, "jc").set(w("val"), JUSTIFICATION[settings["alignment"]])
    for level, points in enumerate(settings["headingSizes"], start=1):
        heading = style(root, "Heading%d" % level)
        properties = child(heading, "pPr")
        gap = settings["titleSpacing"] * points
        set_spacing(properties, gap, gap, settings["lineHeight"])
        child(properties, "jc").set(w("val"), JUSTIFICATION[settings["titleAlignment"]])
        set_size(child(heading, "rPr"), points)
    return ET.tostring(root, xml_declaration=True, encoding="UTF-8")


def repage(document_xml, settings):
    register_namespaces(document_xml)
    root = ET.fromstring(document_xml)
    body = child(root, "body")
    section = body.find(w("sectPr"))
    if section is None:
        section = ET.SubElement(body, w("sectPr"))
    size = child(section, "pgSz")
    size.set(w("w"), A4_TWIPS[0])
    size.set(w("h"), A4_TWIPS[1])
    margin = child(section, "pgMar")
    twips = str(round(settings["pageMargin"] * TWIPS_PER_MM))
    for side in ("top", "right", "bottom", "left"):
        margin.set(w(side), twips)
    for side, default in (("header", "720"), ("footer", "720"), ("gutter", "0")):
        if margin.get(w(side)) is None:
            margin.set(w(side), default)
    return ET.tostring(root, xml_declaration=True, encoding="UTF-8")


def main(settings_path, default_path, output_path):
    with open(settings_path, encoding="utf-8") as source:
        settings = json.load(source)
    with zipfile.ZipFile(default_path) as original, zipfile.ZipFile(
        output_path, "w", zipfile.ZIP_DEFLATED
    ) as written:
        for item in original.infolist():
            data = original.read(item.filename)
            if item.filename == "word/styles.xml":
                data = restyle(data, settings)
            elif item.filename == "word/document.xml":
                data = repage(data, settings)
            written.writestr(item, data)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
