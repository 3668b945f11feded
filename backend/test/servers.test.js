// Several server processes on one database: a second one is started beside the test server,
// and a client's requests alternate between the two (sign-in on one, writes and reads on the
// other), sessions and rules holding on both.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./servers');
const { url, skip, unique, rest, call, signIn } = require('./support');

test('two servers on one database share sessions, rules and records', { skip }, async (t) => {
  const second = await startServer();
  t.after(() => second.stop());
  const servers = [url, second.url];

  const uid = unique('two');
  const session = await signIn(uid, servers[0]);
  const made = await rest('POST', 'classes/PV_User', { base: servers[1], session, body: { userId: uid, name: 'Lina', level: 3, c: 40 } });
  assert.equal(made.status, 201, JSON.stringify(made.body));
  const read = await rest('GET', `classes/PV_User/${made.body.objectId}`, { base: servers[0], session });
  assert.equal(read.body.c, 40, 'the owner reads its coins on the other server');
  assert.equal((await rest('POST', 'classes/PV_User', { base: servers[0], session, body: { userId: uid } })).status, 400,
    'one record per player, whichever server is asked');

  const other = unique('two-other');
  const otherSession = await signIn(other, servers[1]);
  for (const base of servers) {
    const write = await rest('PUT', `classes/PV_User/${made.body.objectId}`, { base, session: otherSession, body: { level: 99 } });
    assert.notEqual(write.status, 200, `another player's write on ${base}`);
    const seen = await rest('GET', `classes/PV_User/${made.body.objectId}`, { base, session: otherSession });
    assert.equal(seen.body.c, undefined, `coins hidden from another player on ${base}`);
  }
  // A sign-out on one server ends the session on both.
  assert.equal((await rest('POST', 'logout', { base: servers[1], session })).status, 200);
  for (const base of servers) {
    const r = await call('whoCalls', {}, { base, session });
    assert.notEqual(r.status, 200, `ended session on ${base}`);
  }
});
