// Cloud functions: whatever reaches another player's data runs here, with the caller taken
// from its session (never from a parameter).
const crypto = require('crypto');
const settings = require('../lib/settings');
const identity = require('../lib/identity');
const events = require('../lib/events');
const push = require('../lib/push');
const moderation = require('../lib/moderation');
const links = require('../lib/links');
const uploads = require('../lib/uploads');

const signedIn = { requireUser: true };
const PUBLIC_FIELDS = ['userId', 'name', 'country', 'level', 'img', 'stars', 'ram'];

function uidOf(req) {
  return req.user.get('username');
}
function bad(message) {
  return new Parse.Error(Parse.Error.INVALID_VALUE, message);
}

// The identity token of the authentication service for a session of the player's Parse user
// (made on the first sign-in). Answers {sessionToken, userId}.
Parse.Cloud.define('PV_signIn', async (req) => {
  const { idToken } = req.params;
  let uid;
  try {
    uid = await identity.verify(idToken);
  } catch (e) {
    throw new Parse.Error(Parse.Error.OBJECT_NOT_FOUND, `identity token refused: ${e.message}`);
  }
  const reply = await fetch(`${Parse.serverURL}/users`, {
    method: 'POST',
    headers: { 'X-Parse-Application-Id': Parse.applicationId, 'Content-Type': 'application/json' },
    body: JSON.stringify({ authData: { pvauth: { id: uid, token: idToken } } }),
    signal: AbortSignal.timeout(10000),
  });
  const body = await reply.json().catch(() => ({}));
  if (!reply.ok || typeof body.sessionToken !== 'string') {
    throw new Parse.Error(body.code || Parse.Error.INTERNAL_SERVER_ERROR, body.error || 'sign-in failed');
  }
  return { sessionToken: body.sessionToken, userId: uid };
});

async function userRecords(uids) {
  if (!uids.length) return [];
  return new Parse.Query('PV_User').containedIn('userId', uids).limit(1000).find({ useMasterKey: true });
}

async function friendsListOf(uid) {
  return new Parse.Query('PV_Friends').equalTo('userId', uid).first({ useMasterKey: true });
}

function pointerIds(list) {
  return ((list && list.get('friends')) || []).map((p) => p && (p.id || p.objectId)).filter((id) => typeof id === 'string');
}

// The caller's friends with their public fields: {objectId (of the caller's PV_Friends object,
// absent when it has none), friends}.
Parse.Cloud.define('getFriends', async (req) => {
  const list = await friendsListOf(uidOf(req));
  if (!list) return { friends: [] };
  const ids = pointerIds(list);
  const users = ids.length
    ? await new Parse.Query('PV_User').containedIn('objectId', ids).limit(1000).find({ useMasterKey: true })
    : [];
  const friends = users.map((u) => {
    const r = {};
    for (const f of PUBLIC_FIELDS) if (u.get(f) !== undefined) r[f] = u.get(f);
    return r;
  });
  return { objectId: list.id, friends };
}, signedIn);

// The friends who also count the caller among theirs, as PV_User objects.
async function mutualFriends(uid) {
  const me = await new Parse.Query('PV_User').equalTo('userId', uid).first({ useMasterKey: true });
  const list = await friendsListOf(uid);
  if (!me || !list) return { me, friends: [] };
  const ids = pointerIds(list);
  if (!ids.length) return { me, friends: [] };
  const users = await new Parse.Query('PV_User').containedIn('objectId', ids).limit(1000).find({ useMasterKey: true });
  const lists = await new Parse.Query('PV_Friends')
    .containedIn('userId', users.map((u) => u.get('userId')))
    .limit(1000)
    .find({ useMasterKey: true });
  const backs = new Set(lists.filter((l) => pointerIds(l).includes(me.id)).map((l) => l.get('userId')));
  return { me, friends: users.filter((u) => backs.has(u.get('userId'))) };
}

async function withinPushLimit(uid) {
  const { windowSeconds, count } = settings.push;
  if ((await events.countSince(uid, 'push', windowSeconds)) >= count) throw bad('too many pushes; try later');
  await events.record(uid, 'push');
}

function levelOf(v) {
  const n = typeof v === 'number' ? v : typeof v === 'string' && /^\d{1,6}$/.test(v) ? Number(v) : NaN;
  if (!Number.isInteger(n) || n < 0 || n > 1e6) throw bad('atLevel must be a level number');
  return n;
}

// A push to one friend: the caller passed the friend (recId) at a level. The sender and its
// name come from the session and its record; the two must be friends of each other.
Parse.Cloud.define('PV_sendPushToUser', async (req) => {
  const uid = uidOf(req);
  const { recId } = req.params;
  const level = levelOf(req.params.atLevel);
  if (typeof recId !== 'string' || recId === '' || recId === uid) throw bad('recId must be a friend');
  const { me, friends } = await mutualFriends(uid);
  const friend = friends.find((f) => f.get('userId') === recId);
  if (!friend) throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'not a friend');
  await withinPushLimit(uid);
  await push.send([recId], push.passedMessage(me.get('name'), level));
  return { sent: 1 };
}, signedIn);

// A push to all the caller's friends: the caller reached a level (of an island, named by its
// visible name, on the island postcard).
Parse.Cloud.define('PV_sendPushToFriends', async (req) => {
  const uid = uidOf(req);
  const level = levelOf(req.params.atLevel);
  const island = req.params.island;
  if (island !== undefined && (typeof island !== 'string' || island.length > 60)) throw bad('island must be a short text');
  const { me, friends } = await mutualFriends(uid);
  if (!friends.length) return { sent: 0 };
  await withinPushLimit(uid);
  await push.send(friends.map((f) => f.get('userId')), push.progressMessage(me.get('name'), level, island));
  return { sent: friends.length };
}, signedIn);

// Ends a friendship on both sides: the caller is one of the pair, the other is friendId.
Parse.Cloud.define('PV_removeFriend', async (req) => {
  const uid = uidOf(req);
  const { friendId } = req.params;
  if (typeof friendId !== 'string' || friendId === '' || friendId === uid) throw bad('friendId must be another player');
  const users = await userRecords([uid, friendId]);
  const byUid = new Map(users.map((u) => [u.get('userId'), u]));
  const pairs = [
    [uid, byUid.get(friendId)],
    [friendId, byUid.get(uid)],
  ];
  let removed = 0;
  for (const [listOwner, other] of pairs) {
    if (!other) continue;
    const list = await friendsListOf(listOwner);
    if (!list || !pointerIds(list).includes(other.id)) continue;
    list.remove('friends', other.toPointer());
    await list.save(null, { useMasterKey: true });
    removed += 1;
  }
  return { removed };
}, signedIn);

// The caller's other identities: {e, oldUserId, ggsId}, each only when known.
Parse.Cloud.define('PV_saveIds', async (req) => {
  const uid = uidOf(req);
  let ids = await new Parse.Query('PV_IDs').equalTo('userId', uid).first({ useMasterKey: true });
  if (!ids) {
    ids = new Parse.Object('PV_IDs');
    ids.set('userId', uid);
    ids.set('owner', req.user.toPointer());
    ids.setACL(new Parse.ACL());
  }
  for (const k of ['e', 'oldUserId', 'ggsId']) {
    const v = req.params[k];
    if (v === undefined || v === null) continue;
    if (typeof v !== 'string' || v.length > 320) throw bad(`${k} must be a text`);
    ids.set(k, v);
  }
  await ids.save(null, { useMasterKey: true });
  return { objectId: ids.id };
}, signedIn);

// Whether a name may be used: {moderated}. The language model's key stays here.
Parse.Cloud.define('PV_moderateName', async (req) => {
  const { name } = req.params;
  if (typeof name !== 'string' || name === '' || [...name].length > settings.nameMaxLength) throw bad('name must be a text of 1 to 20 characters');
  return { moderated: await moderation.allows(name) };
}, signedIn);

// A short invite link for a path the caller owns; a path made before is refused.
Parse.Cloud.define('PV_createShortLink', async (req) => links.create(uidOf(req), req.params), signedIn);

// An address to upload one image of the caller to the object store, by a PUT within minutes:
// {type, name} (the name only for share cards; the key is made from the caller's id).
Parse.Cloud.define('PV_signUpload', async (req) => uploads.sign(uidOf(req), req.params.type, req.params.name), signedIn);

function deletionCode(uid) {
  if (!settings.deletionKey) throw new Parse.Error(Parse.Error.INTERNAL_SERVER_ERROR, 'deletion codes are not set up');
  return crypto.createHmac('sha256', settings.deletionKey).update(uid, 'utf8').digest('hex').slice(-16);
}

// The code a player quotes in a request to delete its data: a keyed digest of its user id.
Parse.Cloud.define('PV_deletionCode', (req) => ({ userId: uidOf(req), code: deletionCode(uidOf(req)) }), signedIn);

// The maker's side checks a quoted code (master key only).
Parse.Cloud.define('PV_checkDeletionCode', (req) => {
  if (!req.master) throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'master key only');
  const { userId, code } = req.params;
  if (typeof userId !== 'string' || typeof code !== 'string') throw bad('userId and code');
  const want = Buffer.from(deletionCode(userId));
  const got = Buffer.from(code.toLowerCase());
  return { valid: got.length === want.length && crypto.timingSafeEqual(got, want) };
});

const receipts = require('../lib/receipts');
const storeId = (v, max) => typeof v === 'string' && new RegExp(`^[A-Za-z0-9._-]{1,${max}}$`).test(v);
function purchaseParams(req) {
  const { receipt, transactionId, productId } = req.params;
  if (typeof receipt !== 'string' || !receipt || receipt.length > 1 << 20) throw bad('receipt');
  if (!storeId(transactionId, 64) || !storeId(productId, 128)) throw bad('transactionId and productId');
  return { receipt, transactionId, productId };
}

// An App Store purchase, checked before the game credits it: valid when the store's service
// confirms that the receipt holds this transaction of this product; credited when a player's
// game already credited that transaction (kept by PV_purchaseCredited).
Parse.Cloud.define('PV_verifyPurchase', async (req) => {
  const { receipt, transactionId, productId } = purchaseParams(req);
  const valid = await receipts.confirms(receipt, transactionId, productId);
  return { valid, credited: valid && (await receipts.credited(transactionId)) };
});

// The signed-in caller's game credited a transaction: kept with the player, once its receipt
// is confirmed again (nobody marks another player's transaction).
Parse.Cloud.define('PV_purchaseCredited', async (req) => {
  const { receipt, transactionId, productId } = purchaseParams(req);
  if (!(await receipts.confirms(receipt, transactionId, productId))) throw bad('the receipt does not hold this purchase');
  return { kept: await receipts.markCredited(uidOf(req), transactionId, productId) };
}, signedIn);
