// What the backend's own tests share: the test server of tools/start-test-servers, players
// signed in through the identity exchange, and requests as a client or with the master key.
const { sign } = require('./token');

const url = process.env.PV_TEST_PARSE_URL;
const appId = process.env.PV_TEST_PARSE_APP_ID;
const available = !!url && !!process.env.PV_TEST_AUTH_KEY;
const skip = available ? false : 'no test backend (tools/start-test-servers)';

let counter = 0;
const unique = (tag) => `${tag}-${process.pid}-${Date.now()}-${++counter}`;

async function rest(method, path, { session, master, body, base = url } = {}) {
  const headers = { 'X-Parse-Application-Id': appId, 'Content-Type': 'application/json' };
  if (session) headers['X-Parse-Session-Token'] = session;
  if (master) headers['X-Parse-Master-Key'] = process.env.PV_TEST_PARSE_MASTER_KEY;
  const reply = await fetch(`${base}/${path}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await reply.text();
  let json;
  try {
    json = JSON.parse(text);
  } catch (e) {
    json = { text };
  }
  return { status: reply.status, body: json };
}

const call = (name, params, opts = {}) => rest('POST', `functions/${name}`, { ...opts, body: params || {} });

async function signIn(uid, base = url) {
  const r = await call('PV_signIn', { idToken: sign(uid) }, { base });
  if (r.status !== 200) throw new Error(`sign-in of ${uid}: ${JSON.stringify(r.body)}`);
  return r.body.result.sessionToken;
}

// A player with its PV_User record, written by its own game.
async function player(tag, fields = {}) {
  const uid = unique(tag);
  const session = await signIn(uid);
  const r = await rest('POST', 'classes/PV_User', { session, body: { userId: uid, ...fields } });
  if (r.status !== 201) throw new Error(`record of ${uid}: ${JSON.stringify(r.body)}`);
  return { uid, session, objectId: r.body.objectId };
}

async function befriend(a, b) {
  const pointer = { __type: 'Pointer', className: 'PV_User', objectId: b.objectId };
  const found = await rest('GET', `classes/PV_Friends?where=${encodeURIComponent(JSON.stringify({ userId: a.uid }))}`, { session: a.session });
  const list = found.body.results && found.body.results[0];
  const change = { friends: { __op: 'AddUnique', objects: [pointer] } };
  const r = list
    ? await rest('PUT', `classes/PV_Friends/${list.objectId}`, { session: a.session, body: change })
    : await rest('POST', 'classes/PV_Friends', { session: a.session, body: { userId: a.uid, ...change } });
  if (r.status >= 300) throw new Error(`friend list of ${a.uid}: ${JSON.stringify(r.body)}`);
}

module.exports = { url, appId, available, skip, unique, rest, call, signIn, player, befriend, sign };
