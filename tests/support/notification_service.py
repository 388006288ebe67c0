#!/usr/bin/python3
"""A stand-in for the desktop's notification service on a private session bus.

Takes the name org.freedesktop.Notifications, answers Notify with a fresh id
and writes each call's arguments as one JSON line to the file named by its
first argument. Its test interface test.jixia.Control lets the test have a
notification activated: Invoke(id, action) sends ActionInvoked(id, action) as
the service would when the user clicks it.
"""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.last = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.last += 1
        call = {"id": self.last, "app": str(app), "replaces": int(replaces), "icon": str(icon),
                "summary": str(summary), "body": str(body), "actions": [str(a) for a in actions],
                "hints": {str(k): str(v) for k, v in hints.items()}, "timeout": int(timeout)}
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(json.dumps(call, ensure_ascii=False) + "\n")
        return self.last

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "tests", "1", "1.2")

    @dbus.service.method(INTERFACE, in_signature="u")
    def CloseNotification(self, id):
        self.NotificationClosed(id, 3)

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, id, action):
        pass

    @dbus.service.signal(INTERFACE, signature="uu")
    def NotificationClosed(self, id, reason):
        pass

    @dbus.service.method("test.jixia.Control", in_signature="us")
    def Invoke(self, id, action):
        self.ActionInvoked(id, action)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus)
    service = Notifications(bus, sys.argv[1])
    # A test without a bus library of its own waits for this file.
    open(sys.argv[1] + ".ready", "w").close()
    GLib.MainLoop().run()
    return name, service


if __name__ == "__main__":
    main()
