// The backend's settings, read once from the environment. Keys held here (the language-model
// key, the short-link key, the object store's secret, the deletion-code key) never leave the
// server: no cloud function answers them and nothing logs them.
function num(name, dflt) {
  const v = Number(process.env[name]);
  return Number.isFinite(v) && process.env[name] !== '' && process.env[name] !== undefined ? v : dflt;
}
const env = (name, dflt = '') => process.env[name] || dflt;

module.exports = {
  testEnv: env('PV_BACKEND_ENV') === 'test',
  auth: {
    issuer: env('PV_AUTH_ISSUER'),
    audience: env('PV_AUTH_AUDIENCE'),
    jwksFile: env('PV_AUTH_JWKS_FILE'),
    jwksUrl: env('PV_AUTH_JWKS_URL'),
  },
  rename: { windowSeconds: num('PV_RENAME_LIMIT_TIME', 86400), count: num('PV_RENAME_LIMIT_COUNT', 3) },
  nameMaxLength: 20,
  push: { windowSeconds: num('PV_PUSH_LIMIT_TIME', 3600), count: num('PV_PUSH_LIMIT_COUNT', 10) },
  moderation: {
    endpoint: env('PV_MODERATION_URL'),
    key: env('PV_MODERATION_KEY'),
    model: env('PV_MODERATION_MODEL', 'claude-3-haiku-20240307'),
    timeoutMs: num('PV_MODERATION_TIMEOUT_MS', 8000),
  },
  links: {
    endpoint: env('PV_LINK_API_URL'),
    key: env('PV_LINK_API_KEY'),
    prefix: env('PV_LINK_PREFIX', 'vansk/'),
    androidPackage: env('PV_ANDROID_PACKAGE'),
    iosBundle: env('PV_IOS_BUNDLE'),
    timeoutMs: num('PV_LINK_TIMEOUT_MS', 8000),
  },
  store: {
    endpoint: env('PV_S3_ENDPOINT'),
    region: env('PV_S3_REGION', 'us-east-1'),
    accessKey: env('PV_S3_ACCESS_KEY'),
    secretKey: env('PV_S3_SECRET_KEY'),
    bucket: env('PV_S3_BUCKET'),
    expiresSeconds: num('PV_S3_URL_SECONDS', 600),
  },
  deletionKey: env('PV_DELETION_KEY'),
  // The App Store's receipt verification service (and its sandbox, for receipts of test
  // purchases), the app's shared secret and its bundle id, when the deployment has them.
  receipts: {
    endpoint: env('PV_RECEIPT_URL'),
    sandboxEndpoint: env('PV_RECEIPT_SANDBOX_URL'),
    secret: env('PV_RECEIPT_SECRET'),
    bundleId: env('PV_RECEIPT_BUNDLE_ID'),
    timeoutMs: num('PV_RECEIPT_TIMEOUT_MS', 8000),
  },
};
