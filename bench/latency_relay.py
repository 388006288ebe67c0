#!/usr/bin/python3
"""A relay that puts a link with latency between a client and a server on
loopback: every byte is forwarded half the round-trip time after it arrived,
in each direction, and a new connection is charged one round trip (the TCP
handshake) before its first byte goes on.

    latency_relay.py RTT_MS TARGET_PORT [TARGET_PORT ...]

Listens on 127.0.0.1 on one free port per target and prints one line
"LISTEN_PORT TARGET_PORT" per target, then "ready", then relays until killed.
Bandwidth is not limited; only delay is added.
"""
import asyncio
import sys


async def pump(reader, writer, half, not_before):
    """Copies reader to writer, each piece held until `half` seconds after it
    arrived and never before `not_before` (loop time)."""
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def deliver():
        while True:
            due, data = await queue.get()
            delay = due - loop.time()
            if delay > 0:
                await asyncio.sleep(delay)
            if data is None:
                break
            writer.write(data)
            await writer.drain()
        if writer.can_write_eof():
            writer.write_eof()

    sender = asyncio.ensure_future(deliver())
    try:
        while True:
            data = await reader.read(65536)
            due = max(loop.time(), not_before) + half
            if not data:
                break
            queue.put_nowait((due, data))
    except ConnectionError:
        pass
    queue.put_nowait((loop.time() + half, None))
    try:
        await sender
    except ConnectionError:
        pass


async def relay(client_reader, client_writer, target_port, rtt):
    loop = asyncio.get_running_loop()
    not_before = loop.time() + rtt
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    except OSError:
        client_writer.close()
        return
    half = rtt / 2
    await asyncio.gather(
        pump(client_reader, server_writer, half, not_before),
        pump(server_reader, client_writer, half, not_before),
        return_exceptions=True,
    )
    for w in (client_writer, server_writer):
        w.close()


async def main():
    rtt = float(sys.argv[1]) / 1000.0
    servers = []
    for target in sys.argv[2:]:
        target_port = int(target)
        server = await asyncio.start_server(
            lambda r, w, p=target_port: relay(r, w, p, rtt), "127.0.0.1", 0)
        servers.append(server)
        print(server.sockets[0].getsockname()[1], target_port, flush=True)
    print("ready", flush=True)
    await asyncio.gather(*(s.serve_forever() for s in servers))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
