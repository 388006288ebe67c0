"""Reads an Atom file with feedparser and prints what it understood as JSON."""
import calendar
import json
import sys

import feedparser


def seconds(parsed):
    return calendar.timegm(parsed) if parsed else None


feed = feedparser.parse(sys.argv[1])
print(json.dumps({
    "bozo": bool(feed.bozo),
    "error": str(feed.get("bozo_exception", "")),
    "title": feed.feed.get("title"),
    "id": feed.feed.get("id"),
    "updated": seconds(feed.feed.get("updated_parsed")),
    "entries": [{
        "title": entry.get("title"),
        "link": entry.get("link"),
        "id": entry.get("id"),
        "updated": seconds(entry.get("updated_parsed")),
        "author": entry.get("author"),
        "summary": entry.get("summary"),
    } for entry in feed.entries],
}, ensure_ascii=False))
