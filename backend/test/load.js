// A short load run on loopback: N clients (default 50) doing the game's sync calls for S
// seconds (default 60) against the test server and, with --servers 2, a second server process
// on the same database, the requests of each client alternating between them. Each client
// signs in once, makes its record, then repeats: an upload of changed progress (PUT by id), a
// read of its record by user id (query), and the friends fetch (getFriends). Prints requests
// per second, p50/p99 latency and errors. Needs tools/start-test-servers in the shell; every
// loop ends by its deadline.
const { startServer } = require('./servers');
const { url, available, unique, rest, call, signIn, befriend } = require('./support');

function arg(name, dflt) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : dflt;
}

async function main() {
  if (!available) throw new Error('no test backend (tools/start-test-servers)');
  const clients = arg('clients', 50);
  const seconds = arg('seconds', 60);
  const serverCount = arg('servers', 1);
  const extra = serverCount > 1 ? await startServer() : null;
  const servers = extra ? [url, extra.url] : [url];
  try {
    const players = [];
    for (let i = 0; i < clients; i++) {
      const uid = unique('load');
      const session = await signIn(uid, servers[i % servers.length]);
      const r = await rest('POST', 'classes/PV_User', { base: servers[0], session, body: { userId: uid, name: `P${i}`, level: 1, c: 0 } });
      players.push({ uid, session, objectId: r.body.objectId });
    }
    for (let i = 0; i < clients; i++) await befriend(players[i], players[(i + 1) % clients]);

    const latencies = [];
    let errors = 0;
    const deadline = Date.now() + seconds * 1000;
    const timed = async (f) => {
      const t0 = process.hrtime.bigint();
      let ok = false;
      try {
        const r = await f();
        ok = r.status >= 200 && r.status < 300;
      } catch (e) {
        ok = false;
      }
      latencies.push(Number(process.hrtime.bigint() - t0) / 1e6);
      if (!ok) errors += 1;
    };
    const started = Date.now();
    await Promise.all(players.map(async (p, i) => {
      let n = i;
      const next = () => servers[n++ % servers.length];
      for (let level = 2; Date.now() < deadline; level++) {
        await timed(() => rest('PUT', `classes/PV_User/${p.objectId}`, { base: next(), session: p.session, body: { level, c: level * 3 } }));
        await timed(() => rest('GET', `classes/PV_User?where=${encodeURIComponent(JSON.stringify({ userId: p.uid }))}&keys=objectId,level,c,s,stars&limit=1`,
          { base: next(), session: p.session }));
        await timed(() => call('getFriends', {}, { base: next(), session: p.session }));
      }
    }));
    const elapsed = (Date.now() - started) / 1000;
    latencies.sort((a, b) => a - b);
    const q = (f) => latencies[Math.min(latencies.length - 1, Math.floor(f * latencies.length))].toFixed(1);
    console.log(`servers ${servers.length}, clients ${clients}, ${elapsed.toFixed(0)} s: ${latencies.length} requests, ` +
      `${(latencies.length / elapsed).toFixed(0)} per second, p50 ${q(0.5)} ms, p99 ${q(0.99)} ms, errors ${errors}`);
  } finally {
    if (extra) await extra.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
