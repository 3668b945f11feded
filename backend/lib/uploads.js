// Signed uploads to the S3-compatible object store: the key is made here from the caller's
// user id and the image type, never taken from the caller, and the answer is a presigned PUT
// for that one key (AWS signature version 4, valid for PV_S3_URL_SECONDS).
const crypto = require('crypto');
const settings = require('./settings');

const TYPES = {
  profile: { folder: 'profile', fixedName: true },
  defeatFriend: { folder: 'defeat' },
  revealSecret: { folder: 'secret' },
  islandComplete: { folder: 'island' },
};

const hmac = (key, text) => crypto.createHmac('sha256', key).update(text, 'utf8').digest();
const sha256 = (text) => crypto.createHash('sha256').update(text, 'utf8').digest('hex');
// RFC 3986 encoding, as the signature wants it.
const enc = (s) => encodeURIComponent(s).replace(/[!'()*]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`);

function keyFor(uid, type) {
  const t = TYPES[type];
  const id = uid.replace(/[^A-Za-z0-9_-]/g, '_');
  return t.fixedName ? `${t.folder}/${id}.jpg` : `${t.folder}/${id}/${Date.now()}-${crypto.randomBytes(4).toString('hex')}.jpg`;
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
    ['X-Amz-SignedHeaders', 'host'],
  ]
    .map(([k, v]) => `${enc(k)}=${enc(v)}`)
    .sort()
    .join('&');
  const canonical = ['PUT', path, query, `host:${url.host}\n`, 'host', 'UNSIGNED-PAYLOAD'].join('\n');
  const toSign = ['AWS4-HMAC-SHA256', amzDate, scope, sha256(canonical)].join('\n');
  const signingKey = hmac(hmac(hmac(hmac(`AWS4${secretKey}`, day), region), 's3'), 'aws4_request');
  const signature = crypto.createHmac('sha256', signingKey).update(toSign, 'utf8').digest('hex');
  return `${url.protocol}//${url.host}${path}?${query}&X-Amz-Signature=${signature}`;
}

function sign(uid, type) {
  if (typeof type !== 'string' || !Object.prototype.hasOwnProperty.call(TYPES, type)) {
    throw new Parse.Error(Parse.Error.INVALID_VALUE, 'unknown image type');
  }
  const { endpoint, accessKey, secretKey, bucket } = settings.store;
  if (!endpoint || !accessKey || !secretKey || !bucket) {
    throw new Parse.Error(Parse.Error.INTERNAL_SERVER_ERROR, 'the object store is not set up');
  }
  const key = keyFor(uid, type);
  return { url: presignPut(key), method: 'PUT', key, bucket, expiresIn: settings.store.expiresSeconds };
}

module.exports = { sign, presignPut, keyFor };
