"""A small HTTP(S) server for the transport tests.

Arguments: a folder of files to serve by name, then optionally a certificate and key (PEM) for
TLS. Prints the port it listens on (127.0.0.1, a free port) and serves until stdin closes.
GET /json answers {"ok": true}; GET /gzip answers the same compressed; any other path serves the
file of that name from the folder (a path of "a/b" reads "a_b"), else a 404 page. Every request
is counted; GET /count answers how many came before it. A path under "slow/" is answered as the
rest of the path, 1.5 s late. "hop/N/rest" redirects (302) to "hop/N-1/rest", and "hop/0/rest" to
"rest"; "plainhop/rest" redirects to the same path over plain http. "stream/N" answers N MiB of
zero bytes in chunks with no length announced; "sized/N" the same with its length announced.
"close/rest" answers as "rest" and then closes the connection; "drop/rest" closes the connection
without an answer. "gzip/N" answers N MiB of zero bytes gzip-compressed (about a thousandth of
that on the wire), with its compressed length announced.
"""
import asyncio
import os
import ssl
import sys
import zlib

from aiohttp import web

folder = sys.argv[1]
count = 0
compressed = {}


def zeros_gzipped(mebibytes):
    if mebibytes not in compressed:
        packer = zlib.compressobj(9, zlib.DEFLATED, 31)  # 31: a gzip wrapper
        chunk = b"\0" * (1 << 20)
        body = b"".join(packer.compress(chunk) for _ in range(mebibytes)) + packer.flush()
        compressed[mebibytes] = body
    return compressed[mebibytes]


async def handle(request):
    global count
    path = request.path.lstrip("/")
    if path == "count":
        return web.json_response({"count": count})
    count += 1
    if path.startswith("drop/"):
        request.transport.abort()
        raise web.HTTPBadRequest()  # never written: the connection is gone
    if path.startswith("close/"):
        answer = await handle(request.clone(rel_url="/" + path[len("close/"):]))
        count -= 1  # one request, however many paths it went through
        answer.force_close()
        return answer
    if path.startswith("slow/"):
        await asyncio.sleep(1.5)
        path = path[len("slow/"):]
    if path.startswith("hop/"):
        _, hops, rest = path.split("/", 2)
        target = rest if hops == "0" else f"hop/{int(hops) - 1}/{rest}"
        raise web.HTTPFound("/" + target)
    if path.startswith("plainhop/"):
        raise web.HTTPFound(f"http://{request.host}/{path[len('plainhop/'):]}")
    if path.startswith("stream/") or path.startswith("sized/"):
        mebibytes = int(path.split("/", 1)[1])
        response = web.StreamResponse()
        if path.startswith("sized/"):
            response.content_length = mebibytes << 20
        else:
            response.enable_chunked_encoding()
        await response.prepare(request)
        try:
            for _ in range(mebibytes):
                if request.transport is None or request.transport.is_closing():
                    break
                await response.write(b"\0" * (1 << 20))
        except (ConnectionError, RuntimeError):
            pass
        return response
    if path.startswith("gzip/"):
        body = zeros_gzipped(int(path.split("/", 1)[1]))
        return web.Response(body=body, headers={"Content-Encoding": "gzip"},
                            content_type="application/octet-stream")
    if path == "json":
        return web.json_response({"ok": True})
    if path == "gzip":
        response = web.json_response({"ok": True})
        response.enable_compression(web.ContentCoding.gzip)
        return response
    file = os.path.join(folder, path.replace("/", "_"))
    if path and os.path.isfile(file):
        with open(file, "rb") as f:
            return web.Response(body=f.read())
    return web.Response(status=404, text="<html><body>Not Found</body></html>",
                        content_type="text/html")


async def main():
    context = None
    if len(sys.argv) > 3:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
    app = web.Application()
    app.router.add_route("*", "/{tail:.*}", handle)
    runner = web.AppRunner(app, access_log=None)
    await runner.setup()
    site = web.TCPSite(runner, "127.0.0.1", 0, ssl_context=context)
    await site.start()
    port = site._server.sockets[0].getsockname()[1]
    print(port, flush=True)
    loop = asyncio.get_running_loop()
    await loop.run_in_executor(None, sys.stdin.read)
    await runner.cleanup()


asyncio.run(main())
