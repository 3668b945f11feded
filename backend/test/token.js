// Identity tokens for the tests, signed with the tests' key (PV_TEST_AUTH_KEY) as the
// authentication service signs its own.
const crypto = require('crypto');
const fs = require('fs');

function sign(uid, { issuer = process.env.PV_TEST_AUTH_ISSUER, audience = process.env.PV_TEST_AUTH_AUDIENCE,
  expiresIn = 3600, kid = process.env.PV_TEST_AUTH_KID, key } = {}) {
  const now = Math.floor(Date.now() / 1000);
  const head = Buffer.from(JSON.stringify({ alg: 'RS256', kid, typ: 'JWT' })).toString('base64url');
  const body = Buffer.from(JSON.stringify({ iss: issuer, aud: audience, sub: uid, iat: now, exp: now + expiresIn })).toString('base64url');
  const pem = key || fs.readFileSync(process.env.PV_TEST_AUTH_KEY, 'utf8');
  const sig = crypto.sign('RSA-SHA256', Buffer.from(`${head}.${body}`), pem).toString('base64url');
  return `${head}.${body}.${sig}`;
}

module.exports = { sign };
// The player's id as the first argument, or in PV_TOKEN_UID (for ids a shell would change).
if (require.main === module) process.stdout.write(sign(process.argv[2] || process.env.PV_TOKEN_UID));
