// Starts one more server process of this app, on the test server's database and settings
// (PV_TEST_SERVER_ENV, written by tools/start-test-servers), on a free loopback port.
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');

function freePort() {
  return new Promise((ok, fail) => {
    const s = net.createServer();
    s.once('error', fail);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(port));
    });
  });
}

async function startServer() {
  const env = { ...process.env };
  for (const line of fs.readFileSync(process.env.PV_TEST_SERVER_ENV, 'utf8').split('\n')) {
    const eq = line.indexOf('=');
    if (eq > 0) env[line.slice(0, eq)] = line.slice(eq + 1);
  }
  const port = await freePort();
  env.PV_PORT = String(port);
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'server.js')], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`server did not start: ${out}`)), 60000);
    const seen = (d) => {
      out += d;
      if (out.includes('backend ready')) {
        clearTimeout(timer);
        ok();
      }
    };
    child.stdout.on('data', seen);
    child.stderr.on('data', (d) => (out += d));
    child.once('exit', (code) => {
      clearTimeout(timer);
      fail(new Error(`server ended (${code}): ${out}`));
    });
  });
  return {
    url: `http://127.0.0.1:${port}/parse`,
    stop: () => new Promise((ok) => {
      child.once('exit', ok);
      child.kill();
    }),
  };
}

module.exports = { startServer };
