// The answers the HTTP probe's requests get (http.test.mjs): routes under /http/ on the
// page's own server, a second server for another origin, and a port nobody listens on.
import { createServer } from 'node:http';

export const smallBody = 'brimble ok';
export const bigBodyBytes = 4096;

const answers = {
  '/http/ok': (response) => response.writeHead(200, { 'Content-Type': 'text/plain' }).end(smallBody),
  '/http/empty': (response) => response.writeHead(204).end(),
  '/http/missing': (response) => response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not here'),
  '/http/big': (response) => response.writeHead(200).end('x'.repeat(bigBodyBytes)),
  '/http/redirect': (response) => response.writeHead(302, { Location: '/http/ok' }).end(),
  '/http/loop': (response) => response.writeHead(302, { Location: '/http/loop' }).end(),
  '/http/slow': (response) => setTimeout(() => answers['/http/ok'](response), 1200),
  // Accepted and never answered: only the request's own timeout can end it.
  '/http/silent': () => {},
  // The head and a tenth of the body promised, then nothing more.
  '/http/stalls': (response) => {
    response.writeHead(200, { 'Content-Length': 1000 });
    response.write('x'.repeat(100));
  },
};

/**
 * The routes for startPhoneSession's `route`. /http/held is kept unanswered until the test
 * says: `held` resolves when it has arrived, and release() answers it with the small body.
 */
export function probeRoutes() {
  let arrived;
  const held = new Promise((resolve) => {
    arrived = resolve;
  });
  let heldResponse;
  return {
    held,
    release: () => answers['/http/ok'](heldResponse),
    route(request, response) {
      const { pathname } = new URL(request.url, 'http://127.0.0.1');
      if (pathname === '/http/held') {
        heldResponse = response;
        arrived();
        return true;
      }
      const answer = answers[pathname];
      answer?.(response);
      return Boolean(answer);
    },
  };
}

/** Another origin (another port): /closed sends no CORS header, /open allows every origin. */
export async function startOtherOrigin() {
  const server = createServer((request, response) => {
    const open = request.url === '/open';
    response.writeHead(200, { 'Content-Type': 'text/plain', ...(open ? { 'Access-Control-Allow-Origin': '*' } : {}) });
    response.end(smallBody);
  });
  const { port } = await listen(server);
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}

/** An address on 127.0.0.1 whose port was free a moment ago and is closed now. */
export async function closedPortUrl() {
  const server = createServer();
  const { port } = await listen(server);
  await new Promise((resolve) => server.close(resolve));
  return `http://127.0.0.1:${port}/`;
}

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server.address()));
  });
}
