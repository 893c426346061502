#!/usr/bin/env node
// A static file server for the browser build's site folder, on localhost: what `make web-serve`
// runs and the browser tests load the page from. Any static web server does the same job.
// Usage: serve.js [--root DIR] [--port N] [--host H]; --port 0 picks a free port.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Serves files under root only; gzip when the browser accepts it (kept per file once made).
function createServer(root) {
  const base = path.resolve(root);
  const compressed = new Map();
  const server = http.createServer((request, response) => {
    let relative;
    try {
      relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.resolve(base, `.${relative}`);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      let body = data;
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && data.length > 1024) {
        const key = `${file}:${data.length}:${fs.statSync(file).mtimeMs}`;
        if (!compressed.has(key)) compressed.set(key, zlib.gzipSync(data, { level: 6 }));
        body = compressed.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    });
  });
  return server;
}

function listen(root, port = 0, host = '127.0.0.1') {
  return new Promise((resolve, reject) => {
    const server = createServer(root);
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { createServer, listen };

if (require.main === module) {
  const args = process.argv.slice(2);
  const value = (name, fallback) => {
    const index = args.indexOf(`--${name}`);
    return index >= 0 && index + 1 < args.length ? args[index + 1] : fallback;
  };
  const root = value('root', path.join(__dirname, '..', 'build', 'web', 'site'));
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no page in ${root}; build it with \`make web\``);
    process.exit(1);
  }
  listen(root, Number(value('port', 8080)), value('host', '127.0.0.1')).then((server) => {
    const { address, port } = server.address();
    console.log(`Stairwise on http://${address}:${port}/ (Ctrl-C stops)`);
  });
}
