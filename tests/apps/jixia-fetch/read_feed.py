"""Reads an Atom file with feedparser and prints what it understood as JSON.

With --opml first, reads an OPML file with the standard XML parser instead
and prints its outlines: {"version", "title", "outlines": [{"text",
"outlines": [{"type", "text", "title", "xmlUrl", "htmlUrl"}]}]}.
"""
import calendar
import json
import sys
import xml.etree.ElementTree as ElementTree

import feedparser


def seconds(parsed):
    return calendar.timegm(parsed) if parsed else None


def outline(element):
    item = dict(element.attrib)
    children = element.findall("outline")
    if children:
        item["outlines"] = [outline(child) for child in children]
    return item


def read_opml(path):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        return {"error": str(error)}
    return {
        "version": root.get("version"),
        "title": root.findtext("head/title"),
        "outlines": [outline(child) for child in root.findall("body/outline")],
    }


def read_atom(path):
    feed = feedparser.parse(path)
    return {
        "bozo": bool(feed.bozo),
        "error": str(feed.get("bozo_exception", "")),
        "title": feed.feed.get("title"),
        "id": feed.feed.get("id"),
        "subtitle": feed.feed.get("subtitle", ""),
        "updated": seconds(feed.feed.get("updated_parsed")),
        "entries": [{
            "title": entry.get("title"),
            "link": entry.get("link"),
            "id": entry.get("id"),
            "updated": seconds(entry.get("updated_parsed")),
            "author": entry.get("author"),
            "summary": entry.get("summary"),
        } for entry in feed.entries],
    }


if sys.argv[1] == "--opml":
    print(json.dumps(read_opml(sys.argv[2]), ensure_ascii=False))
else:
    print(json.dumps(read_atom(sys.argv[1]), ensure_ascii=False))
