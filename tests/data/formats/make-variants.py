#!/usr/bin/env python3
"""Writes the GPX variants of bike-nyc-300.gpx (GPSBabel's GPX 1.1) with Python's own
XML writer: a namespace prefix on every element, ISO-8859-1 and UTF-16 (with its
byte-order mark), each declared in the XML declaration, the track named in Latin-1
letters. Run in this folder."""
import xml.etree.ElementTree as ET

GPX = "http://www.topografix.com/GPX/1/1"
NAME = "V\u00e9zelay / Cuncy-l\u00e8s-Varzy"


def load():
    tree = ET.parse("bike-nyc-300.gpx")
    tree.getroot().find(f"{{{GPX}}}trk/{{{GPX}}}name").text = NAME
    return tree


ET.register_namespace("gpx", GPX)
load().write("bike-nyc-300-prefixed.gpx", encoding="UTF-8", xml_declaration=True)
ET.register_namespace("", GPX)
load().write("bike-nyc-300-latin1.gpx", encoding="ISO-8859-1", xml_declaration=True)
text = ET.tostring(load().getroot(), encoding="unicode")
with open("bike-nyc-300-utf16.gpx", "w", encoding="utf-16") as out:
    out.write('<?xml version="1.0" encoding="UTF-16"?>\n' + text)
