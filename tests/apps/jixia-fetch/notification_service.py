#!/usr/bin/python3
"""A stand-in for the desktop's notification service on a private session bus.

Records every Notify call as one JSON line in RECORD, offers actions, and
invokes the "open" action of the first notification that carries it.
Writes RECORD.ready once it owns the name.
"""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Service(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, PATH)
        self.record = record
        self.next_id = 0
        self.invoked = False

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.next_id += 1
        with open(self.record, "a", encoding="utf-8") as out:
            out.write(json.dumps({"app": str(app), "summary": str(summary), "body": str(body),
                                  "actions": [str(a) for a in actions]}, ensure_ascii=False) + "\n")
        if "open" in actions and not self.invoked:
            self.invoked = True
            notification = self.next_id
            GLib.timeout_add(50, lambda: self.ActionInvoked(notification, "open") and False)
        return self.next_id

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, notification, key):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus)
    service = Service(bus, sys.argv[1])
    open(sys.argv[1] + ".ready", "w").close()
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
