// Signed uploads to the S3-compatible object store: the key is made here from the image type's
// folder and the caller's user id, never taken whole from the caller, and the answer is a
// presigned PUT for that one key (AWS signature version 4, valid for PV_S3_URL_SECONDS) with
// the public-read ACL signed in. A profile photo is the folder and the user id (the address
// other players download it from); a share card takes the caller's wanted name as one cleaned
// segment after the user id, with a random suffix, so two cards never overwrite each other.
const crypto = require('crypto');
const settings = require('./settings');

const TYPES = {
  profile: { folder: 'pelorVansk/profileImage', fixedName: true },
  defeatFriend: { folder: 'pelorVansk/defeatFriend' },
  revealSecret: { folder: 'pelorVansk/revealSecret' },
  islandComplete: { folder: 'pelorVansk/islandComplete' },
};
const ACL = 'public-read';

const hmac = (key, text) => crypto.createHmac('sha256', key).update(text, 'utf8').digest();
const sha256 = (text) => crypto.createHash('sha256').update(text, 'utf8').digest('hex');
// RFC 3986 encoding, as the signature wants it.
const enc = (s) => encodeURIComponent(s).replace(/[!'()*]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`);

// One segment of letters, digits, "_", "-" and "." (anything else becomes "_"), without
// leading dots, at most 120 characters.
function segment(text) {
  return String(text).replace(/[^\p{L}\p{N}_.-]/gu, '_').replace(/^\.+/, '').slice(0, 120);
}

function keyFor(uid, type, name) {
  const t = TYPES[type];
  const id = uid.replace(/[^A-Za-z0-9_-]/g, '_');
  if (t.fixedName) return `${t.folder}/${id}`;
  const wanted = typeof name === 'string' ? segment(name) : '';
  const dot = wanted.lastIndexOf('.');
  const base = dot > 0 ? wanted.slice(0, dot) : wanted;
  const ext = dot > 0 && /^\.[A-Za-z0-9]{1,5}$/.test(wanted.slice(dot)) ? wanted.slice(dot) : '.jpg';
  const suffix = crypto.randomBytes(4).toString('hex');
  return `${t.folder}/${id}_${base ? `${base}-` : ''}${suffix}${ext}`;
}

function presignPut(key, now = new Date()) {
  const { endpoint, region, accessKey, secretKey, bucket, expiresSeconds } = settings.store;
  const url = new URL(endpoint);
  const amzDate = now.toISOString().replace(/[-:]/g, '').replace(/\.\d{3}/, '');
  const day = amzDate.slice(0, 8);
  const scope = `${day}/${region}/s3/aws4_request`;
  const path = `/${enc(bucket)}/${key.split('/').map(enc).join('/')}`;
  const query = [
    ['X-Amz-Algorithm', 'AWS4-HMAC-SHA256'],
    ['X-Amz-Credential', `${accessKey}/${scope}`],
    ['X-Amz-Date', amzDate],
    ['X-Amz-Expires', String(expiresSeconds)],
    ['X-Amz-SignedHeaders', 'host;x-amz-acl'],
  ]
    .map(([k, v]) => `${enc(k)}=${enc(v)}`)
    .sort()
    .join('&');
  const canonical = ['PUT', path, query, `host:${url.host}\nx-amz-acl:${ACL}\n`, 'host;x-amz-acl', 'UNSIGNED-PAYLOAD'].join('\n');
  const toSign = ['AWS4-HMAC-SHA256', amzDate, scope, sha256(canonical)].join('\n');
  const signingKey = hmac(hmac(hmac(hmac(`AWS4${secretKey}`, day), region), 's3'), 'aws4_request');
  const signature = crypto.createHmac('sha256', signingKey).update(toSign, 'utf8').digest('hex');
  return `${url.protocol}//${url.host}${path}?${query}&X-Amz-Signature=${signature}`;
}

function sign(uid, type, name) {
  if (typeof type !== 'string' || !Object.prototype.hasOwnProperty.call(TYPES, type)) {
    throw new Parse.Error(Parse.Error.INVALID_VALUE, 'unknown image type');
  }
  const { endpoint, accessKey, secretKey, bucket } = settings.store;
  if (!endpoint || !accessKey || !secretKey || !bucket) {
    throw new Parse.Error(Parse.Error.INTERNAL_SERVER_ERROR, 'the object store is not set up');
  }
  if (name !== undefined && (typeof name !== 'string' || name.length > 200)) {
    throw new Parse.Error(Parse.Error.INVALID_VALUE, 'name must be a short text');
  }
  const key = keyFor(uid, type, name);
  return {
    url: presignPut(key), method: 'PUT', key, bucket, headers: { 'x-amz-acl': ACL }, expiresIn: settings.store.expiresSeconds,
  };
}

module.exports = { sign, presignPut, keyFor };
