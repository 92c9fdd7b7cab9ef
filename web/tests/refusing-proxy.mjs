// An HTTP proxy on 127.0.0.1 for a browser that cannot refuse requests itself: it passes on the
// requests to `allowedOrigin` and refuses and records every other, tunnels (HTTPS) included.
import { createServer, request as forward } from 'node:http';

export function refusingProxy(allowedOrigin) {
  const refused = [];
  const server = createServer((incoming, answer) => {
    const url = new URL(incoming.url, 'http://not-a-proxy-request.invalid');
    if (url.origin !== allowedOrigin) {
      refused.push(url.href);
      answer.writeHead(403).end();
      return;
    }
    const onward = forward(url, { method: incoming.method, headers: incoming.headers }, (response) => {
      answer.writeHead(response.statusCode, response.headers);
      response.pipe(answer);
    });
    onward.on('error', () => answer.destroy());
    incoming.pipe(onward);
  });
  server.on('connect', (incoming, socket) => {
    // Tunnels, which HTTPS takes, are refused as a whole: their host is all that is known.
    refused.push(`https://${incoming.url}/`);
    socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({ server, refused })));
}
