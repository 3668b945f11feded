// Identity tokens of the authentication service: RS256-signed JWTs whose keys the service
// publishes as a JSON Web Key Set (PV_AUTH_JWKS_URL, re-read as its cache lifetime says; or a
// file, PV_AUTH_JWKS_FILE). A token is taken only when its signature is good under a key of
// the set, its issuer and audience are the configured ones and it has not expired; it names
// the player by its subject (the service's user id).
const crypto = require('crypto');
const fs = require('fs');
const settings = require('./settings');

const SKEW_SECONDS = 60;
let cache = { keys: new Map(), until: 0, fetchedAt: 0 };

function keysOf(set) {
  const keys = new Map();
  for (const jwk of (set && Array.isArray(set.keys) ? set.keys : [])) {
    if (!jwk || jwk.kty !== 'RSA' || typeof jwk.kid !== 'string') continue;
    try {
      keys.set(jwk.kid, crypto.createPublicKey({ key: jwk, format: 'jwk' }));
    } catch (e) {
      console.error(`identity: a key of the set is unusable (${jwk.kid})`);
    }
  }
  return keys;
}

async function loadKeys(force) {
  const now = Date.now();
  if (!force && cache.until > now) return cache.keys;
  const { jwksFile, jwksUrl } = settings.auth;
  if (jwksFile) {
    cache = { keys: keysOf(JSON.parse(fs.readFileSync(jwksFile, 'utf8'))), until: now + 60000, fetchedAt: now };
  } else if (jwksUrl) {
    // At most one fetch a minute, also when tokens name keys the set does not have.
    if (force && now - cache.fetchedAt < 60000) return cache.keys;
    const reply = await fetch(jwksUrl, { signal: AbortSignal.timeout(5000) });
    if (!reply.ok) throw new Error(`key set answered ${reply.status}`);
    const age = /max-age=(\d+)/.exec(reply.headers.get('cache-control') || '');
    cache = { keys: keysOf(await reply.json()), until: now + (age ? Number(age[1]) : 3600) * 1000, fetchedAt: now };
  } else {
    cache = { keys: new Map(), until: now + 60000, fetchedAt: now };
  }
  return cache.keys;
}

function part(text) {
  return JSON.parse(Buffer.from(text, 'base64url').toString('utf8'));
}

// The user id the token proves, or an Error saying why it is refused.
async function verify(token) {
  if (typeof token !== 'string' || token.length > 8192) throw new Error('no token');
  const pieces = token.split('.');
  if (pieces.length !== 3) throw new Error('not a token');
  let header, payload;
  try {
    header = part(pieces[0]);
    payload = part(pieces[1]);
  } catch (e) {
    throw new Error('not a token');
  }
  if (!header || header.alg !== 'RS256' || typeof header.kid !== 'string') throw new Error('unexpected signature kind');
  let key = (await loadKeys(false)).get(header.kid);
  if (!key) key = (await loadKeys(true)).get(header.kid);
  if (!key) throw new Error('unknown key');
  const good = crypto.verify('RSA-SHA256', Buffer.from(`${pieces[0]}.${pieces[1]}`), key, Buffer.from(pieces[2], 'base64url'));
  if (!good) throw new Error('bad signature');
  const now = Math.floor(Date.now() / 1000);
  if (!settings.auth.issuer || payload.iss !== settings.auth.issuer) throw new Error('wrong issuer');
  const aud = Array.isArray(payload.aud) ? payload.aud : [payload.aud];
  if (!settings.auth.audience || !aud.includes(settings.auth.audience)) throw new Error('wrong audience');
  if (typeof payload.exp !== 'number' || payload.exp + SKEW_SECONDS < now) throw new Error('expired');
  if (typeof payload.iat === 'number' && payload.iat - SKEW_SECONDS > now) throw new Error('issued in the future');
  if (typeof payload.sub !== 'string' || payload.sub === '' || payload.sub.length > 128) throw new Error('no subject');
  return payload.sub;
}

// The Parse auth adapter "pvauth": authData {id, token}; only the id is stored.
const adapter = {
  async validateAuthData(authData) {
    let uid;
    try {
      uid = await verify(authData && authData.token);
    } catch (e) {
      throw new Parse.Error(Parse.Error.OBJECT_NOT_FOUND, `identity token refused: ${e.message}`);
    }
    if (uid !== authData.id) throw new Parse.Error(Parse.Error.OBJECT_NOT_FOUND, 'identity token refused: another user');
    return { save: { id: uid } };
  },
  validateAppId() {
    return Promise.resolve();
  },
};

module.exports = { verify, adapter };
