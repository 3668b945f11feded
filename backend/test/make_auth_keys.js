// The tests' stand-in for the authentication service's keys: makes an RSA key pair in the
// given folder, key.pem (private, for the tests to sign identity tokens) and jwks.json (the
// published set the server checks tokens against).
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const dir = process.argv[2];
const kid = 'pv-test-key';
const { publicKey, privateKey } = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
fs.writeFileSync(path.join(dir, 'key.pem'), privateKey.export({ type: 'pkcs8', format: 'pem' }), { mode: 0o600 });
const jwk = { ...publicKey.export({ format: 'jwk' }), kid, alg: 'RS256', use: 'sig' };
fs.writeFileSync(path.join(dir, 'jwks.json'), JSON.stringify({ keys: [jwk] }));
process.stdout.write(kid);
