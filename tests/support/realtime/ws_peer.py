"""A WebSocket server over TLS for the real-time tests (python3-websockets).

Arguments: a certificate and its key (PEM), then optionally the port to listen on (127.0.0.1;
a free port when absent). Prints the port, then one JSON line per event:
  {"event": "open", "path": ..., "headers": {...}}   a socket was opened (names in
                                                     lower case)
  {"event": "text", "text": ...}                     the current socket received a text frame
  {"event": "closed", "code": ...}                   a socket ended (1005: no status received,
                                                     1002: the client broke the protocol)
  {"event": "refused"}                               a handshake was refused
Commands, one JSON line each on stdin, act on the socket opened last:
  {"send": text}     sends a text frame          {"close": code}  closes with that code
  {"close": code, "drop": true}   sends the close frame, then closes the connection at once,
                                  without waiting for the client's answer
  {"drop": true}     drops the TCP connection    {"mute": true}   stops reading (no pongs)
  {"refuse": bool}   refuses (HTTP 403) or accepts the handshakes that follow
  {"echo": bool}     sends every text frame back instead of printing it
The server ends when stdin closes.
"""
import asyncio
import http
import json
import ssl
import sys

import websockets
from websockets.frames import Close

current = None
refusing = False
echoing = False


def emit(**event):
    print(json.dumps(event), flush=True)


async def refuse_when_asked(path, headers):
    if refusing:
        emit(event="refused")
        return http.HTTPStatus.FORBIDDEN, [], b"refused\n"
    return None


async def handle(websocket):
    global current
    current = websocket
    headers = {name.lower(): value for name, value in websocket.request_headers.raw_items()}
    emit(event="open", path=websocket.path, headers=headers)
    try:
        async for message in websocket:
            if isinstance(message, str) and echoing:
                await websocket.send(message)
            elif isinstance(message, str):
                emit(event="text", text=message)
    except websockets.ConnectionClosed:
        pass
    finally:
        await websocket.wait_closed()
        emit(event="closed", code=websocket.close_code)


async def command(line):
    global refusing, echoing
    order = json.loads(line)
    if "refuse" in order:
        refusing = order["refuse"]
    elif "echo" in order:
        echoing = order["echo"]
    elif current is None:
        return
    elif "send" in order:
        await current.send(order["send"])
    elif "close" in order and order.get("drop"):
        await current.write_close_frame(Close(order["close"], ""))
        current.transport.close()
    elif "close" in order:
        await current.close(order["close"])
    elif "drop" in order:
        current.transport.abort()
    elif "mute" in order:
        current.transport.pause_reading()


async def main():
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    port = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    server = await websockets.serve(handle, "127.0.0.1", port, ssl=context, ping_interval=None,
                                    process_request=refuse_when_asked)
    print(server.sockets[0].getsockname()[1], flush=True)
    loop = asyncio.get_running_loop()
    while True:
        line = await loop.run_in_executor(None, sys.stdin.readline)
        if not line:
            break
        if line.strip():
            await command(line)
    server.close()


asyncio.run(main())
